#include "game/shell/BannerSpace.h"

#include "engine/core/Fields.h"
#include "engine/core/RectTransform.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"
#include "game/state/DataManager.h"

namespace game {

void BannerSpace::Load(const Fields& f) {
    space = f.Number("space", space);
    inset = f.Bool("inset", inset);
}

void BannerSpace::OnEnable() {
    // The HUD puts the banner up for players without VIP when it first starts.
    UIManager* ui = UIManager::Instance();
    const bool banner = ui && ui->GetUIIsOpened(UIName::UIMain) && !DataManager::Instance().playerData.isVip;
    const float want = banner ? space : 0;
    const float change = want - applied_;
    if (change == 0) return;
    RectTransform& t = transform();
    if (inset) {
        t.sizeDelta.y -= change;
        t.anchoredPosition.y -= change / 2;
    } else {
        t.anchoredPosition.y -= change;
    }
    applied_ = want;
}

}  // namespace game
