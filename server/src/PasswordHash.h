#pragma once
// Account passwords are kept only as salted PBKDF2-HMAC-SHA256 digests.
#include <string>

namespace srv {

struct PasswordHash {
    std::string salt;  // hex
    std::string hash;  // hex
    int iterations = 0;

    static PasswordHash Make(const std::string& password, int iterations);
    bool Matches(const std::string& password) const;
};

}  // namespace srv
