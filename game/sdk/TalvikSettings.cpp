#include "game/sdk/TalvikSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace game {

namespace {
std::unique_ptr<TalvikSettings>& Shared() {
    static std::unique_ptr<TalvikSettings> instance;
    return instance;
}
struct CallbackEntry {
    int id;
    TalvikSettings::Callback fn;
};
std::vector<CallbackEntry>& onChangeCallbacks() {
    static std::vector<CallbackEntry> callbacks;
    return callbacks;
}
int nextCallbackId = 1;

// A member of the wrong type keeps the default and is logged.
struct Reader {
    const nlohmann::json& j;
    const std::string& where;
    template <class Check, class Get>
    void Read(const char* key, Check check, Get get) const {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (!check(*it)) {
            eng::Log::Error("TalvikSettings " + where + ": '" + key + "' has the wrong type; default kept");
            return;
        }
        get(*it);
    }
};
void ReadInt(const Reader& r, const char* key, int32_t& out) {
    r.Read(
        key,
        [](const nlohmann::json& v) {
            return v.is_number_integer() && v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX;
        },
        [&](const nlohmann::json& v) { out = static_cast<int32_t>(v.get<int64_t>()); });
}
void ReadString(const Reader& r, const char* key, std::string& out) {
    r.Read(
        key, [](const nlohmann::json& v) { return v.is_string(); },
        [&](const nlohmann::json& v) { out = v; });
}
void ReadBool(const Reader& r, const char* key, bool& out) {
    r.Read(
        key, [](const nlohmann::json& v) { return v.is_boolean(); },
        [&](const nlohmann::json& v) { out = v; });
}
bool IsStrings(const nlohmann::json& v) {
    if (!v.is_array()) return false;
    for (auto& e : v)
        if (!e.is_string()) return false;
    return true;
}
void ReadStrings(const Reader& r, const char* key, std::vector<std::string>& out) {
    r.Read(key, IsStrings, [&](const nlohmann::json& v) { out = v.get<std::vector<std::string>>(); });
}
void ReadSchemes(const Reader& r, const char* key, std::vector<TalvikSettings::UrlSchemes>& out) {
    r.Read(
        key,
        [](const nlohmann::json& v) {
            if (!v.is_array()) return false;
            for (auto& e : v)
                if (!e.is_object() || (e.contains("list") && !IsStrings(e["list"]))) return false;
            return true;
        },
        [&](const nlohmann::json& v) {
            out.clear();
            for (auto& e : v)
                out.emplace_back(e.contains("list") ? e["list"].get<std::vector<std::string>>()
                                                    : std::vector<std::string>{});
        });
}

// The UTF-8 length of the white space character at s[i] (Unicode's White_Space property), or 0.
size_t SpaceAt(const std::string& s, size_t i) {
    const auto u = [&](size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
    const unsigned c = u(i);
    if (c == ' ' || (c >= 0x09 && c <= 0x0d)) return 1;
    if (c == 0xc2 && (u(i + 1) == 0x85 || u(i + 1) == 0xa0)) return 2;  // NEL, no-break space
    if (c == 0xe1 && u(i + 1) == 0x9a && u(i + 2) == 0x80) return 3;    // ogham space mark
    if (c == 0xe2 && u(i + 1) == 0x80) {
        const unsigned d = u(i + 2);
        // en quad .. hair space, line and paragraph separators, narrow no-break space
        if ((d >= 0x80 && d <= 0x8a) || d == 0xa8 || d == 0xa9 || d == 0xaf) return 3;
    }
    if (c == 0xe2 && u(i + 1) == 0x81 && u(i + 2) == 0x9f) return 3;  // medium mathematical space
    if (c == 0xe3 && u(i + 1) == 0x80 && u(i + 2) == 0x80) return 3;  // ideographic space
    return 0;
}

// Trims white space at both ends, Unicode's as well as ASCII's.
std::string Trim(const std::string& s) {
    size_t b = 0;
    while (b < s.size())
        if (size_t n = SpaceAt(s, b))
            b += n;
        else
            break;
    // From the end: find the last character that is not white space by walking the starts.
    size_t end = b;
    for (size_t i = b; i < s.size();) {
        size_t n = SpaceAt(s, i);
        if (n == 0) {
            n = 1;
            while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xc0) == 0x80) ++n;
            end = i + n;
        }
        i += n;
    }
    return s.substr(b, end - b);
}
std::string EntryAt(const std::vector<std::string>& list, int32_t index, const char* what) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        eng::Log::Error(std::string("TalvikSettings.") + what + ": index " + std::to_string(index) +
                        " is outside the list of " + std::to_string(list.size()));
        return "";
    }
    return Trim(list[static_cast<size_t>(index)]);
}
}  // namespace

