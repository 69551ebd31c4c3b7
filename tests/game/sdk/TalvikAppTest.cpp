// TalvikApp through the recording bridge: every operation's Java method and arguments.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/bridge/RecordingBridge.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/GameReset.h"
#include "game/sdk/TalvikApp.h"
#include "game/sdk/TalvikSettings.h"

using namespace game;
using eng::JavaValue;

namespace {

class TalvikAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGame();
        eng::Log::SetConsoleEnabled(false);
        hook = eng::Log::AddHook([this](const std::string& m, const std::string&, eng::LogType t) {
            log.push_back(std::string(eng::LogTypeName(t)) + ": " + m);
        });
        bridge = std::make_shared<eng::RecordingBridge>();
        eng::JavaBridge::SetCurrent(bridge);
    }
    void TearDown() override {
        eng::Log::RemoveHook(hook);
        eng::Log::SetConsoleEnabled(true);
        ResetGame();
    }
    bool Logged(const std::string& text) const {
        for (auto& l : log)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::shared_ptr<eng::RecordingBridge> bridge;
    std::vector<std::string> log;
    int hook = 0;
};

TEST_F(TalvikAppTest, EveryOperationMakesItsJavaCall) {
    auto init = std::make_shared<SDKCallbackListener>(nullptr);
    auto reward = std::make_shared<OnRewardListener>(nullptr);
    auto inters = std::make_shared<OnIntersListener>(nullptr);
    auto pay = std::make_shared<OnPayListener>(nullptr, nullptr);
    auto login = std::make_shared<OnLoginListener>(nullptr, nullptr);
    auto cashout = std::make_shared<CashoutCallbackListener>(nullptr);
    auto gold = std::make_shared<GetGoldCashOutListener>(nullptr);
    auto wall = std::make_shared<OnOfferwallListener>(nullptr);
    auto credits = std::make_shared<OnGetOfferwallListener>(nullptr);
    TalvikConfig config("a", "b", "c", "d", "e", "f", "g", "h", "i");
    TalvikConfigIS configIS("a", "b", "c", "d", "e");
    CashOutData data{"US", "USD", 1.5, 100, 2, 3};
    Order order("com.quirkquest.and.gold1", "42", "s1", "u1", "p");

    struct Case {
        std::function<void()> op;
        const char* method;
        std::vector<JavaValue> args;
        bool wantsResult = false;
    };
    const std::vector<Case> cases = {
        {[&] { TalvikApp::Init(config, init); }, "init", {config.ToJson(), init}},
        {[&] { TalvikApp::InitByIS(configIS, init); }, "init", {configIS.ToJson(), init}},
        {[&] { TalvikApp::GetInitState(init); }, "GetInitState", {init}},
        {[] { TalvikApp::LevelEvent("12", EventValue::PASS); }, "Event", {"LEVEL", "12", "PASS"}},
        {[] { TalvikApp::LevelEvent("3", EventValue::ENTER); }, "Event", {"LEVEL", "3", "ENTER"}},
        {[] { TalvikApp::LevelEvent("3", EventValue::FAIL); }, "Event", {"LEVEL", "3", "FAIL"}},
        {[] { TalvikApp::CustomEvent("OpenGame", "1.0.0"); }, "Event", {"CUSTOM", "OpenGame", "1.0.0"}},
        {[] { TalvikApp::CustomEvent("Rate", ""); }, "Event", {"CUSTOM", "Rate", ""}},
        {[&] { TalvikApp::Cashout(data, 10, 2, 3, 0.5, cashout); },
         "CashOut",
         {data.ToJson(), int32_t{10}, int32_t{2}, int32_t{3}, 0.5, cashout}},
        {[&] { TalvikApp::GetGoldCashOut(gold); }, "GetGoldCashOut", {gold}},
        {[] { TalvikApp::PostCashOut("acc", "Name", "a@b.c", CashoutType::Amazon, 2.5); },
         "PostCashOut",
         {"acc", "Name", "a@b.c", int32_t{2}, 2.5}},
        {[&] { TalvikApp::ShowRewardVideoAd(reward); }, "ShowRewardVideoAd", {reward}},
        {[&] { TalvikApp::ShowInterstitialAd(inters); }, "ShowInterstitialAd", {inters}},
        {[] { TalvikApp::ShowOpenAd(); }, "ShowOpenAd", {}},
        {[] { TalvikApp::LoadOpenAd(); }, "LoadOpenAd", {}},
        {[] { TalvikApp::InterstitialIsReady(); }, "InterstitialIsReady", {}, true},
        {[] { TalvikApp::RewardAdIsReady(); }, "RewardAdIsReady", {}, true},
        {[] { TalvikApp::CreateBanner(320, 50, false, 10, 0); },
         "CreateBanner",
         {int32_t{320}, int32_t{50}, false, int32_t{10}, int32_t{0}}},
        {[] { TalvikApp::ClearBanner(); }, "ClearBanner", {}},
        {[] { TalvikApp::showMediationDebugger(); }, "showMediationDebugger", {}},
        {[&] { TalvikApp::ShowOfferwall(OfferWallType::Tapjoy, wall); }, "ShowOfferwall", {int32_t{1}, wall}},
        {[&] { TalvikApp::GetOfferwall(OfferWallType::Ironsource, credits); },
         "GetOfferwall",
         {int32_t{0}, credits}},
        {[&] { TalvikApp::Pay(order, pay); }, "Pay", {order.ToJson(), pay}},
        {[] { TalvikApp::AppReview(); }, "GGAppReview", {}},
        {[] {
             TalvikApp::Vibrator({0, 100, 50, 200});
         },
         "Vibrator",
         {std::vector<int64_t>{0, 100, 50, 200}}},
        {[] { TalvikApp::CheckLogin(); }, "CheckLogin", {}, true},
        {[] { TalvikApp::Logout(); }, "Logout", {}},
        {[&] { TalvikApp::Login(true, login); }, "Login", {true, login}},
        {[&] { TalvikApp::GuestLogin(login); }, "GuestLogin", {login}},
    };
    for (const Case& c : cases) {
        bridge->Clear();
        c.op();
        auto calls = bridge->calls();
        ASSERT_EQ(calls.size(), 1u) << c.method;
        EXPECT_EQ(calls[0].className, "com.talvik.sdk.TalvikGate") << c.method;
        EXPECT_EQ(calls[0].method, c.method);
        EXPECT_EQ(calls[0].args, c.args) << c.method;
        EXPECT_EQ(calls[0].wantsResult, c.wantsResult) << c.method;
    }
}

