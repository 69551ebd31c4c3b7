#include "game/shell/UINoNetwork.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/shell/UIManager.h"
#include "game/util/Tool.h"

namespace game {
void UINoNetwork::OnCreateUI() {
    txtTitle = Bind<Text>("BG/txtTitle");
    txtTips = Bind<Text>("BG/txtTips");
    btnTryAgain = Bind<Button>("BG/btnTryAgain");
    txtTryAgain = Bind<Text>("BG/btnTryAgain/txtTryAgain");
    UIBase::OnCreateUI();
}

void UINoNetwork::OnOpenUI() {
    if (txtTitle) txtTitle->SetText(Tool::GetLanguageStr(18));
    if (txtTips) txtTips->SetText(Tool::GetLanguageStr(19));
    if (txtTryAgain) txtTryAgain->SetText(Tool::GetLanguageStr(20));
}

void UINoNetwork::SetCallback(std::function<void()> callback) {
    callBack = std::move(callback);
    ++requests_;
}

void UINoNetwork::Start() {
    if (!btnTryAgain) return;
    Handle<UINoNetwork> self(this);
    btnTryAgain->onClick.AddListener([self] {
        if (self) self->TryAgain();
    });
}

void UINoNetwork::TryAgain() {
    UIManager* ui = UIManager::Instance();
    Handle<UINoNetwork> self(this);
    if (ui && ui->CheckNetWork()) {
        // The held action runs once; if it asks for this screen again, the screen stays.
        std::function<void()> action = std::move(callBack);
        callBack = nullptr;
        const int before = requests_;
        if (action) action();
        if (self && requests_ == before) gameObject()->SetActive(false);
        return;
    }
    std::function<void()> again = callBack;
    gameObject()->SetActive(false);
    if (!self) return;
    if (ui)
        ui->OpenUINoNetwork(std::move(again));
    else
        Log::Error("UINoNetwork: no UIManager to show the screen again");
}

}  // namespace game
