// The desktop SDK gate, played through the test host: callbacks on the gate's own thread, a
// rewarded advert's reward reaching the game through the event bus's main-thread queue, the
// purchase confirm, the banner, and the call log.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/bridge/JavaBridge.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/host/TestHost.h"
#include "engine/platform/Application.h"
#include "game/GameApp.h"
#include "game/audio/AudioManager.h"
#include "game/sdk/OfferWallType.h"
#include "game/sdk/OnOfferwallListener.h"
#include "game/sdk/OnPayListener.h"
#include "game/sdk/Order.h"
#include "game/sdk/SDKCallbackListener.h"
#include "game/sdk/TalvikApp.h"
#include "game/sdk/gate/AccountSecret.h"
#include "game/sdk/gate/TalvikGateDesktop.h"
#include "game/shell/Adverts.h"
#include "game/shell/EventManager.h"
#include "game/shell/UIManager.h"
#include "game/state/DataManager.h"
#include "tests/support/GameContentGaps.h"

using namespace game;

namespace {

class GateTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::TestHost::Setup s;
        s.config = MakeAppConfig();
        s.expectErrors = test_support::GameContentGaps();
        host = std::make_unique<eng::TestHost>(s);
        ASSERT_TRUE(host->ok());
        gate = std::dynamic_pointer_cast<TalvikGateDesktop>(eng::JavaBridge::Current());
        ASSERT_NE(gate, nullptr) << "the game selects the gate by default";
        mainThread = std::this_thread::get_id();
    }
    void TearDown() override {
        gate.reset();  // the host's teardown then ends the gate's thread
        host.reset();
    }
    // Frames until done() holds; the gate's thread answers in its own time.
    bool FramesUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            host->Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    std::vector<nlohmann::json> CallLog() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(gate->callLogPath());
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line, nullptr, false));
        return lines;
    }
    std::unique_ptr<eng::TestHost> host;
    std::shared_ptr<TalvikGateDesktop> gate;
    std::thread::id mainThread;
};

TEST_F(GateTest, RewardArrivesOnTheGatesThreadAndReachesTheGameThroughTheQueue) {
    ASSERT_TRUE(host->Run("ads length 1\nads rewarded ready")) << host->error();
    ASSERT_TRUE(TalvikApp::RewardAdIsReady());
    std::atomic<bool> rewarded{false}, ranOnMain{false};
    std::thread::id callbackThread, queuedThread;
    // The handler runs on the gate's thread, which must not read engine state: it reads the last
    // frame the main thread finished from this copy instead.
    std::atomic<int64_t> framesDone{0};
    int64_t rewardFrame = -1, queuedFrame = -1;
    auto listener = std::make_shared<OnRewardListener>([&](double) {
        callbackThread = std::this_thread::get_id();
        rewardFrame = framesDone.load();
        rewarded = true;
        EventManager::Dispatch([&] {
            queuedThread = std::this_thread::get_id();
            queuedFrame = eng::Time::frameCount();
            ranOnMain = true;
        });
    });
    TalvikApp::ShowRewardVideoAd(listener);
    host->Frames(2);
    EXPECT_NE(host->Find("TalvikGate/SdkPlaceholder"), nullptr) << "a visible placeholder";
    host->Wait(0.5);
    EXPECT_FALSE(rewarded) << "no reward before the advert's length";
    ASSERT_TRUE(FramesUntil([&] {
        framesDone = eng::Time::frameCount();
        return ranOnMain.load();
    }));
    EXPECT_EQ(host->Find("TalvikGate/SdkPlaceholder"), nullptr);
    EXPECT_EQ(callbackThread, gate->threadId());
    EXPECT_NE(callbackThread, mainThread);
    EXPECT_EQ(queuedThread, mainThread);
    EXPECT_GT(queuedFrame, rewardFrame) << "the queued work runs on a later frame";
}

TEST_F(GateTest, ClosedEarlyARewardedAdvertGrantsNothing) {
    std::atomic<int> rewards{0};
    auto listener = std::make_shared<OnRewardListener>([&](double) { ++rewards; });
    TalvikApp::ShowRewardVideoAd(listener);
    host->Frames(2);
    ASSERT_TRUE(host->Run("tap-object SdkPlaceholder/Card/btnClose\nwait 4")) << host->error();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    host->Frames(2);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(host->Find("TalvikGate/SdkPlaceholder"), nullptr);
}

