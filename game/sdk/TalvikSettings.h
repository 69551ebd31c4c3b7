#pragma once
// The SDK's identifiers and keys: a data asset among the game's resources (content/Config/
// TalvikSettings.json, {"type": "TalvikSettings", field: value, ...}), edited at build time. All
// members are static and act on one shared instance; properties notify change callbacks where the
// asset's tools need it. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

class TalvikSettings {
public:
    static constexpr const char* TalvikSettingsAssetName = "TalvikSettings";
    static constexpr const char* TalvikSettingsPath = "FacebookSDK/SDK/Resources";
    static constexpr const char* TalvikSettingsAssetExtension = ".asset";
    // The asset's folder among our resources.
    static constexpr const char* ResourceFolder = "Config/";

    class UrlSchemes {
    public:
        explicit UrlSchemes(std::vector<std::string> schemes = {}) : list(std::move(schemes)) {}
        const std::vector<std::string>& Schemes() const { return list; }
        void SetSchemes(std::vector<std::string> schemes) { list = std::move(schemes); }
        bool operator==(const UrlSchemes&) const = default;
        std::vector<std::string> list;
    };
    using Callback = std::function<void()>;

    // The asset's fields, in its order, with their defaults.
    int32_t selectedAndroidAppIndex = 0;
    int32_t selectedIOSAppIndex = 0;
    std::string ggclientId;
    std::string andfacebookappId;
    std::vector<std::string> clientTokens = {""};
    std::vector<std::string> appIds = {"0"};
    std::vector<std::string> appLabels = {"App Name"};
    bool cookie = true;
    bool logging = true;
    bool status = true;
    bool xfbml = false;
    bool frictionlessRequests = true;
    std::string androidKeystorePath;
    std::string iosURLSuffix;
    std::vector<UrlSchemes> appLinkSchemes = {UrlSchemes()};
    std::string uploadAccessToken;
    bool autoLogAppEventsEnabled = true;
    bool advertiserIDCollectionEnabled = true;
    std::string andAdjustToken;
    std::string andEventAdvToken;
    std::string andEventActiveToken;
    std::string andAppkey;
    std::string andRewordVideo;
    std::string andIntersVideo;
    std::string andBanner;
    std::string andfacebook_placement_ids;
    std::string andapplovin_sdk_key;
    std::string andadcolony_appId;
    std::string andadcolony_allZoneIds;
    std::string andmintegral_appId;
    std::string andmintegral_appKey;
    std::string andpangle_app_id;
    std::string andtapjoy_sdkKey;
    std::string andvungle_appId;
    std::string andinmobi_accountid;
    std::string andadnet_gameId;
    std::string andironsource_applicationKey;
    std::string andchartboost_appId;
    std::string andchartboost_appSignature;
    std::string andfyber_appID;
    std::string iosAdjustToken;
    std::string iosEventAdvToken;
    std::string iosEventActiveToken;
    std::string iosAppkey;
    std::string iosRewordVideo;
    std::string iosIntersVideo;
    std::string iosBanner;
    std::string iosTapjoykey;
    bool iosInAppPurchase = false;
    bool iosSignInWithApple = false;
    std::string gadAppId;
    std::string andAdmobOpenAdId;
    bool andAdmobIsAutoOpenAd = true;
    std::string iosAdmobOpenAdId;
    bool iosAdmobIsAutoOpenAd = true;

    // The shared instance; the asset when there is one, else defaults kept in memory.
    static TalvikSettings* Instance();
    // The shared instance or the asset; null when neither exists.
    static TalvikSettings* NullableInstance();
    // Reads an asset's text; false (logged, naming where) when it is no TalvikSettings.
    static bool FromJson(const std::string& text, const std::string& where, TalvikSettings& out);

