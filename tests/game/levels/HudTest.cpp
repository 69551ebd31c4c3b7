// The HUD over real levels, headless: hearts and the fail panel, hints bought with hints or with a
// rewarded advert, skips, the hint button's pulse, the add-brain button and the banner.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/bridge/JavaBridge.h"
#include "engine/core/ComponentRegistry.h"
#include "game/audio/AudioManager.h"
#include "game/levels/UILevelPass.h"
#include "game/levels/UIMain.h"
#include "game/sdk/OnIntersListener.h"
#include "game/sdk/OnRewardListener.h"
#include "game/shell/Adverts.h"
#include "game/shell/EventName.h"
#include "game/shell/UIName.h"
#include "game/shell/UITips.h"
#include "game/state/RecordSaver.h"
#include "game/tables/Language.h"
#include "game/util/Tool.h"
#include "tests/game/boards/BoardGame.h"

namespace game {
namespace {

std::optional<PlayerData> SavedRecord(const std::string& path) {
    return Tool::UniversalLoadDataByBF<PlayerData>(path);
}

// The result screen's class with what the HUD told it.
struct ResultStandIn : UILevelPass {
    static inline int opened = 0;
    static inline bool lastPass = true;
    void OnOpenUI() override {
        UILevelPass::OnOpenUI();
        ++opened;
    }
    void Update() override { lastPass = isPass; }
    bool pass() const { return isPass; }
};

class HudTest : public BoardGame {
protected:
    void SetUp() override {
        BoardGame::SetUp();
        events_.clear();
        ResultStandIn::opened = 0;
        ResultStandIn::lastPass = true;
        eng::ComponentRegistry::Register<ResultStandIn>("ResultStandIn");
        ResultScreenCountingOpens();
        Screen("UISKip", "StandInScreen");
    }
    void Screen(const std::string& name, const std::string& type) {
        const auto file = root_ / "Prefabs" / "UI" / (name + ".json");
        std::filesystem::remove(file);
        std::ofstream(file) << R"({"anchor": "stretch", "components": [{"type": ")" + type + R"("}]})";
    }
    // The real result screen, its component swapped for the counting one.
    void ResultScreenCountingOpens() {
        const auto file = root_ / "Prefabs" / "UI" / "UILevelPass.json";
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        const std::string from = R"("type": "UILevelPass")";
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, from.size(), R"("type": "ResultStandIn")");
        std::filesystem::remove(file);  // a link to the real file
        std::ofstream(file) << text;
    }
    // Boots on a first run (level 1 opens) and moves on to the level.
    void Start(double level) {
        Boot().Frames(2);
        ASSERT_NE(UIManager::Instance(), nullptr);
        SkipTutorial();
        CountEvents({"FindItemsTips", "InitStage"});
        if (level != 1) {
            ui().OpenLevel(level);
            host_->Frames(2);
        }
    }
    UIMain* Hud() {
        auto it = ui().uis.find("UIMain");
        return it == ui().uis.end() ? nullptr : dynamic_cast<UIMain*>(it->second.get());
    }
    ResultStandIn* Result() {
        auto it = ui().uis.find("UILevelPass");
        return it == ui().uis.end() ? nullptr : dynamic_cast<ResultStandIn*>(it->second.get());
    }
    int HeartsShown() {
        int n = 0;
        for (auto& h : Hud()->imgHearts) n += h->activeSelf();
        return n;
    }
    // A tap on bare picture, then the second of frozen input.
    void Wrong() {
        ASSERT_TRUE(host_->Run("tap 540 850")) << host_->error();
        host_->Wait(1.1);
    }
    bool Press(const std::string& button) { return host_->Run("tap-object BG/" + button); }
    bool MusicOn() {
        AudioManager* audio = AudioManager::Instance();
        return audio && audio->bgAudioSource && audio->bgAudioSource->gameObject()->activeSelf();
    }
};

TEST_F(HudTest, LevelsUpToTenCostNoHeartFromElevenTheFifthFaultFails) {
    Start(10);
    ASSERT_NE(Hud(), nullptr);
    EXPECT_EQ(Hud()->txtLevel->text(), "Level10");
    ASSERT_EQ(Hud()->imgHearts.size(), 5u);
    EXPECT_TRUE(Hud()->txtIllimiteds[0]->activeSelf());
    for (int i = 0; i < 5; ++i) Wrong();
    EXPECT_EQ(Hud()->heartNum, 5);
    EXPECT_EQ(HeartsShown(), 5);
    EXPECT_EQ(ResultStandIn::opened, 0);
    EXPECT_TRUE(Hud()->btnAddBrain->gameObject()->activeSelf());  // from the second fault

    ui().OpenLevel(11);
    host_->Frames(2);
    EXPECT_EQ(Hud()->txtLevel->text(), "Level11");
    // Every language runs the word and the number together.
    record().curLanguage = static_cast<int32_t>(Language::CN);
    EventManager::DispatchEvent(EventName::OnLanguageChange);
    EXPECT_EQ(Hud()->txtLevel->text(), "关卡11");
    record().curLanguage = static_cast<int32_t>(Language::EN);
    EventManager::DispatchEvent(EventName::OnLanguageChange);
    EXPECT_FALSE(Hud()->txtIllimiteds[0]->activeSelf());
    Wrong();
    EXPECT_EQ(Hud()->heartNum, 4);
    EXPECT_EQ(HeartsShown(), 4);
    EXPECT_FALSE(Hud()->imgHearts[4]->activeSelf());
    for (int i = 0; i < 3; ++i) Wrong();
    EXPECT_EQ(HeartsShown(), 1);
    EXPECT_EQ(ResultStandIn::opened, 0);
    Wrong();
    EXPECT_EQ(HeartsShown(), 0);
    ASSERT_EQ(ResultStandIn::opened, 1);
    ASSERT_NE(Result(), nullptr);
    EXPECT_FALSE(Result()->pass());
    EXPECT_EQ(Result()->gameObject()->parent(), ui().popUI.get());
    EXPECT_EQ(Calls("ShowInterstitialAd"), 0);  // none was ready

    // Retry: a new attempt has every heart.
    EventManager::DispatchEvent(EventName::InitStage);
    EXPECT_EQ(HeartsShown(), 5);
    // Passing the level hides the add-brain button.
    EventManager::DispatchEvent(EventName::StopTipAni);
    EXPECT_FALSE(Hud()->btnAddBrain->gameObject()->activeSelf());
}

TEST_F(HudTest, FailShowsAReadyInterstitialAndTheFailPanelAtOnce) {
    bridge_->SetResult("InterstitialIsReady", true);
    Start(12);
    for (int i = 0; i < 5; ++i) Wrong();
    ASSERT_EQ(Calls("ShowInterstitialAd"), 1);
    EXPECT_EQ(ResultStandIn::opened, 1);  // without waiting for the advert
    EXPECT_FALSE(Result()->pass());
    EXPECT_FALSE(MusicOn());

    host_->Wait(3);
    const int64_t before = ui().levelStartTime;
    ASSERT_NE(OnIntersListener::Current(), nullptr);
    std::thread([] { OnIntersListener::Current()->onClosed(); }).join();
    host_->Frames(2);
    EXPECT_TRUE(MusicOn());
    EXPECT_EQ(ui().levelStartTime, Tool::GetDateTimeNow());
    EXPECT_GT(ui().levelStartTime, before);
}

TEST_F(HudTest, HintSpendsOneAndSavesTheRecord) {
    Start(1);
    record().TipsNum = 3;
    EventManager::DispatchEvent(EventName::OnPlayerDataChange);
    EXPECT_EQ(Hud()->txtTips->text(), "3");
    ASSERT_TRUE(Press("Bottom/btnTips")) << host_->error();
    EXPECT_EQ(record().TipsNum, 2);
    EXPECT_EQ(Events("FindItemsTips"), 1);
    EXPECT_EQ(Hud()->txtTips->text(), "2");
    EXPECT_EQ(SavedRecord(File("PlayerData.txt"))->TipsNum.Get(), 2);
    EXPECT_EQ(Calls("ShowRewardVideoAd"), 0);
}

TEST_F(HudTest, HintWithNoneLeftAsksForARewardedAdvertAndShowsOnlyOnTheReward) {
    struct Case {
        bool ready;
    };
    for (Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.ready ? "advert ready" : "no advert");
        bridge_->SetResult("RewardAdIsReady", c.ready);
        Start(7);
        record().TipsNum = 0;
        record().ShowAdsTotalTimes = 4;
        record().SuccessiveNoAdsStages = 3;
        const std::string ver = DataManager::Instance().GetVer();
        ASSERT_TRUE(Press("Bottom/btnTips")) << host_->error();
        EXPECT_TRUE(SentEvent("CUSTOM", "MainTipsAdClick07", ver));
        EXPECT_EQ(Calls("ShowRewardVideoAd"), 1);
        EXPECT_EQ(MusicOn(), !c.ready);
        auto* toast = dynamic_cast<UITips*>(ui().uiTips.get());
        const bool toastShown = toast && toast->gameObject()->activeSelf();
        EXPECT_EQ(toastShown, !c.ready);
        if (!c.ready) {
            EXPECT_EQ(toast->txtTips->text(), "No advertising");
        }
        host_->Wait(2);
        EXPECT_EQ(Events("FindItemsTips"), 0);

        // The reward, on the SDK's thread.
        ASSERT_NE(OnRewardListener::Current(), nullptr);
        std::thread([] { OnRewardListener::Current()->onReward(0.01); }).join();
        EXPECT_TRUE(SentEvent("CUSTOM", "MainTipsSuccess07", ver));
        EXPECT_EQ(record().ShowAdsTotalTimes, 4);  // not off the main thread
        host_->Frames(2);
        EXPECT_EQ(Events("FindItemsTips"), 1);
        EXPECT_EQ(record().TipsNum, 0);
        EXPECT_EQ(record().ShowAdsTotalTimes, 5);
        EXPECT_EQ(record().SuccessiveNoAdsStages, 0);
        EXPECT_TRUE(MusicOn());
        TearDown();
        SetUp();
    }
}

