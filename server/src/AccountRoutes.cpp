#include "server/src/AccountRoutes.h"

#include "server/src/SessionToken.h"

namespace srv {

namespace {

constexpr std::size_t kMaxNameBytes = 64;
constexpr std::size_t kMaxPasswordBytes = 128;

}  // namespace

nlohmann::json AccountRoutes::Handle(const std::string& page, const SignedRequest& request) {
    if (page == "user.html" && request.Act() == "login") return Login(request);
    if (page == "user.html" && request.Act() == "reg") return Register(request);
    if (page == "user.html" && request.Act() == "chpass") return ChangePassword(request);
    if (page == "servers.html" && request.Act() == "serlist2") return ServerList();
    throw Rejection{404, "unknown page or act"};
}

void AccountRoutes::Limit(RateLimiter& limiter, const SignedRequest& request) {
    if (!limiter.Take(request.Remote(), clock_())) throw Rejection{429, "too many requests"};
}

void AccountRoutes::CheckBuild(const SignedRequest& request) const {
    // Only builds that carry the agreed check string may sign in.
    if (!ConstantTimeEquals(request.Require("lver"), Md5Hex(settings_.loginCheck)))
        throw Rejection{403, "login check failed"};
}

nlohmann::json AccountRoutes::Login(const SignedRequest& request) {
    const std::string& name = request.Require("mname");
    const std::string& pass = request.Require("pass");
    CheckBuild(request);
    // Each sign-in costs a slow hash: the budget per address keeps a flood from taking every core.
    Limit(signIns_, request);
    auto account = store_.FindAccount(name);
    // An unknown name and a wrong password answer alike and take as long (one hash each), so the
    // answer says nothing about which names exist.
    if (!account) {
        PasswordHash::Make(pass, settings_.passwordIterations);
        return {{"code", -1}};
    }
    if (!account->Matches(pass)) return {{"code", -1}};
    const GameServer& first = settings_.gameServers.front();
    nlohmann::json answer = SignedIn(name);
    answer["sid"] = first.id;
    answer["scode"] = first.code;
    if (!settings_.serviceContact.empty()) answer["qq"] = settings_.serviceContact;
    return answer;
}

nlohmann::json AccountRoutes::Register(const SignedRequest& request) {
    const std::string& name = request.Require("mname");
    const std::string& pass = request.Require("pass");
    if (name.empty() || pass.empty() || name.size() > kMaxNameBytes || pass.size() > kMaxPasswordBytes)
        return {{"code", -1}};
    Limit(registrations_, request);
    // A registration that committed but answered late is sent again by the game's retries: with the
    // same password it answers as the first did; another password finds the name taken.
    auto sameAccount = [&] {
        auto account = store_.FindAccount(name);
        return account && account->Matches(pass);
    };
    if (store_.FindAccount(name)) return sameAccount() ? SignedIn(name) : nlohmann::json{{"code", -2}};
    // Hashing is slow on purpose; a name taken meanwhile by another request answers as above.
    if (!store_.AddAccount(name, PasswordHash::Make(pass, settings_.passwordIterations)) && !sameAccount())
        return {{"code", -2}};
    return SignedIn(name);
}

nlohmann::json AccountRoutes::ChangePassword(const SignedRequest& request) {
    const std::string& name = request.Require("mname");
    const std::string& pass = request.Require("pass");
    const std::string& next = request.Require("newpass");
    CheckBuild(request);
    Limit(signIns_, request);
    if (next.empty() || next.size() > kMaxPasswordBytes) return {{"code", -2}};
    auto account = store_.FindAccount(name);
    // Refused alike, at the cost of one hash, whether the name is unknown or the password wrong.
    if (!account) {
        PasswordHash::Make(pass, settings_.passwordIterations);
        return {{"code", -1}};
    }
    if (!account->Matches(pass)) return {{"code", -1}};
    // Only over the hash just checked: of two changes at once, one wins and the other is refused.
    if (!store_.ChangePassword(name, *account, PasswordHash::Make(next, settings_.passwordIterations)))
        return {{"code", -1}};
    return SignedIn(name);
}

nlohmann::json AccountRoutes::SignedIn(const std::string& name) {
    int64_t now = clock_();
    if (settings_.revokeOlderSignIns) store_.RaiseSignInFloor(name, now);
    return {{"code", 1},
            {"t", SessionToken::Issue(settings_.sessionKey, name, now)},
            {"country", settings_.country},
            {"continent", settings_.continent}};
}

nlohmann::json AccountRoutes::ServerList() const {
    nlohmann::json list = nlohmann::json::array();
    for (const GameServer& g : settings_.gameServers)
        list.push_back({{"code", g.code}, {"ip", g.ip}, {"id", g.id}});
    return {{"code", 1}, {"list", list}};
}

}  // namespace srv
