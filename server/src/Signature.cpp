#include "server/src/Signature.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace srv {

std::string Hex(const unsigned char* data, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 15];
    }
    return out;
}

std::string Md5Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
    return Hex(digest, size);
}

std::string SignFields(const Fields& fields, std::string_view key) {
    std::string values;
    for (const auto& [name, value] : fields) values += value;
    values += key;
    return Md5Hex(values);
}

std::string SignAnswer(std::string_view answer, std::string_view time, std::string_view key) {
    std::string signedText(answer);
    signedText += time;
    signedText += key;
    std::string body(answer);
    body += "|&&|";
    body += Md5Hex(signedText);
    return body;
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace srv
