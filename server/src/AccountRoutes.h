#pragma once
// The account server: sign-in and registration (user.html) and the game-server list (servers.html).
#include "server/src/Routes.h"
#include "server/src/Store.h"

namespace srv {

class AccountRoutes : public Routes {
public:
    AccountRoutes(const Settings& settings, Store& store, Clock clock)
        : settings_(settings), store_(store), clock_(std::move(clock)) {}
    nlohmann::json Handle(const std::string& page, const SignedRequest& request) override;

private:
    nlohmann::json Login(const SignedRequest& request);
    nlohmann::json Register(const SignedRequest& request);
    nlohmann::json Registered(const std::string& name) const;
    nlohmann::json ServerList() const;

    const Settings& settings_;
    Store& store_;
    Clock clock_;
};

}  // namespace srv