TEST_F(TalvikAppTest, BooleanOperationsReturnJavasAnswer) {
    EXPECT_FALSE(TalvikApp::RewardAdIsReady());
    bridge->SetResult("RewardAdIsReady", true);
    bridge->SetResult("CheckLogin", true);
    EXPECT_TRUE(TalvikApp::RewardAdIsReady());
    EXPECT_TRUE(TalvikApp::CheckLogin());
    EXPECT_FALSE(TalvikApp::InterstitialIsReady());
}

TEST_F(TalvikAppTest, GetPurchasedMakesNoCallAndNeverCallsItsListener) {
    bool called = false;
    auto l = std::make_shared<OnGetPurchasedListener>([&](bool) { called = true; });
    TalvikApp::GetPurchased("com.quirkquest.and.gold0", l);
    EXPECT_TRUE(bridge->calls().empty());
    EXPECT_FALSE(called);
}

TEST_F(TalvikAppTest, WithoutABridgeCallsFailWithALoggedError) {
    eng::JavaBridge::SetCurrent(nullptr);
    TalvikApp::LevelEvent("1", EventValue::ENTER);
    EXPECT_FALSE(TalvikApp::RewardAdIsReady());
    EXPECT_TRUE(Logged("Error: TalvikApp.Event: no Java bridge"));
}

