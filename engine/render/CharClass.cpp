#include "engine/render/CharClass.h"

#include <string_view>

namespace eng::CharClass {
namespace {
bool In(char32_t c, char32_t lo, char32_t hi) {
    return c >= lo && c <= hi;
}
}  // namespace

// No-break space is left out on purpose: it must not break.
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

bool IsThai(char32_t c) {
    return In(c, 0x0E00, 0x0E7F);
}

bool IsHangul(char32_t c) {
    return In(c, 0xAC00, 0xD7AF) || In(c, 0x1100, 0x11FF) || In(c, 0x3130, 0x318F) || In(c, 0xA960, 0xA97F) ||
           In(c, 0xD7B0, 0xD7FF);
}

bool IsCjk(char32_t c) {
    return In(c, 0x2E80, 0x2FFF)     // radicals
           || In(c, 0x3000, 0x303F)  // CJK punctuation
           || In(c, 0x3040, 0x30FF)  // hiragana, katakana
           || In(c, 0x3100, 0x31FF)  // bopomofo, kana extensions
           || In(c, 0x3200, 0x33FF)  // enclosed, compatibility
           || In(c, 0x3400, 0x4DBF)  // extension A
           || In(c, 0x4E00, 0x9FFF)  // unified ideographs
           || In(c, 0xF900, 0xFAFF)  // compatibility ideographs
           || In(c, 0xFE30, 0xFE4F)  // compatibility forms
           || In(c, 0xFF00, 0xFFEF)  // fullwidth and halfwidth forms
           || In(c, 0x20000, 0x3FFFF) || IsHangul(c);
}

bool IsCombining(char32_t c) {
    return In(c, 0x0300, 0x036F) || In(c, 0x1AB0, 0x1AFF) || In(c, 0x1DC0, 0x1DFF) || In(c, 0x20D0, 0x20FF) ||
           In(c, 0xFE20, 0xFE2F) || In(c, 0xFE00, 0xFE0F) || c == 0x200D || c == 0x0E31 ||
           In(c, 0x0E34, 0x0E3A) || In(c, 0x0E47, 0x0E4E) || In(c, 0x3099, 0x309A);
}

bool IsClosingPunct(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U"。，、！？」』）】〕〉》〙〗〟．：；・ー々ゝゞヽヾ〜"
        U"ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ"
        U"！），．：；？］｝｠｡｣､･"
        U",.!?:;)]}%";
    return kClosing.find(c) != std::u32string_view::npos;
}

bool IsOpeningPunct(char32_t c) {
    static constexpr std::u32string_view kOpening = U"「『（【〔〈《〘〖〝（［｛｟｢([{";
    return kOpening.find(c) != std::u32string_view::npos;
}

const char* ScriptTag(char32_t c) {
    if (IsThai(c)) return IsCombining(c) ? nullptr : "Thai";
    if (IsHangul(c)) return "Hang";
    if (IsCjk(c)) return In(c, 0x3000, 0x303F) || In(c, 0xFF00, 0xFFEF) ? nullptr : "Hani";
    if (In(c, U'A', U'Z') || In(c, U'a', U'z') || In(c, 0x00C0, 0x024F) || In(c, 0x1E00, 0x1EFF))
        return "Latn";
    if (In(c, 0x0370, 0x03FF)) return "Grek";
    if (In(c, 0x0400, 0x04FF)) return "Cyrl";
    return nullptr;
}

}  // namespace eng::CharClass
