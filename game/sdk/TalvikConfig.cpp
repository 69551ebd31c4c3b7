#include "game/sdk/TalvikConfig.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/sdk/TalvikConfigIS.h"

namespace game {

TalvikConfig::TalvikConfig(std::string adjust_token_, std::string event_adv_token_,
                           std::string event_active_token_, std::string topon_appid_,
                           std::string topon_appkey_, std::string topon_rewordvideo_,
                           std::string topon_interstitial_, std::string tapjoy_sdkkey_,
                           std::string ironsource_appkey_)
    : adjust_token(std::move(adjust_token_)),
      event_adv_token(std::move(event_adv_token_)),
      event_active_token(std::move(event_active_token_)),
      topon_appid(std::move(topon_appid_)),
      topon_appkey(std::move(topon_appkey_)),
      topon_rewordvideo(std::move(topon_rewordvideo_)),
      topon_interstitial(std::move(topon_interstitial_)),
      tapjoy_sdkkey(std::move(tapjoy_sdkkey_)),
      ironsource_appkey(std::move(ironsource_appkey_)) {
    eng::Log::Error(kTalvikSelfInitNotice);
}

std::string TalvikConfig::ToJson() const {
    nlohmann::ordered_json j;
    j["adjust_token"] = adjust_token;
    j["event_adv_token"] = event_adv_token;
    j["event_active_token"] = event_active_token;
    j["topon_appid"] = topon_appid;
    j["topon_appkey"] = topon_appkey;
    j["topon_rewordvideo"] = topon_rewordvideo;
    j["topon_interstitial"] = topon_interstitial;
    j["tapjoy_sdkkey"] = tapjoy_sdkkey;
    j["tapjoy_offerwall"] = tapjoy_offerwall;
    j["ironsource_appkey"] = ironsource_appkey;
    // A stray byte in a field becomes U+FFFD instead of an exception: a bad field must not stop
    // the call it rides on.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace game
