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
    if (page == "servers.html" && request.Act() == "serlist2") return ServerList();
    throw Rejection{404, "unknown page or act"};
}

nlohmann::json AccountRoutes::Login(const SignedRequest& request) {
    const std::string& name = request.Require("mname");
    const std::string& pass = request.Require("pass");
    // Only builds that carry the agreed check string may sign in.
    if (!ConstantTimeEquals(request.Require("lver"), Md5Hex(settings_.loginCheck)))
        throw Rejection{403, "login check failed"};
    auto account = store_.FindAccount(name);
    // An unknown name and a wrong password answer alike and take as long (one hash each), so the
    // answer says nothing about which names exist.
    if (!account) {
        PasswordHash::Make(pass, settings_.passwordIterations);
        return {{"code", -1}};
    }
    if (!account->Matches(pass)) return {{"code", -1}};
    const GameServer& first = settings_.gameServers.front();
    nlohmann::json answer = {{"code", 1},
                             {"t", SessionToken::Issue(settings_.sessionKey, name, clock_())},
                             {"sid", first.id},
                             {"scode", first.code},
                             {"country", settings_.country},
                             {"continent", settings_.continent}};
    if (!settings_.serviceContact.empty()) answer["qq"] = settings_.serviceContact;
    return answer;
}

nlohmann::json AccountRoutes::Register(const SignedRequest& request) {
    const std::string& name = request.Require("mname");
    const std::string& pass = request.Require("pass");
    if (name.empty() || pass.empty() || name.size() > kMaxNameBytes || pass.size() > kMaxPasswordBytes)
        return {{"code", -1}};
    // A registration that committed but answered late is sent again by the game's retries: with the
    // same password it answers as the first did; another password finds the name taken.
    auto sameAccount = [&] {
        auto account = store_.FindAccount(name);
        return account && account->Matches(pass);
    };
    if (store_.FindAccount(name)) return sameAccount() ? Registered(name) : nlohmann::json{{"code", -2}};
    // Hashing is slow on purpose; a name taken meanwhile by another request answers as above.
    if (!store_.AddAccount(name, PasswordHash::Make(pass, settings_.passwordIterations)) && !sameAccount())
        return {{"code", -2}};
    return Registered(name);
}

nlohmann::json AccountRoutes::Registered(const std::string& name) const {
    return {{"code", 1},
            {"t", SessionToken::Issue(settings_.sessionKey, name, clock_())},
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
