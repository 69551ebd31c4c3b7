#include "engine/platform/LocaleTag.h"

#include <cctype>
#include <vector>

namespace eng::LocaleTag {

namespace {

bool AllAlpha(std::string_view s) {
    for (char c : s)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    return !s.empty();
}

bool AllDigit(std::string_view s) {
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return !s.empty();
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::vector<std::string_view> Split(std::string_view s) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == '_' || s[i] == '-') {
            parts.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// Joins language, optional script and optional region with '-', each in its canonical case.
// Returns empty when a subtag does not look like one.
std::string Build(std::string_view language, std::string_view script, std::string_view region) {
    if (!AllAlpha(language) || language.size() < 2 || language.size() > 3) return {};
    std::string tag = Lower(language);
    if (!script.empty()) {
        if (!AllAlpha(script) || script.size() != 4) return {};
        std::string s = Lower(script);
        s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
        tag += '-';
        tag += s;
    }
    if (!region.empty()) {
        bool ok = (AllAlpha(region) && region.size() == 2) || (AllDigit(region) && region.size() == 3);
        if (!ok) return {};
        tag += '-';
        tag += Upper(region);
    }
    return tag;
}

// POSIX modifiers that name a script ("sr_RS@latin").
std::string_view ScriptOfModifier(std::string_view modifier) {
    std::string m = Lower(modifier);
    if (m == "latin") return "Latn";
    if (m == "cyrillic") return "Cyrl";
    if (m == "devanagari") return "Deva";
    return {};
}

// "language[_Script][_REGION]" split on '_' or '-'.
std::string FromCompound(std::string_view name, std::string_view extraScript) {
    auto parts = Split(name);
    std::string_view language = parts[0], script = extraScript, region;
    for (size_t i = 1; i < parts.size(); ++i) {
        if (parts[i].size() == 4 && script.empty() && region.empty())
            script = parts[i];
        else if (region.empty())
            region = parts[i];
        else
            return {};
    }
    return Build(language, script, region);
}

bool IsCLocale(std::string_view s) {
    return s == "C" || s == "POSIX";
}

}  // namespace

std::string FromPosix(std::string_view value) {
    std::string_view modifier;
    if (size_t at = value.find('@'); at != std::string_view::npos) {
        modifier = value.substr(at + 1);
        value = value.substr(0, at);
    }
    if (size_t dot = value.find('.'); dot != std::string_view::npos) value = value.substr(0, dot);
    if (IsCLocale(value)) return "en-US";
    if (value.empty()) return {};
    return FromCompound(value, ScriptOfModifier(modifier));
}

std::string FromParts(std::string_view language, std::string_view country) {
    if (language.empty() || IsCLocale(language)) return {};
    std::string tag = FromCompound(language, {});
    if (tag.empty() || country.empty()) return tag;
    // A language field that already carries a region keeps it.
    auto parts = Split(language);
    if (parts.size() > 1 && parts.back().size() != 4) return tag;
    std::string region = Build("xx", {}, country);
    return region.empty() ? std::string() : tag + region.substr(2);
}

}  // namespace eng::LocaleTag