// Whatever the JSON library throws on a field of an unexpected shape, the file is refused, not fatal.
bool TalvikSettings::FromJson(const std::string& text, const std::string& where, TalvikSettings& s) try {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        eng::Log::Error("TalvikSettings " + where + ": not a JSON object");
        return false;
    }
    if (j.value("type", std::string()) != TalvikSettingsAssetName) {
        eng::Log::Error("TalvikSettings " + where + ": the resource is not a TalvikSettings (\"type\")");
        return false;
    }
    Reader r{j, where};
    ReadInt(r, "selectedAndroidAppIndex", s.selectedAndroidAppIndex);
    ReadInt(r, "selectedIOSAppIndex", s.selectedIOSAppIndex);
    ReadString(r, "ggclientId", s.ggclientId);
    ReadString(r, "andfacebookappId", s.andfacebookappId);
    ReadStrings(r, "clientTokens", s.clientTokens);
    ReadStrings(r, "appIds", s.appIds);
    ReadStrings(r, "appLabels", s.appLabels);
    ReadBool(r, "cookie", s.cookie);
    ReadBool(r, "logging", s.logging);
    ReadBool(r, "status", s.status);
    ReadBool(r, "xfbml", s.xfbml);
    ReadBool(r, "frictionlessRequests", s.frictionlessRequests);
    ReadString(r, "androidKeystorePath", s.androidKeystorePath);
    ReadString(r, "iosURLSuffix", s.iosURLSuffix);
    ReadSchemes(r, "appLinkSchemes", s.appLinkSchemes);
    ReadString(r, "uploadAccessToken", s.uploadAccessToken);
    ReadBool(r, "autoLogAppEventsEnabled", s.autoLogAppEventsEnabled);
    ReadBool(r, "advertiserIDCollectionEnabled", s.advertiserIDCollectionEnabled);
    ReadString(r, "andAdjustToken", s.andAdjustToken);
    ReadString(r, "andEventAdvToken", s.andEventAdvToken);
    ReadString(r, "andEventActiveToken", s.andEventActiveToken);
    ReadString(r, "andAppkey", s.andAppkey);
    ReadString(r, "andRewordVideo", s.andRewordVideo);
    ReadString(r, "andIntersVideo", s.andIntersVideo);
    ReadString(r, "andBanner", s.andBanner);
    ReadString(r, "andfacebook_placement_ids", s.andfacebook_placement_ids);
    ReadString(r, "andapplovin_sdk_key", s.andapplovin_sdk_key);
    ReadString(r, "andadcolony_appId", s.andadcolony_appId);
    ReadString(r, "andadcolony_allZoneIds", s.andadcolony_allZoneIds);
    ReadString(r, "andmintegral_appId", s.andmintegral_appId);
    ReadString(r, "andmintegral_appKey", s.andmintegral_appKey);
    ReadString(r, "andpangle_app_id", s.andpangle_app_id);
    ReadString(r, "andtapjoy_sdkKey", s.andtapjoy_sdkKey);
    ReadString(r, "andvungle_appId", s.andvungle_appId);
    ReadString(r, "andinmobi_accountid", s.andinmobi_accountid);
    ReadString(r, "andadnet_gameId", s.andadnet_gameId);
    ReadString(r, "andironsource_applicationKey", s.andironsource_applicationKey);
    ReadString(r, "andchartboost_appId", s.andchartboost_appId);
    ReadString(r, "andchartboost_appSignature", s.andchartboost_appSignature);
    ReadString(r, "andfyber_appID", s.andfyber_appID);
    ReadString(r, "iosAdjustToken", s.iosAdjustToken);
    ReadString(r, "iosEventAdvToken", s.iosEventAdvToken);
    ReadString(r, "iosEventActiveToken", s.iosEventActiveToken);
    ReadString(r, "iosAppkey", s.iosAppkey);
    ReadString(r, "iosRewordVideo", s.iosRewordVideo);
    ReadString(r, "iosIntersVideo", s.iosIntersVideo);
    ReadString(r, "iosBanner", s.iosBanner);
    ReadString(r, "iosTapjoykey", s.iosTapjoykey);
    ReadBool(r, "iosInAppPurchase", s.iosInAppPurchase);
    ReadBool(r, "iosSignInWithApple", s.iosSignInWithApple);
    ReadString(r, "gadAppId", s.gadAppId);
    ReadString(r, "andAdmobOpenAdId", s.andAdmobOpenAdId);
    ReadBool(r, "andAdmobIsAutoOpenAd", s.andAdmobIsAutoOpenAd);
    ReadString(r, "iosAdmobOpenAdId", s.iosAdmobOpenAdId);
    ReadBool(r, "iosAdmobIsAutoOpenAd", s.iosAdmobIsAutoOpenAd);
    return true;
} catch (const std::exception& e) {
    eng::Log::Error("TalvikSettings " + where + ": " + e.what());
    return false;
}

