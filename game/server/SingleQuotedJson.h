#pragma once
// Some servers answer with single-quoted names and strings ({'list': [...]}); the JSON reader
// takes them after this rewrite into standard double-quoted JSON.
#include <string>
#include <string_view>

namespace game::TalvikFW {

// Rewrites every single-quoted token as a double-quoted one: a double quote inside becomes \",
// an escaped single quote a plain one; double-quoted strings and everything else stay as they are.
std::string SingleQuotedJson(std::string_view text);

}  // namespace game::TalvikFW
