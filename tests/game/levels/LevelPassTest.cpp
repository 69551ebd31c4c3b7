// The result screen played through the game: level 1 to Next into level 2, the interstitial
// pacing and the two advert counters, the advert for 2 hints, the fail panel's Retry and Return,
// the rating prompt's condition, the random sides of Next and the advert, Next without a network,
// and Next to a level whose board is still on its way (the browser's downloads).
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/ContentPacks.h"
#include "engine/ui/Text.h"
#include "game/boards/FindItemsContent.h"
#include "game/boards/ItemInFind.h"
#include "game/levels/UILevelPass.h"
#include "game/sdk/OnIntersListener.h"
#include "game/sdk/OnRewardListener.h"
#include "game/shell/EventName.h"
#include "game/shell/UITips.h"
#include "game/util/Tool.h"
#include "tests/game/boards/BoardGame.h"

namespace game {
namespace {

class LevelPassTest : public BoardGame {
protected:
    void SetUp() override {
        BoardGame::SetUp();
        // The rating prompt counts as shown when its screen opens.
        const auto rate = root_ / "Prefabs" / "UI" / "UIRate.json";
        if (!std::filesystem::exists(rate))
            std::ofstream(rate) << R"({"anchor": "stretch", "components": [{"type": "StandInScreen"}]})";
        Boot().Frames(2);
        ASSERT_NE(UIManager::Instance(), nullptr);
        SkipTutorial();
        CountEvents({"InitStage", "OnPlayerDataChange"});
    }
    void TearDown() override {
        eng::ContentPacks::SetForTests(nullptr, nullptr);
        Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        BoardGame::TearDown();
    }

    UILevelPass* Pass() {
        auto it = ui().uis.find("UILevelPass");
        return it == ui().uis.end() ? nullptr : dynamic_cast<UILevelPass*>(it->second.get());
    }
    // The level host's verdict on the open level, then the open transition.
    UILevelPass* Win(double level) {
        if (ui().curLevel != level) {
            ui().OpenLevel(level);
            host_->Frames(2);
        }
        ui().GetImgCorrect({}, 0);
        host_->Wait(0.4);
        return Pass();
    }
    bool Press(const std::string& button) {
        const bool ok =
            host_->Run("tap-object " +
                       (button.rfind("UINoNetwork/", 0) == 0 ? button : "UILevelPass/Content/BG/" + button));
        host_->Frames(2);
        return ok;
    }
    static std::string BoardOf(double level) {
        double board = 0;
        DataManager::Instance().levelConfigs.TryGetValue(level, board);
        return Tool::NumberText(board);
    }
    static std::string TextOf(UILevelPass* pass, const std::string& path) {
        GameObject* o = pass->gameObject()->Find(path);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text() : "<none>";
    }
    bool Active(UILevelPass* pass, const std::string& path) {
        GameObject* o = pass->gameObject()->Find(path);
        return o && o->activeInHierarchy();
    }
};

TEST_F(LevelPassTest, LevelOneToTheResultAndNextIntoLevelTwo) {
    GameObject* content = Level()->Find("Content");
    const size_t n = content->GetComponent<FindItemsContent>()->itemInFinds.size();
    for (size_t i = 0; i < n; ++i) {
        ASSERT_TRUE(host_->Run("tap-object trsItemInFindGrid/#" + std::to_string(i))) << host_->error();
        host_->Wait(1.4);
    }
    UILevelPass* pass = Pass();
    ASSERT_NE(pass, nullptr);
    EXPECT_TRUE(pass->gameObject()->activeInHierarchy());
    EXPECT_TRUE(Active(pass, "Content/BG/trsSuccess"));
    EXPECT_FALSE(Active(pass, "Content/BG/trsFail"));
    EXPECT_TRUE(Active(pass, "btnNoAds"));
    EXPECT_EQ(pass->lvId, 1);
    EXPECT_EQ(TextOf(pass, "Content/BG/trsSuccess/txtSuccessTitle"), "Congratulations!");
    EXPECT_EQ(TextOf(pass, "Content/BG/trsSuccess/btnNext/txtNext"), "Next Level");
    EXPECT_EQ(TextOf(pass, "Content/BG/trsSuccess/btnAd/txtAd"), "+2");
    EXPECT_EQ(TextOf(pass, "btnNoAds/txtNoAds"), "Remove ads");

    const int initStages = Events("InitStage");
    bridge_->Clear();
    ASSERT_TRUE(Press("trsSuccess/btnNext")) << host_->error();
    EXPECT_EQ(ui().curLevel, 2);
    EXPECT_FALSE(pass->gameObject()->activeSelf());  // hidden at once
    EXPECT_TRUE(SentEvent("CUSTOM", "Enter-02-57", "1.0.0"));
    EXPECT_TRUE(SentEvent("LEVEL", "2", "ENTER"));
    EXPECT_TRUE(SentEvent("CUSTOM", "Interstitial-ready01L56", "1"));
    EXPECT_EQ(Events("InitStage"), initStages + 1);
    EXPECT_FALSE(ui().GetUIIsOpened("UIFindItemsLevel56"));
    EXPECT_TRUE(ui().GetUIActive("UIFindItemsLevel57"));
    EXPECT_EQ(Calls("ShowInterstitialAd"), 0);  // none was ready
    EXPECT_EQ(record().SuccessiveNoAdsStages, 1);
    EXPECT_EQ(record().ShowAdsTotalTimes, 0);
    EXPECT_EQ(record().UnlockHightestFindItemsLevel, 2);

    // The next win shows the same screen again, about level 2.
    EXPECT_EQ(Win(2), pass);
    EXPECT_EQ(pass->lvId, 2);
    EXPECT_TRUE(Active(pass, "Content/BG/trsSuccess"));
}

// The next level's board is gone from the build: Next keeps the result screen, which still
// answers, rather than hiding it over a paused level.
TEST_F(LevelPassTest, NextToALevelWhoseBoardIsGoneKeepsTheResultScreen) {
    host_->ExpectError("has no board resource", eng::TestHost::Times::AnyNumber);
    std::filesystem::remove(root_ / "Prefabs" / "FindItems" / ("UIFindItemsLevel" + BoardOf(2) + ".json"));
    UILevelPass* pass = Win(1);
    ASSERT_NE(pass, nullptr);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Press("trsSuccess/btnNext")) << host_->error();
        EXPECT_EQ(ui().curLevel, 1);
        EXPECT_TRUE(pass->gameObject()->activeInHierarchy());
        EXPECT_TRUE(ui().GetUIActive("UIFindItemsLevel" + BoardOf(1)));
    }
    EXPECT_FALSE(ui().OpenLevel(2));
    EXPECT_FALSE(ui().OpenLevel(99));  // outside the order
    EXPECT_TRUE(ui().OpenLevel(3));
}

