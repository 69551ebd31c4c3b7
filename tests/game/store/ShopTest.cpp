// The shop over a level, played headless: opened from the HUD, its cards' texts and prices, every
// kind of product bought through the SDK with each outcome it can report, a VIP player's shop, the
// free hint for a rewarded advert, and a paid grant that outlives the program.
#include <optional>
#include <string>
#include <thread>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/sdk/OnPayListener.h"
#include "game/sdk/OnRewardListener.h"
#include "game/sdk/Order.h"
#include "game/shell/EventName.h"
#include "game/shell/UITips.h"
#include "game/state/RecordSaver.h"
#include "game/store/UIShop.h"
#include "game/tables/Language.h"
#include "game/util/Tool.h"
#include "tests/game/boards/BoardGame.h"

namespace game {
namespace {

class ShopTest : public BoardGame {
protected:
    // A returning player in level 1 with some hints; the shop opened from the HUD's "+".
    void OpenShop(double tips = 3, bool vip = false) {
        Boot().Frames(2);
        ASSERT_NE(UIManager::Instance(), nullptr);
        SkipTutorial();
        record().TipsNum = tips;
        record().isVip = vip;
        ASSERT_TRUE(host_->Run("tap-object UIMain/BG/Top/bgTips/btnAdd")) << host_->error();
        host_->Wait(0.5);  // the open transition and the shop's first frame
        auto it = ui().uis.find("UIShop");
        ASSERT_NE(it, ui().uis.end());
        shop_ = dynamic_cast<UIShop*>(it->second.get());
        ASSERT_NE(shop_, nullptr);
        ASSERT_TRUE(ui().GetUIActive("UIShop"));
        bridge_->Clear();
    }
    // The lower cards come into view as a player would bring them: a swipe up the list.
    void ScrollToPacks() {
        ASSERT_TRUE(host_->Run("drag 540 1500 540 500 0.4")) << host_->error();
        host_->Wait(1);
    }
    std::string Shown(const Handle<Text>& t) const { return t ? t->text() : "<unbound>"; }
    // The toast's text while it shows, else empty.
    std::string Toast() {
        auto* toast = dynamic_cast<UITips*>(ui().uiTips.get());
        return toast && toast->gameObject()->activeInHierarchy() ? toast->txtTips->text() : "";
    }
    std::optional<PlayerData> SavedRecord() {
        return Tool::UniversalLoadDataByBF<PlayerData>(File("PlayerData.txt"));
    }
    // The order of the last Pay call, as the SDK received it.
    Order LastOrder() {
        Order order;
        for (auto c = bridge_->calls(); !c.empty(); c.pop_back())
            if (c.back().method == "Pay") {
                EXPECT_TRUE(Order::FromJson(c.back().args.at(0).String(), order));
                break;
            }
        return order;
    }
    // What the SDK reports for the last order, from its own thread; then the main thread's turn.
    enum class Outcome { Paid, Error, Cancel, OtherProduct };
    void Report(Outcome outcome) {
        const std::string code = LastOrder().devOrderCode;
        const std::string product = LastOrder().productId;
        ASSERT_NE(OnPayListener::Current(), nullptr);
        std::thread([&] {
            OnPayListener* pay = OnPayListener::Current();
            switch (outcome) {
                case Outcome::Paid:
                    pay->onPayed(code, product);
                    break;
                case Outcome::Error:
                    pay->onError(6, "the purchase failed");
                    break;
                case Outcome::Cancel:
                    pay->onError(1, "the purchase was cancelled");
                    break;
                case Outcome::OtherProduct:
                    pay->onPayed(code, "com.quirkquest.and.gold6");
                    break;
            }
        }).join();
        host_->Frames(2);
    }

    bool MusicOn() {
        AudioManager* audio = AudioManager::Instance();
        return audio && audio->bgAudioSource && audio->bgAudioSource->gameObject()->activeSelf();
    }

