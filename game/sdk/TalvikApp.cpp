#include "game/sdk/TalvikApp.h"

#include <chrono>
#include <ctime>
#include <mutex>
#include <random>

#include "engine/bridge/JavaBridge.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace game {

using eng::JavaValue;

namespace {
std::shared_ptr<eng::JavaBridge> Bridge(const char* method) {
    auto b = eng::JavaBridge::Current();
    if (!b)
        eng::Log::Error(std::string("TalvikApp.") + method + ": no Java bridge to call " +
                        TalvikApp::JavaClass);
    return b;
}
void Call(const char* method, const std::vector<JavaValue>& args = {}) {
    if (auto b = Bridge(method)) b->CallStatic(TalvikApp::JavaClass, method, args);
}
bool CallBool(const char* method) {
    auto b = Bridge(method);
    return b && b->CallStaticBool(TalvikApp::JavaClass, method, {});
}
}  // namespace

void TalvikApp::Init(const TalvikConfig& config, std::shared_ptr<SDKCallbackListener> listener) {
    std::string json = config.ToJson();
    eng::Log::Info("TalvikApp_Init: " + json);
    Call("init", {json, listener});
}

void TalvikApp::InitByIS(const TalvikConfigIS& config, std::shared_ptr<SDKCallbackListener> listener) {
    std::string json = config.ToJson();
    eng::Log::Info("TalvikApp_Init: " + json);
    Call("init", {json, listener});
}

void TalvikApp::GetInitState(std::shared_ptr<SDKCallbackListener> listener) {
    Call("GetInitState", {listener});
}

void TalvikApp::LevelEvent(const std::string& name, EventValue value) {
    Call("Event", {"LEVEL", name, EventValueName(value)});
}

void TalvikApp::CustomEvent(const std::string& name, const std::string& value) {
    Call("Event", {"CUSTOM", name, value});
}

void TalvikApp::Cashout(const CashOutData& data, int32_t gold, int32_t days, int32_t watch, double amount,
                        std::shared_ptr<CashoutCallbackListener> listener) {
    Call("CashOut", {data.ToJson(), gold, days, watch, amount, listener});
}

void TalvikApp::GetPurchased(const std::string&, std::shared_ptr<OnGetPurchasedListener>) {}

void TalvikApp::GetGoldCashOut(std::shared_ptr<GetGoldCashOutListener> listener) {
    Call("GetGoldCashOut", {listener});
}

void TalvikApp::PostCashOut(const std::string& account, const std::string& name, const std::string& email,
                            CashoutType cashouttype, double amount) {
    Call("PostCashOut", {account, name, email, static_cast<int32_t>(cashouttype), amount});
}

void TalvikApp::ShowRewardVideoAd(std::shared_ptr<OnRewardListener> listener) {
    Call("ShowRewardVideoAd", {listener});
}

void TalvikApp::ShowInterstitialAd(std::shared_ptr<OnIntersListener> listener) {
    Call("ShowInterstitialAd", {listener});
}

void TalvikApp::ShowOpenAd() {
    Call("ShowOpenAd");
}

void TalvikApp::LoadOpenAd() {
    Call("LoadOpenAd");
}

bool TalvikApp::InterstitialIsReady() {
    return CallBool("InterstitialIsReady");
}

bool TalvikApp::RewardAdIsReady() {
    return CallBool("RewardAdIsReady");
}

void TalvikApp::CreateBanner(int32_t width, int32_t height, bool isbottom, int32_t margin, int32_t left) {
    Call("CreateBanner", {width, height, isbottom, margin, left});
}

void TalvikApp::ClearBanner() {
    Call("ClearBanner");
}

void TalvikApp::showMediationDebugger() {
    Call("showMediationDebugger");
}

void TalvikApp::ShowOfferwall(OfferWallType ty, std::shared_ptr<OnOfferwallListener> listener) {
    Call("ShowOfferwall", {static_cast<int32_t>(ty), listener});
}

void TalvikApp::GetOfferwall(OfferWallType ty, std::shared_ptr<OnGetOfferwallListener> listener) {
    Call("GetOfferwall", {static_cast<int32_t>(ty), listener});
}

void TalvikApp::Pay(const Order& order, std::shared_ptr<OnPayListener> listener) {
    Call("Pay", {order.ToJson(), listener});
}

void TalvikApp::AppReview() {
    Call("GGAppReview");
}

void TalvikApp::Vibrator(const std::vector<int64_t>& longArray) {
    Call("Vibrator", {longArray});
}

bool TalvikApp::CheckLogin() {
    return CallBool("CheckLogin");
}

void TalvikApp::Logout() {
    Call("Logout");
}

void TalvikApp::Login(bool canClose, std::shared_ptr<OnLoginListener> listener) {
    Call("Login", {canClose, listener});
}

void TalvikApp::GuestLogin(std::shared_ptr<OnLoginListener> listener) {
    Call("GuestLogin", {listener});
}

void TalvikApp::ResetForTests() {
    eng::JavaBridge::SetCurrent(nullptr);
}

std::string TalvikApp::FormatOrderNo(int64_t ticks, int32_t random) {
    return std::to_string(ticks) + std::to_string(random);
}

std::string TalvikApp::GenerateOrderNo() {
    // Ticks of 0001-01-01 at 1970-01-01, as the platform's clock counts them.
    constexpr int64_t kEpochTicks = 621355968000000000;
    // One reading for the seconds and their fraction: two could straddle a second's turn.
    const int64_t nanos = eng::Time::UnixNanoseconds();
    std::time_t now = static_cast<std::time_t>(nanos / 1000000000);
    const int64_t sub = nanos % 1000000000;
    std::tm local{};
    localtime_r(&now, &local);
    int64_t ticks = kEpochTicks + (static_cast<int64_t>(now) + local.tm_gmtoff) * 10000000 + sub / 100;
    static std::mutex m;
    static std::mt19937 rng{std::random_device{}()};
    int32_t r;
    {
        std::lock_guard lock(m);
        r = std::uniform_int_distribution<int32_t>(0, 9998)(rng);
    }
    return FormatOrderNo(ticks, r);
}

}  // namespace game
