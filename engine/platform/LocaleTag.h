#pragma once
// Turns the system's locale names into BCP 47 tags. Pure functions, so the detection order in
// Application::systemLocale stays testable without touching the environment.
#include <string>
#include <string_view>

namespace eng::LocaleTag {

// A POSIX locale value ("zh_TW.UTF-8", "sr_RS@latin", "C"): the tag ("zh-TW", "sr-Latn-RS",
// "en-US" for C and POSIX), or empty when the value is empty or malformed.
std::string FromPosix(std::string_view value);

// SDL's language and country fields ("en", "US"; country may be empty, language may carry a
// script such as "zh_Hant"): the tag, or empty when malformed or the C locale.
std::string FromParts(std::string_view language, std::string_view country);

}  // namespace eng::LocaleTag
