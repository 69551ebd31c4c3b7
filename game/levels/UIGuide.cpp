#include "game/levels/UIGuide.h"

#include <cmath>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"
#include "game/shell/EventManager.h"
#include "game/shell/EventName.h"
#include "game/shell/UIManager.h"
#include "game/util/Tool.h"

namespace game {

namespace {

template <class T>
Handle<T> Widget(const Fields& f, const char* key) {
    GameObject* g = f.Object(key);
    T* c = g ? g->GetComponent<T>() : nullptr;
    if (!c) f.Fault(std::string("UIGuide: '") + key + "' is missing from the layout");
    return Handle<T>(c);
}

void Show(Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

}  // namespace

void UIGuide::Load(const Fields& f) {
    UIBase::Load(f);
    imgMask = Widget<Image>(f, "imgMask");
    imgBgTips1 = Widget<Image>(f, "imgBgTips1");
    txtTips1 = Widget<Text>(f, "txtTips1");
    imgBgTips2 = Widget<Image>(f, "imgBgTips2");
    txtTips2 = Widget<Text>(f, "txtTips2");
    trsStep1Pos = f.Object("trsStep1Pos");
    trsHand = f.Object("trsHand");
    if (!trsStep1Pos) f.Fault("UIGuide: 'trsStep1Pos' is missing from the layout");
    if (!trsHand) f.Fault("UIGuide: 'trsHand' is missing from the layout");
    imgHand = Widget<Image>(f, "imgHand");
    btnStep2 = Widget<UniversalButton>(f, "btnStep2");
}

void UIGuide::RemapRefs(const CloneMap& map) {
    UIBase::RemapRefs(map);
    imgMask = map.Remap(imgMask);
    imgBgTips1 = map.Remap(imgBgTips1);
    txtTips1 = map.Remap(txtTips1);
    imgBgTips2 = map.Remap(imgBgTips2);
    txtTips2 = map.Remap(txtTips2);
    trsStep1Pos = map.Remap(trsStep1Pos);
    trsHand = map.Remap(trsHand);
    imgHand = map.Remap(imgHand);
    btnStep2 = map.Remap(btnStep2);
    guide = map.Remap(guide);
}

void UIGuide::OnCreateUI() {
    hand1 = Resources::LoadVectorSprite("Atlas/Guide/hand1");
    hand2 = Resources::LoadVectorSprite("Atlas/Guide/hand2");
    guide = imgMask ? imgMask->GetComponent<Guide>() : nullptr;
    if (!guide) Log::Error("UIGuide on '" + gameObject()->Path() + "': no Guide on the overlay");
    material1 = Resources::LoadMaterial("Materials/GuideMask");
    if (guide && material1) guide->SetMaterial(material1);
    if (btnStep2) {
        Handle<UIGuide> self(this);
        btnStep2->onClick.AddListener([self] {
            if (self) self->EndStepTwo();
        });
    }
    UIBase::OnCreateUI();
    AniTime = 0.3f;
}

void UIGuide::OnOpenUI() {
    GuideStepOne();
}

void UIGuide::ShowHand(const SpritePtr& sprite) {
    if (imgHand && sprite) imgHand->sprite = sprite;
}

void UIGuide::GuideStepOne() {
    ShowHand(hand1);
    if (trsHand) {
        trsHand->SetActive(true);
        if (trsStep1Pos) trsHand->transform().SetPosition(trsStep1Pos->transform().position());
    }
    if (UIManager* ui = UIManager::Instance()) {
        ui->PauseUIMain();
        ui->PauseCurLevel();
    }
    EventManager::DispatchEvent(EventName::GuideBgScale);
    Show(imgBgTips1.get(), true);
    if (txtTips1) txtTips1->SetText(Tool::GetLanguageStr(36));
    FlipHand(1);
}

// One flip a second, in step with the board's zoom; the fourth ends the step.
void UIGuide::FlipHand(int flip) {
    Handle<UIGuide> self(this);
    Tweens::Delay(gameObject(), kFlipSeconds, [self, flip] {
        if (!self) return;
        self->ShowHand(flip % 2 == 1 ? self->hand2 : self->hand1);
        if (flip < 4) {
            self->FlipHand(flip + 1);
            return;
        }
        if (self->trsHand) self->trsHand->SetActive(false);
        Show(self->imgBgTips1.get(), false);
        if (UIManager* ui = UIManager::Instance()) {
            ui->ResumeUIMain();
            ui->ResumeCurLevel();
        }
    });
}

void UIGuide::GuideStepTwo(Image* target, std::function<void()> callback) {
    if (!guide || !imgMask || !target) {
        Log::Error("UIGuide: step two has no slot to show or no overlay");
        if (callback) callback();
        return;
    }
    guide->target = Handle<Image>(target);
    stepTwoCallback = std::move(callback);
    Show(imgMask.get(), true);
    Show(imgBgTips2.get(), true);
    Show(btnStep2.get(), false);
    if (txtTips2) txtTips2->SetText(Tool::GetLanguageStr(37));
    guide->SetRadius(kOpenRadius);
    guide->CenterOn(target->transform());
    Handle<UIGuide> self(this);
    guide->TweenRadius(kSlotRadius, kCloseSeconds)->OnComplete([self] {
        if (self) Show(self->btnStep2.get(), true);
    });
}

void UIGuide::EndStepTwo() {
    Show(imgBgTips2.get(), false);
    Show(imgMask.get(), false);
    Show(btnStep2.get(), false);
    auto callback = std::move(stepTwoCallback);
    stepTwoCallback = nullptr;
    if (callback) callback();
}

void UIGuide::GuideStepThree(Image* target) {
    if (!guide || !imgMask || !target) {
        Log::Error("UIGuide: step three has no item to show or no overlay");
        return;
    }
    if (UIManager* ui = UIManager::Instance()) {
        ui->PauseUIMain();
        ui->PauseCurLevel();
    }
    guide->SetRadius(kOpenRadius);
    Show(imgMask.get(), true);
    guide->target = Handle<Image>(target);
    guide->UpdateTarget();
    Handle<UIGuide> self(this);
    Handle<Image> item(target);
    Tweens::Delay(gameObject(), kSettleSeconds, [self, item] {
        if (UIManager* ui = UIManager::Instance()) {
            ui->ResumeUIMain();
            ui->ResumeCurLevel();
        }
        if (!self || !item || !self->guide) return;
        if (self->trsHand) {
            self->ShowHand(self->hand1);
            self->trsHand->SetActive(true);
            self->trsHand->transform().SetPosition(item->transform().position());
            self->HandAni();
        }
        self->guide->CenterOn(item->transform());
        // A mirrored item has a negative x scale; its circle is as large.
        self->guide->TweenRadius(kRadiusPerScale * std::fabs(item->transform().localScale.x), kCloseSeconds);
    });
}

void UIGuide::HandAni() {
    if (!imgHand) return;
    GameObject* hand = imgHand->gameObject();
    Handle<UIGuide> self(this);
    Tweens::Sequence(hand)
        ->Append(Tweens::Scale(hand, {1.2f, 1.2f, 1}, 1))
        ->Append(Tweens::Scale(hand, {1, 1, 1}, 1))
        ->AppendCallback([self] {
            if (self) self->HandAni();
        });
}

}  // namespace game