    UIShop* shop_ = nullptr;
};

TEST_F(ShopTest, CardsShowTheOffersTextsAndPrices) {
    OpenShop(7);
    EXPECT_EQ(Shown(shop_->txtTitle), "SHOP");
    EXPECT_EQ(Shown(shop_->txtTips), "7");
    EXPECT_EQ(Shown(shop_->txtCoolDiscount), "Super discount");
    EXPECT_EQ(Shown(shop_->txtCoolTipsNum), "X10");
    EXPECT_EQ(Shown(shop_->txtCoolRemoveAds), "Remove ads");
    EXPECT_EQ(Shown(shop_->txtCoolDiscountCost), "$ 4.99");
    EXPECT_EQ(Shown(shop_->txtBestChoice), "The best choice");
    EXPECT_EQ(Shown(shop_->txtBestTipsNum), "X60");
    EXPECT_EQ(Shown(shop_->txtBestRemoveAds), "Remove ads");
    EXPECT_EQ(Shown(shop_->txtBestDiscountCost), "$ 7.99");
    EXPECT_EQ(Shown(shop_->txtNoads), "Remove ads");
    EXPECT_EQ(Shown(shop_->txtNoadsCost), "$ 3.99");
    EXPECT_EQ(Shown(shop_->txtNum), "X1");
    EXPECT_EQ(Shown(shop_->txtRestore), "restore");
    EXPECT_FALSE(shop_->trsRestore->activeSelf());
    const char* packs[][2] = {{"X10", "$1.99"}, {"X20", "$2.99"}, {"X40", "$4.99"}, {"X100", "$9.99"}};
    ASSERT_EQ(shop_->itemBrainCoins.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE("pack " + std::to_string(i));
        ASSERT_TRUE(shop_->itemBrainCoins[i]);
        EXPECT_EQ(shop_->itemBrainCoins[i]->classPricingTable.Id, 51003 + static_cast<double>(i));
        EXPECT_EQ(Shown(shop_->itemBrainCoins[i]->txtNum), packs[i][0]);
        EXPECT_EQ(Shown(shop_->itemBrainCoins[i]->txtCost), packs[i][1]);
    }
    for (auto* b : {shop_->btnCoolDiscount.get(), shop_->btnBestDiscount.get(), shop_->btnNoads.get()})
        EXPECT_TRUE(b->interactable());

    // Opened again: the event again, and the count follows the record; in Chinese, the texts too.
    ASSERT_TRUE(host_->Run("tap-object UIShop/BG/Top/btnReturn")) << host_->error();
    host_->Wait(0.5);
    EXPECT_FALSE(ui().GetUIActive("UIShop"));
    record().TipsNum = 12;
    ui().OpenUI("UIShop", true);
    host_->Frames(1);
    EXPECT_TRUE(SentEvent("CUSTOM", "OpenTopUPUI", "1.0.0"));
    EXPECT_EQ(Shown(shop_->txtTips), "12");
    EXPECT_EQ(ui().uis.at("UIShop").get(), shop_);  // kept, not made again
}

TEST_F(ShopTest, TextsFollowTheLanguage) {
    Boot("zh-CN").Frames(2);
    SkipTutorial();
    ui().OpenUI("UIShop", true);
    host_->Frames(2);
    auto* shop = dynamic_cast<UIShop*>(ui().uis.at("UIShop").get());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(Shown(shop->txtTitle), Tool::GetLanguageStr(15));
    EXPECT_NE(Shown(shop->txtTitle), "SHOP");
    EXPECT_EQ(Shown(shop->txtNoadsCost), "$ 3.99");

    // Switched in the settings while the shop is open: its texts follow at once.
    record().curLanguage = static_cast<int32_t>(Language::EN);
    EventManager::DispatchEvent(EventName::OnLanguageChange);
    EXPECT_EQ(Shown(shop->txtTitle), "SHOP");
    EXPECT_EQ(Shown(shop->txtCoolDiscount), "Super discount");
    EXPECT_EQ(Shown(shop->txtBestChoice), "The best choice");
    EXPECT_EQ(Shown(shop->txtNoads), "Remove ads");
    EXPECT_EQ(Shown(shop->txtRestore), "restore");
    EXPECT_EQ(Shown(shop->txtNoadsCost), "$ 3.99");
}

// Once opened, the shop saves the record on every change of it, even hidden, the HUD gone.
TEST_F(ShopTest, OnceOpenedTheShopSavesEachChangeOfTheRecord) {
    OpenShop(3);
    ui().CloseUI("UIShop", false);
    ui().DestroyUI("UIMain");  // the HUD saves on a change too
    host_->Frames(1);
    for (double tips : {42.0, 43.0}) {
        record().TipsNum = tips;
        EventManager::DispatchEvent(EventName::OnPlayerDataChange);
        host_->Frames(1);  // the frame's save, written by the saver
        RecordSaver::Wait();
        EXPECT_EQ(SavedRecord()->TipsNum.Get(), tips);
    }
}

TEST_F(ShopTest, EachKindOfProductIsGrantedOnlyWhenPaidForItself) {
    struct Product {
        const char* name;
        std::string button;  // below UIShop/BG/Scroll View/Viewport/trsGrid/
        const char* productId;
        double id, hints;
        bool vip;
    };
    const Product products[] = {
        {"tips pack", "trsItemGrid/#2/btnBuy", "com.quirkquest.and.gold3", 51003, 10, false},
        {"remove ads", "trsItemGrid/trsNoads/btnNoads", "com.quirkquest.and.gold0", 51000, 0, true},
        {"best choice", "trsVip/bgBestChoice/btnBestDiscount", "com.quirkquest.and.gold2", 51002, 60, true},
    };
    // One shop per product: the refusals first, each a new order, then the purchase that pays.
    for (const Product& p : products) {
        SCOPED_TRACE(p.name);
        OpenShop(3);
        Button* button =
            host_->Find("UIShop/BG/Scroll View/Viewport/trsGrid/" + p.button)->GetComponent<Button>();
        ASSERT_NE(button, nullptr);
        int orders = 0;
        for (Outcome outcome : {Outcome::Error, Outcome::Cancel, Outcome::OtherProduct, Outcome::Paid}) {
            SCOPED_TRACE("outcome " + std::to_string(static_cast<int>(outcome)));
            button->Press();
            ASSERT_EQ(Calls("Pay"), ++orders);
            const Order order = LastOrder();
            EXPECT_EQ(order.productId, p.productId);
            EXPECT_EQ(order.user, record().UserName.Get());
            EXPECT_FALSE(order.devOrderCode.empty());
            EXPECT_EQ(order.devParams, "");
            EXPECT_EQ(order.serverName, "");

            Report(outcome);
            const bool paid = outcome == Outcome::Paid;
            EXPECT_EQ(record().TipsNum, 3 + (paid ? p.hints : 0));
            EXPECT_EQ(record().isVip.Get(), paid && p.vip);
            EXPECT_EQ(Calls("ClearBanner"), paid && p.vip ? 1 : 0);
            EXPECT_EQ(Toast(), paid ? "Successful purchase" : "");
            EXPECT_EQ(SentEvent("CUSTOM", "Purchase-id", Tool::NumberText(p.id)), paid);
            EXPECT_EQ(Shown(shop_->txtTips), Tool::NumberText(record().TipsNum));
            EXPECT_EQ(shop_->btnNoads->interactable(), !(paid && p.vip));
            // The banner gone, the top bar moves back up at once.
            EXPECT_EQ(host_->Find("UIShop/BG/Top")->transform().anchoredPosition.y, paid && p.vip ? 0 : -142);
            if (paid) {
                EXPECT_EQ(SavedRecord()->TipsNum.Get(), 3 + p.hints);
                // The store telling of the same purchase twice pays once.
                std::thread([&] {
                    OnPayListener::Current()->onPayed(order.devOrderCode, p.productId);
                }).join();
                host_->Frames(2);
                EXPECT_EQ(record().TipsNum, 3 + p.hints);
            }
        }
        TearDown();
        SetUp();
    }
}

TEST_F(ShopTest, AGrantIsInTheRecordFileWhenTheToastShows) {
    OpenShop(3);
    ASSERT_TRUE(host_->Run("tap-object bgCoolDiscount/btnCoolDiscount")) << host_->error();
    Report(Outcome::Paid);
    ASSERT_EQ(Toast(), "Successful purchase");
    // Read while the program still runs, then after it ended without its quit path.
    std::optional<PlayerData> saved = SavedRecord();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->TipsNum.Get(), 13);
    EXPECT_TRUE(saved->isVip.Get());
    host_.reset();
    saved = SavedRecord();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->TipsNum.Get(), 13);
    EXPECT_TRUE(saved->isVip.Get());
    Boot().Frames(2);
    EXPECT_EQ(record().TipsNum, 13);
    EXPECT_TRUE(record().isVip.Get());
}

