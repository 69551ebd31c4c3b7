#include "server/src/PasswordHash.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "server/src/Random.h"
#include "server/src/Signature.h"

namespace srv {

namespace {

std::string Derive(const std::string& password, const std::string& salt, int iterations) {
    unsigned char out[32];
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), sizeof out, out) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return Hex(out, sizeof out);
}

}  // namespace

PasswordHash PasswordHash::Make(const std::string& password, int iterations) {
    PasswordHash h;
    h.salt = RandomHex(16);
    h.iterations = iterations;
    h.hash = Derive(password, h.salt, iterations);
    return h;
}

bool PasswordHash::Matches(const std::string& password) const {
    if (iterations <= 0 || salt.empty()) return false;
    return ConstantTimeEquals(Derive(password, salt, iterations), hash);
}

}  // namespace srv
