#pragma once
// MD5 and standard Base64 (with padding) for the game's server messages and cloud save, HMAC-SHA256
// and random bytes for the SDK stand-in's account proof. The desktop uses OpenSSL; the browser has
// no OpenSSL, and uses the portable implementation beside it (its random bytes are the browser's).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

using Md5Digest = std::array<uint8_t, 16>;
using Sha256Digest = std::array<uint8_t, 32>;

Md5Digest Md5(std::string_view bytes);
// Lower-case hexadecimal, 32 characters.
std::string Md5Hex(std::string_view bytes);

std::string Base64Encode(std::string_view bytes);
// Strict: the length a multiple of four, only the 64 letters, '=' only as one or two final
// characters; anything else (blanks included) is none.
std::optional<std::string> Base64Decode(std::string_view text);

// HMAC (RFC 2104) with SHA-256 of message under key.
Sha256Digest HmacSha256(std::string_view key, std::string_view message);
// Fills out with random bytes from the system's secure source; false (logged) when it has none.
bool RandomBytes(uint8_t* out, size_t count);

}  // namespace eng