TEST_F(ShopTest, VipPlayerCannotBuyVipAgainButBuysPacksAndWatchesAdverts) {
    OpenShop(5, true);
    for (auto* b : {shop_->btnCoolDiscount.get(), shop_->btnBestDiscount.get(), shop_->btnNoads.get()})
        EXPECT_FALSE(b->interactable()) << b->gameObject()->name();
    ASSERT_TRUE(host_->Run("tap-object bgCoolDiscount/btnCoolDiscount")) << host_->error();
    ScrollToPacks();
    ASSERT_TRUE(host_->Run("tap-object trsItemGrid/trsNoads/btnNoads")) << host_->error();
    EXPECT_EQ(Calls("Pay"), 0);

    ASSERT_TRUE(host_->Run("tap-object trsItemGrid/#5/btnBuy")) << host_->error();
    ASSERT_EQ(Calls("Pay"), 1);
    EXPECT_EQ(LastOrder().productId, "com.quirkquest.and.gold6");
    Report(Outcome::Paid);
    EXPECT_EQ(record().TipsNum, 105);
    EXPECT_EQ(Calls("ClearBanner"), 0);

    bridge_->SetResult("RewardAdIsReady", true);
    ASSERT_TRUE(host_->Run("tap-object trsItemGrid/trsBrainCoinAd/btnAd")) << host_->error();
    EXPECT_EQ(Calls("ShowRewardVideoAd"), 1);
}