TEST_F(LevelPassTest, InterstitialPacingAndTheAdvertCounters) {
    struct Case {
        const char* name;
        bool vip, ready;
        double level;
        bool shown, openAd;
    };
    const Case cases[] = {
        {"VIP, advert ready", true, true, 1, false, false},
        {"no VIP, none ready", false, false, 1, false, false},
        {"no VIP, advert ready", false, true, 1, true, false},
        {"no VIP, advert ready after level 50", false, true, 50, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record().isVip = c.vip;
        record().UnlockHightestFindItemsLevel = c.level;
        record().SuccessiveNoAdsStages = 3;
        record().ShowAdsTotalTimes = 4;
        bridge_->SetResult("InterstitialIsReady", c.ready);
        UILevelPass* pass = Win(c.level);
        ASSERT_NE(pass, nullptr);
        EXPECT_EQ(Active(pass, "btnNoAds"), !c.vip);
        bridge_->Clear();
        ASSERT_TRUE(Press("trsSuccess/btnNext")) << host_->error();
        EXPECT_EQ(ui().curLevel, c.level + 1);  // at once, the advert plays over it
        EXPECT_FALSE(pass->gameObject()->activeSelf());
        const std::string suffix = Tool::NumberFormat(c.level) + "L" + BoardOf(c.level);
        EXPECT_EQ(SentEvent("CUSTOM", "Interstitial-ready" + suffix, "1"), !c.vip);
        EXPECT_EQ(SentEvent("CUSTOM", "F_AD-Int_FindDif-Win" + suffix, "1"), c.shown);
        ASSERT_EQ(Calls("ShowInterstitialAd"), c.shown ? 1 : 0);
        EXPECT_EQ(record().SuccessiveNoAdsStages, c.vip ? 3 : 4);
        EXPECT_EQ(record().ShowAdsTotalTimes, 4);
        if (!c.shown) continue;
        host_->Wait(3);
        const int64_t before = ui().levelStartTime;
        ASSERT_NE(OnIntersListener::Current(), nullptr);
        OnIntersListener::Current()->onClosed();  // as the SDK's thread would
        host_->Frames(3);
        // The next level's clock (and its hint pulse) starts when the advert is over.
        EXPECT_EQ(ui().levelStartTime, Tool::GetDateTimeNow());
        EXPECT_GT(ui().levelStartTime, before);
        const double next = c.level + 1;
        EXPECT_TRUE(SentEvent("CUSTOM", "Int-" + Tool::NumberFormat(next) + "-" + BoardOf(next), "1.0.0"));
        EXPECT_EQ(Calls("ShowOpenAd"), c.openAd ? 1 : 0);
        EXPECT_EQ(record().SuccessiveNoAdsStages, 0);
        EXPECT_EQ(record().ShowAdsTotalTimes, 5);
    }
}

TEST_F(LevelPassTest, TheAdvertButtonGrantsTwoHintsPerCompletedAdvert) {
    record().TipsNum = 3;
    record().SuccessiveNoAdsStages = 2;
    bridge_->SetResult("RewardAdIsReady", true);
    UILevelPass* pass = Win(1);
    ASSERT_NE(pass, nullptr);
    const int changes = Events("OnPlayerDataChange");
    for (int i = 1; i <= 2; ++i) {
        bridge_->Clear();
        ASSERT_TRUE(Press("trsSuccess/btnAd")) << host_->error();
        EXPECT_TRUE(SentEvent("CUSTOM", "PassAdClick", DataManager::Instance().GetVer()));
        ASSERT_EQ(Calls("ShowRewardVideoAd"), 1);
        ASSERT_NE(OnRewardListener::Current(), nullptr);
        OnRewardListener::Current()->onReward(0.01);
        EXPECT_TRUE(SentEvent("CUSTOM", "PassAdSuccess", DataManager::Instance().GetVer()));
        EXPECT_EQ(record().TipsNum, 3 + 2 * (i - 1));  // the grant waits for the main thread
        host_->Frames(2);
        EXPECT_EQ(record().TipsNum, 3 + 2 * i);
        EXPECT_EQ(record().SuccessiveNoAdsStages, 0);
        EXPECT_EQ(record().ShowAdsTotalTimes, i);
        EXPECT_EQ(Events("OnPlayerDataChange"), changes + i);
    }
    EXPECT_TRUE(pass->gameObject()->activeSelf());  // the button stays for more
    EXPECT_EQ(ui().curLevel, 1);

    // Closed before the end: the SDK never reports a reward, nothing is granted.
    bridge_->Clear();
    ASSERT_TRUE(Press("trsSuccess/btnAd")) << host_->error();
    ASSERT_EQ(Calls("ShowRewardVideoAd"), 1);
    host_->Wait(1);
    EXPECT_EQ(record().TipsNum, 7);
    EXPECT_EQ(record().ShowAdsTotalTimes, 2);
    EXPECT_FALSE(SentEvent("CUSTOM", "PassAdSuccess", DataManager::Instance().GetVer()));

    // None ready: the toast says so and the advert is still asked for.
    bridge_->SetResult("RewardAdIsReady", false);
    bridge_->Clear();
    ASSERT_TRUE(Press("trsSuccess/btnAd")) << host_->error();
    EXPECT_EQ(Calls("ShowRewardVideoAd"), 1);
    auto* toast = dynamic_cast<UITips*>(ui().uiTips.get());
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->gameObject()->activeSelf());
    EXPECT_EQ(toast->txtTips->text(), "No advertising");
}

