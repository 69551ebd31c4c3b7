// The cloud save: upload the record with the counter and the token of the last load, and load the
// server's copy with the token for the next save.
//
// A load whose answer is unreadable, whose code is unknown, or whose blob does not decode (see
// SaveBlob), reaches the caller as (false, errorcode Unknown, no record); a save answered with an
// unknown code as (false, Unknown); the token and counter of a readable answer are
// kept all the same, so the next save is not refused for them.
#include <limits>
#include <memory>

#include "engine/core/Log.h"
#include "game/server/AnswerReader.h"
#include "game/server/EndpointRequest.h"
#include "game/server/Network.h"
#include "game/server/SaveBlob.h"
#include "game/state/PlayerData.h"

namespace game::TalvikFW {

namespace {
using R = EndpointRequest;
using A = AnswerReader;
}  // namespace

void Network::SaveData(const PlayerData& playerdata, DocCallback callback) {
    // The counter stays increased whatever the outcome.
    ++userdata.savever;
    std::string blob = SaveBlob::Write(playerdata);
    if (blob.empty()) return R::Fail(callback, ErrorCode::Unknown);
    const int64_t time = RequestTime();
    Fields f = R::Start(time, {{"secret", userdata.secret},
                               {"mname", userdata.username},
                               {"gamedata_data", blob},
                               {"gamedata_skill", ""},
                               {"gamedata_mer", ""},
                               {"gamedata_bag", ""},
                               {"gamedata_bag2", ""},
                               {"gamedata_savever", std::to_string(userdata.savever)},
                               {"gamedata_pid", R::Platform()},
                               {"gamedata_pwd", userdata.savepwd}});
    // The blob travels in the body only, and still counts in the digest.
    std::string url = R::GameServer(ServerConfig::savedataurl) + Form_to_Http(f, {"gamedata_data"});
    Post(url, time, R::kRetries, {{"gamedata_data", std::move(blob)}},
         [callback](bool ok, const JsonDoc& doc) {
             if (!ok) return R::Reply(callback, false, doc);
             if (!doc) return R::NoAnswer(callback, "SaveData");
             auto code = A::Code(doc);
             if (code == 1) return R::Reply(callback, true, doc);
             auto ver = A::TextIf(doc, "ver");
             if (code == -2 && (!ver || ver->empty() || *ver == "1")) {
                 eng::Log::Warning("Network::SaveData: refused, the account is in use on another device");
                 return R::Fail(callback, ErrorCode::Resubmit);
             }
             eng::Log::Warning("Network::SaveData: unexpected answer code " + A::Text(doc, "code"));
             R::Fail(callback, ErrorCode::Unknown);
         });
}

void Network::LoadData(
    std::function<void(bool ok, const JsonDoc& doc, std::shared_ptr<PlayerData> record)> callback) {
    auto reply = [callback](bool ok, const JsonDoc& doc, std::shared_ptr<PlayerData> record) {
        if (callback) callback(ok, doc, std::move(record));
    };
    const int64_t time = RequestTime();
    Fields f = R::Start(
        time, {{"secret", userdata.secret}, {"mname", userdata.username}, {"pwd", userdata.savepwd}});
    Post(R::GameServer(ServerConfig::loaddataurl) + Form_to_Http(f), time, R::kRetries, {},
         [reply](bool ok, const JsonDoc& doc) {
             if (!ok) return reply(false, doc, nullptr);
             if (!doc) {
                 eng::Log::Warning("Network::LoadData: the answer is empty or unreadable");
                 return reply(false, error_msg(ErrorCode::Unknown), nullptr);
             }
             UserData& u = instance().userdata;
             switch (A::Code(doc).value_or(0)) {
                 case 1: {
                     if (auto v = A::Int(doc, "gamedata_savever");
                         v && *v >= std::numeric_limits<int32_t>::min() &&
                         *v <= std::numeric_limits<int32_t>::max())
                         u.savever = static_cast<int32_t>(*v);
                     if (auto pwd = A::TextIf(doc, "gamedata_pwd")) u.savepwd = *pwd;
                     std::string why;
                     auto record = SaveBlob::Read(A::Text(doc, "gamedata_data"), why);
                     if (!record) {
                         eng::Log::Error("Network::LoadData: the cloud copy of the record does not decode (" +
                                         why + "); it is left alone");
                         return reply(false, error_msg(ErrorCode::Unknown), nullptr);
                     }
                     return reply(true, doc, std::make_shared<PlayerData>(std::move(*record)));
                 }
                 case -1:
                     if (auto pwd = A::TextIf(doc, "gamedata_pwd")) u.savepwd = *pwd;
                     return reply(true, nullptr, nullptr);
                 case -2:
                     return reply(false, error_msg(ErrorCode::NoNetwork), nullptr);
                 default:
                     eng::Log::Warning("Network::LoadData: unexpected answer code " + A::Text(doc, "code"));
                     return reply(false, error_msg(ErrorCode::Unknown), nullptr);
             }
         });
}

}  // namespace game::TalvikFW
