#include "server/src/ApiRoutes.h"

#include <sstream>
#include <vector>

namespace srv {

namespace {

constexpr int64_t kDay = 86400;

int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, sep);) parts.push_back(part);
    return parts;
}

}  // namespace

int64_t ApiRoutes::DayEnd(int64_t now) {
    return (FloorDiv(now, kDay) + 1) * kDay;
}

int64_t ApiRoutes::WeekEnd(int64_t now) {
    int64_t day = FloorDiv(now, kDay);
    int64_t weekday = ((day + 3) % 7 + 7) % 7;  // 1970-01-01 was a Thursday; Monday = 0
    return (day - weekday + 7) * kDay;
}

int ApiRoutes::CompareVersions(const std::string& a, const std::string& b) {
    auto pa = Split(a, '.'), pb = Split(b, '.');
    for (std::size_t i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        std::string x = i < pa.size() ? pa[i] : "0", y = i < pb.size() ? pb[i] : "0";
        int64_t nx = 0, ny = 0;
        if (SignedRequest::ParseInt(x, nx) && SignedRequest::ParseInt(y, ny)) {
            if (nx != ny) return nx < ny ? -1 : 1;
        } else if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return 0;
}

nlohmann::json ApiRoutes::Handle(const std::string& page, const SignedRequest& request) {
    const std::string& act = request.Act();
    if (page == "api/date.php") return ServerTime();
    if (page == "api/qvrt.php" && act == "levelconfig") {
        nlohmann::json answer = settings_.levelConfig;
        answer["code"] = 1;
        return answer;
    }
    if (page == "api/qvrt.php" && act == "verlist") return Versions(request);
    if (page == "api/qvrt.php" && act == "log") return Log(request);
    if (page == "api/ddl_card.php" && act == "use3") return GiftCode(request);
    if (page == "api/mail.php" && act == "check")
        return {{"code", 1}, {"list", After(settings_.mail, request.IntOr("lasttime", 0))}};
    if (page == "api/mail.php" && act == "gonggao")
        return {{"code", 1}, {"list", After(settings_.notices, request.IntOr("lasttime", 0))}};
    if (page == "api/gh.php" && !act.empty()) return {{"code", 1}, {"data", nlohmann::json::array()}};
    throw Rejection{404, "unknown page or act"};
}

nlohmann::json ApiRoutes::ServerTime() const {
    int64_t now = clock_();
    return {{"code", 1}, {"systime", now}, {"dend", DayEnd(now)}, {"wend", WeekEnd(now)}};
}

nlohmann::json ApiRoutes::Versions(const SignedRequest& request) const {
    const std::string& current = request.Require("ver");
    nlohmann::json list = nlohmann::json::array();
    for (const nlohmann::json& v : settings_.versions) {
        if (v.is_object() && v.contains("ver") && v["ver"].is_string() &&
            CompareVersions(v["ver"].get<std::string>(), current) > 0)
            list.push_back(v);
    }
    return {{"code", 1}, {"list", list}};
}

nlohmann::json ApiRoutes::Log(const SignedRequest& request) {
    std::string log = request.Require("log");
    // Anyone holding the key shipped in the game can send logs: the count and the bytes kept are
    // budgeted per address, and one message is kept to its first maxLogBytes.
    static constexpr std::string_view kCut = " [cut]";
    if (log.size() > settings_.maxLogBytes) log = log.substr(0, settings_.maxLogBytes) + std::string(kCut);
    int64_t now = clock_();
    if (!logs_.Take(request.Remote(), now) ||
        !logBytes_.Take(request.Remote(), now, static_cast<double>(log.size())))
        throw Rejection{429, "too many requests"};
    nlohmann::json fields(request.All());
    fields["log"] = log;
    // Replace rather than throw on bytes that are not UTF-8: a crash report is still worth keeping.
    store_.AddLog(now, fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return {{"code", 1}};
}

nlohmann::json ApiRoutes::GiftCode(const SignedRequest& request) {
    const std::string& code = request.Require("code");
    const std::string& cid = request.Require("cid");
    int64_t ignored = 0;
    if (!SignedRequest::ParseInt(cid, ignored)) throw Rejection{400, "malformed field cid"};
    // "Once per account" holds only for an account the caller proves: the game-server user named by
    // its server code and account name, with that user's current secret. A made-up "userid" is not one.
    const std::string& server = request.Require("scode");
    auto uid = store_.FindUser(server, request.Require("mac"), request.Require("secret"));
    if (!uid) return {{"code", -2}};
    switch (store_.UseGiftCode(code, server + ":" + std::to_string(*uid), clock_())) {
        case GiftResult::Granted:
            return {{"code", 1}, {"cid", cid}};
        case GiftResult::Used:
            return {{"code", -2}};
        case GiftResult::Unknown:
            break;
    }
    return {{"code", -4}};
}

nlohmann::json ApiRoutes::After(const nlohmann::json& items, int64_t lastId) {
    nlohmann::json list = nlohmann::json::array();
    for (const nlohmann::json& item : items)
        if (item.is_object() && item.contains("id") && item["id"].is_number_integer() &&
            item["id"].get<int64_t>() > lastId)
            list.push_back(item);
    return list;
}

}  // namespace srv