TEST_F(LevelPassTest, RetryKeepsTheBoardAndRefillsTheHeartsReturnLeavesForTheStageList) {
    host_->ExpectError("no prefab 'Prefabs/UI/UIStageList'", eng::TestHost::Times::AnyNumber);
    host_->ExpectError("the screen 'UIStageList' could not be created", eng::TestHost::Times::AnyNumber);
    ui().OpenLevel(11);
    host_->Frames(2);
    ASSERT_TRUE(host_->Run("tap-object trsItemInFindGrid/#0")) << host_->error();
    host_->Wait(1.4);
    ItemInFind* found = Level()->Find("Content")->GetComponent<FindItemsContent>()->itemInFinds[0].get();
    ASSERT_TRUE(found->isFinish);

    for (int round = 0; round < 2; ++round) {
        auto* pass = dynamic_cast<UILevelPass*>(ui().GetUIComponent("UILevelPass", true));
        ASSERT_NE(pass, nullptr);
        pass->SetData(false);
        host_->Wait(0.4);
        EXPECT_FALSE(Active(pass, "Content/BG/trsSuccess"));
        EXPECT_TRUE(Active(pass, "Content/BG/trsFail"));
        EXPECT_EQ(TextOf(pass, "Content/BG/trsFail/txtFailTitle"), "Fail");
        EXPECT_EQ(TextOf(pass, "Content/BG/trsFail/btnRetry/txtRetry"), "retry");
        EXPECT_EQ(TextOf(pass, "Content/BG/trsFail/btnReturn/txtReturn"), "return");
        if (round == 0) {
            const int initStages = Events("InitStage");
            ASSERT_TRUE(Press("trsFail/btnRetry")) << host_->error();
            EXPECT_EQ(Events("InitStage"), initStages + 1);
            host_->Wait(0.4);  // the close transition
            EXPECT_FALSE(pass->gameObject()->activeSelf());
            EXPECT_EQ(ui().curLevel, 11);
            EXPECT_TRUE(found->isFinish);  // the board is as it was
            EXPECT_TRUE(ui().GetUIActive(ui().GetUILevelName(11)));
        } else {
            // The layout's labels follow a change of language.
            record().curLanguage = 0;
            EventManager::DispatchEvent(EventName::OnLanguageChange);
            EXPECT_EQ(TextOf(pass, "Content/BG/trsFail/btnRetry/txtRetry"), "重试");
            ASSERT_TRUE(Press("trsFail/btnReturn")) << host_->error();
            host_->Wait(0.4);
            EXPECT_FALSE(pass->gameObject()->activeSelf());
            EXPECT_FALSE(ui().GetUIIsOpened(ui().GetUILevelName(11)));
            EXPECT_TRUE(ui().GetUIIsOpened("UIMain"));
            EXPECT_FALSE(ui().GetUIActive("UIMain"));
        }
    }
    // A fail panel plays no win sound and asks for no rating.
    EXPECT_FALSE(ui().GetUIIsOpened("UIRate"));
}