// On the phone a full-screen advert sends the game to the background until it closes; the stand-in
// does the same, so the music the HUD stopped for a rewarded advert closed before it paid comes back.
TEST_F(GateTest, ARewardedAdvertClosedEarlySendsTheGameAwayAndBackAndTheMusicReturns) {
    host->Frames(2);  // the start-up opens level 1
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    PlayerData& record = DataManager::Instance().playerData;
    record.IsFinishGuide = true;  // level 1 without the tutorial over it
    ui->DestroyUI("UIGuide");
    ui->OpenLevel(ui->curLevel);
    host->Frames(2);
    auto musicOn = [] {
        AudioManager* audio = AudioManager::Instance();
        return audio && audio->bgAudioSource && audio->bgAudioSource->gameObject()->activeSelf();
    };
    ASSERT_TRUE(musicOn());
    std::vector<bool> pauses;
    const int handler = eng::Application::AddPauseHandler([&](bool paused) { pauses.push_back(paused); });

    record.TipsNum = 0;  // the hint button asks for an advert
    ASSERT_TRUE(host->Run("tap-object UIMain/BG/Bottom/btnTips")) << host->error();
    ASSERT_TRUE(FramesUntil([&] { return host->Find("TalvikGate/SdkPlaceholder") != nullptr; }));
    EXPECT_FALSE(musicOn());
    EXPECT_EQ(pauses, std::vector<bool>{true});
    ASSERT_TRUE(host->Run("tap-object SdkPlaceholder/Card/btnClose")) << host->error();
    host->Frames(2);
    EXPECT_EQ(host->Find("TalvikGate/SdkPlaceholder"), nullptr);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(musicOn());
    EXPECT_FALSE(Adverts::MusicHeld());
    EXPECT_EQ(record.TipsNum, 0) << "closed early: no hint";
    eng::Application::RemovePauseHandler(handler);
}

// The offerwall, the store's review flow and its purchase sheet are activities of their own on the
// phone too: the game goes to the background while each shows (its record on disk) and comes back
// when it closes, before the SDK reports; the music it did not stop plays on.
TEST_F(GateTest, TheOfferwallReviewAndPurchaseSheetsSendTheGameAwayAndBack) {
    host->Frames(2);  // the start-up opens level 1, the music on
    auto musicOn = [] {
        AudioManager* audio = AudioManager::Instance();
        return audio && audio->bgAudioSource && audio->bgAudioSource->gameObject()->activeSelf();
    };
    ASSERT_TRUE(musicOn());
    const std::string record = "Log: " + host->dataDir() + "/PlayerData.txt";
    auto saves = [&] { return std::count(host->log().begin(), host->log().end(), record); };
    struct Sheet {
        const char* what;
        std::function<void(std::function<void()> reported)> open;
        const char* close;
    };
    const Sheet sheets[] = {
        {"offerwall",
         [](std::function<void()> reported) {
             TalvikApp::ShowOfferwall(OfferWallType::Tapjoy,
                                      std::make_shared<OnOfferwallListener>(std::move(reported)));
         },
         "tap-object SdkPlaceholder/Card/btnClose"},
        {"review", [](std::function<void()>) { TalvikApp::AppReview(); },
         "tap-object SdkPlaceholder/Card/btnClose"},
        {"purchase",
         [](std::function<void()> reported) {
             TalvikApp::Pay(Order("com.quirkquest.and.gold1", "ord1", "", "", ""),
                            std::make_shared<OnPayListener>(
                                [reported](const std::string&, const std::string&) { reported(); },
                                [reported](int32_t, const std::string&) { reported(); }));
         },
         "tap-object SdkPlaceholder/Card/btnCancel"},
    };
    for (const Sheet& sheet : sheets) {
        SCOPED_TRACE(sheet.what);
        std::vector<bool> pauses;
        std::atomic<int> pauseCount{0}, pausesWhenReported{-1};
        const int handler = eng::Application::AddPauseHandler([&](bool paused) {
            pauses.push_back(paused);
            ++pauseCount;
        });
        const auto savedBefore = saves();
        // The report comes on the gate's thread: it only notes how far the pauses had gone.
        sheet.open([&] { pausesWhenReported = pauseCount.load(); });
        ASSERT_TRUE(FramesUntil([&] { return host->Find("TalvikGate/SdkPlaceholder") != nullptr; }));
        EXPECT_EQ(pauses, std::vector<bool>{true});
        EXPECT_TRUE(eng::Application::isPaused());
        EXPECT_GT(saves(), savedBefore) << "the record is on disk as the game goes away";
        host->Frames(3);
        EXPECT_EQ(pauses, std::vector<bool>{true}) << "away while it shows";
        ASSERT_TRUE(host->Run(sheet.close)) << host->error();
        host->Frames(2);
        EXPECT_EQ(host->Find("TalvikGate/SdkPlaceholder"), nullptr);
        EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
        EXPECT_FALSE(eng::Application::isPaused());
        if (std::string(sheet.what) != "review") {
            ASSERT_TRUE(FramesUntil([&] { return pausesWhenReported >= 0; }));
            EXPECT_EQ(pausesWhenReported, 2) << "back before the report";
        }
        EXPECT_TRUE(musicOn());
        eng::Application::RemovePauseHandler(handler);
    }
}

