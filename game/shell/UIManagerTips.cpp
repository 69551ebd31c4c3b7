// The controller's entry point for toasts.
#include "engine/core/GameObject.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"
#include "game/shell/UITips.h"

namespace game {

void UIManager::ShowTips(const std::string& tips, float staryTime) {
    if (!uiTips) {
        OpenUI(UIName::UITips, false);
        auto it = uis.find(UIName::UITips);
        if (it != uis.end()) uiTips = it->second;
    }
    auto* toast = dynamic_cast<UITips*>(uiTips.get());
    if (!toast) return;  // the toast's resource could not be loaded (logged)
    toast->gameObject()->SetActive(true);
    toast->gameObject()->SetAsLastSibling();
    toast->SetTips(tips, staryTime);
}

}  // namespace game
