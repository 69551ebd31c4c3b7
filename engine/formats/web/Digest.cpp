// The browser has no OpenSSL: the portable implementation answers.
#include "engine/formats/Digest.h"

#include "engine/formats/PortableDigest.h"

namespace eng {

Md5Digest Md5(std::string_view bytes) {
    return portable::Md5(bytes);
}

std::string Md5Hex(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (uint8_t b : portable::Md5(bytes)) {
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

}  // namespace eng
