// The home screen and the stage list, played: a returning player's start, the level buttons and
// their locks, entering levels (with the interstitial rule of the list) and the way back home.
#include <filesystem>
#include <iterator>

#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/levels/UIStageList.h"
#include "game/sdk/OnIntersListener.h"
#include "game/tables/FindItemsConfig.h"
#include "game/util/Tool.h"
#include "tests/game/boards/BoardGame.h"

namespace game {
namespace {

class StageListTest : public BoardGame {
protected:
    // Boots a returning player: a stored record with progress up to unlocked.
    void BootReturning(double unlocked, bool firstLogin = false, int language = 1) {
        PlayerData stored;
        stored.version = "1.0.0";
        stored.isFirstLogin = firstLogin;
        stored.UnlockHightestFindItemsLevel = unlocked;
        stored.EnterHightestFindItemsLevel = unlocked;
        stored.PassHighestLevel = unlocked - 1;
        stored.TipsNum = 7;
        stored.curLanguage = language;
        stored.IsFinishGuide = true;
        ASSERT_TRUE(Tool::UniversalSaveDataByBF(File("PlayerData.txt"), stored));
        Boot().Frames(2);
        ASSERT_NE(UIManager::Instance(), nullptr);
    }
    bool Tap(const std::string& path) {
        const bool done = host_->Run("tap-object " + path);
        EXPECT_TRUE(done) << host_->error();
        return done;
    }
    UIStageList* List() {
        auto it = ui().uis.find("UIStageList");
        return it == ui().uis.end() ? nullptr : dynamic_cast<UIStageList*>(it->second.get());
    }
    GameObject* Cell(int i) { return host_->Find("trsStageListGrid/#" + std::to_string(i)); }
    static std::string Board(double level) {
        double board = 0;
        DataManager::Instance().levelConfigs.TryGetValue(level, board);
        return Tool::NumberText(board);
    }
    // Start on the home screen, then the home screen's close slide.
    void PressStart() {
        ASSERT_TRUE(Tap("UIHome/Bg/btnStart"));
        host_->Wait(0.5);
    }
};

TEST_F(StageListTest, AReturningPlayerStartsHomeAndStartShowsEveryLevelWithItsLock) {
    BootReturning(3);
    EXPECT_TRUE(ui().GetUIActive("UIHome"));
    EXPECT_EQ(ui().curLevel, 0);
    EXPECT_EQ(host_->Find("UIHome/Bg/txtLogo")->GetComponent<Text>()->text(), "QuirkQuest");
    EXPECT_EQ(host_->Find("UIHome/Bg/btnStart/Text")->GetComponent<Text>()->text(), "Start Playing");

    PressStart();
    EXPECT_FALSE(ui().GetUIActive("UIHome"));
    EXPECT_TRUE(ui().GetUIIsOpened("UIHome"));  // hidden, kept
    ASSERT_TRUE(ui().GetUIActive("UIStageList"));
    EXPECT_FALSE(SentEvent("LEVEL", "0", "PASS"));  // progress already passed a level
    EXPECT_EQ(host_->Find("UIStageList/Bg/Top/txtLevel")->GetComponent<Text>()->text(), "Level");
    EXPECT_EQ(host_->Find("Bg/Top/bgTips/txtTips")->GetComponent<Text>()->text(), "7");

    // Every level of the order, in order, made beyond the 15 built in advance.
    const int levels = ui().GetCurLevelConfigCount();
    ASSERT_EQ(levels, 52);
    EXPECT_EQ(List()->btnLevels.size(), 52u);
    for (int i = 0; i < levels; ++i) {
        GameObject* cell = Cell(i);
        ASSERT_NE(cell, nullptr) << i;
        const double level = i + 1;
        const bool open = level <= 3;
        auto* button = cell->GetComponent<Button>();
        auto* thumb = cell->GetComponent<Image>();
        EXPECT_EQ(cell->Find("txtLevel")->GetComponent<Text>()->text(), "Level " + Tool::NumberText(level));
        EXPECT_EQ(button->interactable(), open) << level;
        EXPECT_EQ(cell->Find("imgLock")->activeSelf(), !open) << level;
        EXPECT_EQ(thumb->spriteName(), Board(level) + (open ? ".1" : ".2")) << level;
        EXPECT_EQ(button->baseSprite()->name, Board(level) + (open ? ".1" : ".2")) << level;
        // Only the thumbnail shown is loaded.
        EXPECT_FALSE(eng::Resources::IsSpriteLoaded("Atlas/StageList/" + Board(level) + (open ? ".2" : ".1")))
            << level;
    }
    EXPECT_EQ(host_->Find("trsStageListGrid/#52"), nullptr);
}

// Start tells the SDK that level 0 is passed while no level is.
TEST_F(StageListTest, StartSendsTheLevelZeroPassWhileNoLevelIsPassed) {
    for (double unlocked : {1.0, 2.0}) {
        SCOPED_TRACE(unlocked);
        BootReturning(unlocked);
        ASSERT_EQ(record().PassHighestLevel, unlocked - 1);
        bridge_->Clear();
        PressStart();
        EXPECT_EQ(SentEvent("LEVEL", "0", "PASS"), unlocked == 1);
        TearDown();
        SetUp();
    }
}

TEST_F(StageListTest, StartTakesAStoredRecordThatNeverPlayedStraightIntoItsLevel) {
    BootReturning(4, /*firstLogin=*/true);
    PressStart();
    EXPECT_FALSE(record().isFirstLogin);
    EXPECT_EQ(ui().curLevel, 4);
    EXPECT_TRUE(ui().GetUIActive("UIFindItemsLevel" + Board(4)));
    EXPECT_TRUE(ui().GetUIActive("UIMain"));
    EXPECT_FALSE(ui().GetUIIsOpened("UIStageList"));
}

TEST_F(StageListTest, ALockedLevelDoesNothingAndAnOpenOneEntersItsBoard) {
    BootReturning(3, false, /*CN*/ 0);
    PressStart();
    EXPECT_EQ(Cell(0)->Find("txtLevel")->GetComponent<Text>()->text(), "关卡 1");

    ASSERT_TRUE(Tap("trsStageListGrid/#3"));  // level 4, locked
    host_->Frames(2);
    EXPECT_EQ(ui().curLevel, 0);
    EXPECT_TRUE(ui().GetUIActive("UIStageList"));

    ASSERT_TRUE(Tap("trsStageListGrid/#1"));
    host_->Frames(2);
    EXPECT_EQ(ui().curLevel, 2);
    EXPECT_TRUE(ui().GetUIActive("UIFindItemsLevel" + Board(2)));
    EXPECT_FALSE(ui().GetUIActive("UIStageList"));
    EXPECT_TRUE(ui().GetUIIsOpened("UIStageList"));
}

// An update took a board away: its level leaves the stored order, the others keep their order
// under new numbers; a level whose board goes missing later leaves the list on show and working.
TEST_F(StageListTest, AStoredOrderNamingAMissingBoardPlaysOnWithoutIt) {
    const auto& table = FindItemsConfig::list();
    auto boardOfRow = [&table](int row) { return std::next(table.begin(), row)->second.Level; };
    const double b1 = boardOfRow(0), b2 = boardOfRow(1), b3 = boardOfRow(2);
    const LevelConfigMap stored{{1, b1}, {2, 999}, {3, b3}, {4, b2}};
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(File("LevelConfig.txt"), stored));
    expectAtBoot_.push_back({"has no board resource"});
    BootReturning(3);
    EXPECT_EQ(DataManager::Instance().levelConfigs, (LevelConfigMap{{1, b1}, {2, b3}, {3, b2}}));
    EXPECT_EQ(Saves("LevelConfig.txt"), 0);  // the stored file is not rewritten