TEST_F(GateTest, AdvertsNotReadyShowNothing) {
    ASSERT_TRUE(host->Run("ads rewarded none\nads interstitial none")) << host->error();
    EXPECT_FALSE(TalvikApp::RewardAdIsReady());
    EXPECT_FALSE(TalvikApp::InterstitialIsReady());
    TalvikApp::ShowInterstitialAd(std::make_shared<OnIntersListener>(nullptr));
    host->Frames(3);
    EXPECT_EQ(host->Find("TalvikGate/SdkPlaceholder"), nullptr);
}

TEST_F(GateTest, PurchaseWaitsForItsConfirmThenAnswers) {
    struct Outcome {
        const char* step;
        std::string want;
    };
    const std::vector<Outcome> cases = {
        {"purchase ok", "payed:ord1,com.quirkquest.and.gold1"},
        {"purchase error", "error:6"},
        {"purchase cancel", "error:1"},
        {"tap-object SdkPlaceholder/Card/btnBuy", "payed:ord1,com.quirkquest.and.gold1"},
        {"tap-object SdkPlaceholder/Card/btnCancel", "error:1"},
    };
    for (const Outcome& c : cases) {
        std::mutex m;
        std::string got;
        auto listener = std::make_shared<OnPayListener>(
            [&](const std::string& order, const std::string& pid) {
                std::lock_guard lock(m);
                got = "payed:" + order + "," + pid;
            },
            [&](int32_t code, const std::string&) {
                std::lock_guard lock(m);
                got = "error:" + std::to_string(code);
            });
        TalvikApp::Pay(Order("com.quirkquest.and.gold1", "ord1", "", "", ""), listener);
        host->Frames(3);
        ASSERT_NE(host->Find("TalvikGate/SdkPlaceholder/Card/btnBuy"), nullptr) << c.step;
        host->Wait(1);
        {
            std::lock_guard lock(m);
            EXPECT_EQ(got, "") << "the confirm waits: " << c.step;
        }
        ASSERT_TRUE(host->Run(c.step)) << host->error();
        ASSERT_TRUE(FramesUntil([&] {
            std::lock_guard lock(m);
            return !got.empty();
        })) << c.step;
        std::lock_guard lock(m);
        EXPECT_EQ(got, c.want) << c.step;
    }
}

