#pragma once
// A budget per key (a peer address): up to `burst` at once, refilled at `perMinute`. Requests over
// it are refused before they cost anything. The table forgets keys whose budget is full again, so a
// flood of addresses cannot grow it without bound.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace srv {

struct RateLimit {
    double burst = 0;
    double perMinute = 0;
};

class RateLimiter {
public:
    explicit RateLimiter(RateLimit limit, std::size_t maxKeys = 100000) : limit_(limit), maxKeys_(maxKeys) {}

    // Takes `cost` from `key`'s budget at `now` (seconds); false, taking nothing, when it is short.
    bool Take(const std::string& key, int64_t now, double cost = 1);

private:
    struct Budget {
        double left;
        int64_t at;
    };
    double Refilled(const Budget& b, int64_t now) const;

    RateLimit limit_;
    std::size_t maxKeys_;
    std::mutex mutex_;
    std::unordered_map<std::string, Budget> budgets_;
};

}  // namespace srv
