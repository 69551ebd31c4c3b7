#include "engine/platform/LocaleTag.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Application.h"

using namespace eng;

TEST(LocaleTag, FromPosixValues) {
    struct Case {
        const char* value;
        const char* tag;
    };
    const Case cases[] = {
        {"zh_TW.UTF-8", "zh-TW"},
        {"en_US", "en-US"},
        {"de", "de"},
        {"pt_br.utf8", "pt-BR"},
        {"sr_RS@latin", "sr-Latn-RS"},
        {"ca_ES.UTF-8@valencia", "ca-ES"},
        {"es_419", "es-419"},
        {"C", "en-US"},
        {"POSIX", "en-US"},
        {"C.UTF-8", "en-US"},
        {"", ""},
        {"english", ""},
        {"en_USA_x", ""},
        {"e1_US", ""},
        {".UTF-8", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocaleTag::FromPosix(c.value), c.tag) << "value '" << c.value << "'";
}

TEST(LocaleTag, FromSdlParts) {
    struct Case {
        const char* language;
        const char* country;
        const char* tag;
    };
    const Case cases[] = {
        {"en", "US", "en-US"},
        {"fr", "", "fr"},
        {"EN", "gb", "en-GB"},
        {"zh_Hant", "TW", "zh-Hant-TW"},
        {"zh-hans", "", "zh-Hans"},
        {"en_US", "US", "en-US"},  // a region in the language field is not doubled
        {"C", "", ""},
        {"", "US", ""},
        {"en", "U5", ""},
        {"x", "US", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocaleTag::FromParts(c.language, c.country), c.tag)
            << "language '" << c.language << "' country '" << c.country << "'";
}

TEST(LocaleTag, OverrideWinsAndEmptyRestoresDetection) {
    Application::SetSystemLocale("th-TH");
    EXPECT_EQ(Application::systemLocale(), "th-TH");
    Application::SetSystemLocale("");
    std::string detected = Application::systemLocale();
    EXPECT_FALSE(detected.empty());
    EXPECT_NE(detected, "th-TH");
}
