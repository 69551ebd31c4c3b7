#pragma once
// application/x-www-form-urlencoded text: "a=1&b=x+y", '+' for a space and %XX for other bytes.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace srv {

using FormPairs = std::vector<std::pair<std::string, std::string>>;

// Nothing when a %-escape is cut short or not hex.
std::optional<std::string> FormDecode(std::string_view text);
// Letters, digits and "-_.*" stay, a space becomes '+', every other byte %XX.
std::string FormEncode(std::string_view text);
// Pairs in their order; nothing when a piece does not decode. Empty pieces ("a=1&&b=2") are skipped.
std::optional<FormPairs> ParseForm(std::string_view text);

}  // namespace srv
