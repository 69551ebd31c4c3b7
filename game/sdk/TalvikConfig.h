#pragma once
// The SDK's start-up configuration, first form; handed over as JSON in field order.
#include <string>

namespace game {

struct TalvikConfig {
    // Logs the notice that the SDK starts itself; tapjoy_offerwall stays unset.
    TalvikConfig(std::string adjust_token, std::string event_adv_token, std::string event_active_token,
                 std::string topon_appid, std::string topon_appkey, std::string topon_rewordvideo,
                 std::string topon_interstitial, std::string tapjoy_sdkkey, std::string ironsource_appkey);

    std::string adjust_token;
    std::string event_adv_token;
    std::string event_active_token;
    std::string topon_appid;
    std::string topon_appkey;
    std::string topon_rewordvideo;
    std::string topon_interstitial;
    std::string tapjoy_sdkkey;
    std::string tapjoy_offerwall;
    std::string ironsource_appkey;

    std::string ToJson() const;
};

}  // namespace game
