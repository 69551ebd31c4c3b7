// The SDK settings asset: defaults without an asset, the asset's values, the properties' callbacks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/GameReset.h"
#include "game/sdk/TalvikSettings.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

class TalvikSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGame();
        eng::Log::SetConsoleEnabled(false);
        root = fs::temp_directory_path() / ("talvik-settings-" + std::to_string(::getpid()));
        fs::create_directories(root / "Config");
        eng::Resources::SetRoot(root);
    }
    void TearDown() override {
        eng::Resources::SetRoot(HF_SOURCE_CONTENT_DIR);
        fs::remove_all(root);
        ResetGame();
        eng::Log::SetConsoleEnabled(true);
    }
    void WriteAsset(const std::string& text) { std::ofstream(root / "Config/TalvikSettings.json") << text; }
    fs::path root;
};

TEST_F(TalvikSettingsTest, WithoutAnAssetInstanceHasTheDefaults) {
    EXPECT_EQ(TalvikSettings::NullableInstance(), nullptr);
    TalvikSettings* s = TalvikSettings::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(TalvikSettings::Instance(), s) << "kept";
    EXPECT_EQ(TalvikSettings::AppIds(), std::vector<std::string>{"0"});
    EXPECT_FALSE(TalvikSettings::IsValidAppId());
    EXPECT_EQ(TalvikSettings::ClientTokens(), std::vector<std::string>{""});
    EXPECT_EQ(TalvikSettings::AppLabels(), std::vector<std::string>{"App Name"});
    ASSERT_EQ(TalvikSettings::AppLinkSchemes().size(), 1u);
    EXPECT_TRUE(TalvikSettings::AppLinkSchemes()[0].Schemes().empty());
    EXPECT_TRUE(TalvikSettings::Cookie());
    EXPECT_FALSE(TalvikSettings::Xfbml());
    EXPECT_TRUE(TalvikSettings::AndAdmobIsAutoOpenAd());
    EXPECT_FALSE(TalvikSettings::IOSInAppPurchase());
    EXPECT_EQ(TalvikSettings::ChannelUrl(), "/channel.html");
}

TEST_F(TalvikSettingsTest, AssetValuesAndTrimmedAppId) {
    WriteAsset(R"({"type": "TalvikSettings", "appIds": ["  123  "], "clientTokens": ["\ttok "],
                   "andBanner": "b1", "cookie": false, "appLinkSchemes": [{"list": ["x"]}, {}]})");
    EXPECT_EQ(TalvikSettings::AppId(), "123");
    EXPECT_EQ(TalvikSettings::ClientToken(), "tok");
    EXPECT_TRUE(TalvikSettings::IsValidAppId());
    EXPECT_EQ(TalvikSettings::AndBanner(), "b1");
    EXPECT_FALSE(TalvikSettings::Cookie());
    ASSERT_EQ(TalvikSettings::AppLinkSchemes().size(), 2u);
    EXPECT_EQ(TalvikSettings::AppLinkSchemes()[0].Schemes(), std::vector<std::string>{"x"});
}

TEST_F(TalvikSettingsTest, AppIdAndClientTokenTrimUnicodeWhiteSpace) {
    const struct {
        const char* raw;
        const char* trimmed;
    } cases[] = {
        {"\u00a0123\u00a0", "123"},                    // no-break space
        {"\u3000123\u3000", "123"},                    // ideographic space
        {"\u2009\u202f 1\u00a02 \u2028", "1\u00a02"},  // inside stays
        {"\u00a0\u3000", ""},
        {"\u00e9t\u00e9", "\u00e9t\u00e9"},  // letters beyond ASCII are kept whole
    };
    for (const auto& c : cases) {
        TalvikSettings::ResetForTests();
        WriteAsset(std::string(R"({"type": "TalvikSettings", "appIds": [")") + c.raw +
                   R"("], "clientTokens": [")" + c.raw + R"("]})");
        EXPECT_EQ(TalvikSettings::AppId(), c.trimmed) << c.raw;
        EXPECT_EQ(TalvikSettings::ClientToken(), c.trimmed) << c.raw;
    }
}