    // Level 3's board goes missing while the game runs.
    std::filesystem::remove(root_ / "Prefabs" / "FindItems" /
                            ("UIFindItemsLevel" + Tool::NumberText(b2) + ".json"));
    PressStart();
    EXPECT_EQ(List()->levelConfigIds, (std::vector<double>{1, 2, 3}));
    ASSERT_TRUE(Tap("trsStageListGrid/#2"));
    host_->Frames(2);
    EXPECT_EQ(ui().curLevel, 0);
    EXPECT_TRUE(ui().GetUIActive("UIStageList"));
    EXPECT_FALSE(ui().GetUIIsOpened("UIMain"));

    // The list still takes taps: level 2 is the board that followed the dropped one.
    ASSERT_TRUE(Tap("trsStageListGrid/#1"));
    host_->Frames(2);
    EXPECT_EQ(ui().curLevel, 2);
    EXPECT_TRUE(ui().GetUIActive("UIFindItemsLevel" + Tool::NumberText(b3)));
    EXPECT_FALSE(ui().GetUIActive("UIStageList"));
}

TEST_F(StageListTest, TheFirstEntryFromTheListShowsNoAdvertTheNextOneDoes) {
    bridge_->SetResult("InterstitialIsReady", true);
    BootReturning(5);
    PressStart();
    ASSERT_TRUE(record().IsFirstIntoFindItems);
    ASSERT_TRUE(Tap("trsStageListGrid/#0"));
    host_->Frames(2);
    EXPECT_EQ(ui().curLevel, 1);
    EXPECT_FALSE(record().IsFirstIntoFindItems);
    EXPECT_EQ(Calls("ShowInterstitialAd"), 0);

    record().SuccessiveNoAdsStages = 3;
    ui().OpenUI("UIStageList", true);
    host_->Frames(2);
    ASSERT_TRUE(Tap("trsStageListGrid/#4"));
    host_->Frames(2);
    EXPECT_EQ(ui().curLevel, 5);  // the level opens without waiting for the advert
    ASSERT_EQ(Calls("ShowInterstitialAd"), 1);
    host_->Wait(3);
    const int64_t before = ui().levelStartTime;
    ASSERT_NE(OnIntersListener::Current(), nullptr);
    OnIntersListener::Current()->onClosed();  // as the SDK's thread would
    host_->Frames(3);
    EXPECT_EQ(record().ShowAdsTotalTimes, 1);
    EXPECT_EQ(record().SuccessiveNoAdsStages, 0);
    // The level's clock (and the hint pulse) starts when the advert is over.
    EXPECT_EQ(ui().levelStartTime, Tool::GetDateTimeNow());
    EXPECT_GT(ui().levelStartTime, before);

    // A VIP player sees none, and one without a ready advert neither.
    record().isVip = true;
    ui().OpenUI("UIStageList", true);
    host_->Frames(2);
    ASSERT_TRUE(Tap("trsStageListGrid/#2"));
    host_->Frames(2);
    EXPECT_EQ(ui().curLevel, 3);
    EXPECT_EQ(Calls("ShowInterstitialAd"), 1);
}

TEST_F(StageListTest, ReopeningAfterProgressMovesTheLocksAndReusesTheButtons) {
    BootReturning(2);
    PressStart();
    ui().CloseUI("UIStageList", false);
    record().UnlockHightestFindItemsLevel = 6;
    record().TipsNum = 12;
    ui().OpenUI("UIStageList", true);
    host_->Frames(1);
    EXPECT_EQ(List()->btnLevels.size(), 52u);
    EXPECT_TRUE(Cell(5)->GetComponent<Button>()->interactable());
    EXPECT_FALSE(Cell(5)->Find("imgLock")->activeSelf());
    EXPECT_FALSE(Cell(6)->GetComponent<Button>()->interactable());
    EXPECT_EQ(host_->Find("Bg/Top/bgTips/txtTips")->GetComponent<Text>()->text(), "12");
    // One level's click enters it once, not once per showing.
    ASSERT_TRUE(Tap("trsStageListGrid/#5"));
    host_->Frames(1);
    EXPECT_EQ(ui().curLevel, 6);
    int enters = 0;
    for (const auto& c : bridge_->calls())
        enters += c.method == "Event" && c.args.size() == 3 && c.args[1].String() == "6" &&
                  c.args[2].String() == "ENTER";
    EXPECT_EQ(enters, 1);
}

TEST_F(StageListTest, WithoutANetworkALevelWaitsForTheNoNetworkScreen) {
    BootReturning(3);
    PressStart();
    eng::Application::SetInternetReachability(eng::NetworkReachability::NotReachable);
    ASSERT_TRUE(Tap("trsStageListGrid/#0"));
    host_->Frames(1);
    EXPECT_EQ(ui().curLevel, 0);
    EXPECT_TRUE(ui().GetUIActive("UIStageList"));
    EXPECT_TRUE(ui().GetUIActive("UINoNetwork"));
    // The network is back: the retry enters the level that was held.
    eng::Application::SetInternetReachability(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
    host_->Wait(0.5);  // the pop-in
    ASSERT_TRUE(Tap("UINoNetwork/BG/btnTryAgain"));
    host_->Frames(2);
    EXPECT_EQ(ui().curLevel, 1);
    EXPECT_FALSE(ui().GetUIActive("UINoNetwork"));
}

TEST_F(StageListTest, HomeAndReturnLeaveTheLevelAndGoHome) {
    BootReturning(3);
    PressStart();
    ASSERT_TRUE(Tap("trsStageListGrid/#1"));
    host_->Frames(2);
    ASSERT_EQ(ui().curLevel, 2);
    const std::string level = "UIFindItemsLevel" + Board(2);

    // The HUD's way into the list, then Home: the HUD hides, the level goes, home comes after the slide.
    ui().OpenUI("UIStageList", true);
    host_->Frames(1);
    ASSERT_TRUE(Tap("UIStageList/Bg/Top/btnHome"));
    EXPECT_FALSE(ui().GetUIActive("UIMain"));
    host_->Frames(1);
    EXPECT_FALSE(ui().GetUIIsOpened(level));
    EXPECT_FALSE(ui().GetUIActive("UIHome"));
    host_->Wait(0.5);
    EXPECT_TRUE(ui().GetUIActive("UIHome"));
    EXPECT_FALSE(ui().GetUIActive("UIStageList"));

    // Return: home at once, the HUD stays.
    PressStart();
    ASSERT_TRUE(Tap("trsStageListGrid/#0"));
    host_->Frames(2);
    ASSERT_EQ(ui().curLevel, 1);
    ui().OpenUI("UIStageList", true);
    host_->Frames(1);
    ASSERT_TRUE(Tap("UIStageList/Bg/Top/btnReturn"));
    EXPECT_TRUE(ui().GetUIActive("UIHome"));
    EXPECT_TRUE(ui().GetUIActive("UIMain"));
    host_->Wait(0.5);
    EXPECT_FALSE(ui().GetUIIsOpened("UIFindItemsLevel" + Board(1)));
    EXPECT_FALSE(ui().GetUIActive("UIStageList"));
}

TEST_F(StageListTest, TheListScrollsToItsLastLevel) {
    BootReturning(52);
    PressStart();
    auto* scroll = host_->Find("UIStageList/Bg/Center/ScrollStage")->GetComponent<eng::ScrollRect>();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3);  // the top: level 1
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(host_->Run("drag 540 1700 540 500 0.3\nwait 0.3"));
    host_->Wait(2);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-3);
    // The last row is on screen and takes taps.
    ASSERT_TRUE(Tap("trsStageListGrid/#51"));
    host_->Frames(2);
    EXPECT_EQ(ui().curLevel, 52);
}

}  // namespace
}  // namespace game
