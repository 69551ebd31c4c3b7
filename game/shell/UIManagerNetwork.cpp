// The controller's connectivity check and the no-network screen's entry points.
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"
#include "game/shell/UINoNetwork.h"

namespace game {

bool UIManager::CheckNetWork() {
    switch (Application::internetReachability()) {
        case NetworkReachability::ReachableViaCarrierDataNetwork:
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return true;
        case NetworkReachability::NotReachable:
            break;
    }
    return false;
}

void UIManager::OpenUINoNetwork(std::function<void()> callback) {
    auto* screen = dynamic_cast<UINoNetwork*>(GetUIComponent(UIName::UINoNetwork, true));
    if (!screen) {
        Log::Error("UIManager: the no-network screen could not be shown");
        return;
    }
    screen->SetCallback(std::move(callback));
}

void UIManager::GetNoNetwork() {
    if (CheckNetWork()) return;
    Handle<UIManager> self(this);
    OpenUINoNetwork([self] {
        if (self) self->GetNoNetwork();
    });
}

}  // namespace game