TEST_F(HudTest, SkipNeedsThreeHintsAndUnlocksOnlyFromTheNewestLevel) {
    struct Case {
        double tips, level, unlocked;
        bool skips;
        double tipsAfter, unlockedAfter;
    };
    for (Case c : {Case{2, 1, 1, false, 2, 1}, Case{3, 1, 1, true, 1, 2}, Case{5, 3, 9, true, 3, 9}}) {
        SCOPED_TRACE("tips " + std::to_string(c.tips) + " level " + std::to_string(c.level));
        Start(c.level);
        record().TipsNum = c.tips;
        record().UnlockHightestFindItemsLevel = c.unlocked;
        ASSERT_TRUE(Press("Bottom/btnSkip")) << host_->error();
        host_->Frames(2);
        EXPECT_EQ(record().TipsNum, c.tipsAfter);
        EXPECT_EQ(record().UnlockHightestFindItemsLevel, c.unlockedAfter);
        EXPECT_EQ(ui().curLevel, c.skips ? c.level + 1 : c.level);
        EXPECT_EQ(Opened("UISKip"), c.skips ? 0 : 1);
        double board = 0;
        DataManager::Instance().levelConfigs.TryGetValue(c.level, board);
        const std::string event = "Skip-" + Tool::NumberFormat(c.level) + "-" + Tool::NumberText(board);
        EXPECT_EQ(SentEvent("CUSTOM", event, "1.0.0"), c.skips);
        if (c.skips) {
            EXPECT_EQ(SavedRecord(File("PlayerData.txt"))->TipsNum.Get(), c.tipsAfter);
        }
        TearDown();
        SetUp();
    }
}

