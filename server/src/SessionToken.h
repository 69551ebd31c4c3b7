#pragma once
// The proof of an account sign-in that a game server asks for: "<issued unix seconds>.<hex
// HMAC-SHA256(key, name + "\n" + issued)>". It needs no storage: any process with the same key can
// check it, and it ends by itself when its lifetime is over.
#include <cstdint>
#include <string>
#include <string_view>

namespace srv {

class SessionToken {
public:
    static std::string Issue(std::string_view key, std::string_view name, int64_t issued);

    // True when `token` was issued with `key` for `name`, no more than `lifetime` seconds before `now`
    // and no more than `skew` seconds after it (the clocks of processes sharing a key differ a little).
    static bool Check(std::string_view key, std::string_view token, std::string_view name, int64_t now,
                      int64_t lifetime, int64_t skew);
    // The issue time a token carries (check it first); -1 when it has none.
    static int64_t Issued(std::string_view token);
};

}  // namespace srv
