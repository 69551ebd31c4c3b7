#include "engine/formats/Digest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/formats/PortableDigest.h"

namespace eng {

namespace {
constexpr char kHex[] = "0123456789abcdef";
}

Md5Digest Md5(std::string_view bytes) {
    Md5Digest out{};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1 || length != 16) {
        Log::Error("Md5: OpenSSL's digest failed; the portable one answers");
        return portable::Md5(bytes);
    }
    for (size_t i = 0; i < out.size(); ++i) out[i] = digest[i];
    return out;
}

std::string Md5Hex(std::string_view bytes) {
    const Md5Digest d = Md5(bytes);
    std::string out;
    out.reserve(32);
    for (uint8_t b : d) {
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
    }
    return out;
}

std::string Base64Encode(std::string_view bytes) {
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max() / 4 * 3))
        return portable::Base64Encode(bytes);
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    // EVP_DecodeBlock skips surrounding blanks and takes unpadded tails: check the strict form first.
    if (text.size() % 4 != 0 || text.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
    size_t pad = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '+' || c == '/';
        if (c == '=') {
            if (i + 2 < text.size()) return std::nullopt;
            ++pad;
        } else if (!letter || pad) {
            return std::nullopt;
        }
    }
    std::string out(text.size() / 4 * 3, '\0');
    const int n =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0 || static_cast<size_t>(n) < pad) return std::nullopt;
    out.resize(static_cast<size_t>(n) - pad);  // the decoder counts the padding as zero bytes
    return out;
}

Sha256Digest HmacSha256(std::string_view key, std::string_view message) {
    Sha256Digest out{};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (key.size() > static_cast<size_t>(std::numeric_limits<int>::max()) ||
        !HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &length) ||
        length != out.size()) {
        Log::Error("HmacSha256: OpenSSL's HMAC failed; the portable one answers");
        return portable::HmacSha256(key, message);
    }
    for (size_t i = 0; i < out.size(); ++i) out[i] = digest[i];
    return out;
}

bool RandomBytes(uint8_t* out, size_t count) {
    for (size_t done = 0; done < count;) {
        const int n = static_cast<int>(std::min<size_t>(count - done, 1 << 20));
        if (RAND_bytes(out + done, n) != 1) {
            Log::Error("RandomBytes: OpenSSL has no random bytes");
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace eng
