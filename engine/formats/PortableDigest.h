#pragma once
// MD5 (RFC 1321), SHA-256 (FIPS 180-4) with its HMAC and Base64 (RFC 4648) of our own, for platforms without
// OpenSSL. Built on every platform, so the desktop tests hold it to OpenSSL's results.
#include <optional>
#include <string>
#include <string_view>

#include "engine/formats/Digest.h"

namespace eng::portable {

Md5Digest Md5(std::string_view bytes);
Sha256Digest Sha256(std::string_view bytes);
Sha256Digest HmacSha256(std::string_view key, std::string_view message);
std::string Base64Encode(std::string_view bytes);
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace eng::portable