// One skip changes the record twice (the skip, then the next level's open) and the HUD and the shop
// both save on each change: the frame's end writes it once.
TEST_F(HudTest, OneSkipIsOneSave) {
    Start(1);
    ui().OpenUI(UIName::UIShop, true);
    host_->Frames(2);
    ui().CloseUI(UIName::UIShop, false);  // hidden, it still listens
    host_->Frames(2);
    record().TipsNum = 3;
    const int before = Saves("PlayerData.txt");
    ASSERT_TRUE(Press("Bottom/btnSkip")) << host_->error();
    host_->Frames(2);
    ASSERT_EQ(ui().curLevel, 2);
    EXPECT_EQ(Saves("PlayerData.txt") - before, 1);
    auto saved = SavedRecord(File("PlayerData.txt"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->TipsNum.Get(), 1);
    EXPECT_EQ(saved->UnlockHightestFindItemsLevel.Get(), 2);
}

// The fail panel's "No ads" opens the shop over it: a script's tap on Retry would land on the shop,
// so the step stops the run and names what is on top instead of tapping.
TEST_F(HudTest, TapOnAButtonCoveredByAnotherScreenStopsTheScript) {
    Start(12);
    for (int i = 0; i < 5; ++i) Wrong();
    ASSERT_EQ(ResultStandIn::opened, 1);
    ASSERT_TRUE(host_->Run("tap-object UILevelPass/btnNoAds\nwait 1")) << host_->error();
    ASSERT_TRUE(ui().GetUIActive(UIName::UIShop));
    const int starts = Events("InitStage");
    host_->ExpectError("is covered there by");
    EXPECT_FALSE(host_->Run("tap-object trsFail/btnRetry"));
    EXPECT_NE(host_->error().find("trsFail/btnRetry' is covered there by '"), std::string::npos)
        << host_->error();
    EXPECT_NE(host_->error().find("UIShop"), std::string::npos) << host_->error();
    EXPECT_EQ(Events("InitStage"), starts) << "Retry was not pressed";
}

TEST_F(HudTest, TheLastLevelCannotBeSkipped) {
    Start(1);
    const double last = ui().GetCurLevelConfigCount();
    ui().OpenLevel(last);
    host_->Frames(2);
    record().TipsNum = 9;
    EXPECT_FALSE(Hud()->btnSkip->interactable());
    ASSERT_TRUE(Press("Bottom/btnSkip")) << host_->error();
    host_->Frames(2);
    EXPECT_EQ(ui().curLevel, last);
    EXPECT_EQ(record().TipsNum, 9);
    EXPECT_EQ(Opened("UISKip"), 0);
}

TEST_F(HudTest, HintButtonPulsesTenSecondsInUntilAHintIsUsed) {
    Start(2);
    record().TipsNum = 2;
    GameObject* button = Hud()->btnTips->gameObject();
    auto still = [&] { return button->transform().localScale.x == 1.f; };
    // Still for the first ten seconds.
    for (int i = 0; i < 9; ++i) {
        host_->Wait(1);
        ASSERT_TRUE(still()) << i + 1 << " s";
    }
    host_->Wait(1.3);
    EXPECT_FALSE(still());
    float low = 2, high = 0;
    for (int i = 0; i < 60; ++i) {
        host_->Frames(1);
        low = std::min(low, button->transform().localScale.x);
        high = std::max(high, button->transform().localScale.x);
    }
    EXPECT_GT(high, 1.08f);
    EXPECT_LT(low, 0.92f);

    // A hint in any step of the pulse stops it for the level.
    host_->Wait(0.3);
    ASSERT_TRUE(Press("Bottom/btnTips")) << host_->error();
    EXPECT_TRUE(still());
    for (int i = 0; i < 10; ++i) {
        host_->Wait(0.3);
        ASSERT_TRUE(still()) << i;
    }
    // The next level pulses again after its own ten seconds.
    ui().OpenLevel(3);
    host_->Wait(10.5);
    EXPECT_FALSE(still());
    // A passed level stops it too.
    EventManager::DispatchEvent(EventName::StopTipAni);
    EXPECT_TRUE(still());
    host_->Wait(2);
    EXPECT_TRUE(still());
}

TEST_F(HudTest, BannerOnlyWithoutVip) {
    Start(1);
    ASSERT_EQ(Calls("CreateBanner"), 1);
    for (const auto& c : bridge_->calls())
        if (c.method == "CreateBanner") {
            ASSERT_EQ(c.args.size(), 5u);
            EXPECT_EQ(c.args[0].Int(), 320);
            EXPECT_EQ(c.args[1].Int(), 50);
            EXPECT_FALSE(c.args[2].Boolean());
            EXPECT_EQ(c.args[3].Int(), 10);
            EXPECT_EQ(c.args[4].Int(), 0);
        }
    // Requested when the HUD first starts, not at each level.
    ui().OpenLevel(2);
    host_->Frames(3);
    EXPECT_EQ(Calls("CreateBanner"), 1);
    TearDown();
    SetUp();

    // A returning VIP player starts at home; the HUD comes with the first level.
    PlayerData vip;
    vip.isVip = true;
    vip.isFirstLogin = false;
    vip.version = "1.0.0";
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(File("PlayerData.txt"), vip));
    Boot().Frames(2);
    ui().OpenLevel(1);
    host_->Frames(3);
    ASSERT_NE(Hud(), nullptr);
    EXPECT_EQ(Calls("CreateBanner"), 0);
}