TalvikSettings* TalvikSettings::NullableInstance() {
    auto& shared = Shared();
    if (shared) return shared.get();
    std::string path = std::string(ResourceFolder) + TalvikSettingsAssetName;
    if (eng::Resources::Resolve(path, {".json"}).empty()) return nullptr;  // no asset: the caller's case
    auto text = eng::Resources::LoadText(path, ".json");
    if (!text) return nullptr;
    auto s = std::make_unique<TalvikSettings>();
    if (!FromJson(*text, path, *s)) return nullptr;
    shared = std::move(s);
    return shared.get();
}

TalvikSettings* TalvikSettings::Instance() {
    if (TalvikSettings* s = NullableInstance()) return s;
    Shared() = std::make_unique<TalvikSettings>();
    return Shared().get();
}

int32_t TalvikSettings::SelectedAndroidAppIndex() {
    return Instance()->selectedAndroidAppIndex;
}

void TalvikSettings::SetSelectedAndroidAppIndex(int32_t value) {
    TalvikSettings& s = *Instance();
    if (s.selectedAndroidAppIndex == value) return;
    s.selectedAndroidAppIndex = value;
    SettingsChanged();
}

int32_t TalvikSettings::SelectedIOSAppIndex() {
    return Instance()->selectedIOSAppIndex;
}

void TalvikSettings::SetSelectedIOSAppIndex(int32_t value) {
    TalvikSettings& s = *Instance();
    if (s.selectedIOSAppIndex == value) return;
    s.selectedIOSAppIndex = value;
    SettingsChanged();
}

const std::string& TalvikSettings::GoogleClientId() {
    return Instance()->ggclientId;
}

void TalvikSettings::SetGoogleClientId(const std::string& value) {
    TalvikSettings& s = *Instance();
    if (s.ggclientId == value) return;
    s.ggclientId = value;
    SettingsChanged();
}

const std::vector<std::string>& TalvikSettings::ClientTokens() {
    return Instance()->clientTokens;
}

void TalvikSettings::SetClientTokens(const std::vector<std::string>& value) {
    TalvikSettings& s = *Instance();
    if (s.clientTokens == value) return;
    s.clientTokens = value;
    SettingsChanged();
}

const std::vector<std::string>& TalvikSettings::AppIds() {
    return Instance()->appIds;
}

void TalvikSettings::SetAppIds(const std::vector<std::string>& value) {
    TalvikSettings& s = *Instance();
    if (s.appIds == value) return;
    s.appIds = value;
    SettingsChanged();
}

const std::vector<std::string>& TalvikSettings::AppLabels() {
    return Instance()->appLabels;
}

void TalvikSettings::SetAppLabels(const std::vector<std::string>& value) {
    TalvikSettings& s = *Instance();
    if (s.appLabels == value) return;
    s.appLabels = value;
    SettingsChanged();
}

bool TalvikSettings::Cookie() {
    return Instance()->cookie;
}