TEST_F(LevelPassTest, TheRatingPromptFollowsTheLevelAndThePlayer) {
    struct Case {
        double level;
        bool organic, reviewed, asked;
    };
    const Case cases[] = {
        {5, false, false, false}, {6, false, false, true},  {6, true, false, false},
        {9, true, false, false},  {10, true, false, true},  {10, true, true, false},
        {12, false, true, false}, {12, false, false, true}, {11, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.organic ? " organic" : " from an advert") +
                     (c.reviewed ? " reviewed" : ""));
        record().isOrganic = c.organic;
        record().isAppReviewed = c.reviewed;
        ui().CloseUI("UIRate", false);
        Win(c.level);  // and 0.4 s
        EXPECT_EQ(ui().GetUIActive("UIRate"), c.asked);
        ui().CloseUI("UILevelPass", false);
    }
}

TEST_F(LevelPassTest, NextAndTheAdvertSwapSidesAtRandom) {
    UILevelPass* pass = Win(1);
    ASSERT_NE(pass, nullptr);
    const float left = pass->trsLeft->transform().localPosition().x;
    const float right = pass->trsRight->transform().localPosition().x;
    ASSERT_LT(left, right);
    int nextRight = 0;
    const int openings = 40;
    for (int i = 0; i < openings; ++i) {
        ui().CloseUI("UILevelPass", false);
        ui().GetUIComponent("UILevelPass", true);
        const float next = pass->btnNext->transform().localPosition().x;
        const float ad = pass->btnAd->transform().localPosition().x;
        ASSERT_TRUE((next == right && ad == left) || (next == left && ad == right)) << next << " " << ad;
        nextRight += next == right;
    }
    EXPECT_GT(nextRight, 0);
    EXPECT_LT(nextRight, openings);
}

