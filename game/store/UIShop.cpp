/*
 * Builds the shop screen, fills it from the price table and turns paid orders and watched adverts
 * into hints and VIP. OnCreateUI finds the widgets and pack cards, OnOpenUI loads the three offer
 * rows before any text is drawn, and Start wires the clicks and hands the remaining rows to the
 * cards. A purchase runs from BuyCommodity through the SDK listener to Grant, which changes the
 * shared player record and raises OnPlayerDataChange. That event comes back to this screen, which
 * redraws the hint count and buttons and saves.
 */
#include "game/store/UIShop.h"

#include <atomic>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/audio/AudioManager.h"
#include "game/sdk/OnPayListener.h"
#include "game/sdk/OnRewardListener.h"
#include "game/sdk/Order.h"
#include "game/sdk/SDKCustomEventName.h"
#include "game/sdk/TalvikApp.h"
#include "game/shell/EventManager.h"
#include "game/shell/EventName.h"
#include "game/shell/UIManager.h"
#include "game/state/DataManager.h"
#include "game/tables/PricingTable.h"
#include "game/util/Tool.h"

namespace game {

namespace {

// Ends in a slash because card paths are appended to it directly.
constexpr const char* kGrid = "BG/Scroll View/Viewport/trsGrid/";

// Returns a copy of the row. An unknown id gives a default row with Id 0 and an empty itemAndID,
// which BuyCommodity refuses, so a missing offer still shows but cannot be ordered.
Class_PricingTable Row(double id) {
    const auto& table = PricingTable::list();
    auto it = table.find(id);
    if (it == table.end()) {
        Log::Error("UIShop: no row " + Tool::NumberText(id) + " in the price table");
        return {};
    }
    return it->second;
}

std::string Times(double n) {
    return "X" + Tool::NumberText(n);
}

// A widget that was not found leaves an empty handle, so the test here lets the other texts be
// filled without it.
void SetText(const Handle<Text>& t, const std::string& text) {
    if (t) t->SetText(text);
}

}  // namespace

void UIShop::OnCreateUI() {
    const std::string g = kGrid;
    btnReturn = Bind<Button>("BG/Top/btnReturn", "button");
    txtTitle = Bind<Text>("BG/Top/txtTitle", "text");
    txtTips = Bind<Text>("BG/Top/bgTips/txtTips", "text");
    trsGrid = gameObject()->Find("BG/Scroll View/Viewport/trsGrid");
    if (!trsGrid) ReportUnbound("BG/Scroll View/Viewport/trsGrid", "object");
    trsVip = gameObject()->Find(g + "trsVip");
    if (!trsVip) ReportUnbound(g + "trsVip", "object");
    txtCoolDiscount = Bind<Text>(g + "trsVip/bgCoolDiscount/txtCoolDiscount", "text");
    txtCoolTipsNum = Bind<Text>(g + "trsVip/bgCoolDiscount/ImgLight/txtCoolTipsNum", "text");
    txtCoolRemoveAds = Bind<Text>(g + "trsVip/bgCoolDiscount/ImgNoAds/txtCoolRemoveAds", "text");
    btnCoolDiscount = Bind<Button>(g + "trsVip/bgCoolDiscount/btnCoolDiscount", "button");
    txtCoolDiscountCost = Bind<Text>(g + "trsVip/bgCoolDiscount/btnCoolDiscount/txtCoolDiscountCost", "text");
    txtBestChoice = Bind<Text>(g + "trsVip/bgBestChoice/txtBestChoice", "text");
    txtBestTipsNum = Bind<Text>(g + "trsVip/bgBestChoice/ImgLight/txtBestTipsNum", "text");
    txtBestRemoveAds = Bind<Text>(g + "trsVip/bgBestChoice/ImgNoAds/txtBestRemoveAds", "text");
    btnBestDiscount = Bind<Button>(g + "trsVip/bgBestChoice/btnBestDiscount", "button");
    txtBestDiscountCost = Bind<Text>(g + "trsVip/bgBestChoice/btnBestDiscount/txtBestDiscountCost", "text");
    trsItemGrid = gameObject()->Find(g + "trsItemGrid");
    if (!trsItemGrid) ReportUnbound(g + "trsItemGrid", "object");
    trsBrainCoinAd = gameObject()->Find(g + "trsItemGrid/trsBrainCoinAd");
    if (!trsBrainCoinAd) ReportUnbound(g + "trsItemGrid/trsBrainCoinAd", "object");
    txtNum = Bind<Text>(g + "trsItemGrid/trsBrainCoinAd/txtNum", "text");
    btnAd = Bind<Button>(g + "trsItemGrid/trsBrainCoinAd/btnAd", "button");
    trsNoads = gameObject()->Find(g + "trsItemGrid/trsNoads");
    if (!trsNoads) ReportUnbound(g + "trsItemGrid/trsNoads", "object");
    txtNoads = Bind<Text>(g + "trsItemGrid/trsNoads/txtNoads", "text");
    btnNoads = Bind<Button>(g + "trsItemGrid/trsNoads/btnNoads", "button");
    txtNoadsCost = Bind<Text>(g + "trsItemGrid/trsNoads/btnNoads/txtNoadsCost", "text");
    trsRestore = gameObject()->Find(g + "trsItemGrid/trsRestore");
    if (!trsRestore) ReportUnbound(g + "trsItemGrid/trsRestore", "object");
    btnRestore = Bind<Button>(g + "trsItemGrid/trsRestore/btnRestore", "button");
    txtRestore = Bind<Text>(g + "trsItemGrid/trsRestore/btnRestore/txtRestore", "text");

    // The tips packs: the children between the remove-ads card and the restore card.
    itemBrainCoins.clear();
    if (trsItemGrid) {
        // Starts at 2 to pass the free-hint and remove-ads cards. The restore card is recognised
        // by its object, not its position. The order found here decides which price row each card
        // gets in Start, so moving children in the layout moves the products too.
        for (int i = 2; i < trsItemGrid->childCount(); ++i) {
            GameObject* child = trsItemGrid->GetChild(i);
            if (child == trsRestore.get()) continue;
            if (auto* pack = child->GetComponent<ItemBrainCoin>())
                itemBrainCoins.emplace_back(pack);
            else
                Log::Error("UIShop on '" + gameObject()->Path() + "': '" + child->Path() +
                           "' is no tips pack (ItemBrainCoin)");
        }
    }
    UIBase::OnCreateUI();
}

// The order matters. shownVip_ takes the current state first, so that OnPlayerDataChange sees no
// difference and does not lay the bars out again merely because a VIP player opened the shop. The
// rows must be loaded before FillTexts, which reads their names, rewards and prices.
void UIShop::OnOpenUI() {
    shownVip_ = DataManager::Instance().playerData.isVip;
    removeAds = Row(kRemoveAdsId);
    coolDiscount = Row(kCoolDiscountId);
    bestChoice = Row(kBestChoiceId);
    OnPlayerDataChange();
    FillTexts();
    TalvikApp::CustomEvent(SDKCustomEventName::OpenShopBuyBrainCoin, Application::version());
    UIBase::OnOpenUI();
}

// Also runs on every language change, so it uses the rows already held instead of looking them up
// again. A reward of 10 shows as "X10" and a price of 1.99 as "$ 1.99".
void UIShop::FillTexts() {
    SetText(txtTitle, Tool::GetLanguageStr(15));
    SetText(txtNoads, Tool::GetLanguageStr(removeAds.Name_EN));
    SetText(txtCoolDiscount, Tool::GetLanguageStr(coolDiscount.Name_EN));
    SetText(txtBestChoice, Tool::GetLanguageStr(bestChoice.Name_EN));
    SetText(txtCoolTipsNum, Times(coolDiscount.Rewards));
    SetText(txtBestTipsNum, Times(bestChoice.Rewards));
    SetText(txtCoolRemoveAds, Tool::GetLanguageStr(removeAds.Name_EN));
    SetText(txtBestRemoveAds, Tool::GetLanguageStr(removeAds.Name_EN));
    SetText(txtNoadsCost, "$ " + Tool::NumberText(removeAds.Price));
    SetText(txtCoolDiscountCost, "$ " + Tool::NumberText(coolDiscount.Price));
    SetText(txtBestDiscountCost, "$ " + Tool::NumberText(bestChoice.Price));
    // The 1 is written out here and again in OnAd, where the hint is added; the two must change
    // together.
    SetText(txtNum, Times(1));
    SetText(txtRestore, Tool::GetLanguageStr(38));
}

// All three offers grant VIP, so they are switched off together once the player has it. The tips
// packs are not touched and stay on sale.
void UIShop::RefreshButtons() {
    const bool canBuyVip = !DataManager::Instance().playerData.isVip;
    for (const Handle<Button>& b : {btnCoolDiscount, btnBestDiscount, btnNoads})
        if (b) b->SetInteractable(canBuyVip);
}

void UIShop::OnPlayerDataChange() {
    const PlayerData& record = DataManager::Instance().playerData;
    SetText(txtTips, Tool::NumberText(record.TipsNum));
    RefreshButtons();
    // Compares with the state last laid out, so the bars are rebuilt once when VIP changes and not
    // on every change of the hint count.
    if (record.isVip != shownVip_) RefreshBannerSpace();
    UIManager::SavePlayerData();
}

void UIShop::RefreshBannerSpace() {
    shownVip_ = DataManager::Instance().playerData.isVip;
    if (!gameObject()->activeInHierarchy()) return;  // checked again when shown
    for (const char* path : {"BG/Top", "BG/Scroll View"}) {
        GameObject* o = gameObject()->Find(path);
        // A part that is switched off itself is skipped, since the pair of calls below would
        // otherwise turn it on.
        if (!o || !o->activeSelf()) continue;
        o->SetActive(false);
        o->SetActive(true);
    }
}

void UIShop::Start() {
    EventManager::AddEvent(EventName::OnPlayerDataChange, this, &UIShop::OnPlayerDataChange);
    EventManager::AddEvent(EventName::OnLanguageChange, this, &UIShop::FillTexts);
    started_ = true;

    // The click handlers hold a handle and test it before each use, instead of keeping a bare
    // pointer to the screen.
    Handle<UIShop> self(this);
    if (btnReturn)
        btnReturn->onClick.AddListener([self] {
            if (self) self->DoCloseUI();
        });
    // Takes a pointer to the member, not the row itself, so each click reads the row as OnOpenUI
    // last loaded it.
    auto buy = [self](const Handle<Button>& b, Class_PricingTable UIShop::*row) {
        if (!b) return;
        b->onClick.AddListener([self, row] {
            if (self) BuyCommodity(self.get()->*row);
        });
    };
    buy(btnCoolDiscount, &UIShop::coolDiscount);
    buy(btnBestDiscount, &UIShop::bestChoice);
    buy(btnNoads, &UIShop::removeAds);
    if (btnAd)
        btnAd->onClick.AddListener([self] {
            if (self) self->OnAd();
        });

    // Restoring purchases is not offered: the card stays hidden and its button does nothing.
    if (trsRestore) trsRestore->SetActive(false);

    size_t next = 0;
    for (const auto& [id, row] : PricingTable::list()) {
        // The map runs in ascending id order. Ids up to 51002 belong to the three offers with
        // cards of their own; the first id above that goes to card 0, the next to card 1, and so
        // on.
        if (id <= kBestChoiceId) continue;
        if (next >= itemBrainCoins.size()) {
            Log::Error("UIShop on '" + gameObject()->Path() + "': no card for the tips pack " +
                       Tool::NumberText(id));
            continue;
        }
        // The index moves on even when the card's handle is empty, so later rows keep their own
        // cards.
        if (itemBrainCoins[next]) itemBrainCoins[next]->SetData(row);
        ++next;
    }
}

// Only a screen that reached Start has listeners to remove; started_ records that.
void UIShop::OnDestroy() {
    if (started_) {
        EventManager::RemoveEvent(EventName::OnPlayerDataChange, this, &UIShop::OnPlayerDataChange);
        EventManager::RemoveEvent(EventName::OnLanguageChange, this, &UIShop::FillTexts);
        started_ = false;
    }
    UIBase::OnDestroy();
}

// Exact comparison of doubles is sound here because whole numbers of this size are stored without
// rounding.
bool UIShop::GrantsVip(const Class_PricingTable& row) {
    return row.Id == kRemoveAdsId || row.Id == kCoolDiscountId || row.Id == kBestChoiceId;
}

// The callbacks capture the row and product id by value and no screen, so they do not depend on
// the shop or on the caller's row still existing when the store answers.
void UIShop::BuyCommodity(const Class_PricingTable& row) {
    if (row.itemAndID.empty()) {
        Log::Error("UIShop::BuyCommodity: the row " + Tool::NumberText(row.Id) + " has no product id");
        return;
    }
    Order order;
    order.productId = row.itemAndID;
    order.user = DataManager::Instance().playerData.UserName;
    order.devOrderCode = TalvikApp::GenerateOrderNo();
    order.devParams = "";
    // One order, one grant: a store that reports the same purchase twice pays out once.
    auto granted = std::make_shared<std::atomic<bool>>(false);
    const std::string productId = order.productId;
    auto listener = std::make_shared<OnPayListener>(
        [row, productId, granted](const std::string& orderCode, const std::string& paidId) {
            // On the SDK's thread: only compare, then hand the grant to the main thread.
            if (paidId != productId) {
                Log::Warning("UIShop: order " + orderCode + " paid for '" + paidId + "', not '" + productId +
                             "'; nothing granted");
                return;
            }
            // exchange sets the flag and returns its old value in one step: the first report gets
            // false and goes on, a second gets true and stops, even if both arrive at once on
            // different threads.
            if (granted->exchange(true)) {
                Log::Warning("UIShop: order " + orderCode + " reported paid again; granted once");
                return;
            }
            EventManager::Dispatch([row] { Grant(row); });
        },
        [productId](int32_t errorCode, const std::string& errorMsg) {
            Log::Info("UIShop: no purchase of '" + productId + "' (" + std::to_string(errorCode) + ": " +
                      errorMsg + ")");
        });
    TalvikApp::Pay(order, listener);
}

// Hints are added for every row, VIP or not: 5 hints and a row with 10 rewards make 15.
void UIShop::Grant(const Class_PricingTable& row) {
    PlayerData& record = DataManager::Instance().playerData;
    record.TipsNum = record.TipsNum + row.Rewards;
    const bool vip = GrantsVip(row);
    if (vip) record.isVip = true;
    // Paid goods are on disk before the player is told, whoever listens to the change below.
    UIManager::SavePlayerDataNow();
    // Comes before the change event, because that event makes an open shop lay its bars out again
    // for the space without a banner.
    if (vip) TalvikApp::ClearBanner();
    if (UIManager* ui = UIManager::Instance()) ui->ShowTips(Tool::GetLanguageStr(16), 1);
    EventManager::DispatchEvent(EventName::OnPlayerDataChange);
    TalvikApp::CustomEvent(SDKCustomEventName::PurchaseId, Tool::NumberText(row.Id));
}

void UIShop::OnAd() {
    if (TalvikApp::RewardAdIsReady()) {
        if (AudioManager* audio = AudioManager::Instance()) audio->StopBGM();
    } else if (UIManager* ui = UIManager::Instance()) {
        ui->ShowTips(Tool::GetLanguageStr(17), 1);
    }
    // The amount reported by the SDK is ignored; a reward is worth one hint. The record is changed
    // inside Dispatch, as for purchases, not in the SDK's callback itself.
    TalvikApp::ShowRewardVideoAd(std::make_shared<OnRewardListener>([](double) {
        EventManager::Dispatch([] {
            if (AudioManager* audio = AudioManager::Instance()) audio->PlayBGM();
            PlayerData& record = DataManager::Instance().playerData;
            record.TipsNum = record.TipsNum + 1;
            // Nothing is saved directly here, unlike in Grant: the save comes from this screen's
            // own listener for the event.
            EventManager::DispatchEvent(EventName::OnPlayerDataChange);
        });
    }));
}

}  // namespace game
