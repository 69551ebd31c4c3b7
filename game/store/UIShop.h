#pragma once
// The shop: two VIP offers (hints and no adverts), the remove-ads offer, four tips packs and a free
// hint for each rewarded advert. Purchases go through the SDK; goods are granted on its success
// callback alone, for the product that was ordered, and written to the record file at once.
// Created on first use and kept; from its first frame on it saves the record on every
// OnPlayerDataChange anywhere in the game.
//
// Widgets by path below the screen: "BG/Top/..." (return, title, hint count) and the cards under
// "BG/Scroll View/Viewport/trsGrid" (see OnCreateUI). The children of trsItemGrid are, in order,
// the free-hint card, the remove-ads card, the tips packs (each an ItemBrainCoin), the restore card.
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/shell/UIBase.h"
#include "game/store/ItemBrainCoin.h"
#include "game/tables/Class_PricingTable.h"

namespace game {

class UIShop : public UIBase {
public:
    static constexpr double kRemoveAdsId = 51000;
    static constexpr double kCoolDiscountId = 51001;
    static constexpr double kBestChoiceId = 51002;

    Handle<Button> btnReturn;
    Handle<Text> txtTitle;
    Handle<Text> txtTips;
    Handle<GameObject> trsGrid;
    Handle<GameObject> trsVip;
    Handle<Text> txtCoolDiscount;
    Handle<Text> txtCoolTipsNum;
    Handle<Text> txtCoolRemoveAds;
    Handle<Button> btnCoolDiscount;
    Handle<Text> txtCoolDiscountCost;
    Handle<Text> txtBestChoice;
    Handle<Text> txtBestTipsNum;
    Handle<Text> txtBestRemoveAds;
    Handle<Button> btnBestDiscount;
    Handle<Text> txtBestDiscountCost;
    Handle<GameObject> trsItemGrid;
    Handle<GameObject> trsBrainCoinAd;
    Handle<Text> txtNum;
    Handle<Button> btnAd;
    Handle<GameObject> trsNoads;
    Handle<Text> txtNoads;
    Handle<Button> btnNoads;
    Handle<Text> txtNoadsCost;
    Handle<GameObject> trsRestore;
    Handle<Button> btnRestore;
    Handle<Text> txtRestore;
    std::vector<Handle<ItemBrainCoin>> itemBrainCoins;
    Class_PricingTable removeAds, coolDiscount, bestChoice;

    // The hint count and the VIP offers' buttons; then saves the record.
    void OnPlayerDataChange();
    // Orders one row of the price table from the SDK; a tips pack's card buys the same way.
    static void BuyCommodity(const Class_PricingTable& row);
    // Whether buying the row also switches adverts off for good.
    static bool GrantsVip(const Class_PricingTable& row);

    void OnCreateUI() override;
    void OnOpenUI() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void FillTexts();
    void RefreshButtons();
    void OnAd();
    // The top bar and the list move back up once a purchase has taken the banner away.
    void RefreshBannerSpace();
    // The grant of a paid row, on the main thread.
    static void Grant(const Class_PricingTable& row);
    bool started_ = false;
    bool shownVip_ = false;
};

}  // namespace game
