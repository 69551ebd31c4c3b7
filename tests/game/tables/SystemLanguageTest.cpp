/*
 * Checks how a system locale tag becomes one of the game's languages, and that the tag is read
 * from the locale set on Application. The first test feeds tags straight to the mapping, so it
 * needs no locale state; the second sets the locale, reads it back through both getters and passes
 * it on to the mapping.
 */
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "game/tables/GetSystemLanguageWrapper.h"

using namespace game;

namespace {

TEST(GetSystemLanguageWrapper, TagsToLanguages) {
    struct Case {
        const char* tag;
        Language expected;
    };
    // The expectations imply an order: an exact listed tag wins, then anything starting with "zh"
    // is CN, then English. So zh-Hant-CN gives TW because it is listed, while zh-TW only meets the
    // prefix rule and gives CN. No tag here yields FR, although Language has that value.
    const Case cases[] = {
        // Every kind of row, listed tags.
        {"zh-Hans", Language::CN},
        {"zh-CN", Language::CN},
        {"zh", Language::CN},
        {"zh-Hans-SG", Language::CN},
        {"zh-Hant", Language::TW},
        {"zh-Hant-CN", Language::TW},
        {"zh-Hant-TW", Language::TW},
        {"vi", Language::VN},
        {"vi-VN", Language::VN},
        {"es", Language::ES},
        {"es-419", Language::ES},
        {"es-MX", Language::ES},
        {"es-VE", Language::ES},
        {"ko-KR", Language::KR},
        {"id", Language::ID},
        {"id-ID", Language::ID},
        {"de-CH", Language::DE},
        {"de", Language::DE},
        {"th-TH", Language::TH},
        {"ja", Language::JP},
        {"ja-JP", Language::JP},
        {"en-CN", Language::EN},
        // Unlisted "zh..." tags are Simplified Chinese, even Traditional-looking ones.
        {"zh-SG", Language::CN},
        {"zh-TW", Language::CN},
        {"zh-HK", Language::CN},
        {"zhx", Language::CN},
        // Everything else is English: French, Russian, Portuguese, the unlisted regions.
        {"fr-FR", Language::EN},
        {"fr", Language::EN},
        {"en-US", Language::EN},
        {"pt-BR", Language::EN},
        {"ru", Language::EN},
        {"ru-RU", Language::EN},
        {"es-BR", Language::EN},
        {"de-IT", Language::EN},
        {"ko-KP", Language::EN},
        {"", Language::EN},
        // Compared exactly and case-sensitively.
        {"ZH-cn", Language::EN},
        {"Zh", Language::EN},
        {"ES-mx", Language::EN},
        {"es_MX", Language::EN},
        {"de-de", Language::EN},
        {"ja-JP ", Language::EN},
    };
    // The quotes in the message make the empty tag and the one with a trailing space visible on
    // failure.
    for (const Case& c : cases)
        EXPECT_EQ(GetSystemLanguageWrapper::LanguageFromTag(c.tag), c.expected) << "'" << c.tag << "'";
}

TEST(GetSystemLanguageWrapper, ReadsTheLocaleOverride) {
    Application::SetSystemLocale("zh-Hant-TW");
    EXPECT_EQ(GetSystemLanguageWrapper::GetSystemLanguage_STCN(), "zh-Hant-TW");
    EXPECT_EQ(GetSystemLanguageWrapper::GetSystemLanguage(), "zh-Hant-TW");
    EXPECT_EQ(GetSystemLanguageWrapper::LanguageFromTag(GetSystemLanguageWrapper::GetSystemLanguage_STCN()),
              Language::TW);
    // With an empty locale the getter must still return some tag. Its text is not pinned, and the
    // Traditional Chinese locale does not stay set after the test.
    Application::SetSystemLocale("");
    EXPECT_FALSE(GetSystemLanguageWrapper::GetSystemLanguage_STCN().empty());
}

}  // namespace
