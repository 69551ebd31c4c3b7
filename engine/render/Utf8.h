#pragma once
// UTF-8 <-> code points for the text rasteriser. Bad bytes decode to U+FFFD, never fail.
#include <string>
#include <string_view>

namespace eng::Utf8 {

std::u32string Decode(std::string_view utf8);
void Append(std::string& out, char32_t cp);
std::string Encode(std::u32string_view text);

}  // namespace eng::Utf8