void TalvikSettings::SetCookie(bool value) {
    TalvikSettings& s = *Instance();
    if (s.cookie == value) return;
    s.cookie = value;
    SettingsChanged();
}

bool TalvikSettings::Logging() {
    return Instance()->logging;
}

void TalvikSettings::SetLogging(bool value) {
    TalvikSettings& s = *Instance();
    if (s.logging == value) return;
    s.logging = value;
    SettingsChanged();
}

bool TalvikSettings::Status() {
    return Instance()->status;
}

void TalvikSettings::SetStatus(bool value) {
    TalvikSettings& s = *Instance();
    if (s.status == value) return;
    s.status = value;
    SettingsChanged();
}

bool TalvikSettings::Xfbml() {
    return Instance()->xfbml;
}

void TalvikSettings::SetXfbml(bool value) {
    TalvikSettings& s = *Instance();
    if (s.xfbml == value) return;
    s.xfbml = value;
    SettingsChanged();
}

bool TalvikSettings::FrictionlessRequests() {
    return Instance()->frictionlessRequests;
}

void TalvikSettings::SetFrictionlessRequests(bool value) {
    TalvikSettings& s = *Instance();
    if (s.frictionlessRequests == value) return;
    s.frictionlessRequests = value;
    SettingsChanged();
}

const std::string& TalvikSettings::AndroidKeystorePath() {
    return Instance()->androidKeystorePath;
}

void TalvikSettings::SetAndroidKeystorePath(const std::string& value) {
    TalvikSettings& s = *Instance();
    if (s.androidKeystorePath == value) return;
    s.androidKeystorePath = value;
    SettingsChanged();
}

const std::string& TalvikSettings::IosURLSuffix() {
    return Instance()->iosURLSuffix;
}

void TalvikSettings::SetIosURLSuffix(const std::string& value) {
    TalvikSettings& s = *Instance();
    if (s.iosURLSuffix == value) return;
    s.iosURLSuffix = value;
    SettingsChanged();
}

const std::vector<TalvikSettings::UrlSchemes>& TalvikSettings::AppLinkSchemes() {
    return Instance()->appLinkSchemes;
}

void TalvikSettings::SetAppLinkSchemes(const std::vector<UrlSchemes>& value) {
    TalvikSettings& s = *Instance();
    if (s.appLinkSchemes == value) return;
    s.appLinkSchemes = value;
    SettingsChanged();
}

const std::string& TalvikSettings::UploadAccessToken() {
    return Instance()->uploadAccessToken;
}

void TalvikSettings::SetUploadAccessToken(const std::string& value) {
    TalvikSettings& s = *Instance();
    if (s.uploadAccessToken == value) return;
    s.uploadAccessToken = value;
    SettingsChanged();
}

bool TalvikSettings::AutoLogAppEventsEnabled() {
    return Instance()->autoLogAppEventsEnabled;
}

void TalvikSettings::SetAutoLogAppEventsEnabled(bool value) {
    TalvikSettings& s = *Instance();
    if (s.autoLogAppEventsEnabled == value) return;
    s.autoLogAppEventsEnabled = value;
    SettingsChanged();
}

bool TalvikSettings::AdvertiserIDCollectionEnabled() {
    return Instance()->advertiserIDCollectionEnabled;
}

void TalvikSettings::SetAdvertiserIDCollectionEnabled(bool value) {
    TalvikSettings& s = *Instance();
    if (s.advertiserIDCollectionEnabled == value) return;
    s.advertiserIDCollectionEnabled = value;
    SettingsChanged();
}

const std::string& TalvikSettings::AndAdjustToken() {
    return Instance()->andAdjustToken;
}

void TalvikSettings::SetAndAdjustToken(const std::string& value) {
    TalvikSettings& s = *Instance();
    if (s.andAdjustToken == value) return;
    s.andAdjustToken = value;
    SettingsChanged();
}

const std::string& TalvikSettings::AndEventAdvToken() {
    return Instance()->andEventAdvToken;
}

void TalvikSettings::SetAndEventAdvToken(const std::string& value) {
    TalvikSettings& s = *Instance();
    if (s.andEventAdvToken == value) return;
    s.andEventAdvToken = value;
}

