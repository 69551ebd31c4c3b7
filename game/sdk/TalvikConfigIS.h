#pragma once
// The SDK's start-up configuration, second form; handed over as JSON in field order.
#include <string>

namespace game {

struct TalvikConfigIS {
    // From the Android entries of TalvikSettings; tapjoy_offerwall stays unset.
    TalvikConfigIS();
    // Sets these five only.
    TalvikConfigIS(std::string adjust_token, std::string event_adv_token, std::string event_active_token,
                   std::string appkey, std::string tapjoy_sdkkey);

    std::string adjust_token;
    std::string event_adv_token;
    std::string event_active_token;
    std::string appkey;
    std::string tapjoy_sdkkey;
    std::string tapjoy_offerwall;
    std::string admob_openadid;
    bool isAutoOpenAd = false;
    std::string rewordvideo;
    std::string interstitial;
    std::string banner;

    std::string ToJson() const;
};

// The error-level line both configuration records write when constructed.
extern const char* const kTalvikSelfInitNotice;

}  // namespace game
