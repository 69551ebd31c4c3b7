#include "game/sdk/TalvikConfigIS.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/sdk/TalvikSettings.h"

namespace game {

const char* const kTalvikSelfInitNotice =
    "* 注意:新版本已在APP启动时自动初始化 无需再手动初始化 请调用 GetInitState 接口获取SDK初始化结果";

TalvikConfigIS::TalvikConfigIS() {
    eng::Log::Error(kTalvikSelfInitNotice);
    adjust_token = TalvikSettings::AndAdjustToken();
    event_adv_token = TalvikSettings::AndEventAdvToken();
    event_active_token = TalvikSettings::AndEventActiveToken();
    appkey = TalvikSettings::AndAppkey();
    tapjoy_sdkkey = TalvikSettings::AndTapjoykey();
    admob_openadid = TalvikSettings::AndAdmobOpenAdId();
    isAutoOpenAd = TalvikSettings::AndAdmobIsAutoOpenAd();
    rewordvideo = TalvikSettings::AndRewordVideo();
    interstitial = TalvikSettings::AndIntersVideo();
    banner = TalvikSettings::AndBanner();
}

TalvikConfigIS::TalvikConfigIS(std::string adjust_token_, std::string event_adv_token_,
                               std::string event_active_token_, std::string appkey_,
                               std::string tapjoy_sdkkey_)
    : adjust_token(std::move(adjust_token_)),
      event_adv_token(std::move(event_adv_token_)),
      event_active_token(std::move(event_active_token_)),
      appkey(std::move(appkey_)),
      tapjoy_sdkkey(std::move(tapjoy_sdkkey_)) {
    eng::Log::Error(kTalvikSelfInitNotice);
}

std::string TalvikConfigIS::ToJson() const {
    nlohmann::ordered_json j;
    j["adjust_token"] = adjust_token;
    j["event_adv_token"] = event_adv_token;
    j["event_active_token"] = event_active_token;
    j["appkey"] = appkey;
    j["tapjoy_sdkkey"] = tapjoy_sdkkey;
    j["tapjoy_offerwall"] = tapjoy_offerwall;
    j["admob_openadid"] = admob_openadid;
    j["isAutoOpenAd"] = isAutoOpenAd;
    j["rewordvideo"] = rewordvideo;
    j["interstitial"] = interstitial;
    j["banner"] = banner;
    // A stray byte in a field becomes U+FFFD instead of an exception: a bad field must not stop
    // the call it rides on.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace game
