#include "server/src/SessionToken.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <charconv>
#include <stdexcept>

#include "server/src/Signature.h"

namespace srv {

namespace {

std::string Mac(std::string_view key, std::string_view name, std::string_view issued) {
    std::string text(name);
    text += '\n';
    text += issued;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &size))
        throw std::runtime_error("HMAC-SHA256 failed");
    return Hex(digest, size);
}

}  // namespace

std::string SessionToken::Issue(std::string_view key, std::string_view name, int64_t issued) {
    std::string time = std::to_string(issued);
    return time + "." + Mac(key, name, time);
}

int64_t SessionToken::Issued(std::string_view token) {
    std::string_view time = token.substr(0, token.find('.'));
    int64_t issued = -1;
    auto [end, ec] = std::from_chars(time.data(), time.data() + time.size(), issued);
    return ec == std::errc() && end == time.data() + time.size() ? issued : -1;
}

bool SessionToken::Check(std::string_view key, std::string_view token, std::string_view name, int64_t now,
                         int64_t lifetime, int64_t skew) {
    std::size_t dot = token.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot > 18) return false;
    std::string_view time = token.substr(0, dot);
    // Digits only, as Issue writes them: no sign, no spaces, one spelling per time.
    if (time.size() > 1 && time[0] == '0') return false;
    int64_t issued = 0;
    auto [end, ec] = std::from_chars(time.data(), time.data() + time.size(), issued);
    if (ec != std::errc() || end != time.data() + time.size() || issued < 0) return false;
    if (!ConstantTimeEquals(token.substr(dot + 1), Mac(key, name, time))) return false;
    return now - issued <= lifetime && issued - now <= skew;
}

}  // namespace srv
