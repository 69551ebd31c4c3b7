#pragma once
// The desktop stand-in's proof of an SDK account, as a phone's SDK gives one with its sign-in: an
// HMAC-SHA256 of the user id under a secret kept in the data folder (readable by its owner only).
// A second device of the same account holds a copy of the secret and so produces the same proof;
// knowing the user id alone is not enough.
#include <string>

namespace game {

class AccountSecret {
public:
    static constexpr const char* FileName = "sdk-secret.txt";

    // Read from, or first written to, its file in dataDir; empty when neither worked (logged).
    static std::string ReadOrCreate(const std::string& dataDir);
    // 64 lower-case hex digits; empty when the secret is.
    static std::string Proof(const std::string& secret, const std::string& uid);
};

}  // namespace game