    static int32_t SelectedAndroidAppIndex();
    static void SetSelectedAndroidAppIndex(int32_t value);
    static int32_t SelectedIOSAppIndex();
    static void SetSelectedIOSAppIndex(int32_t value);
    static const std::string& GoogleClientId();
    static void SetGoogleClientId(const std::string& value);
    static const std::vector<std::string>& ClientTokens();
    static void SetClientTokens(const std::vector<std::string>& value);
    static const std::vector<std::string>& AppIds();
    static void SetAppIds(const std::vector<std::string>& value);
    static const std::vector<std::string>& AppLabels();
    static void SetAppLabels(const std::vector<std::string>& value);
    static bool Cookie();
    static void SetCookie(bool value);
    static bool Logging();
    static void SetLogging(bool value);
    static bool Status();
    static void SetStatus(bool value);
    static bool Xfbml();
    static void SetXfbml(bool value);
    static bool FrictionlessRequests();
    static void SetFrictionlessRequests(bool value);
    static const std::string& AndroidKeystorePath();
    static void SetAndroidKeystorePath(const std::string& value);
    static const std::string& IosURLSuffix();
    static void SetIosURLSuffix(const std::string& value);
    static const std::vector<UrlSchemes>& AppLinkSchemes();
    static void SetAppLinkSchemes(const std::vector<UrlSchemes>& value);
    static const std::string& UploadAccessToken();
    static void SetUploadAccessToken(const std::string& value);
    static bool AutoLogAppEventsEnabled();
    static void SetAutoLogAppEventsEnabled(bool value);
    static bool AdvertiserIDCollectionEnabled();
    static void SetAdvertiserIDCollectionEnabled(bool value);
    static const std::string& AndAdjustToken();
    static void SetAndAdjustToken(const std::string& value);
    static const std::string& AndEventAdvToken();
    static void SetAndEventAdvToken(const std::string& value);
    static const std::string& AndEventActiveToken();
    static void SetAndEventActiveToken(const std::string& value);
    static const std::string& AndAppkey();
    static void SetAndAppkey(const std::string& value);
    static const std::string& AndRewordVideo();
    static void SetAndRewordVideo(const std::string& value);
    static const std::string& AndIntersVideo();
    static void SetAndIntersVideo(const std::string& value);
    static const std::string& AndBanner();
    static void SetAndBanner(const std::string& value);
    static const std::string& AndTapjoykey();
    static void SetAndTapjoykey(const std::string& value);
    static const std::string& IOSAdjustToken();
    static void SetIOSAdjustToken(const std::string& value);
    static const std::string& IOSEventAdvToken();
    static void SetIOSEventAdvToken(const std::string& value);
    static const std::string& IOSEventActiveToken();
    static void SetIOSEventActiveToken(const std::string& value);
    static const std::string& IOSAppkey();
    static void SetIOSAppkey(const std::string& value);
    static const std::string& IOSRewordVideo();
    static void SetIOSRewordVideo(const std::string& value);
    static const std::string& IOSIntersVideo();
    static void SetIOSIntersVideo(const std::string& value);
    static const std::string& IOSBanner();
    static void SetIOSBanner(const std::string& value);
    static const std::string& IOSTapjoykey();
    static void SetIOSTapjoykey(const std::string& value);
    static bool IOSInAppPurchase();
    static void SetIOSInAppPurchase(bool value);
    static bool IOSSignInWithApple();
    static void SetIOSSignInWithApple(bool value);
    static const std::string& GADApplicationIdentifier();
    static void SetGADApplicationIdentifier(const std::string& value);
    static const std::string& AndAdmobOpenAdId();
    static void SetAndAdmobOpenAdId(const std::string& value);
    static bool AndAdmobIsAutoOpenAd();
    static void SetAndAdmobIsAutoOpenAd(bool value);
    static const std::string& IOSAdmobOpenAdId();
    static void SetIOSAdmobOpenAdId(const std::string& value);
    static bool IOSAdmobIsAutoOpenAd();
    static void SetIOSAdmobIsAutoOpenAd(bool value);
    // The entry at SelectedAndroidAppIndex, trimmed; "" (logged) for an index outside the list.
    static std::string AppId();
    static std::string ClientToken();
    static bool IsValidAppId();
    static std::string ChannelUrl() { return "/channel.html"; }

    // An id for UnregisterChangeEventCallback.
    static int RegisterChangeEventCallback(Callback callback);
    static void UnregisterChangeEventCallback(int id);
    static void SettingsChanged();

    static void ResetForTests();
};

}  // namespace game
