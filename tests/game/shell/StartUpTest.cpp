// The controller's start-up branches, the SDK report, the back key and the saves on quit and on
// going to the background, played through the test host.
#include <SDL.h>

#include <functional>
#include <thread>

#include "ShellGame.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/shell/EventManager.h"
#include "game/shell/EventName.h"
#include "game/shell/UIManager.h"
#include "game/state/DataManager.h"
#include "game/util/Tool.h"

namespace game {
namespace {

using StartUpTest = ShellGame;

template <class T>
std::optional<T> LoadFile(const std::string& path) {
    return Tool::UniversalLoadDataByBF<T>(path);
}

TEST_F(StartUpTest, FirstRunCreatesTheRecordLanguageAndLevelOrder) {
    eng::TestHost& host = Boot("es-MX");
    host.Frames(1);
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    DataManager& dm = DataManager::Instance();
    EXPECT_EQ(dm.playerData.curLanguage, 4);  // ES
    EXPECT_FALSE(dm.playerData.isFirstLogin.Get());
    EXPECT_EQ(ui->curLevel.Get(), 1.0);
    // The table's 52 boards, then the boards the resources hold and the table lacks.
    EXPECT_EQ(dm.levelConfigs.Count(), 54u);
    EXPECT_EQ(*dm.levelConfigs.Find(1), 56.0);
    EXPECT_EQ(*dm.levelConfigs.Find(53), 22.0);
    EXPECT_EQ(*dm.levelConfigs.Find(54), 68.0);
    EXPECT_TRUE(dm.useTipLevel.empty());
    EXPECT_TRUE(SentEvent("CUSTOM", "AutoLanguage", "ES"));
    EXPECT_TRUE(SentEvent("CUSTOM", "OpenGame", "1.0.0"));
    EXPECT_TRUE(SentEvent("LEVEL", "0", "ENTER"));
    EXPECT_TRUE(SentEvent("LEVEL", "0", "PASS"));
    EXPECT_TRUE(SentEvent("CUSTOM", "Enter-01-56", "1.0.0"));
    EXPECT_EQ(Calls("GetInitState"), 1);
    // The HUD is over the level, in the normal layer.
    ASSERT_TRUE(ui->GetUIActive("UIMain"));
    EXPECT_EQ(ui->uis.at("UIMain")->gameObject()->parent(), ui->gameObject());

    auto order = LoadFile<LevelConfigMap>(File("LevelConfig.txt"));
    ASSERT_TRUE(order);
    EXPECT_EQ(*order, dm.levelConfigs);
    // The default record's version differs from the app's: saved with the app's version.
    auto record = LoadFile<PlayerData>(File("PlayerData.txt"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->version.Get(), "1.0.0");
    EXPECT_EQ(record->curLanguage, 4);
    EXPECT_FALSE(record->isFirstLogin.Get());
}

struct LocaleCase {
    const char* tag;
    int32_t language;
};

TEST_F(StartUpTest, FirstRunLanguageFollowsTheLocaleTable) {
    for (LocaleCase c :
         {LocaleCase{"fr-FR", 1}, {"en-US", 1}, {"pt-BR", 1}, {"zh-SG", 0}, {"zh-Hant-TW", 2}}) {
        SCOPED_TRACE(c.tag);
        TearDown();
        SetUp();
        Boot(c.tag).Frames(1);
        EXPECT_EQ(DataManager::Instance().playerData.curLanguage, c.language);
    }
}

TEST_F(StartUpTest, ReturningPlayerKeepsStoredOrderAndSavesNothingWhenVersionIsEqual) {
    PlayerData stored;
    stored.version = "1.0.0";
    stored.TipsNum = 9;
    stored.isFirstLogin = false;
    stored.EnterHightestFindItemsLevel = 3;
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(File("PlayerData.txt"), stored));
    LevelConfigMap order{{1, 7}, {2, 8}};
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(File("LevelConfig.txt"), order));
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(File("TipsLevel.txt"), std::vector<double>{2, 5}));