TEST_F(TalvikSettingsTest, BadAssetsAndIndexesAreLoggedNotFatal) {
    // A mistyped member keeps its default; the rest is read.
    WriteAsset(R"({"type": "TalvikSettings", "appIds": "123", "cookie": 1, "andBanner": "b"})");
    EXPECT_EQ(TalvikSettings::AppIds(), std::vector<std::string>{"0"});
    EXPECT_TRUE(TalvikSettings::Cookie());
    EXPECT_EQ(TalvikSettings::AndBanner(), "b");
    TalvikSettings::SetSelectedAndroidAppIndex(3);
    EXPECT_EQ(TalvikSettings::AppId(), "");
    EXPECT_FALSE(TalvikSettings::IsValidAppId());

    // Another kind of resource, or broken text: no instance from it, defaults from Instance.
    for (const char* text : {R"({"type": "Other"})", "{", "[]"}) {
        TalvikSettings::ResetForTests();
        WriteAsset(text);
        EXPECT_EQ(TalvikSettings::NullableInstance(), nullptr) << text;
        EXPECT_EQ(TalvikSettings::AppIds(), std::vector<std::string>{"0"}) << text;
    }
}

TEST_F(TalvikSettingsTest, SettersNotifyOnlyWhereTheTableSays) {
    int calls = 0;
    int id = TalvikSettings::RegisterChangeEventCallback([&] { ++calls; });
    TalvikSettings::SetAndBanner("new");
    EXPECT_EQ(TalvikSettings::AndBanner(), "new");
    EXPECT_EQ(calls, 0);
    TalvikSettings::SetAndAdjustToken("tok");
    EXPECT_EQ(calls, 1);
    TalvikSettings::SetAndAdjustToken("tok");  // unchanged
    TalvikSettings::SetCookie(true);           // its current value
    EXPECT_EQ(calls, 1);
    TalvikSettings::SetCookie(false);
    EXPECT_EQ(calls, 2);
    // Lists compare by value: the same list or an equal copy is no change, twice over.
    TalvikSettings::SetAppIds(TalvikSettings::AppIds());
    std::vector<std::string> copy = TalvikSettings::AppIds();
    TalvikSettings::SetAppIds(copy);
    EXPECT_EQ(calls, 2);
    const std::vector<std::string> ids{"1", "2"};
    TalvikSettings::SetAppIds(ids);
    TalvikSettings::SetAppIds(ids);
    EXPECT_EQ(calls, 3);
    TalvikSettings::SetClientTokens({"t"});
    TalvikSettings::SetClientTokens({"t"});
    TalvikSettings::SetAppLabels({"Name"});
    TalvikSettings::SetAppLabels({"Name"});
    TalvikSettings::SetAppLinkSchemes({TalvikSettings::UrlSchemes({"x"})});
    TalvikSettings::SetAppLinkSchemes({TalvikSettings::UrlSchemes({"x"})});
    EXPECT_EQ(calls, 6);
    TalvikSettings::UnregisterChangeEventCallback(id);
    TalvikSettings::SetCookie(true);
    EXPECT_EQ(calls, 6);
}

// An asset the JSON library refuses in any way (bad syntax, a number out of range, a field of
// another shape) is logged and left out: the defaults apply, nothing aborts.
TEST_F(TalvikSettingsTest, BadAssetIsLoggedAndTheDefaultsApply) {
    int errors = 0;
    const int hook = eng::Log::AddHook(
        [&](const std::string&, const std::string&, eng::LogType t) { errors += t == eng::LogType::Error; });
    for (const char* text : {R"({"type": "TalvikSettings", "cookie": )",
                             R"({"type": "TalvikSettings", "selectedAndroidAppIndex": 1e999})",
                             R"({"type": 5})", R"({"type": ["TalvikSettings"]})"}) {
        ResetGame();
        errors = 0;
        WriteAsset(text);
        EXPECT_EQ(TalvikSettings::NullableInstance(), nullptr) << text;
        EXPECT_GE(errors, 1) << text;
        EXPECT_EQ(TalvikSettings::AppIds(), std::vector<std::string>{"0"}) << text;
    }
    eng::Log::RemoveHook(hook);
}

}  // namespace
