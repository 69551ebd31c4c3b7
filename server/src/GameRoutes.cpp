#include "server/src/GameRoutes.h"

#include "server/src/OutsideText.h"
#include "server/src/Random.h"
#include "server/src/SessionToken.h"

namespace srv {

namespace {

constexpr int64_t kMaxSavever = int64_t{1} << 53;
constexpr std::size_t kRankingLines = 100;

// Standard Base64 with its padding: what the game sends as a save blob.
bool IsBase64(const std::string& text) {
    if (text.empty() || text.size() % 4 != 0) return false;
    std::size_t pad = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '+' || c == '/';
        if (c == '=') {
            ++pad;
        } else if (!letter || pad > 0) {
            return false;
        }
    }
    return pad <= 2;
}

}  // namespace

std::string GameRoutes::BodyField(const std::string& page) const {
    return page == "data.html" ? "gamedata_data" : "";
}

nlohmann::json GameRoutes::Handle(const std::string& page, const SignedRequest& request) {
    const std::string& act = request.Act();
    if (page == "server.html" && act == "login") return Login(request);
    if (page == "data.html" && act == "save4") return Save(request);
    if (page == "data.html" && act == "load3") return Load(request);
    if (page == "nickname.html" && act == "setnickname") return SetNickname(request);
    if (page == "zl.html" && act == "uploadpm") return UploadRank(request);
    if (page == "zl.html" && act == "getpm") return Ranking(request, std::nullopt);
    if (page == "zl.html" && act == "getpmhist") return Ranking(request, request.RequireInt("end"));
    // Bosses, battlefields and the other rankings: no screen of the game reads them; they answer
    // success with nothing in them.
    if (page == "zl.html" && !act.empty()) return {{"code", 1}, {"list", nlohmann::json::array()}};
    throw Rejection{404, "unknown page or act"};
}

nlohmann::json GameRoutes::Login(const SignedRequest& request) {
    const std::string& name = request.Require("mname");
    // The signing key ships in every build, so only the account server's token proves the name.
    if (!SessionToken::Check(settings_.sessionKey, request.Get("token"), name, clock_(),
                             settings_.sessionLifetime, settings_.timeWindow))
        throw Rejection{403, "sign-in token refused"};
    // A later sign-in to the account retired this token.
    if (settings_.revokeOlderSignIns && SessionToken::Issued(request.Get("token")) < store_.SignInFloor(name))
        throw Rejection{403, "sign-in token refused"};
    // An account gone from the store since its sign-in gets no user.
    if (name.empty() || !store_.FindAccount(name)) return {{"code", -4}};
    std::string secret = RandomHex(16);
    GameUser user = store_.LoginUser(code_, name, secret);
    nlohmann::json answer = {{"code", 1}, {"uid", user.uid}, {"secret", secret}};
    if (!user.nickname.empty()) answer["nickname"] = user.nickname;
    return answer;
}

nlohmann::json GameRoutes::Save(const SignedRequest& request) {
    const std::string& secret = request.Require("secret");
    const std::string& name = request.Require("mname");
    const std::string& blob = request.Require("gamedata_data");
    const std::string& token = request.Require("gamedata_pwd");
    int64_t savever = request.RequireInt("gamedata_savever");
    if (!IsBase64(blob)) throw Rejection{400, "malformed field gamedata_data"};
    // The game counts its saves up from 0 by one; a double (2^53) holds every count it can reach.
    if (savever < 0 || savever > kMaxSavever) throw Rejection{400, "malformed field gamedata_savever"};
    if (store_.Save(code_, name, secret, token, blob, savever) == SaveResult::Refused) return {{"code", -2}};
    return {{"code", 1}};
}

nlohmann::json GameRoutes::Load(const SignedRequest& request) {
    const std::string& secret = request.Require("secret");
    const std::string& name = request.Require("mname");
    request.Require("pwd");
    std::string token = RandomHex(16);
    LoadResult r = store_.Load(code_, name, secret, token);
    switch (r.kind) {
        case LoadResult::Found:
            return {{"code", 1},
                    {"gamedata_data", r.blob},
                    {"gamedata_savever", r.savever},
                    {"gamedata_pwd", token}};
        case LoadResult::Empty:
            return {{"code", -1}, {"gamedata_pwd", token}};
        case LoadResult::Refused:
            break;
    }
    return {{"code", -2}};
}

nlohmann::json GameRoutes::UploadRank(const SignedRequest& request) {
    RankUpload u;
    u.nickname = request.Require("nickname");
    u.secret = request.Require("secret");
    u.pmtype = request.RequireInt("pmtype");
    u.periodEnd = request.RequireInt("end");
    u.ceng = request.RequireInt("ceng");
    u.country = request.Get("country");
    u.continent = request.Get("continent");
    u.ext1 = request.Get("ext1");
    u.ext2 = request.Get("ext2");
    // Only the user who holds the nickname (its secret proves it) puts a score under it.
    if (u.nickname.empty() || !store_.UploadRank(code_, u, clock_())) return {{"code", -1}};
    return {{"code", 1}};
}

nlohmann::json GameRoutes::Ranking(const SignedRequest& request, std::optional<int64_t> periodEnd) {
    int64_t total = 0;
    auto lines = store_.Ranking(code_, request.RequireInt("pmtype"), periodEnd, request.Get("country"),
                                request.Get("continent"), kRankingLines, total);
    nlohmann::json list = nlohmann::json::array();
    int64_t rank = 0;
    for (const RankEntry& e : lines)
        list.push_back({{"rank", ++rank},
                        {"nickname", e.nickname},
                        {"ceng", e.ceng},
                        {"country", e.country},
                        {"continent", e.continent},
                        {"ext1", e.ext1},
                        {"ext2", e.ext2}});
    nlohmann::json answer = {{"code", 1}, {"list", list}};
    if (request.Get("needsum") == "1") answer["sum"] = total;
    return answer;
}

nlohmann::json GameRoutes::SetNickname(const SignedRequest& request) {
    const std::string& nickname = request.Require("nickname");
    const std::string& name = request.Require("uname");
    const std::string& secret = request.Require("secret");
    if (nickname.empty() || nickname.size() > settings_.maxNicknameBytes || !IsCleanText(nickname))
        throw Rejection{400, "malformed field nickname"};
    switch (store_.SetNickname(code_, name, secret, nickname)) {
        case NicknameResult::Set:
            return {{"code", 1}};
        case NicknameResult::Taken:
            return {{"code", -1}};
        case NicknameResult::NoUser:
            break;
    }
    return {{"code", -2}};
}

}  // namespace srv