    eng::TestHost& host = Boot();
    host.Frames(2);
    DataManager& dm = DataManager::Instance();
    EXPECT_EQ(dm.playerData.TipsNum.Get(), 9.0);
    EXPECT_EQ(dm.levelConfigs, order);
    EXPECT_EQ(dm.useTipLevel, (std::vector<double>{2, 5}));
    EXPECT_EQ(UIManager::Instance()->curLevel.Get(), 0.0);  // stays on the home screen
    EXPECT_EQ(Saves("PlayerData.txt"), 0);
    EXPECT_EQ(Saves("LevelConfig.txt"), 0);
    EXPECT_FALSE(SentEvent("LEVEL", "0", "ENTER"));
    EXPECT_FALSE(SentEvent("CUSTOM", "OpenGame", "1.0.0"));
}

TEST_F(StartUpTest, VersionChangeSavesTheRecordAndEmptyOrderIsRebuilt) {
    PlayerData stored;
    stored.version = "0.9";
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(File("PlayerData.txt"), stored));
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(File("LevelConfig.txt"), LevelConfigMap{}));

    eng::TestHost& host = Boot();
    host.Frames(1);
    EXPECT_EQ(Saves("PlayerData.txt"), 1);
    // Rebuilt from the table, then saved again with the boards 22 and 68 that only the resources have.
    EXPECT_EQ(Saves("LevelConfig.txt"), 2);
    EXPECT_EQ(LoadFile<PlayerData>(File("PlayerData.txt"))->version.Get(), "1.0.0");
    EXPECT_EQ(LoadFile<LevelConfigMap>(File("LevelConfig.txt"))->Count(), 54u);
    EXPECT_TRUE(SentEvent("LEVEL", "0", "ENTER"));  // EnterHightestFindItemsLevel is 0
}

TEST_F(StartUpTest, SdkReportFromAnotherThreadTakesEffectOnTheMainThreadInOrder) {
    eng::TestHost& host = Boot();
    host.Frames(1);
    std::string seenAdid;
    int owner = 0;
    EventManager::AddEvent(EventName::IsOrganic, &owner, "probe",
                           [&seenAdid] { seenAdid = DataManager::Instance().playerData.adid.Get(); });
    const int savesBefore = Saves("PlayerData.txt");

    std::thread([] { UIManager::Result("ad-1", false, "net-1", "group"); }).join();
    DataManager& dm = DataManager::Instance();
    EXPECT_EQ(dm.playerData.adid.Get(), "");  // nothing touched off the main thread
    host.Frames(1);
    EXPECT_TRUE(dm.isFinshCallBack);
    EXPECT_EQ(seenAdid, "ad-1");
    EXPECT_FALSE(dm.playerData.isOrganic.Get());
    EXPECT_EQ(dm.playerData.chanel.Get(), "net-1");
    EXPECT_FALSE(dm.playerData.isFirstLoading.Get());
    // Saved by the controller and by the HUD's account filler (the record had no user name): one
    // write at the frame's end holds both.
    EXPECT_EQ(Saves("PlayerData.txt"), savesBefore + 1);
    EXPECT_EQ(dm.playerData.UserName.Get(), "ad-1");
    auto saved = LoadFile<PlayerData>(File("PlayerData.txt"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->UserName.Get(), "ad-1");
    EXPECT_FALSE(saved->isFirstLoading.Get());
    EXPECT_EQ(Calls("ShowOpenAd"), 0);

    // A second report shows the app-open advert.
    std::thread([] { UIManager::Result("ad-2", true, "net-2", ""); }).join();
    host.Frames(1);
    EXPECT_EQ(dm.playerData.adid.Get(), "ad-2");
    EXPECT_TRUE(SentEvent("CUSTOM", "ShowOpenad", "1"));
    EXPECT_EQ(Calls("ShowOpenAd"), 1);
    EventManager::RemoveEvent(EventName::IsOrganic, &owner, "probe");
}

struct BackKeyCase {
    double gap;
    bool quits;
};

TEST_F(StartUpTest, SecondBackPressWithinTwoSecondsQuitsAndSaves) {
    for (BackKeyCase c : {BackKeyCase{1.9, true}, {2.5, false}}) {
        SCOPED_TRACE(c.gap);
        TearDown();
        SetUp();
        eng::TestHost& host = Boot();
        ASSERT_TRUE(host.Run("key back"));
        UIManager* ui = UIManager::Instance();
        EXPECT_TRUE(ui->IsTiming);
        DataManager::Instance().playerData.TipsNum = 42;
        host.Wait(c.gap - host.app().options().fixedDt);
        host.Run("key back");
        EXPECT_EQ(eng::Application::quitRequested(), c.quits);
        EXPECT_EQ(host.app().running(), !c.quits);
        auto record = LoadFile<PlayerData>(File("PlayerData.txt"));
        ASSERT_TRUE(record);
        EXPECT_EQ(record->TipsNum.Get() == 42, c.quits);
        if (!c.quits) {
            EXPECT_TRUE(UIManager::Instance()->IsTiming);  // the second press starts a new wait
        }
    }
}

SDL_Event Pushed(Uint32 type, Uint8 windowEvent = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_WINDOWEVENT) e.window.event = windowEvent;
    return e;
}