// The top bar: the stage list and both add buttons open their screens over the level; home
// leaves the level.
TEST_F(HudTest, TopButtonsOpenTheStageListAndTheShopAndHomeLeavesTheLevel) {
    Start(3);
    const std::string level = ui().GetUILevelName(3);
    struct Case {
        const char* button;
        const char* screen;
    };
    for (Case c : {Case{"Top/btnStageChoose", "UIStageList"}, Case{"Top/bgTips/btnAdd", "UIShop"},
                   Case{"Top/btnAddBrain", "UIShop"}}) {
        SCOPED_TRACE(c.button);
        EventManager::DispatchEvent(EventName::ShowAddBrainTips);  // as after a second fault
        ASSERT_FALSE(ui().GetUIActive(c.screen));
        ASSERT_TRUE(host_->Run(std::string("tap-object UIMain/BG/") + c.button)) << host_->error();
        host_->Wait(0.5);
        ASSERT_TRUE(ui().GetUIActive(c.screen));
        EXPECT_EQ(ui().uis.at(c.screen)->gameObject()->parent(), ui().popUI.get());
        EXPECT_TRUE(ui().GetUIActive(level));
        EXPECT_TRUE(Hud()->gameObject()->activeSelf());
        ui().CloseUI(c.screen, false);
    }
    ASSERT_TRUE(host_->Run("tap-object UIMain/BG/Top/btnHome")) << host_->error();
    host_->Frames(2);
    EXPECT_TRUE(ui().GetUIActive("UIHome"));
    EXPECT_FALSE(ui().GetUIIsOpened(level));
    EXPECT_FALSE(Hud()->gameObject()->activeSelf());
}