TEST_F(TalvikAppTest, RecordsAreWrittenInFieldOrder) {
    TalvikConfig config("a", "b", "c", "d", "e", "f", "g", "h", "i");
    EXPECT_EQ(config.ToJson(),
              R"({"adjust_token":"a","event_adv_token":"b","event_active_token":"c","topon_appid":"d",)"
              R"("topon_appkey":"e","topon_rewordvideo":"f","topon_interstitial":"g","tapjoy_sdkkey":"h",)"
              R"("tapjoy_offerwall":"","ironsource_appkey":"i"})");
    EXPECT_EQ(Order().ToJson(),
              R"({"productId":"","devOrderCode":"","serverName":"","user":"","devParams":""})");
    EXPECT_EQ((CashOutData{"US", "USD", 1.5, 100, 2, 3}.ToJson()),
              R"({"country":"US","abbr":"USD","amount":1.5,"gold":100,"days":2,"watch":3})");
    EXPECT_EQ(TalvikConfigIS("a", "b", "c", "d", "e").ToJson(),
              R"({"adjust_token":"a","event_adv_token":"b","event_active_token":"c","appkey":"d",)"
              R"("tapjoy_sdkkey":"e","tapjoy_offerwall":"","admob_openadid":"","isAutoOpenAd":false,)"
              R"("rewordvideo":"","interstitial":"","banner":""})");
}

TEST_F(TalvikAppTest, ConfigIsFromSettingsAndNoticeAndInitLog) {
    TalvikSettings::SetAndAdjustToken("adj");
    TalvikSettings::SetAndBanner("ban");
    TalvikSettings::SetAndTapjoykey("tj");
    TalvikSettings::SetAndAdmobIsAutoOpenAd(false);
    log.clear();
    TalvikConfigIS c;
    EXPECT_EQ(c.adjust_token, "adj");
    EXPECT_EQ(c.banner, "ban");
    EXPECT_EQ(c.tapjoy_sdkkey, "tj");
    EXPECT_FALSE(c.isAutoOpenAd);
    EXPECT_EQ(c.tapjoy_offerwall, "");
    EXPECT_TRUE(Logged(std::string("Error: ") + kTalvikSelfInitNotice));
    TalvikApp::InitByIS(c, nullptr);
    EXPECT_TRUE(Logged("TalvikApp_Init: " + c.ToJson()));
}

TEST_F(TalvikAppTest, OrderNumberIsTicksThenRandom) {
    EXPECT_EQ(TalvikApp::FormatOrderNo(637500000000000000, 42), "63750000000000000042");
    EXPECT_EQ(TalvikApp::FormatOrderNo(637500000000000000, 0), "6375000000000000000");
    // 2026-01-01 in ticks is 6.39e17 (18 digits); the random part adds 1 to 4.
    std::string no = TalvikApp::GenerateOrderNo();
    EXPECT_GE(no.size(), 19u);
    EXPECT_LE(no.size(), 22u);
    EXPECT_EQ(no.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(no.substr(0, 2), "63");

    // The seconds and the fraction come from one clock reading: with the clock fixed on a whole
    // second the ticks are exact.
    eng::Time::SetWallClock([] { return int64_t{1767225600}; });
    std::time_t t = 1767225600;
    std::tm local{};
    localtime_r(&t, &local);
    const std::string ticks = std::to_string(621355968000000000 + (1767225600 + local.tm_gmtoff) * 10000000);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(TalvikApp::GenerateOrderNo().substr(0, ticks.size()), ticks);
    eng::Time::SetWallClock(nullptr);
}

// A stray byte in a record's text (a user name, say) is replaced, so the record still goes out.
TEST_F(TalvikAppTest, RecordsWithBadTextStillGoOut) {
    const std::string bad = "ana\xff\xfe";
    const std::string replaced = "ana\xef\xbf\xbd\xef\xbf\xbd";
    TalvikConfig config(bad, "b", "c", "d", "e", "f", "g", "h", "i");
    TalvikConfigIS configIS(bad, "b", "c", "d", "e");
    CashOutData cash{bad, "USD", 1.5, 100, 2, 3};
    Order order("com.quirkquest.and.gold1", "42", "s1", bad, "p");
    for (const std::string& json : {config.ToJson(), configIS.ToJson(), cash.ToJson(), order.ToJson()})
        EXPECT_NE(json.find(replaced), std::string::npos) << json;

    TalvikApp::Pay(order, std::make_shared<OnPayListener>(nullptr, nullptr));
    ASSERT_FALSE(bridge->calls().empty());
    EXPECT_EQ(bridge->calls().back().method, "Pay");
    EXPECT_EQ(nlohmann::json::parse(bridge->calls().back().args[0].String())["user"], replaced);
}

}  // namespace
