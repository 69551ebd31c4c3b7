// What a won level does to the progress fields, the level order and the screens around it.
#include "BoardGame.h"
#include "game/boards/FindItemsContent.h"
#include "game/boards/ItemInFind.h"
#include "game/sdk/OnIntersListener.h"
#include "game/util/Tool.h"

namespace game {
namespace {

class ProgressTest : public BoardGame {
protected:
    void SetUp() override {
        BoardGame::SetUp();
        Boot().Frames(2);
        ASSERT_NE(UIManager::Instance(), nullptr);
        SkipTutorial();
    }
    // Opens the level and finds every item, each landing before the next tap.
    void Solve(double level) {
        ui().OpenLevel(level);
        host_->Frames(2);
        GameObject* content = Level()->Find("Content");
        const size_t n = content->GetComponent<FindItemsContent>()->itemInFinds.size();
        for (size_t i = 0; i < n; ++i) {
            ASSERT_TRUE(host_->Run("tap-object trsItemInFindGrid/#" + std::to_string(i))) << host_->error();
            host_->Wait(1.4);
        }
    }
    bool SentNamed(const std::string& name) const {
        for (const auto& c : bridge_->calls())
            if (c.method == "Event" && c.args.size() == 3 && c.args[1].String() == name) return true;
        return false;
    }
};

TEST_F(ProgressTest, ReplayingAnOlderLevelChangesNoProgressButStillShowsTheResult) {
    record().UnlockHightestFindItemsLevel = 3;
    Solve(10);
    EXPECT_TRUE(SentEvent("CUSTOM", "Enter-10-44", "1.0.0"));
    EXPECT_FALSE(SentNamed("Pass-10-44"));
    EXPECT_EQ(record().UnlockHightestFindItemsLevel, 3);
    EXPECT_EQ(record().PassHighestLevel, 0);
    EXPECT_TRUE(ui().GetUIActive("UILevelPass"));
    // Entering it again sends nothing new.
    bridge_->Clear();
    ui().OpenLevel(10);
    host_->Frames(2);
    EXPECT_FALSE(SentNamed("Enter-10-44"));
}

TEST_F(ProgressTest, TheLastLevelGoesHomeWithTheHudHidden) {
    record().UnlockHightestFindItemsLevel = 52;
    record().PassHighestLevel = 51;
    Solve(52);
    EXPECT_TRUE(SentNamed("Pass-52-20"));
    EXPECT_TRUE(SentEvent("LEVEL", "52", "PASS"));
    EXPECT_EQ(record().PassHighestLevel, 52);
    EXPECT_EQ(record().UnlockHightestFindItemsLevel, 52);
    EXPECT_FALSE(ui().GetUIIsOpened("UILevelPass"));
    EXPECT_TRUE(ui().GetUIActive("UIHome"));
    EXPECT_TRUE(ui().GetUIIsOpened("UIMain"));
    EXPECT_FALSE(ui().GetUIActive("UIMain"));
    host_->Frames(1);
    EXPECT_FALSE(ui().GetUIIsOpened("UIFindItemsLevel20"));
    EXPECT_EQ(Calls("ShowInterstitialAd"), 0);  // none was ready
}

TEST_F(ProgressTest, TheLastLevelShowsAReadyInterstitialAndTheOpenAdvertAfterIt) {
    bridge_->SetResult("InterstitialIsReady", true);
    record().UnlockHightestFindItemsLevel = 52;
    Solve(52);
    EXPECT_TRUE(SentEvent("CUSTOM", "F_AD-Int_FindDif-Win52L20", "1"));
    ASSERT_EQ(Calls("ShowInterstitialAd"), 1);
    EXPECT_TRUE(ui().GetUIActive("UIHome"));  // without waiting for the advert
    host_->Wait(3);
    const int64_t before = ui().levelStartTime;
    ASSERT_NE(OnIntersListener::Current(), nullptr);
    OnIntersListener::Current()->onClosed();  // as the SDK's thread would
    host_->Frames(3);
    EXPECT_EQ(Calls("ShowOpenAd"), 1);  // level 50 or more
    // The level clock starts again when the advert is over.
    EXPECT_EQ(ui().levelStartTime, Tool::GetDateTimeNow());
    EXPECT_GT(ui().levelStartTime, before);
}

TEST_F(ProgressTest, AppendsTheBuildsNewBoardsToTheLevelOrder) {
    AddBoard(22);
    AddBoard(68);
    DataManager& dm = DataManager::Instance();
    dm.localLevel = Tool::GetLocalLevel();
    ASSERT_EQ(dm.localLevel.size(), 54u);
    ui().AddLocalLevel();
    ASSERT_EQ(dm.levelConfigs.Count(), 54u);
    double board = 0;
    // Listed by name: "UIFindItemsLevel22" sorts before "...68".
    ASSERT_TRUE(dm.levelConfigs.TryGetValue(53, board));
    EXPECT_EQ(board, 22);
    ASSERT_TRUE(dm.levelConfigs.TryGetValue(54, board));
    EXPECT_EQ(board, 68);
    EXPECT_EQ(ui().GetCurLevelConfigCount(), 54);
    // Enough levels already: nothing changes.
    ui().AddLocalLevel();
    EXPECT_EQ(dm.levelConfigs.Count(), 54u);
}

TEST_F(ProgressTest, ALevelWhoseBoardIsMissingLeavesTheOpenLevel) {
    std::filesystem::remove(root_ / "Prefabs" / "FindItems" / "UIFindItemsLevel57.json");
    host_->ExpectError("level 2 has no board resource");
    ui().OpenLevel(2);  // board 57
    host_->Frames(1);
    EXPECT_EQ(ui().curLevel, 1);
    EXPECT_TRUE(ui().GetUIActive("UIFindItemsLevel56"));
    EXPECT_FALSE(SentNamed("Enter-02-57"));
    // A level number outside the order does nothing either.
    ui().OpenLevel(99);
    EXPECT_EQ(ui().curLevel, 1);
    // DestroyLevelUI takes the level's screen away.
    ui().DestroyLevelUI(1);
    host_->Frames(1);
    EXPECT_FALSE(ui().GetUIIsOpened("UIFindItemsLevel56"));
}

TEST_F(ProgressTest, EveryKindOfLevelScreenPlays) {
    // Kind B (board 1, level 25) and kind C (board 46, level 21) look up their own paths.
    for (double level : {21.0, 25.0}) {
        record().UnlockHightestFindItemsLevel = level;
        Solve(level);
        EXPECT_EQ(record().PassHighestLevel, level);
        EXPECT_EQ(record().UnlockHightestFindItemsLevel, level + 1);
        EXPECT_TRUE(ui().GetUIActive("UILevelPass")) << level;
        ui().CloseUI("UILevelPass", false);
    }
    EXPECT_TRUE(SentNamed("Pass-25-1"));
    EXPECT_TRUE(SentNamed("Pass-21-46"));
}

}  // namespace
}  // namespace game
