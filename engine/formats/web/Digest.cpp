// The browser has no OpenSSL: the portable implementation answers.
#include "engine/formats/Digest.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/formats/PortableDigest.h"

namespace eng {

// Forwards the digest, HMAC and Base64 calls unchanged to eng::portable, and does its own work
// just in spelling MD5 as hex and in filling random buffers through getentropy.
Md5Digest Md5(std::string_view bytes) {
    return portable::Md5(bytes);
}

std::string Md5Hex(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (uint8_t b : portable::Md5(bytes)) {
        // High nibble first, so byte 0x3F becomes "3f"; 16 digest bytes give the 32 lowercase
        // characters reserved above.
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
    }
    return out;
}

std::string Base64Encode(std::string_view bytes) {
    return portable::Base64Encode(bytes);
}

std::optional<std::string> Base64Decode(std::string_view text) {
    return portable::Base64Decode(text);
}

Sha256Digest HmacSha256(std::string_view key, std::string_view message) {
    return portable::HmacSha256(key, message);
}

// The browser's crypto.getRandomValues, at most 256 bytes a call.
bool RandomBytes(uint8_t* out, size_t count) {
    for (size_t done = 0; done < count;) {
        // getentropy fails for larger requests, so 600 bytes go as 256, 256 and 88; a count of 0
        // makes no call and succeeds.
        const size_t n = std::min<size_t>(count - done, 256);
        if (getentropy(out + done, n) != 0) {
            Log::Error(std::string("RandomBytes: the browser gave no random bytes: ") + std::strerror(errno));
            // Chunks filled before the failure stay in out, so on false the caller must discard
            // the whole buffer.
            return false;
        }
        done += n;
    }
    return true;
}

}  // namespace eng
