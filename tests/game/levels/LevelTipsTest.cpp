// The hint spotlight and the skip offer over a level, played on the headless host: the HUD's hint
// request arrives as its event, the skip offer opens as the HUD opens it.
#include <thread>

#include "game/boards/ItemInFind.h"
#include "game/levels/UILevelTips.h"
#include "game/levels/UISKip.h"
#include "game/sdk/OnRewardListener.h"
#include "game/shell/EventName.h"
#include "game/util/Tool.h"
#include "tests/game/levels/OverlayGame.h"

namespace game {
namespace {

class LevelTipsTest : public OverlayGame {
protected:
    void SetUp() override {
        OverlayGame::SetUp();
        if (HasFatalFailure()) return;
        SkipTutorial();
        CountEvents({"WrongOperation", "OnPlayerDataChange"});
    }
    template <class T>
    T* Screen(const char* name) {
        auto it = ui().uis.find(name);
        return it == ui().uis.end() ? nullptr : dynamic_cast<T*>(it->second.get());
    }
    bool Tap(int item) { return host_->Run("tap-object trsItemInFindGrid/#" + std::to_string(item)); }
    void Hint() {
        EventManager::DispatchEvent(EventName::FindItemsTips);
        host_->Wait(0.7);
    }
};

TEST_F(LevelTipsTest, HintClosesOntoTheLowestRemainingItemAndOnlyThatItemTakesTheTap) {
    // Items 0 and 2 found: the hint shows item 1.
    for (int i : {0, 2}) {
        ASSERT_TRUE(Tap(i));
        host_->Wait(1.5);
    }
    Board()->itemInFinds[1]->transform().localScale = {1.5f, 1.5f, 1};
    Hint();
    EXPECT_TRUE(SentEvent("CUSTOM", "Hint-01-56", "1.0.0"));
    auto* tips = Screen<UILevelTips>("UILevelTips");
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->gameObject()->parent(), ui().popUI.get());
    ItemInFind* item = Board()->itemInFinds[1].get();
    EXPECT_EQ(tips->guide->target.get(), item->imgSelf.get());
    const Vec3 c = Tool::Clear_Pivot_Offset(item->imgSelf->transform());
    const Color centre = tips->guide->material->GetVector("_Center");
    EXPECT_NEAR(centre.r, c.x, 0.5);
    EXPECT_NEAR(centre.g, c.y, 0.5);
    EXPECT_NEAR(tips->guide->Radius(), 120, 0.01);  // 80 times the item's scale of 1.5

    // Bare picture and another item are covered; the item itself goes through.
    ASSERT_TRUE(host_->Run("tap 540 850"));
    ASSERT_TRUE(TapUnder("trsItemInFindGrid/#3")) << host_->error();
    host_->Frames(2);
    EXPECT_EQ(Events("WrongOperation"), 0);
    EXPECT_FALSE(Flew(3));
    ASSERT_TRUE(Tap(1));
    EXPECT_TRUE(Flew(1));
    EXPECT_FALSE(ui().GetUIActive("UILevelTips"));
    EXPECT_TRUE(ui().GetUIIsOpened("UILevelTips"));  // kept for the next hint
    host_->Wait(1.5);

