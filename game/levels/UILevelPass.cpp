#include "game/levels/UILevelPass.h"

#include <memory>
#include <random>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/tween/Tweens.h"
#include "game/audio/AudioManager.h"
#include "game/sdk/OnIntersListener.h"
#include "game/sdk/OnRewardListener.h"
#include "game/sdk/SDKCustomEventName.h"
#include "game/sdk/TalvikApp.h"
#include "game/shell/Adverts.h"
#include "game/shell/EventManager.h"
#include "game/shell/EventName.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"
#include "game/state/DataManager.h"
#include "game/util/Tool.h"

namespace game {

namespace {

// The level's board number as text, "" for a level outside the order.
std::string BoardText(double level) {
    double board = 0;
    if (!DataManager::Instance().levelConfigs.TryGetValue(level, board)) return "";
    return Tool::NumberText(board);
}

// An interstitial shown from Next has closed (main thread); passed is the level it followed.
void OnNextInterstitialClosed(double passed) {
    double current = passed + 1;
    if (UIManager* ui = UIManager::Instance()) {
        ui->levelStartTime = Tool::GetDateTimeNow();
        current = ui->curLevel;
    }
    std::string name = SDKCustomEventName::StageInterstitialAd;
    name.replace(name.find('y'), 1, BoardText(current));
    name.replace(name.find('x'), 1, Tool::NumberFormat(current));
    TalvikApp::CustomEvent(name, Application::version());
    if (passed >= 50) TalvikApp::ShowOpenAd();
    PlayerData& pd = DataManager::Instance().playerData;
    pd.SuccessiveNoAdsStages = 0;
    pd.ShowAdsTotalTimes = pd.ShowAdsTotalTimes + 1;
}

int DrawSide() {
    static std::mt19937 rng{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, 1)(rng);
}

}  // namespace

void UILevelPass::OnCreateUI() {
    GameObject* root = gameObject();
    auto object = [root](const char* path) -> GameObject* {
        GameObject* o = root->Find(path);
        if (!o) Log::Error("UILevelPass on '" + root->Path() + "': no object at '" + path + "'");
        return o;
    };
    auto component = [root, &object]<class T>(const char* path, Handle<T>& out, const char* kind) {
        GameObject* o = object(path);
        out = o ? o->GetComponent<T>() : nullptr;
        if (o && !out) Log::Error("UILevelPass on '" + root->Path() + "': no " + kind + " at '" + path + "'");
    };
    component("btnNoAds", btnNoAds, "button");
    trsSuccess = object("Content/BG/trsSuccess");
    component("Content/BG/trsSuccess/txtSuccessTitle", txtSuccessTitle, "text");
    component("Content/BG/trsSuccess/btnAd", btnAd, "button");
    component("Content/BG/trsSuccess/btnAd/imgBrain", imgBrain, "image");
    component("Content/BG/trsSuccess/btnAd/txtAd", txtAd, "text");
    component("Content/BG/trsSuccess/btnNext", btnNext, "button");
    component("Content/BG/trsSuccess/btnNext/txtNext", txtNext, "text");
    trsFail = object("Content/BG/trsFail");
    component("Content/BG/trsFail/txtFailTitle", txtFailTitle, "text");
    component("Content/BG/trsFail/btnReturn", btnReturn, "button");
    component("Content/BG/trsFail/btnReturn/txtReturn", txtReturn, "text");
    component("Content/BG/trsFail/btnRetry", btnRetry, "button");
    component("Content/BG/trsFail/btnRetry/txtRetry", txtRetry, "text");
    trsLeft = object("Content/BG/trsLeft");
    trsRight = object("Content/BG/trsRight");
    UIBase::OnCreateUI();

    Handle<UILevelPass> self(this);
    auto wire = [self](Handle<Button>& button, void (UILevelPass::*action)()) {
        if (button)
            button->onClick.AddListener([self, action] {
                if (self) (self.get()->*action)();
            });
    };
    wire(btnNext, &UILevelPass::CloseSelf);
    wire(btnAd, &UILevelPass::OnAdClick);
    wire(btnReturn, &UILevelPass::OnReturnClick);
    wire(btnRetry, &UILevelPass::OnRetryClick);
    if (btnNoAds)
        btnNoAds->onClick.AddListener([] {
            if (UIManager* ui = UIManager::Instance()) ui->OpenUI(UIName::UIShop, true);
        });
}

void UILevelPass::OnOpenUI() {
    PlaceButtons();
    if (UIManager* ui = UIManager::Instance()) lvId = ui->curLevel;
    if (btnNoAds) btnNoAds->gameObject()->SetActive(!DataManager::Instance().playerData.isVip);
    if (txtNext) txtNext->SetText(Tool::GetLanguageStr(12));
    if (txtSuccessTitle) txtSuccessTitle->SetText(Tool::GetLanguageStr(9));
    if (txtFailTitle) txtFailTitle->SetText(Tool::GetLanguageStr(8));
}

void UILevelPass::PlaceButtons() {
    // A random side each time, so Next cannot be tapped blindly where it stood last time.
    if (!btnNext || !btnAd || !trsLeft || !trsRight) return;
    const bool nextRight = DrawSide() == 1;
    const Vec3 left = trsLeft->transform().localPosition();
    const Vec3 right = trsRight->transform().localPosition();
    btnNext->transform().SetLocalPosition(nextRight ? right : left);
    btnAd->transform().SetLocalPosition(nextRight ? left : right);
}

void UILevelPass::SetData(bool pass) {
    isPass = pass;
    if (trsSuccess) trsSuccess->SetActive(isPass);
    if (trsFail) trsFail->SetActive(!isPass);
    if (!isPass) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(SoundsEffect::OpenLevelPass);
    Handle<UILevelPass> self(this);
    Tweens::Delay(gameObject(), AniTime, [self] {
        if (self) self->ConsiderRating();
    });
}

void UILevelPass::ConsiderRating() {
    const PlayerData& pd = DataManager::Instance().playerData;
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // Players from adverts are asked after every level from 6 on, the others once, after 10.
    if (lvId >= 6 && !pd.isOrganic && !pd.isAppReviewed) ui->OpenUI(UIName::UIRate, true);
    if (lvId == 10 && !pd.isAppReviewed) ui->OpenUI(UIName::UIRate, true);
}

void UILevelPass::CloseSelf() {
    if (CheckNetWork()) {
        ShowIntAd();
        return;
    }
    Handle<UILevelPass> self(this);
    OpenUINoNetwork([self] {
        if (self) self->CloseSelf();
    });
}

void UILevelPass::ShowIntAd() {
    PlayerData& pd = DataManager::Instance().playerData;
    if (pd.isVip) {
        CloseUI();
        return;
    }
    pd.SuccessiveNoAdsStages = pd.SuccessiveNoAdsStages + 1;
    const double passed = lvId;
    if (Adverts::ShowInterstitial(AdPlacement::ResultNext(passed),
                                  [passed] { OnNextInterstitialClosed(passed); })) {
        CloseUI();  // the advert plays over the next level
        return;
    }
    if (!CheckNetWork()) {
        Handle<UILevelPass> self(this);
        OpenUINoNetwork([self] {
            if (self) self->CloseUI();
        });
        return;
    }
    CloseUI();
}

void UILevelPass::CloseUI() {
    UIManager* ui = UIManager::Instance();
    if (!ui) {
        gameObject()->SetActive(false);
        return;
    }
    if (ui->GetUILevelName(lvId + 1).empty()) {
        // No level after this one: home, as after the last level.
        Log::Warning("UILevelPass: level " + Tool::NumberText(lvId) + " has no next level; going home");
        ui->OpenUI(UIName::UIHome, true);
        ui->DestroyLevelUI(ui->curLevel);
        ui->CloseUI(UIName::UIMain, false);
    } else if (!ui->OpenLevel(lvId + 1)) {
        return;  // the result screen stays, so the player is not left without a screen
    }
    gameObject()->SetActive(false);
}

void UILevelPass::OnAdClick() {
    Adverts::ShowRewarded(AdPlacement::ResultHints(), [] {
        PlayerData& pd = DataManager::Instance().playerData;
        pd.TipsNum = pd.TipsNum + 2;
        pd.SuccessiveNoAdsStages = 0;
        pd.ShowAdsTotalTimes = pd.ShowAdsTotalTimes + 1;
        EventManager::DispatchEvent(EventName::OnPlayerDataChange);
    });
}

void UILevelPass::OnReturnClick() {
    if (UIManager* ui = UIManager::Instance()) {
        ui->CloseUI(UIName::UIMain, false);
        ui->DestroyUI(ui->GetUILevelName(ui->curLevel));
        ui->OpenUI(UIName::UIStageList, true);
    }
    DoCloseUI();
}

void UILevelPass::OnRetryClick() {
    EventManager::DispatchEvent(EventName::InitStage);
    DoCloseUI();
}

bool UILevelPass::CheckNetWork() {
    return UIManager::CheckNetWork();
}

void UILevelPass::OpenUINoNetwork(std::function<void()> retry) {
    if (UIManager* ui = UIManager::Instance()) ui->OpenUINoNetwork(std::move(retry));
}

}  // namespace game
