// The other server operations: the server clock with its day and week ends, the level
// configuration, rankings, gift codes, mail and notices, the version check, a purchase order, and
// the store links.
//
// A successful call without a readable answer, and an answer code the operation does not know,
// reach the caller as (false, errorcode Unknown), except for UploadPM (no answer: Fail) and
// CheckVersion (no list: (true, 0)): every call is answered exactly once. GetServerTime wants all of
// "systime", "dend" and "wend" as integers; without them it is (false, Unknown) and nothing changes.
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/server/AnswerReader.h"
#include "game/server/EndpointRequest.h"
#include "game/server/Network.h"
#include "game/server/UrlOpener.h"

namespace game::TalvikFW {

namespace {
using R = EndpointRequest;
using A = AnswerReader;

std::string Num(int64_t v) {
    return std::to_string(v);
}

std::string Num(PMType t) {
    return std::to_string(static_cast<int32_t>(t));
}

// Most answers: code 1 is (true, answer), one failure code maps to a failure document, any other
// is (false, Unknown).
DocCallback CodeOne(DocCallback callback, const char* where, int failCode = 0, int failDoc = 0) {
    return [callback, where, failCode, failDoc](bool ok, const JsonDoc& doc) {
        if (!ok) return R::Fail(callback, ErrorCode::NoNetwork);
        if (!doc) return R::NoAnswer(callback, where);
        auto code = A::Code(doc);
        if (code == 1) return R::Reply(callback, true, doc);
        if (failDoc && code == failCode) return R::Fail(callback, failDoc);
        eng::Log::Warning(std::string("Network::") + where + ": unexpected answer code " +
                          A::Text(doc, "code"));
        R::Fail(callback, ErrorCode::Unknown);
    };
}

}  // namespace

std::string Network::Order::ToString() const {
    return sdk + "||" + scode + "||" + username + "||" + std::to_string(setup) + "||" + channel + "||" +
           version + "||" + order + "||" + openid + "||" + libaoid;
}

void Network::GetServerTime(DocCallback callback) {
    const int64_t time = RequestTime();
    Fields f = R::Start(time, {{"sid", userdata.sid}, {"uid", userdata.uid}});
    Post(Config::getdate + Form_to_Http(f), time, R::kRetries, {}, [callback](bool ok, const JsonDoc& doc) {
        if (!ok) return R::Fail(callback, ErrorCode::NoNetwork);
        auto systime = A::Int(doc, "systime"), dend = A::Int(doc, "dend"), wend = A::Int(doc, "wend");
        if (!doc || !doc->is_object() || !systime || !dend || !wend)
            return R::NoAnswer(callback, "GetServerTime");
        Network& n = instance();
        n.cursertime = *systime;
        bool dayReset = *dend != n.day_end;
        if (dayReset) {
            n.day_end = *dend;
            n.day_end_last = *dend - 86400;
        }
        bool weekReset = *wend != n.week_end;
        if (weekReset) {
            n.week_end = *wend;
            n.week_end_last = *wend - 604800;
        }
        (*doc)["isDayReset"] = dayReset;
        (*doc)["isWeekReset"] = weekReset;
        R::Reply(callback, true, doc);
    });
}

void Network::GetLevelConfig(DocCallback callback) {
    const int64_t time = RequestTime();
    Post(Config::getlevelconfig + Form_to_Http(R::Start(time)), time, 3, {},
         CodeOne(callback, "GetLevelConfig"));
}

void Network::UploadPM(PMType pmtype, int64_t ceng, int64_t endtime, DocCallback callback) {
    UploadPM(pmtype, ceng, endtime, "", "", std::move(callback));
}

void Network::UploadPM(PMType pmtype, int64_t ceng, int64_t endtime, const std::string& ext1,
                       DocCallback callback) {
    UploadPM(pmtype, ceng, endtime, ext1, "", std::move(callback));
}

void Network::UploadPM(PMType pmtype, int64_t ceng, int64_t endtime, const std::string& ext1,
                       const std::string& ext2, DocCallback callback) {
    const int64_t time = RequestTime();
    Fields f = R::Start(time, {{"ceng", Num(ceng)},
                               {"nickname", userdata.nickname},
                               {"pmtype", Num(pmtype)},
                               {"scode", userdata.scode},
                               {"secret", userdata.secret},
                               {"country", userdata.country},
                               {"continent", userdata.continent},
                               {"ext1", ext1},
                               {"ext2", ext2},
                               {"end", Num(endtime)}});
    Post(R::GameServer(ServerConfig::uploadpm) + Form_to_Http(f), time, R::kRetries, {},
         [callback](bool ok, const JsonDoc& doc) {
             if (!ok) return R::Fail(callback, ErrorCode::NoNetwork);
             auto code = A::Code(doc);
             if (!doc || code == -1) return R::Fail(callback, ErrorCode::Fail);
             if (code == 1) return R::Reply(callback, true, doc);
             eng::Log::Warning("Network::UploadPM: unexpected answer code " + A::Text(doc, "code"));
             R::Fail(callback, ErrorCode::Unknown);
         });
}

void Network::GetPM(PMType pmtype, const std::string& country, const std::string& continent,
                    DocCallback callback, bool needsum) {
    const int64_t time = RequestTime();
    Fields f = R::Start(time, {{"nickname", userdata.nickname},
                               {"pmtype", Num(pmtype)},
                               {"scode", userdata.scode},
                               {"country", country},
                               {"continent", continent},
                               {"needsum", needsum ? "1" : "0"}});
    Post(R::GameServer(ServerConfig::getpm) + Form_to_Http(f), time, R::kRetries, {},
         CodeOne(std::move(callback), "GetPM", -1, ErrorCode::Fail));
}

void Network::GetPMHist(PMType pmtype, int64_t endtime, const std::string& country,
                        const std::string& continent, DocCallback callback) {
    const int64_t time = RequestTime();
    Fields f = R::Start(time, {{"nickname", userdata.nickname},
                               {"pmtype", Num(pmtype)},
                               {"scode", userdata.scode},
                               {"end", Num(endtime)},
                               {"country", country},
                               {"continent", continent}});
    Post(R::GameServer(ServerConfig::getpmhist) + Form_to_Http(f), time, R::kRetries, {},
         CodeOne(std::move(callback), "GetPMHist", -1, ErrorCode::Fail));
}

void Network::LibaoCard(const std::string& card_code, DocCallback callback) {
    const int64_t time = RequestTime();
    // The client clock without the offset: the server echoes it back.
    const std::string cid = Num(GetCurTime());
    Fields f = R::Start(time, {{"scode", userdata.scode},
                               {"userid", userdata.uid},
                               {"mac", userdata.username},
                               {"secret", userdata.secret},
                               {"code", card_code},
                               {"pid", R::Platform()},
                               {"cid", cid}});
    Post(Config::card_use + Form_to_Http(f), time, R::kRetries, {},
         [callback, cid](bool ok, const JsonDoc& doc) {
             if (!ok) return R::Fail(callback, ErrorCode::NoNetwork);
             if (!doc) return R::NoAnswer(callback, "LibaoCard");
             switch (A::Code(doc).value_or(0)) {
                 case -2:
                     return R::Fail(callback, ErrorCode::Ban);
                 case -4:
                     return R::Fail(callback, ErrorCode::NotExist);
                 case 1:
                     if (A::TextIf(doc, "cid") == cid) return R::Reply(callback, true, doc);
                     eng::Log::Warning("Network::LibaoCard: the answer is not for this request");
                     return R::Fail(callback, ErrorCode::Fail);
                 default:
                     eng::Log::Warning("Network::LibaoCard: unexpected answer code " + A::Text(doc, "code"));
                     return R::Fail(callback, ErrorCode::Unknown);
             }
         });
}

void Network::GetMail(int64_t lastid, DocCallback callback) {
    const int64_t time = RequestTime();
    Fields f = R::Start(time, {{"scode", userdata.scode},
                               {"userid", userdata.uid},
                               {"amount", "0"},
                               {"lasttime", Num(lastid)},
                               {"pid", R::Platform()},
                               {"sdk", "2"},
                               {"nickname", userdata.nickname},
                               {"v", "0"}});
    Post(Config::mail + Form_to_Http(f), time, R::kRetries, {}, [callback](bool ok, const JsonDoc& doc) {
        if (!ok) return R::Fail(callback, ErrorCode::NoNetwork);
        if (!doc) return R::NoAnswer(callback, "GetMail");
        R::Reply(callback, true, doc);
    });
}

void Network::GetNotice(int64_t lastid, DocCallback callback) {
    const int64_t time = RequestTime();
    Fields f = R::Start(
        time, {{"scode", "all"}, {"userid", "all"}, {"lasttime", Num(lastid)}, {"pid", R::Platform()}});
    Post(Config::gonggao + Form_to_Http(f), time, R::kRetries, {}, [callback](bool ok, const JsonDoc& doc) {
        if (!ok) return R::Fail(callback, ErrorCode::NoNetwork);
        if (!doc) return R::NoAnswer(callback, "GetNotice");
        R::Reply(callback, true, doc);
    });
}

void Network::CheckVersion(int level, std::function<void(bool ok, int state)> callback) {
    const int64_t time = RequestTime();
    Fields f = R::Start(time, {{"pid", R::Platform()},
                               {"sdk", "2"},
                               {"ver", R::Version()},
                               {"pname", R::AppId()},
                               {"pkgver", R::Version()},
                               {"level", std::to_string(level)}});
    Post(Config::getversion + Form_to_Http(f), time, R::kRetries, {},
         [callback](bool ok, const JsonDoc& doc) {
             auto reply = [&](bool k, int state) {
                 if (callback) callback(k, state);
             };
             if (!ok) return reply(false, -1);
             nlohmann::json* list = nullptr;
             if (doc && doc->is_object())
                 if (auto it = doc->find("list"); it != doc->end() && it->is_array()) list = &*it;
             if (!list) return reply(true, 0);
             instance().verlist = JsonDoc(doc, list);  // the list inside the answer, shared
             reply(true, list->empty() ? 0 : 1);
         });
}

void Network::NewPayOrder(const Order& order, DocCallback callback) {
    const int64_t time = RequestTime();
    Fields f = R::Start(time, {{"ext", order.ToString()}});
    Post(Config::addorder + Form_to_Http(f), time, R::kRetries, {},
         CodeOne(std::move(callback), "NewPayOrder", -1, ErrorCode::Resubmit));
}

void Network::RateToOther(const std::string& appPkg, const std::string& marketPkg) {
    // On a phone this is the store app's page; the desktop hands the same link to its own opener.
    const std::string uri = "market://details?id=" + appPkg;
    eng::Log::Info("Network::RateToOther: " + uri + " in " + marketPkg);
    UrlOpener::Open(uri);
}

void Network::JumpToAppStore() {
    RateToOther(R::AppId(), "com.android.vending");
}

}  // namespace game::TalvikFW