    // The next hint re-shows the same screen, opening wide before it closes onto item 3, which
    // is mirrored: its circle is as large as an unmirrored one.
    Board()->itemInFinds[3]->transform().localScale = {-1, 1, 1};
    EventManager::DispatchEvent(EventName::FindItemsTips);
    EXPECT_EQ(Screen<UILevelTips>("UILevelTips"), tips);
    EXPECT_TRUE(ui().GetUIActive("UILevelTips"));
    EXPECT_NEAR(tips->guide->Radius(), UILevelTips::kOpenRadius, 0.01);
    host_->Wait(0.35);
    const float closing = tips->guide->Radius();
    EXPECT_LT(closing, UILevelTips::kOpenRadius);
    EXPECT_GT(closing, 80);
    host_->Wait(0.35);
    EXPECT_EQ(tips->guide->target.get(), Board()->itemInFinds[3]->imgSelf.get());
    EXPECT_NEAR(tips->guide->Radius(), 80, 0.01);
}

class SkipTest : public LevelTipsTest {
protected:
    UISKip* Open(double tips) {
        record().TipsNum = tips;
        ui().OpenUI("UISKip", true);
        host_->Frames(1);
        return Screen<UISKip>("UISKip");
    }
    static bool Shown(const Handle<Button>& b) { return b && b->gameObject()->activeInHierarchy(); }
};

TEST_F(SkipTest, ButtonsFollowTheBalance) {
    struct Case {
        double tips;
        bool skip, advert;
    } cases[] = {{0, false, true}, {1, false, true}, {2, true, false}, {5, true, false}};
    for (const Case& c : cases) {
        UISKip* skip = Open(c.tips);
        ASSERT_NE(skip, nullptr);
        EXPECT_EQ(Shown(skip->btnSkip), c.skip) << c.tips;
        EXPECT_EQ(Shown(skip->btnAd), c.advert) << c.tips;
        EXPECT_EQ(Shown(skip->btnShop), c.advert) << c.tips;
        EXPECT_EQ(skip->txtTitle->text(), "Skip");
        EXPECT_EQ(skip->txtTipsCost->text(), "X 2");
        EXPECT_EQ(skip->txtTip->text(), "It will cost 2 token to skip the level. Do you want to continue?");
        EXPECT_EQ(skip->txtSkip->text(), "Skip");
        EXPECT_EQ(skip->txtTipsNum->text(), "+1");
        EXPECT_EQ(skip->txtShop->text(), "SHOP");
        ASSERT_TRUE(host_->Run("tap-object UISKip/BG/btnClose"));
        host_->Wait(0.4);
        EXPECT_FALSE(ui().GetUIActive("UISKip"));
    }
}

TEST_F(SkipTest, SkipSpendsTwoUnlocksAndOpensTheNextLevel) {
    Open(2);
    ASSERT_TRUE(host_->Run("tap-object UISKip/BG/btnSkip"));
    EXPECT_EQ(record().TipsNum, 0);
    EXPECT_TRUE(SentEvent("CUSTOM", "Skip-01-56", "1.0.0"));
    EXPECT_EQ(record().UnlockHightestFindItemsLevel, 2);
    EXPECT_EQ(ui().curLevel, 2);
    EXPECT_GE(Events("OnPlayerDataChange"), 1);
    host_->Wait(0.4);
    EXPECT_FALSE(ui().GetUIActive("UISKip"));

    // On an older level the skip spends and moves on without raising the unlock.
    record().UnlockHightestFindItemsLevel = 5;
    Open(3);
    ASSERT_TRUE(host_->Run("tap-object UISKip/BG/btnSkip"));
    EXPECT_EQ(record().TipsNum, 1);
    EXPECT_EQ(ui().curLevel, 3);
    EXPECT_EQ(record().UnlockHightestFindItemsLevel, 5);
}

TEST_F(SkipTest, LastLevelKeepsTheHints) {
    host_->ExpectError("no level after 52 to skip to");
    record().UnlockHightestFindItemsLevel = 52;
    ui().OpenLevel(52);
    host_->Frames(2);
    Open(4);
    ASSERT_TRUE(host_->Run("tap-object UISKip/BG/btnSkip"));
    EXPECT_EQ(record().TipsNum, 4);
    EXPECT_EQ(ui().curLevel, 52);
}

TEST_F(SkipTest, FinishedAdvertGivesOneHintKeepsTheOfferOpenAndUnlocksTheNextLevel) {
    bridge_->SetResult("RewardAdIsReady", true);
    record().SuccessiveNoAdsStages = 3;
    UISKip* skip = Open(1);
    ASSERT_TRUE(host_->Run("tap-object UISKip/BG/btnAd"));
    ASSERT_EQ(Calls("ShowRewardVideoAd"), 1);
    ASSERT_NE(OnRewardListener::Current(), nullptr);
    EXPECT_EQ(record().TipsNum, 1);  // nothing before the reward
    std::thread([] { OnRewardListener::Current()->onReward(0.01); }).join();
    EXPECT_TRUE(SentEvent("CUSTOM", "SkipAdSuccess01L56", "1"));
    host_->Frames(2);
    EXPECT_EQ(record().TipsNum, 2);
    EXPECT_EQ(record().SuccessiveNoAdsStages, 0);
    EXPECT_EQ(record().ShowAdsTotalTimes, 1);
    EXPECT_EQ(record().UnlockHightestFindItemsLevel, 2);
    EXPECT_EQ(ui().curLevel, 1);  // not skipped
    EXPECT_TRUE(ui().GetUIActive("UISKip"));
    EXPECT_TRUE(Shown(skip->btnSkip));
    EXPECT_FALSE(Shown(skip->btnAd));
    EXPECT_FALSE(Shown(skip->btnShop));
    EXPECT_GE(Events("OnPlayerDataChange"), 1);
}

TEST_F(SkipTest, AdvertNotReadySaysSoAndStillAsksForIt) {
    Open(0);
    ASSERT_TRUE(host_->Run("tap-object UISKip/BG/btnAd"));
    EXPECT_EQ(Calls("ShowRewardVideoAd"), 1);
    ASSERT_TRUE(ui().uiTips);
    EXPECT_TRUE(host_->Run("frames 1"));
    GameObject* toast = ui().uiTips->gameObject();
    EXPECT_TRUE(toast->activeInHierarchy());
    EXPECT_EQ(toast->Find("tipBg/txtTips")->GetComponent<Text>()->text(), "No advertising");
    EXPECT_EQ(record().TipsNum, 0);
}

TEST_F(SkipTest, ShopOpensTheShopAndClosesTheOffer) {
    Open(0);
    ASSERT_TRUE(host_->Run("tap-object UISKip/BG/btnShop"));
    host_->Wait(0.4);
    EXPECT_FALSE(ui().GetUIActive("UISKip"));
    EXPECT_TRUE(ui().GetUIActive("UIShop"));
}

}  // namespace
}  // namespace game