// The sign-in's proof: a secret only the account's owner holds, the same on a second device with a
// copy of the gate's files, another with another secret; never the user id, never in the call log.
TEST_F(GateTest, SignInCarriesAProofOfTheAccountFromTheGatesSecret) {
    std::mutex m;
    std::string uid, proof;
    auto login = std::make_shared<OnLoginListener>(nullptr, nullptr);
    login->callbackOnSignedIn.Add([&](int32_t, const std::string& u, const std::string& p) {
        std::lock_guard lock(m);
        uid = u;
        proof = p;
    });
    TalvikApp::GuestLogin(login);
    ASSERT_TRUE(FramesUntil([&] {
        std::lock_guard lock(m);
        return !uid.empty();
    }));
    EXPECT_EQ(proof.size(), 64u);
    EXPECT_EQ(proof.find_first_not_of("0123456789abcdef"), std::string::npos) << proof;
    EXPECT_NE(proof, uid);
    const std::filesystem::path secret = std::filesystem::path(host->dataDir()) / AccountSecret::FileName;
    ASSERT_TRUE(std::filesystem::exists(secret));
    EXPECT_EQ(std::filesystem::status(secret).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::ifstream log(gate->callLogPath());
    const std::string calls((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(calls.find(proof), std::string::npos);

    // The same secret gives the same proof; another secret (another account's) another one.
    std::string text;
    std::getline(std::ifstream(secret), text);
    EXPECT_EQ(AccountSecret::Proof(text, uid), proof);
    EXPECT_EQ(AccountSecret::ReadOrCreate(host->dataDir()), text);
    const auto other = std::filesystem::path(host->dataDir()) / "other";
    std::filesystem::create_directories(other);
    const std::string otherSecret = AccountSecret::ReadOrCreate(other.string());
    EXPECT_EQ(otherSecret.size(), 64u);
    EXPECT_NE(AccountSecret::Proof(otherSecret, uid), proof);
    // A secret file that is no regular file gives no proof, and blocks nothing.
    const auto fifo = std::filesystem::path(host->dataDir()) / "fifo";
    std::filesystem::create_directories(fifo);
    ASSERT_EQ(::mkfifo((fifo / AccountSecret::FileName).c_str(), 0600), 0);
    host->ExpectError("not a regular file");
    EXPECT_EQ(AccountSecret::ReadOrCreate(fifo.string()), "");
}

TEST_F(GateTest, InitReportSignInAndBanner) {
    std::mutex m;
    std::string adid, uid;
    std::thread::id initThread;
    auto init = std::make_shared<SDKCallbackListener>(
        [&](const std::string& id, bool, const std::string&, const std::string&) {
            std::lock_guard lock(m);
            adid = id;
            initThread = std::this_thread::get_id();
        });
    auto login = std::make_shared<OnLoginListener>(
        [&](int32_t, const std::string& u) {
            std::lock_guard lock(m);
            uid = u;
        },
        nullptr);
    TalvikApp::GetInitState(init);
    TalvikApp::GuestLogin(login);
    ASSERT_TRUE(FramesUntil([&] {
        std::lock_guard lock(m);
        return !adid.empty() && !uid.empty();
    }));
    EXPECT_EQ(adid, gate->adid());
    EXPECT_EQ(uid, gate->guestId());
    EXPECT_NE(initThread, mainThread);
    EXPECT_TRUE(TalvikApp::CheckLogin());
    TalvikApp::Logout();
    EXPECT_FALSE(TalvikApp::CheckLogin());

    // The same data folder keeps its advertising id.
    TalvikGateDesktop again(host->dataDir(), {});
    EXPECT_EQ(again.adid(), gate->adid());

    TalvikApp::CreateBanner(320, 50, true, 10, 0);
    host->Frames(2);
    auto* banner = host->Find("TalvikGate/SdkBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->transform().size().x, 960.f);
    EXPECT_EQ(banner->transform().size().y, 150.f);
    TalvikApp::ClearBanner();
    host->Frames(2);
    EXPECT_EQ(host->Find("TalvikGate/SdkBanner"), nullptr);
}

TEST_F(GateTest, CallLogHasEveryCallInOrder) {
    size_t before = CallLog().size();  // the game's own start-up calls
    TalvikApp::LevelEvent("12", EventValue::PASS);
    TalvikApp::CustomEvent("Rate", "");
    TalvikApp::CreateBanner(320, 50, false, 10, 0);
    TalvikApp::Vibrator({0, 100});
    TalvikApp::Cashout(CashOutData{"US", "USD", 1.5, 1, 2, 3}, 1, 2, 3, 0.5,
                       std::make_shared<CashoutCallbackListener>(nullptr));
    auto lines = CallLog();
    ASSERT_EQ(lines.size(), before + 5);
    std::vector<nlohmann::json> want = {
        {{"method", "Event"}, {"args", {"LEVEL", "12", "PASS"}}},
        {{"method", "Event"}, {"args", {"CUSTOM", "Rate", ""}}},
        {{"method", "CreateBanner"}, {"args", {320, 50, false, 10, 0}}},
        {{"method", "Vibrator"}, {"args", {{0, 100}}}},
        {{"method", "CashOut"},
         {"args",
          {CashOutData{"US", "USD", 1.5, 1, 2, 3}.ToJson(), 1, 2, 3, 0.5,
           "com.talvik.sdk.TalvikGate$TalvikCashoutListener"}}},
    };
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(lines[before + i], want[i]) << lines[before + i].dump();
    // The form of a line, exactly.
    std::ifstream in(gate->callLogPath());
    std::string line;
    for (size_t i = 0; i <= before; ++i) std::getline(in, line);
    EXPECT_EQ(line, R"({"method": "Event", "args": ["LEVEL", "12", "PASS"]})");
}

TEST(GateSettings, SwitchValuesParseOrSayWhy) {
    TalvikGateDesktop::Settings s;
    std::string error;
    for (const char* kv : {"rewarded=none", "interstitial=none", "organic=no", "ad-length=0.5",
                           "purchase=error", "call-log=off"})
        EXPECT_TRUE(TalvikGateDesktop::ApplySetting(s, kv, error)) << kv << ": " << error;
    EXPECT_FALSE(s.callLog);
    EXPECT_FALSE(s.rewardedReady);
    EXPECT_FALSE(s.interstitialReady);
    EXPECT_FALSE(s.organic);
    EXPECT_EQ(s.adLength, 0.5);
    EXPECT_EQ(s.purchase, TalvikGateDesktop::PurchaseOutcome::Error);
    for (const char* kv : {"rewarded=maybe", "ad-length=-1", "ad-length=x", "purchase=", "colour=red",
                           "novalue", "call-log=yes"}) {
        error.clear();
        EXPECT_FALSE(TalvikGateDesktop::ApplySetting(s, kv, error)) << kv;
        EXPECT_FALSE(error.empty()) << kv;
    }
}

}  // namespace

namespace game {
namespace {

// With the call log off (the browser's default) the gate writes no log file at all.
TEST(GateSettings, CallLogOffWritesNoFile) {
    auto dir = std::filesystem::temp_directory_path() / ("qq-gate-nolog-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    TalvikGateDesktop::Settings settings;
    settings.callLog = false;
    {
        auto gate = std::make_shared<TalvikGateDesktop>(dir.string(), settings);
        EXPECT_FALSE(std::filesystem::exists(gate->callLogPath()));
    }
    EXPECT_FALSE(std::filesystem::exists(dir / TalvikGateDesktop::CallLogName));
    std::filesystem::remove_all(dir);
}

size_t ThreadsOfThisProcess() {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/task"), {}));
}

// A listener's handler on the gate's thread may hold the last reference to the gate: the gate is
// then freed on its own thread, which must go on safely, and that thread is still joined (by the
// next gate, or at exit) instead of being left running on its own.
TEST(GateLifetime, FreedOnItsOwnThreadByAHandlerHoldingTheLastReference) {
    auto dir = std::filesystem::temp_directory_path() / ("qq-gate-life-" + std::to_string(::getpid()));
    eng::Log::SetConsoleEnabled(false);
    const size_t threadsBefore = ThreadsOfThisProcess();
    eng::JavaBridge::SetCurrent(
        std::make_shared<TalvikGateDesktop>(dir.string(), TalvikGateDesktop::Settings{}));
    std::promise<void> took, cleared, done;
    auto listener = std::make_shared<SDKCallbackListener>(
        [&](const std::string&, bool, const std::string&, const std::string&) {
            std::shared_ptr<eng::JavaBridge> keep = eng::JavaBridge::Current();
            took.set_value();
            cleared.get_future().wait();  // the main thread lets go of it meanwhile
            if (keep)
                keep->CallStatic(TalvikApp::JavaClass, "Event",
                                 {std::string("CUSTOM"), std::string("x"), std::string("")});
            keep.reset();  // the last owner: the gate is freed here, on its own thread
            done.set_value();
        });
    TalvikApp::GetInitState(listener);
    ASSERT_EQ(took.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
    eng::JavaBridge::SetCurrent(nullptr);
    cleared.set_value();
    ASSERT_EQ(done.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
    // The next gate joins the first one's thread; freed on the main thread, it joins its own.
    std::make_shared<TalvikGateDesktop>(dir.string(), TalvikGateDesktop::Settings{}).reset();
    EXPECT_EQ(ThreadsOfThisProcess(), threadsBefore);
    eng::Log::SetConsoleEnabled(true);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace game
