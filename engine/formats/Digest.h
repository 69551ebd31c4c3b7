#pragma once
// MD5 and standard Base64 (with padding) for the game's server messages and cloud save. The desktop
// uses OpenSSL; the browser has no OpenSSL, and uses the portable implementation beside it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

using Md5Digest = std::array<uint8_t, 16>;

Md5Digest Md5(std::string_view bytes);
// Lower-case hexadecimal, 32 characters.
std::string Md5Hex(std::string_view bytes);

std::string Base64Encode(std::string_view bytes);
// Strict: the length a multiple of four, only the 64 letters, '=' only as one or two final
// characters; anything else (blanks included) is none.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace eng
