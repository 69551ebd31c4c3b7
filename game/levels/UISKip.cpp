#include "game/levels/UISKip.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/audio/AudioManager.h"
#include "game/sdk/OnRewardListener.h"
#include "game/sdk/SDKCustomEventName.h"
#include "game/sdk/TalvikApp.h"
#include "game/shell/Adverts.h"
#include "game/shell/EventManager.h"
#include "game/shell/EventName.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"
#include "game/state/DataManager.h"
#include "game/tables/FindItemsConfig.h"
#include "game/util/Tool.h"

namespace game {

namespace {

void ShowButton(const Handle<Button>& b, bool on) {
    if (b) b->gameObject()->SetActive(on);
}

std::string ReplaceXY(std::string name, double level, double board) {
    if (size_t at = name.find('x'); at != std::string::npos) name.replace(at, 1, Tool::NumberFormat(level));
    if (size_t at = name.rfind('y'); at != std::string::npos) name.replace(at, 1, Tool::NumberText(board));
    return name;
}

double BoardOf(double level) {
    double board = 0;
    DataManager::Instance().levelConfigs.TryGetValue(level, board);
    return board;
}

}  // namespace

void UISKip::OnCreateUI() {
    txtTitle = Bind<Text>("BG/txtTitle");
    btnClose = Bind<Button>("BG/btnClose");
    txtTipsCost = Bind<Text>("BG/ImgTips/txtTipsCost");
    txtTip = Bind<Text>("BG/txtTip");
    btnSkip = Bind<Button>("BG/btnSkip");
    txtSkip = Bind<Text>("BG/btnSkip/txtSkip");
    btnAd = Bind<Button>("BG/btnAd");
    txtTipsNum = Bind<Text>("BG/btnAd/txtTipsNum");
    btnShop = Bind<Button>("BG/btnShop");
    txtShop = Bind<Text>("BG/btnShop/txtShop");
    Handle<UISKip> self(this);
    auto on = [self](const Handle<Button>& b, void (UISKip::*fn)()) {
        if (b)
            b->onClick.AddListener([self, fn] {
                if (self) (self.get()->*fn)();
            });
    };
    if (btnClose)
        btnClose->onClick.AddListener([self] {
            if (self) self->DoCloseUI();
        });
    on(btnSkip, &UISKip::OnSkip);
    on(btnAd, &UISKip::OnAd);
    on(btnShop, &UISKip::OnShop);
    UIBase::OnCreateUI();
}

void UISKip::OnEnable() {
    OnPlayerDataChange();
    if (txtTitle) txtTitle->SetText(Tool::GetLanguageStr(13));
    if (txtTipsCost) txtTipsCost->SetText("X " + std::to_string(tipsCost));
    if (txtTip) txtTip->SetText(Tool::GetLanguageStr(14));
    if (txtSkip) txtSkip->SetText(Tool::GetLanguageStr(13));
    if (txtTipsNum) txtTipsNum->SetText("+1");
    if (txtShop) txtShop->SetText(Tool::GetLanguageStr(15));
}

void UISKip::OnPlayerDataChange() {
    const double tips = DataManager::Instance().playerData.TipsNum;
    ShowButton(btnSkip, tips > 1);
    ShowButton(btnAd, tips < 2);
    ShowButton(btnShop, tips < 2);
}

void UISKip::OnSkip() {
    UIManager* ui = UIManager::Instance();
    DataManager& dm = DataManager::Instance();
    PlayerData& record = dm.playerData;
    if (!ui || record.TipsNum < tipsCost) return;
    const double level = ui->curLevel;
    double next = 0;
    // On the last level there is nothing to skip to: the hints are not taken.
    if (!dm.levelConfigs.TryGetValue(level + 1, next)) {
        Log::Error("UISKip: no level after " + Tool::NumberText(level) + " to skip to");
        DoCloseUI();
        return;
    }
    record.TipsNum = record.TipsNum - tipsCost;
    TalvikApp::CustomEvent(ReplaceXY(SDKCustomEventName::StageUseSkip, level, BoardOf(level)),
                           Application::version());
    if (level == record.UnlockHightestFindItemsLevel &&
        record.UnlockHightestFindItemsLevel + 1 <= static_cast<double>(dm.levelConfigs.Count()))
        record.UnlockHightestFindItemsLevel = record.UnlockHightestFindItemsLevel + 1;
    ui->OpenLevel(level + 1);
    EventManager::DispatchEvent(EventName::OnPlayerDataChange);
    DoCloseUI();
}

void UISKip::OnAd() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    const double level = ui->curLevel;
    Handle<UISKip> self(this);
    Adverts::ShowRewarded(AdPlacement::SkipOffer(level), [self, level] {
        PlayerData& record = DataManager::Instance().playerData;
        record.SuccessiveNoAdsStages = 0;
        record.ShowAdsTotalTimes = record.ShowAdsTotalTimes + 1;
        if (level == record.UnlockHightestFindItemsLevel &&
            record.UnlockHightestFindItemsLevel + 1 <= static_cast<double>(FindItemsConfig::list().size()))
            record.UnlockHightestFindItemsLevel = record.UnlockHightestFindItemsLevel + 1;
        record.TipsNum = record.TipsNum + 1;
        if (self) self->OnPlayerDataChange();
        EventManager::DispatchEvent(EventName::OnPlayerDataChange);
    });
}

void UISKip::OnShop() {
    if (UIManager* ui = UIManager::Instance()) ui->OpenUI(UIName::UIShop, true);
    DoCloseUI();
}

}  // namespace game