const std::string& TalvikSettings::AndEventActiveToken() {
    return Instance()->andEventActiveToken;
}

void TalvikSettings::SetAndEventActiveToken(const std::string& value) {
    TalvikSettings& s = *Instance();
    if (s.andEventActiveToken == value) return;
    s.andEventActiveToken = value;
}

const std::string& TalvikSettings::AndAppkey() {
    return Instance()->andAppkey;
}

void TalvikSettings::SetAndAppkey(const std::string& value) {
    TalvikSettings& s = *Instance();
    if (s.andAppkey == value) return;
    s.andAppkey = value;
}

const std::string& TalvikSettings::AndRewordVideo() {
    return Instance()->andRewordVideo;
}

void TalvikSettings::SetAndRewordVideo(const std::string& value) {
    TalvikSettings& s = *Instance();
    if (s.andRewordVideo == value) return;
    s.andRewordVideo = value;
}

const std::string& TalvikSettings::AndIntersVideo() {
    return Instance()->andIntersVideo;
}

void TalvikSettings::SetAndIntersVideo(const std::string& value) {
    TalvikSettings& s = *Instance();
    if (s.andIntersVideo == value) return;
    s.andIntersVideo = value;
}

const std::string& TalvikSettings::AndBanner() {
    return Instance()->andBanner;
}

void TalvikSettings::SetAndBanner(const std::string& value) {
    TalvikSettings& s = *Instance();
    if (s.andBanner == value) return;
    s.andBanner = value;
}

const std::string& TalvikSettings::AndTapjoykey() {
    return Instance()->andtapjoy_sdkKey;
}

void TalvikSettings::SetAndTapjoykey(const std::string& value) {
    TalvikSettings& s = *Instance();
    if (s.andtapjoy_sdkKey == value) return;
    s.andtapjoy_sdkKey = value;
    SettingsChanged();
}

const std::string& TalvikSettings::IOSAdjustToken() {
    return Instance()->iosAdjustToken;
}

void TalvikSettings::SetIOSAdjustToken(const std::string& value) {
    TalvikSettings& s = *Instance();
    if (s.iosAdjustToken == value) return;
    s.iosAdjustToken = value;
    SettingsChanged();
}

const std::string& TalvikSettings::IOSEventAdvToken() {
    return Instance()->iosEventAdvToken;
}

void TalvikSettings::SetIOSEventAdvToken(const std::string& value) {
    TalvikSettings& s = *Instance();
    if (s.iosEventAdvToken == value) return;
    s.iosEventAdvToken = value;
    SettingsChanged();
}

const std::string& TalvikSettings::IOSEventActiveToken() {
    return Instance()->iosEventActiveToken;
}

void TalvikSettings::SetIOSEventActiveToken(const std::string& value) {
    TalvikSettings& s = *Instance();
    if (s.iosEventActiveToken == value) return;
    s.iosEventActiveToken = value;
    SettingsChanged();
}

const std::string& TalvikSettings::IOSAppkey() {
    return Instance()->iosAppkey;
}

void TalvikSettings::SetIOSAppkey(const std::string& value) {
    TalvikSettings& s = *Instance();
    if (s.iosAppkey == value) return;
    s.iosAppkey = value;
    SettingsChanged();
}

const std::string& TalvikSettings::IOSRewordVideo() {
    return Instance()->iosRewordVideo;
}

void TalvikSettings::SetIOSRewordVideo(const std::string& value) {
    TalvikSettings& s = *Instance();
    if (s.iosRewordVideo == value) return;
    s.iosRewordVideo = value;
    SettingsChanged();
}

const std::string& TalvikSettings::IOSIntersVideo() {
    return Instance()->iosIntersVideo;
}

void TalvikSettings::SetIOSIntersVideo(const std::string& value) {
    TalvikSettings& s = *Instance();
    if (s.iosIntersVideo == value) return;
    s.iosIntersVideo = value;
    SettingsChanged();
}

const std::string& TalvikSettings::IOSBanner() {
    return Instance()->iosBanner;
}

void TalvikSettings::SetIOSBanner(const std::string& value) {
    TalvikSettings& s = *Instance();
    if (s.iosBanner == value) return;
    s.iosBanner = value;
    SettingsChanged();
}

