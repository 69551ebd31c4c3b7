/*
 * Reads the system locale and maps a locale tag to one of the game's languages. Both getters
 * return the same string, and neither calls LanguageFromTag; a caller passes the tag on itself.
 */
#include "game/tables/GetSystemLanguageWrapper.h"

#include <array>
#include <utility>

#include "engine/platform/Application.h"

namespace game {

std::string GetSystemLanguageWrapper::GetSystemLanguage_STCN() {
    return Application::systemLocale();
}

std::string GetSystemLanguageWrapper::GetSystemLanguage() {
    return Application::systemLocale();
}

Language GetSystemLanguageWrapper::LanguageFromTag(std::string_view tag) {
    using L = Language;
    // Whole tags are compared, so the order of entries does not matter: "zh" does not catch
    // "zh-Hant-TW". A region that is not listed does not fall back to its language, so "es-CU"
    // ends as EN.
    static constexpr std::pair<std::string_view, Language> kTags[] = {
        {"zh-Hans", L::CN},    {"zh-CN", L::CN},      {"zh", L::CN},         {"zh-Hans-CN", L::CN},
        {"zh-Hans-HK", L::CN}, {"zh-Hans-MO", L::CN}, {"zh-Hans-SG", L::CN}, {"zh-Hant", L::TW},
        {"zh-Hant-CN", L::TW}, {"zh-Hant-HK", L::TW}, {"zh-Hant-MO", L::TW}, {"zh-Hant-TW", L::TW},
        {"vi", L::VN},         {"vi-VN", L::VN},      {"es", L::ES},         {"es-ES", L::ES},
        {"es-419", L::ES},     {"es-AR", L::ES},      {"es-BO", L::ES},      {"es-CL", L::ES},
        {"es-CO", L::ES},      {"es-CR", L::ES},      {"es-DO", L::ES},      {"es-EC", L::ES},
        {"es-GQ", L::ES},      {"es-GT", L::ES},      {"es-HN", L::ES},      {"es-MX", L::ES},
        {"es-NI", L::ES},      {"es-PA", L::ES},      {"es-PE", L::ES},      {"es-PR", L::ES},
        {"es-PY", L::ES},      {"es-SV", L::ES},      {"es-US", L::ES},      {"es-UY", L::ES},
        {"es-VE", L::ES},      {"ko", L::KR},         {"ko-KR", L::KR},      {"id", L::ID},
        {"id-ID", L::ID},      {"de", L::DE},         {"de-AT", L::DE},      {"de-BE", L::DE},
        {"de-CH", L::DE},      {"de-DE", L::DE},      {"de-LI", L::DE},      {"de-LU", L::DE},
        {"th", L::TH},         {"th-TH", L::TH},      {"ja", L::JP},         {"ja-JP", L::JP},
        {"en-CN", L::EN},
    };
    for (const auto& [known, language] : kTags)
        if (tag == known) return language;
    // Reached only after the exact matches, so the listed Traditional tags have already returned
    // TW. "zh-SG" is not listed and gives CN here, while "pt-BR" falls through to EN.
    if (tag.starts_with("zh")) return L::CN;
    return L::EN;
}

}  // namespace game
