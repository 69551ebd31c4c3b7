#include "game/shell/UITips.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UITweens.h"
#include "game/shell/UIManager.h"

namespace game {

void UITips::Awake() {
    GameObject* strip = gameObject()->Find("tipBg");
    GameObject* text = gameObject()->Find("tipBg/txtTips");
    bg = strip ? strip->GetComponent<Image>() : nullptr;
    txtTips = text ? text->GetComponent<Text>() : nullptr;
    if (!bg) Log::Error("UITips on '" + gameObject()->Path() + "': no image at 'tipBg'");
    if (!txtTips) Log::Error("UITips on '" + gameObject()->Path() + "': no text at 'tipBg/txtTips'");
}

void UITips::Start() {
    if (UIManager* ui = UIManager::Instance(); ui && !ui->uiTips) ui->uiTips = Handle<UIBase>(this);
    if (bg) bg->transform().SetLocalPosition({0, 0, 0});
}

void UITips::ResetLook() {
    if (bg) {
        bg->transform().SetLocalPosition({0, 0, 0});
        bg->color = {0, 0, 0, 1};
    }
    if (txtTips) txtTips->color = {1, 1, 1, 1};
}

void UITips::SetTips(const std::string& tips, float stay) {
    for (TweenPtr* t : {&MoveY, &Fadeself, &FadeTxt})
        if (*t) (*t)->Kill();
    stayTime = stay;
    if (txtTips) txtTips->SetText(tips);
    ResetLook();
    if (!bg || !txtTips) return;
    MoveY = Tweens::LocalMoveY(bg->gameObject(), 50, 2);
    Fadeself = Tweens::Fade(bg.get(), 0, 1)->SetDelay(stayTime);
    Handle<UITips> self(this);
    FadeTxt = Tweens::Fade(txtTips.get(), 0, 1)->SetDelay(stayTime)->OnComplete([self] {
        if (self) self->gameObject()->SetActive(false);
    });
}

void UITips::OnDisable() {
    if (MoveY) MoveY->Kill();  // the drift ends with the toast
    ResetLook();
}

}  // namespace game
