#pragma once
// The operating system's locale, and the first-run choice of display language from it.
#include <string>
#include <string_view>

#include "game/tables/Language.h"

namespace game {

struct GetSystemLanguageWrapper {
    // The system locale as a BCP 47 tag ("zh-Hans-CN", "es-419"); on the desktop from
    // eng::Application::systemLocale, which the --locale switch overrides.
    static std::string GetSystemLanguage_STCN();
    // The language of the system locale; on the desktop the same tag as above.
    static std::string GetSystemLanguage();
    // First-run detection: the tag compared exactly and case-sensitively against the known tags;
    // other "zh..." tags give CN, everything else (Russian and French included) EN.
    static Language LanguageFromTag(std::string_view tag);
};

}  // namespace game
