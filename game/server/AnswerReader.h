#pragma once
// Reads members of a server answer without trusting its shape: an absent document, a missing
// member or a member of an unexpected type reads as "not there" instead of failing. Values are
// taken as text (a string as its characters, a number as its decimal text); codes as integers (a
// number, or text holding one).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/server/Network.h"

namespace game::TalvikFW {

class AnswerReader {
public:
    static bool Has(const JsonDoc& doc, std::string_view key);
    // "" when the member is missing, null, an object or an array.
    static std::string Text(const JsonDoc& doc, std::string_view key);
    // The text when the member is there as a string, number or bool, else nullopt.
    static std::optional<std::string> TextIf(const JsonDoc& doc, std::string_view key);
    static std::optional<int64_t> Int(const JsonDoc& doc, std::string_view key);
    // The answer's "code"; nullopt when it has none or it is no integer.
    static std::optional<int> Code(const JsonDoc& doc);
};

}  // namespace game::TalvikFW
