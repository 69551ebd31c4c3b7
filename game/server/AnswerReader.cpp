/*
 * Turns members of a parsed answer into text, integers or codes. Each lookup goes through Member,
 * which yields null for an absent document, a document that is no object or a missing key. Text
 * builds on TextIf and Code on Int, so a changed conversion rule reaches both. No state is kept.
 */
#include "game/server/AnswerReader.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace game::TalvikFW {

namespace {

// The pointer leads into the document, so it must not outlive it.
const nlohmann::json* Member(const JsonDoc& doc, std::string_view key) {
    if (!doc || !doc->is_object()) return nullptr;
    auto it = doc->find(key);
    return it == doc->end() ? nullptr : &*it;
}

}  // namespace

// A member holding JSON null counts as present here, while TextIf and Int give nullopt for it.
bool AnswerReader::Has(const JsonDoc& doc, std::string_view key) {
    return Member(doc, key) != nullptr;
}

std::optional<std::string> AnswerReader::TextIf(const JsonDoc& doc, std::string_view key) {
    const nlohmann::json* m = Member(doc, key);
    if (!m) return std::nullopt;
    if (m->is_string()) return m->get<std::string>();
    // Unsigned comes first because is_number_integer is true for unsigned values too, and one
    // above the int64_t maximum would come out negative.
    if (m->is_number_unsigned()) return std::to_string(m->get<uint64_t>());
    if (m->is_number_integer()) return std::to_string(m->get<int64_t>());
    if (m->is_number_float()) {
        double d = m->get<double>();
        // Whole numbers written with a point by some servers read as plain decimals.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15)
            return std::to_string(static_cast<int64_t>(d));
        return m->dump();
    }
    if (m->is_boolean()) return m->get<bool>() ? "true" : "false";
    return std::nullopt;
}

std::string AnswerReader::Text(const JsonDoc& doc, std::string_view key) {
    return TextIf(doc, key).value_or("");
}

std::optional<int64_t> AnswerReader::Int(const JsonDoc& doc, std::string_view key) {
    const nlohmann::json* m = Member(doc, key);
    if (!m) return std::nullopt;
    if (m->is_number_unsigned()) {
        auto u = m->get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (m->is_number_integer()) return m->get<int64_t>();
    if (m->is_number_float()) {
        double d = m->get<double>();
        // The bound lies below 2^53 (about 9.007e15), where doubles hold whole numbers exactly:
        // 3.0 gives 3, 3.5 gives nullopt.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15) return static_cast<int64_t>(d);
        return std::nullopt;
    }
    if (m->is_string()) {
        const std::string& s = m->get_ref<const std::string&>();
        int64_t v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // The whole text must be used up: "42" gives 42, while "42a", " 42" and "+42" give
        // nullopt.
        if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
        return v;
    }
    return std::nullopt;
}

std::optional<int> AnswerReader::Code(const JsonDoc& doc) {
    auto v = Int(doc, "code");
    // Checked before narrowing: with a 32-bit int, 4294967296 would otherwise be cast to 0.
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*v);
}

}  // namespace game::TalvikFW
