#pragma once
// Character classes the line breaker and font picker need. Deliberately small tables: the game's
// languages are Latin (with Vietnamese), Chinese, Japanese, Korean and Thai.
namespace eng::CharClass {

bool IsSpace(char32_t c);
bool IsThai(char32_t c);
// Han, kana, Hangul, CJK punctuation and fullwidth forms: the lines may break between them.
bool IsCjk(char32_t c);
bool IsHangul(char32_t c);
// Marks that sit on the previous character: never a break or a font change before them.
bool IsCombining(char32_t c);
// Punctuation that may not start a line (。，」 ...) or end one (「（ ...).
bool IsClosingPunct(char32_t c);
bool IsOpeningPunct(char32_t c);
// The OpenType script tag for shaping, or null for characters that take their neighbours' script.
const char* ScriptTag(char32_t c);

}  // namespace eng::CharClass
