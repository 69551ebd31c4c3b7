// The connectivity check of UIManager: it only asks the device; nothing is sent.
#include "engine/platform/Application.h"
#include "game/shell/UICallBack.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"

namespace game {

bool UIManager::CheckNetWork() const {
    return Application::internetReachability() != NetworkReachability::NotReachable;
}

// The screen keeps the latest callback only, so of stacked requests the last one runs.
void UIManager::OpenUINoNetwork(std::function<void()> callback) {
    UIBase* screen = GetUIComponent(UIName::UINoNetwork, true);
    if (!screen) return;
    if (auto* cb = screen->GetComponent<UICallBack>()) cb->callback = std::move(callback);
}

}  // namespace game
