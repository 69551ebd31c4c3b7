/*
 * Keeps a random secret in a file and turns a user id into a keyed digest with it. ReadOrCreate
 * gives either a valid secret or an empty string, and Proof passes an empty secret on as an empty
 * proof, so a failure here is logged and sign-in goes on without one.
 */
#include "game/sdk/gate/AccountSecret.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/formats/Digest.h"
#include "engine/platform/SmallFile.h"

namespace game {

namespace {

constexpr size_t kSecretHexDigits = 64;

std::string Hex(const unsigned char* bytes, size_t n) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 0xF];
    }
    return out;
}

bool IsSecret(const std::string& s) {
    if (s.size() != kSecretHexDigits) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

std::string AccountSecret::ReadOrCreate(const std::string& dataDir) {
    const std::string file = (std::filesystem::path(dataDir) / FileName).string();
    const eng::SmallFile read = eng::ReadSmallFile(file, 4096);
    if (read.status == eng::SmallFile::Status::Ok) {
        // Cuts off the newline written below, which would make 65 characters and fail IsSecret.
        // Without a newline find gives npos and the whole text is kept.
        std::string s = read.bytes.substr(0, read.bytes.find('\n'));
        if (IsSecret(s)) return s;
        eng::Log::Error("TalvikGate: " + file + " holds no account secret; the sign-in has no proof");
        return {};
    }
    // A missing file alone leads on to making a new secret; one that exists but cannot be read
    // stays as it is.
    if (read.status != eng::SmallFile::Status::Missing) {
        eng::Log::Error("TalvikGate: " + read.error + "; the sign-in has no proof");
        return {};
    }
    // 32 random bytes give 64 hex digits, the length IsSecret asks for on the next read.
    uint8_t bytes[kSecretHexDigits / 2];
    if (!eng::RandomBytes(bytes, sizeof bytes)) {
        eng::Log::Error("TalvikGate: no random bytes for the account secret; the sign-in has no proof");
        return {};
    }
    const std::string secret = Hex(bytes, sizeof bytes);
    // Only its owner reads it; an existing file (made meanwhile) is not overwritten.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    const std::string line = secret + "\n";
    const bool written =
        fd >= 0 && ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    if (fd >= 0) ::close(fd);
    if (!written) {
        eng::Log::Error("TalvikGate: cannot write the account secret to " + file +
                        "; the sign-in has no proof");
        return {};
    }
    return secret;
}

std::string AccountSecret::Proof(const std::string& secret, const std::string& uid) {
    if (secret.empty()) return {};
    const eng::Sha256Digest digest = eng::HmacSha256(secret, uid);
    return Hex(digest.data(), digest.size());
}

}  // namespace game