// Every way the program ends saves the record once, on the same path (SIGTERM reaches the program
// as the window-closed event).
TEST_F(StartUpTest, EveryWayOfEndingSavesTheRecordOnce) {
    struct Case {
        const char* what;
        int frames;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"two back presses", 0, [this] { host_->Run("key back\nwait 0.5\nkey back"); }},
        {"window closed", 0,
         [this] {
             SDL_Event e = Pushed(SDL_QUIT);
             ASSERT_EQ(SDL_PushEvent(&e), 1);
             host_->Frames(1);
         }},
        {"script quit", 0, [this] { host_->Run("quit"); }},
        {"end of --frames", 10, [this] { host_->Frames(20); }},
        {"host torn down", 0, [this] { host_.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        int saves = 0;
        const std::string record = File("PlayerData.txt");
        const int hook = eng::Log::AddHook(
            [&](const std::string& m, const std::string&, eng::LogType) { saves += m == record; });
        Boot("en-US", c.frames).Frames(1);
        DataManager::Instance().playerData.TipsNum = 42;
        saves = 0;
        c.end();
        if (host_) {
            EXPECT_FALSE(host_->app().running());
            host_.reset();
        }
        eng::Log::RemoveHook(hook);
        EXPECT_EQ(saves, 1);
        auto stored = LoadFile<PlayerData>(record);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->TipsNum.Get(), 42.0);
    }
}

TEST_F(StartUpTest, RecordIsSavedWhenSentToTheBackgroundOrTheWindowCloses) {
    struct Case {
        const char* what;
        SDL_Event event;
        bool quits;
    };
    const Case cases[] = {{"background", Pushed(SDL_APP_DIDENTERBACKGROUND), false},
                          {"minimised", Pushed(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED), false},
                          {"closed", Pushed(SDL_QUIT), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        eng::TestHost& host = Boot();
        host.Frames(1);
        DataManager::Instance().playerData.TipsNum = 17;
        SDL_Event e = c.event;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        host.Frames(1);
        EXPECT_EQ(LoadFile<PlayerData>(File("PlayerData.txt"))->TipsNum.Get(), 17.0);
        EXPECT_EQ(host.app().running(), !c.quits);
    }
}

TEST_F(StartUpTest, FrameWorkAdvancesTimeCDAndPumpsTheQueues) {
    eng::TestHost& host = Boot();
    host.Frames(1);
    UIManager* ui = UIManager::Instance();
    int runs = 0;
    for (int i = 0; i < 7; ++i) EventManager::Dispatch([&runs] { ++runs; });
    host.Frames(1);
    EXPECT_EQ(runs, 5);
    host.Frames(1);
    EXPECT_EQ(runs, 7);
    host.Wait(1.5);
    EXPECT_GE(ui->timeCD, 0.f);
    EXPECT_LT(ui->timeCD, 1.f);
}

TEST_F(StartUpTest, InstanceKeepsTheFirstControllerAndDestroysOthers) {
    eng::TestHost& host = Boot();
    host.Frames(1);
    UIManager* first = UIManager::Instance();
    eng::GameObject* extra = eng::GameObject::Create("ExtraController");
    extra->AddComponent<UIManager>();
    UIManager::ResetForTests();
    EXPECT_EQ(UIManager::Instance(), first);
    EXPECT_TRUE(extra->IsDestroyed());
}

}  // namespace
}  // namespace game