TEST_F(LevelPassTest, NextWaitsForTheNetwork) {
    UILevelPass* pass = Win(1);
    ASSERT_NE(pass, nullptr);
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    bridge_->Clear();
    ASSERT_TRUE(Press("trsSuccess/btnNext")) << host_->error();
    EXPECT_EQ(ui().curLevel, 1);
    EXPECT_TRUE(ui().GetUIActive("UINoNetwork"));
    EXPECT_EQ(record().SuccessiveNoAdsStages, 0);
    EXPECT_EQ(Calls("Event"), 0);
    // Try again without a network: still held.
    ASSERT_TRUE(Press("UINoNetwork/BG/btnTryAgain")) << host_->error();
    EXPECT_EQ(ui().curLevel, 1);
    EXPECT_TRUE(ui().GetUIActive("UINoNetwork"));
    // The network is back: the held Next goes on into level 2.
    Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    ASSERT_TRUE(Press("UINoNetwork/BG/btnTryAgain")) << host_->error();
    host_->Frames(2);
    EXPECT_EQ(ui().curLevel, 2);
    EXPECT_FALSE(ui().GetUIActive("UINoNetwork"));
    EXPECT_EQ(record().SuccessiveNoAdsStages, 1);
}

// In the browser a level's board can still be on its way: Next shows the wait screen with how far
// it is, then the no-network screen when its download fails; Try again fetches it again, and the
// level opens once it is in.
TEST_F(LevelPassTest, NextToALevelWhoseBoardIsOnItsWayWaitsForIt) {
    using eng::ContentPacks::Availability;
    const std::string board = "Prefabs/FindItems/UIFindItemsLevel" + BoardOf(2);
    eng::ContentPacks::TestAnswer answer{Availability::Loading, 0.4f};
    std::vector<std::string> retried;
    eng::ContentPacks::SetForTests(
        [&](std::string_view path) { return path == board ? answer : eng::ContentPacks::TestAnswer{}; },
        [&](std::string_view path) {
            retried.emplace_back(path);
            answer = {Availability::Loading, 0};
        });
    UILevelPass* pass = Win(1);
    ASSERT_NE(pass, nullptr);
    auto waitText = [&](const std::string& path) -> std::string {
        auto it = ui().uis.find("UIContentWait");
        if (it == ui().uis.end() || !it->second) return "<no wait screen>";
        GameObject* o = it->second->gameObject()->Find(path);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text() : "<none>";
    };

    ASSERT_TRUE(Press("trsSuccess/btnNext")) << host_->error();
    host_->Frames(3);
    EXPECT_EQ(ui().curLevel, 1);
    EXPECT_TRUE(ui().GetUIActive("UIContentWait"));
    EXPECT_FALSE(ui().GetUIIsOpened("UIFindItemsLevel" + BoardOf(2)));
    EXPECT_FALSE(pass->gameObject()->activeSelf());
    EXPECT_EQ(waitText("BG/txtTitle"), "Level 2");
    EXPECT_EQ(waitText("BG/txtProgress"), "\u2026 40%");

    // The download fails: the no-network screen instead, level 1 still under it.
    answer = {Availability::Failed, 0};
    host_->Frames(2);
    EXPECT_TRUE(ui().GetUIActive("UINoNetwork"));
    EXPECT_FALSE(ui().GetUIActive("UIContentWait"));
    EXPECT_EQ(ui().curLevel, 1);
    host_->Wait(0.5);

    // Try again fetches it again: waiting once more, then in.
    ASSERT_TRUE(Press("UINoNetwork/BG/btnTryAgain")) << host_->error();
    EXPECT_EQ(retried, std::vector<std::string>{board});
    EXPECT_TRUE(ui().GetUIActive("UIContentWait"));
    EXPECT_EQ(waitText("BG/txtProgress"), "\u2026 0%");
    EXPECT_EQ(ui().curLevel, 1);
    answer = {Availability::Ready, 1};
    host_->Frames(2);
    EXPECT_EQ(ui().curLevel, 2);
    EXPECT_TRUE(ui().GetUIActive("UIFindItemsLevel" + BoardOf(2)));
    EXPECT_FALSE(ui().GetUIIsOpened("UIFindItemsLevel" + BoardOf(1)));
    EXPECT_FALSE(ui().GetUIActive("UIContentWait"));
    EXPECT_FALSE(ui().GetUIActive("UINoNetwork"));
}

}  // namespace
}  // namespace game
