#include "game/shell/UIBase.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UITweens.h"

namespace game {

void UIBase::ReportUnbound(const std::string& path, const char* kind) const {
    Log::Error("'" + gameObject()->Path() + "': no " + kind + " at '" + path + "'");
}

void UIBase::Load(const Fields& f) {
    if (f.Has("Content")) Content = f.Object("Content");
    if (f.Has("uiOpenUIAniType")) {
        const std::string name = f.String("uiOpenUIAniType");
        if (auto t = ParseUIOpenUIAniType(name))
            uiOpenUIAniType = *t;
        else
            f.Fault("UIBase: unknown uiOpenUIAniType '" + name + "', using None");
    }
    if (f.Has("uiCloseUIAniType")) {
        const std::string name = f.String("uiCloseUIAniType");
        if (auto t = ParseUICloseUIAniType(name))
            uiCloseUIAniType = *t;
        else
            f.Fault("UIBase: unknown uiCloseUIAniType '" + name + "', using None");
    }
    AniTime = f.Number("AniTime", AniTime);
}

void UIBase::RemapRefs(const CloneMap& map) {
    Content = map.Remap(Content);
    canvasGroup = map.Remap(canvasGroup);
}

void UIBase::Awake() {
    OnCreateUI();
}

void UIBase::OnCreateUI() {
    if (!Content) Content = gameObject();
    canvasGroup = GetComponent<CanvasGroup>();
    if (!canvasGroup) canvasGroup = gameObject()->AddComponent<CanvasGroup>();
    width = Screen::width();
    height = Screen::height();
}

void UIBase::OnEnable() {
    PlayOpenUIAni();
    OnOpenUI();
}

void UIBase::PlayOpenUIAni() {
    GameObject* content = Content.get();
    switch (uiOpenUIAniType) {
        case UIOpenUIAniType::None:
            break;
        case UIOpenUIAniType::PopIn:
            if (!content) break;
            content->transform().localScale = {0, 0, 0};
            Tweens::Scale(content, {1, 1, 1}, AniTime);
            break;
        case UIOpenUIAniType::FadeIn:
            if (!canvasGroup) break;
            canvasGroup->alpha = 0;
            Tweens::Fade(canvasGroup.get(), 1, 1.f);
            break;
        case UIOpenUIAniType::MoveUpIn:
        case UIOpenUIAniType::MoveDownIn:
        case UIOpenUIAniType::MoveLeftIn:
        case UIOpenUIAniType::MoveRightIn: {
            if (!content) {
                Log::Error("UIBase on '" + gameObject()->Path() + "': no Content for the open slide");
                break;
            }
            const float w = static_cast<float>(width), h = static_cast<float>(height);
            auto& t = content->transform();
            if (uiOpenUIAniType == UIOpenUIAniType::MoveUpIn) {
                t.SetLocalPosition({0, -h, 0});
                Tweens::LocalMoveY(content, 0, AniTime);
            } else if (uiOpenUIAniType == UIOpenUIAniType::MoveDownIn) {
                t.SetLocalPosition({0, h, 0});
                Tweens::LocalMoveY(content, 0, AniTime);
            } else if (uiOpenUIAniType == UIOpenUIAniType::MoveLeftIn) {
                t.SetLocalPosition({-w, 0, 0});
                Tweens::LocalMoveX(content, 0, AniTime);
            } else {
                t.SetLocalPosition({w, 0, 0});
                Tweens::LocalMoveX(content, 0, AniTime);
            }
            break;
        }
    }
}

void UIBase::DoCloseUI() {
    DoCloseUI(nullptr);
}

void UIBase::DoCloseUI(std::function<void()> callback) {
    Handle<UIBase> self(this);
    auto run = [callback = std::move(callback)] {
        if (callback) callback();
    };
    GameObject* content = Content.get();
    switch (uiCloseUIAniType) {
        case UICloseUIAniType::None:
            gameObject()->SetActive(false);
            run();
            return;
        case UICloseUIAniType::PopOut:
            if (!content) return;  // nothing at all, as the transition has nothing to scale
            Tweens::Scale(content, {0, 0, 0}, AniTime)->OnComplete([self, run] {
                if (!self) return;
                self->gameObject()->SetActive(false);
                if (self->Content) self->Content->transform().localScale = {1, 1, 1};
                run();
            });
            return;
        case UICloseUIAniType::FadeOut:
            if (!canvasGroup) return;
            Tweens::Fade(canvasGroup.get(), 0, 1.f)->OnComplete([self, run] {
                if (!self) return;
                self->gameObject()->SetActive(false);
                if (self->canvasGroup) self->canvasGroup->alpha = 1;
                run();
            });
            return;
        case UICloseUIAniType::MoveUpOut:
        case UICloseUIAniType::MoveDownOut:
        case UICloseUIAniType::MoveLeftOut:
        case UICloseUIAniType::MoveRightOut: {
            if (!content) {
                Log::Error("UIBase on '" + gameObject()->Path() + "': no Content for the close slide");
                return;
            }
            const float w = static_cast<float>(width), h = static_cast<float>(height);
            TweenPtr tween;
            if (uiCloseUIAniType == UICloseUIAniType::MoveUpOut)
                tween = Tweens::LocalMoveY(content, h, AniTime);
            else if (uiCloseUIAniType == UICloseUIAniType::MoveDownOut)
                tween = Tweens::LocalMoveY(content, -h, AniTime);
            else if (uiCloseUIAniType == UICloseUIAniType::MoveLeftOut)
                tween = Tweens::LocalMoveX(content, -w, AniTime);
            else
                tween = Tweens::LocalMoveX(content, w, AniTime);
            tween->OnComplete([self, run] {
                if (!self) return;
                self->gameObject()->SetActive(false);
                if (self->Content) self->Content->transform().SetLocalPosition({0, 0, 0});
                run();
            });
            return;
        }
    }
}

void UIBase::OnPause() {
    if (canvasGroup) canvasGroup->blocksRaycasts = false;
}

void UIBase::OnResume() {
    if (canvasGroup) canvasGroup->blocksRaycasts = true;
}

void UIBase::OnDisable() {
    OnCloseUI();
}

void UIBase::OnDestroy() {
    Resources::UnloadUnused();
}

}  // namespace game
