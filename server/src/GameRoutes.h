#pragma once
// One game server, by its code: sign-in (server.html), cloud saves (data.html), nicknames
// (nickname.html) and the rankings (zl.html).
#include "server/src/Routes.h"
#include "server/src/Store.h"

namespace srv {

class GameRoutes : public Routes {
public:
    GameRoutes(const Settings& settings, Store& store, Clock clock, std::string code)
        : settings_(settings), store_(store), clock_(std::move(clock)), code_(std::move(code)) {}
    nlohmann::json Handle(const std::string& page, const SignedRequest& request) override;
    std::string BodyField(const std::string& page) const override;

private:
    nlohmann::json Login(const SignedRequest& request);
    nlohmann::json Save(const SignedRequest& request);
    nlohmann::json Load(const SignedRequest& request);
    nlohmann::json SetNickname(const SignedRequest& request);
    nlohmann::json UploadRank(const SignedRequest& request);
    // The latest period of the ranking when `periodEnd` is empty.
    nlohmann::json Ranking(const SignedRequest& request, std::optional<int64_t> periodEnd);

    const Settings& settings_;
    Store& store_;
    Clock clock_;
    std::string code_;
};

}  // namespace srv