TEST_F(ShopTest, FreeHintForEachRewardedAdvertReadyOrNot) {
    for (bool ready : {true, false}) {
        SCOPED_TRACE(ready ? "advert ready" : "no advert");
        OpenShop(0);
        bridge_->SetResult("RewardAdIsReady", ready);
        const int savesBefore = Saves("PlayerData.txt");
        ScrollToPacks();
        ASSERT_TRUE(MusicOn());
        ASSERT_TRUE(host_->Run("tap-object trsItemGrid/trsBrainCoinAd/btnAd")) << host_->error();
        EXPECT_EQ(Calls("ShowRewardVideoAd"), 1);  // asked for even when none is ready
        EXPECT_EQ(MusicOn(), !ready);              // off for the advert
        EXPECT_EQ(Toast(), ready ? "" : "No advertising");
        host_->Wait(1);
        EXPECT_EQ(record().TipsNum, 0);  // nothing before the SDK reports the reward

        for (int advert = 1; advert <= 2; ++advert) {  // no limit: every advert pays
            ASSERT_NE(OnRewardListener::Current(), nullptr);
            std::thread([] { OnRewardListener::Current()->onReward(0.01); }).join();
            EXPECT_EQ(record().TipsNum, advert - 1);  // the grant waits for the main thread
            host_->Frames(2);
            EXPECT_EQ(record().TipsNum, advert);
            EXPECT_EQ(Shown(shop_->txtTips), std::to_string(advert));
            EXPECT_TRUE(MusicOn());  // back with the reward
            if (advert == 1) {
                ASSERT_TRUE(host_->Run("tap-object trsItemGrid/trsBrainCoinAd/btnAd"));
                EXPECT_EQ(MusicOn(), !ready);
            }
        }
        EXPECT_GT(Saves("PlayerData.txt"), savesBefore);
        EXPECT_EQ(SavedRecord()->TipsNum.Get(), 2);
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace game