// Once a second the HUD ends a grand prize whose time is up, unless all its stages are passed.
TEST_F(HudTest, TheOneSecondTickEndsAGrandPrizeWhoseTimeIsUp) {
    Start(2);
    ASSERT_EQ(DataManager::Instance().GrandPrizeStage, 30.f);
    struct Case {
        int32_t passed;
        int64_t endsIn;  // seconds from now
        bool ends;
    };
    for (Case c : {Case{5, 0, true}, Case{5, -100, true}, Case{29, -1, true}, Case{5, 3, false},
                   Case{30, -100, false}}) {
        SCOPED_TRACE(std::to_string(c.passed) + " passed, ends in " + std::to_string(c.endsIn));
        const int64_t end = Tool::GetDateTimeNow() + c.endsIn;
        record().GrandPrizePassStage = c.passed;
        record().GrandPrizeEndTime = end;
        host_->Wait(1.05);
        EXPECT_EQ(record().GrandPrizeEndTime, c.ends ? 0 : end);
        EXPECT_EQ(record().GrandPrizePassStage, c.ends ? 0 : c.passed);
    }
    // A prize still running ends at the tick after its time.
    record().GrandPrizePassStage = 5;
    record().GrandPrizeEndTime = Tool::GetDateTimeNow() + 2;
    host_->Wait(3.05);
    EXPECT_EQ(record().GrandPrizeEndTime, 0);

    // The tick comes once a second, not every frame: find one, then nothing for most of a second.
    auto expire = [this] {
        record().GrandPrizePassStage = 5;
        record().GrandPrizeEndTime = Tool::GetDateTimeNow() - 1;
    };
    auto framesToTick = [this] {
        for (int f = 1; f <= 120; ++f) {
            host_->Frames(1);
            if (record().GrandPrizeEndTime == 0) return f;
        }
        return -1;
    };
    expire();
    ASSERT_GT(framesToTick(), 0);
    expire();
    EXPECT_GT(framesToTick(), 50);

    // Shown again, the HUD takes the controller's phase: 0.95 s in, the next tick is near.
    expire();
    ASSERT_GT(framesToTick(), 0);
    Hud()->gameObject()->SetActive(false);
    ui().timeCD = 0.95f;
    Hud()->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(Hud()->dt, 0.95f);
    expire();
    const int frames = framesToTick();
    EXPECT_GT(frames, 0);
    EXPECT_LE(frames, 6);
}

