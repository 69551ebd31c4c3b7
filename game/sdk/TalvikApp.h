#pragma once
// The bridge to the phone's SDK: every operation is one static call on the Java class
// com.talvik.sdk.TalvikGate through the current eng::JavaBridge. Results come back through the
// listeners, on a thread of the SDK: handlers keep values, send analytics and enqueue work to the
// event bus's main-thread queues, nothing more. Callable from the main thread and, for events, from
// the callback threads.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/sdk/CashOutData.h"
#include "game/sdk/CashoutCallbackListener.h"
#include "game/sdk/CashoutType.h"
#include "game/sdk/EventValue.h"
#include "game/sdk/GetGoldCashOutListener.h"
#include "game/sdk/OfferWallType.h"
#include "game/sdk/OnGetOfferwallListener.h"
#include "game/sdk/OnGetPurchasedListener.h"
#include "game/sdk/OnIntersListener.h"
#include "game/sdk/OnLoginListener.h"
#include "game/sdk/OnOfferwallListener.h"
#include "game/sdk/OnPayListener.h"
#include "game/sdk/OnRewardListener.h"
#include "game/sdk/Order.h"
#include "game/sdk/SDKCallbackListener.h"
#include "game/sdk/TalvikConfig.h"
#include "game/sdk/TalvikConfigIS.h"

namespace game {

struct TalvikApp {
    static constexpr const char* JavaClass = "com.talvik.sdk.TalvikGate";

    static void Init(const TalvikConfig& config, std::shared_ptr<SDKCallbackListener> listener);
    static void InitByIS(const TalvikConfigIS& config, std::shared_ptr<SDKCallbackListener> listener);
    static void GetInitState(std::shared_ptr<SDKCallbackListener> listener);
    static void LevelEvent(const std::string& name, EventValue value);
    static void CustomEvent(const std::string& name, const std::string& value);
    static void Cashout(const CashOutData& data, int32_t gold, int32_t days, int32_t watch, double amount,
                        std::shared_ptr<CashoutCallbackListener> listener);
    // Makes no Java call; the listener is never called.
    static void GetPurchased(const std::string& pid, std::shared_ptr<OnGetPurchasedListener> listener);
    static void GetGoldCashOut(std::shared_ptr<GetGoldCashOutListener> listener);
    static void PostCashOut(const std::string& account, const std::string& name, const std::string& email,
                            CashoutType cashouttype, double amount);
    static void ShowRewardVideoAd(std::shared_ptr<OnRewardListener> listener);
    static void ShowInterstitialAd(std::shared_ptr<OnIntersListener> listener);
    static void ShowOpenAd();
    static void LoadOpenAd();
    static bool InterstitialIsReady();
    static bool RewardAdIsReady();
    static void CreateBanner(int32_t width, int32_t height, bool isbottom, int32_t margin, int32_t left);
    static void ClearBanner();
    static void showMediationDebugger();
    static void ShowOfferwall(OfferWallType ty, std::shared_ptr<OnOfferwallListener> listener);
    static void GetOfferwall(OfferWallType ty, std::shared_ptr<OnGetOfferwallListener> listener);
    static void Pay(const Order& order, std::shared_ptr<OnPayListener> listener);
    static void AppReview();
    static void Vibrator(const std::vector<int64_t>& longArray);
    static bool CheckLogin();
    static void Logout();
    static void Login(bool canClose, std::shared_ptr<OnLoginListener> listener);
    static void GuestLogin(std::shared_ptr<OnLoginListener> listener);
    // Local time in 100-nanosecond ticks since 0001-01-01, then a random number in [0, 9999).
    static std::string GenerateOrderNo();
    static std::string FormatOrderNo(int64_t ticks, int32_t random);

    // No bridge: the next boot installs the desktop gate, or a test sets its own.
    static void ResetForTests();
};

}  // namespace game