const std::string& TalvikSettings::IOSTapjoykey() {
    return Instance()->iosTapjoykey;
}

void TalvikSettings::SetIOSTapjoykey(const std::string& value) {
    TalvikSettings& s = *Instance();
    if (s.iosTapjoykey == value) return;
    s.iosTapjoykey = value;
    SettingsChanged();
}

bool TalvikSettings::IOSInAppPurchase() {
    return Instance()->iosInAppPurchase;
}

void TalvikSettings::SetIOSInAppPurchase(bool value) {
    TalvikSettings& s = *Instance();
    if (s.iosInAppPurchase == value) return;
    s.iosInAppPurchase = value;
    SettingsChanged();
}

bool TalvikSettings::IOSSignInWithApple() {
    return Instance()->iosSignInWithApple;
}

void TalvikSettings::SetIOSSignInWithApple(bool value) {
    TalvikSettings& s = *Instance();
    if (s.iosSignInWithApple == value) return;
    s.iosSignInWithApple = value;
    SettingsChanged();
}

const std::string& TalvikSettings::GADApplicationIdentifier() {
    return Instance()->gadAppId;
}

void TalvikSettings::SetGADApplicationIdentifier(const std::string& value) {
    TalvikSettings& s = *Instance();
    if (s.gadAppId == value) return;
    s.gadAppId = value;
    SettingsChanged();
}

const std::string& TalvikSettings::AndAdmobOpenAdId() {
    return Instance()->andAdmobOpenAdId;
}

void TalvikSettings::SetAndAdmobOpenAdId(const std::string& value) {
    TalvikSettings& s = *Instance();
    if (s.andAdmobOpenAdId == value) return;
    s.andAdmobOpenAdId = value;
    SettingsChanged();
}

bool TalvikSettings::AndAdmobIsAutoOpenAd() {
    return Instance()->andAdmobIsAutoOpenAd;
}

void TalvikSettings::SetAndAdmobIsAutoOpenAd(bool value) {
    TalvikSettings& s = *Instance();
    if (s.andAdmobIsAutoOpenAd == value) return;
    s.andAdmobIsAutoOpenAd = value;
    SettingsChanged();
}

const std::string& TalvikSettings::IOSAdmobOpenAdId() {
    return Instance()->iosAdmobOpenAdId;
}

void TalvikSettings::SetIOSAdmobOpenAdId(const std::string& value) {
    TalvikSettings& s = *Instance();
    if (s.iosAdmobOpenAdId == value) return;
    s.iosAdmobOpenAdId = value;
    SettingsChanged();
}

bool TalvikSettings::IOSAdmobIsAutoOpenAd() {
    return Instance()->iosAdmobIsAutoOpenAd;
}

void TalvikSettings::SetIOSAdmobIsAutoOpenAd(bool value) {
    TalvikSettings& s = *Instance();
    if (s.iosAdmobIsAutoOpenAd == value) return;
    s.iosAdmobIsAutoOpenAd = value;
    SettingsChanged();
}

std::string TalvikSettings::AppId() {
    return EntryAt(AppIds(), SelectedAndroidAppIndex(), "AppId");
}

std::string TalvikSettings::ClientToken() {
    return EntryAt(ClientTokens(), SelectedAndroidAppIndex(), "ClientToken");
}

bool TalvikSettings::IsValidAppId() {
    std::string id = AppId();
    return !id.empty() && id != "0";
}

int TalvikSettings::RegisterChangeEventCallback(Callback callback) {
    if (!callback) return 0;
    onChangeCallbacks().push_back({nextCallbackId, std::move(callback)});
    return nextCallbackId++;
}

void TalvikSettings::UnregisterChangeEventCallback(int id) {
    std::erase_if(onChangeCallbacks(), [id](const CallbackEntry& e) { return e.id == id; });
}

void TalvikSettings::SettingsChanged() {
    auto callbacks = onChangeCallbacks();  // a callback may register or unregister
    for (auto& c : callbacks) c.fn();
}

void TalvikSettings::ResetForTests() {
    Shared().reset();
    onChangeCallbacks().clear();
    nextCallbackId = 1;
}

}  // namespace game