// The SDK's report fills an empty account name (and password) from the advertising id, once.
TEST_F(HudTest, TheSdkReportFillsAnEmptyAccountFromTheAdvertisingId) {
    Start(1);
    ui().DestroyUI("UIHome");  // the home screen fills it too: here the HUD alone
    struct Case {
        const char* name;
        const char* nameAfter;
        const char* passwordAfter;
    };
    for (Case c : {Case{"", "ad-7", "ad-7"}, Case{"kept", "kept", "pw"}}) {
        SCOPED_TRACE(c.name);
        record().adid = std::string("ad-7");
        record().UserName = std::string(c.name);
        record().Password = std::string("pw");
        EventManager::DispatchEvent(EventName::IsOrganic);
        host_->Frames(1);  // the frame's save, written by the saver
        RecordSaver::Wait();
        EXPECT_EQ(record().UserName.Get(), c.nameAfter);
        EXPECT_EQ(record().Password.Get(), c.passwordAfter);
        if (std::string(c.name).empty()) {
            EXPECT_EQ(SavedRecord(File("PlayerData.txt"))->UserName.Get(), c.nameAfter);
        }
    }
}

// The desktop gate: its advert placeholder closed early pays nothing; the music comes back with
// the next level. A watched advert pays out.
// The grand prize's deadline comes from the record file, so it may hold any long: the HUD's
// once-a-second check compares it with now and never overflows.
TEST_F(HudTest, GrandPrizeDeadlineAnyStoredValueIsComparedSafely) {
    Start(12);
    const int64_t now = Tool::GetDateTimeNow();
    const struct {
        int64_t endTime;
        bool expired;
    } cases[] = {{INT64_MIN, true}, {-1, true},          {0, true},
                 {now - 5, true},   {now + 3600, false}, {INT64_MAX, false}};
    for (const auto& c : cases) {
        record().GrandPrizeEndTime = c.endTime;
        record().GrandPrizePassStage = 3;
        host_->Wait(1.1);
        EXPECT_EQ(record().GrandPrizeEndTime.Get(), c.expired ? 0 : c.endTime) << c.endTime;
        EXPECT_EQ(record().GrandPrizePassStage.Get(), c.expired ? 0 : 3) << c.endTime;
    }
}

TEST_F(HudTest, RewardedAdvertClosedEarlyGivesNoHint) {
    eng::JavaBridge::SetCurrent(nullptr);  // the game installs the desktop gate
    Start(4);
    record().TipsNum = 0;
    record().ShowAdsTotalTimes = 0;
    ASSERT_TRUE(Press("Bottom/btnTips")) << host_->error();
    host_->Frames(3);
    EXPECT_FALSE(MusicOn());
    ASSERT_TRUE(host_->Run("tap-object SdkPlaceholder/Card/btnClose")) << host_->error();
    host_->Wait(4);
    EXPECT_EQ(Events("FindItemsTips"), 0);
    EXPECT_EQ(record().ShowAdsTotalTimes, 0);
    // The advert sent the game to the background; its close brought the game and the music back.
    EXPECT_FALSE(Adverts::MusicHeld());
    EXPECT_TRUE(MusicOn());
    ui().OpenLevel(5);
    host_->Frames(2);
    EXPECT_TRUE(MusicOn());

    ASSERT_TRUE(Press("Bottom/btnTips")) << host_->error();
    host_->Wait(4);  // the placeholder's 3 s
    EXPECT_EQ(Events("FindItemsTips"), 1);
    EXPECT_EQ(record().ShowAdsTotalTimes, 1);
    EXPECT_TRUE(MusicOn());

    std::ifstream in(dir_ / "sdk-calls.jsonl");
    int shows = 0, clicks = 0, rewards = 0;
    for (std::string l; std::getline(in, l);) {
        shows += l.find("\"ShowRewardVideoAd\"") != std::string::npos;
        clicks += l.find("MainTipsAdClick") != std::string::npos;
        rewards += l.find("MainTipsSuccess05") != std::string::npos;
    }
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(rewards, 1);
}

}  // namespace
}  // namespace game
