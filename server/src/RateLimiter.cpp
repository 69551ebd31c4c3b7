#include "server/src/RateLimiter.h"

#include <algorithm>

namespace srv {

double RateLimiter::Refilled(const Budget& b, int64_t now) const {
    // A clock that went back gives nothing back.
    double elapsed = static_cast<double>(std::max<int64_t>(0, now - b.at));
    return std::min(limit_.burst, b.left + elapsed * limit_.perMinute / 60.0);
}

bool RateLimiter::Take(const std::string& key, int64_t now, double cost) {
    std::lock_guard lock(mutex_);
    auto it = budgets_.find(key);
    if (it == budgets_.end()) {
        if (budgets_.size() >= maxKeys_) {
            std::erase_if(budgets_,
                          [&](const auto& entry) { return Refilled(entry.second, now) >= limit_.burst; });
            // Still full of busy keys (a flood from very many addresses): a newcomer goes untracked
            // rather than refused, so that the flood cannot shut everyone else out.
            if (budgets_.size() >= maxKeys_) return true;
        }
        it = budgets_.emplace(key, Budget{limit_.burst, now}).first;
    }
    Budget& b = it->second;
    b.left = Refilled(b, now);
    b.at = std::max(b.at, now);
    if (b.left < cost) return false;
    b.left -= cost;
    return true;
}

}  // namespace srv
