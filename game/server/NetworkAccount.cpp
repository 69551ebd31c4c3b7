// The account operations: sign in to the account server (or register), fetch the game servers,
// sign in to one of them, and set the display name there.
//
// A successful call without a readable answer, and an answer code the operation does not know,
// reach the caller as (false, errorcode Unknown): every call is answered exactly once. For Login
// and Register an answer without a readable "code" goes to the caller as it is, with the account
// fields untouched.
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/server/AnswerReader.h"
#include "game/server/EndpointRequest.h"
#include "game/server/Network.h"

namespace game::TalvikFW {

namespace {
using R = EndpointRequest;
using A = AnswerReader;
}  // namespace

void Network::Login(const std::string& uname, const std::string& pwd, DocCallback callback) {
    if (pwd.empty()) {
        eng::Log::Warning("密码不能为空");
        return;
    }
    const int64_t time = RequestTime();
    Fields f = R::Start(time, {{"mname", uname},
                               {"pass", pwd},
                               {"macode", uname},
                               {"apkname", R::AppId()},
                               {"sdk", "2"},
                               {"sub", "123"},
                               {"ver", R::Version()},
                               {"lver", md5(Config::loginCheck)},
                               {"gamecode", "tockwhirl"},
                               {"token", ""},
                               {"openid", uname}});
    Post(Config::loginurl + Form_to_Http(f), time, R::kRetries, {},
         [uname, pwd, callback](bool ok, const JsonDoc& doc) {
             if (!ok) return R::Reply(callback, false, doc);
             if (!doc) return R::NoAnswer(callback, "Login");
             auto code = A::Code(doc);
             if (code && *code != -1) {
                 Network& n = instance();
                 n.token = A::Text(doc, "t");
                 n.userdata.sid = A::Text(doc, "sid");
                 n.userdata.scode = A::Text(doc, "scode");
                 n.userdata.country = A::Text(doc, "country");
                 n.userdata.continent = A::Text(doc, "continent");
                 n.userdata.username = uname;
                 n.userdata.pwd = pwd;
                 if (A::Has(doc, "qq")) n.userdata.kf = A::Text(doc, "qq");
             }
             R::Reply(callback, true, doc);
         });
}

void Network::ChangePassword(const std::string& uname, const std::string& pwd, const std::string& newpwd,
                             DocCallback callback) {
    const int64_t time = RequestTime();
    Fields f = R::Start(
        time, {{"mname", uname}, {"pass", pwd}, {"newpass", newpwd}, {"lver", md5(Config::loginCheck)}});
    Post(Config::chpassurl + Form_to_Http(f), time, R::kRetries, {},
         [uname, newpwd, callback](bool ok, const JsonDoc& doc) {
             if (!ok) return R::Reply(callback, false, doc);
             if (!doc) return R::NoAnswer(callback, "ChangePassword");
             if (A::Code(doc) == 1) {
                 Network& n = instance();
                 n.token = A::Text(doc, "t");
                 n.userdata.country = A::Text(doc, "country");
                 n.userdata.continent = A::Text(doc, "continent");
                 n.userdata.username = uname;
                 n.userdata.pwd = newpwd;
             }
             R::Reply(callback, true, doc);
         });
}

void Network::Register(const std::string& uname, const std::string& pwd, DocCallback callback) {
    const int64_t time = RequestTime();
    Fields f = R::Start(time, {{"mname", uname},
                               {"pass", pwd},
                               {"macode", uname},
                               {"apkname", R::AppId()},
                               {"sdk", "2"},
                               {"sub", "123"},
                               {"ver", R::Version()},
                               {"gamecode", "tockwhirl"},
                               {"token", ""},
                               {"openid", uname}});
    Post(Config::regurl + Form_to_Http(f), time, R::kRetries, {},
         [uname, pwd, callback](bool ok, const JsonDoc& doc) {
             if (!ok) return R::Reply(callback, false, doc);
             if (!doc) return R::NoAnswer(callback, "Register");
             auto code = A::Code(doc);
             if (code == -2) {
                 eng::Log::Warning("帐号已存在");
             } else if (code == -1) {
                 eng::Log::Warning("数据错误，注册失败");
             } else if (code) {
                 Network& n = instance();
                 n.token = A::Text(doc, "t");
                 n.userdata.username = uname;
                 n.userdata.pwd = pwd;
                 n.userdata.country = A::Text(doc, "country");
                 n.userdata.continent = A::Text(doc, "continent");
                 n.userdata.sid = "1";
                 n.userdata.scode = "s1";
             }
             R::Reply(callback, true, doc);
         });
}

void Network::GetServerList(DocCallback callback) {
    const int64_t time = RequestTime();
    Fields f = R::Start(time, {{"macode", userdata.username},
                               {"apkname", R::AppId()},
                               {"sdk", "2"},
                               {"sub", "123"},
                               {"ver", R::Version()},
                               {"gamecode", "tockwhirl"},
                               {"pid", R::Platform()},
                               {"pkgver", R::Version()}});
    Post(Config::serlisturl + Form_to_Http(f), time, R::kRetries, {},
         [callback](bool ok, const JsonDoc& doc) {
             if (!ok) return R::Reply(callback, false, doc);
             if (!doc) return R::NoAnswer(callback, "GetServerList");
             auto list = doc->is_object() ? doc->find("list") : doc->end();
             bool isList = doc->is_object() && list != doc->end() && list->is_array();
             // The list inside the answer, shared, not copied.
             instance().server_list = isList ? JsonDoc(doc, &*list) : nullptr;
             R::Reply(callback, true, doc);
         });
}

void Network::Login_Server(const std::string& scodeIn, DocCallback callback) {
    const std::string username = userdata.username;
    const std::string scode = scodeIn.empty() ? userdata.scode : scodeIn;
    ServerConfig::cur_serverurl = Config::serverUrl;
    if (auto at = ServerConfig::cur_serverurl.find("s1"); at != std::string::npos)
        ServerConfig::cur_serverurl.replace(at, 2, scode);
    if (!server_list) return R::Fail(callback, ErrorCode::Empty);
    if (server_list->is_array()) {
        for (auto& entry : *server_list) {
            const JsonDoc e(server_list, &entry);  // a view of the entry, not a copy
            if (!entry.is_object() || A::Text(e, "code") != scode) continue;
            userdata.serip = A::Text(e, "ip");
            userdata.paramsip = "&sip=" + userdata.serip;
            userdata.sid = A::Text(e, "id");
            break;
        }
    }
    const int64_t time = RequestTime();
    // The account server's token proves this name is ours; the signing key alone proves nothing.
    Fields f =
        R::Start(time, {{"mname", username}, {"apkname", R::AppId()}, {"openid", "adid"}, {"token", token}});
    Post(R::GameServer(ServerConfig::serloginurl) + Form_to_Http(f), time, R::kRetries, {},
         [scode, callback](bool ok, const JsonDoc& doc) {
             if (!ok) return R::Reply(callback, false, doc);
             if (!doc) {
                 eng::Log::Warning("ret为空");
                 return R::Fail(callback, ErrorCode::Unknown);
             }
             switch (A::Code(doc).value_or(0)) {
                 case 1: {
                     UserData& u = instance().userdata;
                     u.scode = scode;
                     u.uid = scode + A::Text(doc, "uid");
                     if (A::Has(doc, "nickname")) u.nickname = A::Text(doc, "nickname");
                     u.secret = A::Text(doc, "secret");
                     return R::Reply(callback, true, doc);
                 }
                 case -1:
                     return R::Fail(callback, ErrorCode::Busy);
                 case -2:
                     return R::Fail(callback, ErrorCode::Fail);
                 case -3:
                     return R::Fail(callback, ErrorCode::Ban);
                 case -4:
                     return R::Fail(callback, ErrorCode::NotExist);
                 default:
                     eng::Log::Warning("Network::Login_Server: unexpected answer code " +
                                       A::Text(doc, "code"));
                     return R::Fail(callback, ErrorCode::Unknown);
             }
         });
}

void Network::SetNickname(const std::string& nickname, DocCallback callback) {
    const int64_t time = RequestTime();
    Fields f =
        R::Start(time, {{"nickname", nickname}, {"uname", userdata.username}, {"secret", userdata.secret}});
    Post(
        R::GameServer(ServerConfig::setnickname) + Form_to_Http(f), time, R::kRetries, {},
        [nickname, callback](bool ok, const JsonDoc& doc) {
            if (!ok) return R::Reply(callback, false, doc);
            if (!doc) return R::NoAnswer(callback, "SetNickname");
            switch (A::Code(doc).value_or(0)) {
                case 1:
                    instance().userdata.nickname = nickname;
                    return R::Reply(callback, true, doc);
                case -1:
                    return R::Fail(callback, ErrorCode::Exists);
                case -2:
                    return R::Fail(callback, ErrorCode::NotExist);
                default:
                    eng::Log::Warning("Network::SetNickname: unexpected answer code " + A::Text(doc, "code"));
                    return R::Fail(callback, ErrorCode::Unknown);
            }
        });
}

}  // namespace game::TalvikFW
