#pragma once
// The account server: sign-in, registration and password change (user.html) and the game-server
// list (servers.html).
#include "server/src/RateLimiter.h"
#include "server/src/Routes.h"
#include "server/src/Store.h"

namespace srv {

class AccountRoutes : public Routes {
public:
    AccountRoutes(const Settings& settings, Store& store, Clock clock)
        : settings_(settings),
          store_(store),
          clock_(std::move(clock)),
          signIns_(settings.signInLimit),
          registrations_(settings.registerLimit) {}
    nlohmann::json Handle(const std::string& page, const SignedRequest& request) override;

private:
    nlohmann::json Login(const SignedRequest& request);
    nlohmann::json Register(const SignedRequest& request);
    nlohmann::json ChangePassword(const SignedRequest& request);
    // The answer of a sign-in that went through: a fresh token, and the older ones retired when the
    // settings say so.
    nlohmann::json SignedIn(const std::string& name);
    // A 429 rejection when the peer is over its budget.
    void Limit(RateLimiter& limiter, const SignedRequest& request);
    void CheckBuild(const SignedRequest& request) const;
    nlohmann::json ServerList() const;

    const Settings& settings_;
    Store& store_;
    Clock clock_;
    RateLimiter signIns_;
    RateLimiter registrations_;
};

}  // namespace srv
