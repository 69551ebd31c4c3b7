#include "game/levels/UILevelTips.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "game/shell/UIManager.h"

namespace game {

void UILevelTips::OnCreateUI() {
    GameObject* mask = gameObject()->Find("imgMask");
    imgMask = mask ? mask->GetComponent<Image>() : nullptr;
    guide = mask ? mask->GetComponent<Guide>() : nullptr;
    if (!imgMask) Log::Error("UILevelTips on '" + gameObject()->Path() + "': no image at 'imgMask'");
    if (!guide) Log::Error("UILevelTips on '" + gameObject()->Path() + "': no Guide on 'imgMask'");
    UIBase::OnCreateUI();
}

void UILevelTips::OnEnable() {
    if (guide) guide->SetRadius(kOpenRadius);
}

void UILevelTips::SetTarget(Image* target) {
    UIManager* ui = UIManager::Instance();
    if (!target || !guide || !imgMask) {
        Log::Error("UILevelTips: no target or no overlay for the hint");
        return;
    }
    if (ui) {
        ui->PauseUIMain();
        ui->PauseCurLevel();
    }
    Tweens::Kill(imgMask->gameObject());  // a hint before the last one closed starts afresh
    guide->SetRadius(kOpenRadius);
    // Centred at once as well, so the wide circle does not flash round the last hint's spot.
    guide->CenterOn(target->transform());
    imgMask->gameObject()->SetActive(true);
    guide->target = Handle<Image>(target);
    guide->UpdateTarget();

    Handle<UILevelTips> self(this);
    Handle<Image> item(target);
    Tweens::Delay(imgMask->gameObject(), kSettleSeconds, [self, item] {
        if (UIManager* ui = UIManager::Instance()) {
            ui->ResumeUIMain();
            ui->ResumeCurLevel();
        }
        if (!self || !item || !self->guide) return;
        self->guide->CenterOn(item->transform());
        // A mirrored item has a negative x scale; its circle is as large.
        self->guide->TweenRadius(kRadiusPerScale * std::fabs(item->transform().localScale.x), kCloseSeconds);
    });
}

}  // namespace game
