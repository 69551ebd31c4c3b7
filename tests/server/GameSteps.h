/*
 * Builds each request as a map of fields and lets SignedClient::Post add "time" and "sign", so the
 * maps here hold neither. What one answer gives, the next request sends: Register or Login leaves
 * a sign-in token under the name, LoginServer trades it for a user id and secret, and Load brings
 * the save token that Save sends with that secret. GameSteps keeps the sign-in tokens, while the
 * caller holds a Session for each device.
 */
#pragma once
// The requests the game makes to sign in and keep its record in the cloud, with the fields it sends.
#include <gtest/gtest.h>

#include "tests/server/SignedClient.h"

namespace srvtest {

// One device's hold on a game server: its user id, its secret and the save token of its last load.
struct Session {
    std::string uid;
    std::string secret;
    // Load sends it as "pwd" and Save as "gamedata_pwd"; it is empty until Reenter has read the
    // first load's answer.
    std::string token;
};

struct GameSteps {
    // Not owned, and null until the test sets it; it must be set before the first step and outlive
    // the last.
    SignedClient* client = nullptr;
    // The sign-in token ("t") of each name's last account sign-in or registration.
    std::map<std::string, std::string> tokens;

    Reply Register(const std::string& name, const std::string& pass) {
        return Remember(name, client->Post("/account/user.html?act=reg", {{"mname", name},
                                                                          {"pass", pass},
                                                                          {"macode", name},
                                                                          {"apkname", "com.quirkquest.and"},
                                                                          {"sdk", "2"},
                                                                          {"sub", "123"},
                                                                          {"ver", "1.0.0"},
                                                                          {"gamecode", "tockwhirl"},
                                                                          {"token", ""},
                                                                          {"openid", name}}));
    }
    // Only the MD5 of `check` travels, as "lver"; a test passes another text to send a digest that
    // differs from the default's.
    Reply Login(const std::string& name, const std::string& pass, const std::string& check = kLoginCheck) {
        return Remember(name, client->Post("/account/user.html?act=login", {{"mname", name},
                                                                            {"pass", pass},
                                                                            {"macode", name},
                                                                            {"lver", srv::Md5Hex(check)},
                                                                            {"apkname", "com.quirkquest.and"},
                                                                            {"sdk", "2"},
                                                                            {"ver", "1.0.0"},
                                                                            {"token", ""}}));
    }
    // With the name's remembered token unless `token` is given.
    Reply LoginServer(const std::string& code, const std::string& name,
                      std::optional<std::string> token = std::nullopt) {
        // An empty `token` is sent as empty, unlike nullopt; a name with no remembered token also
        // sends an empty one. "sip" goes into the URL ahead of the fields and is not among the
        // values hashed into "sign".
        return client->Post("/game/" + code + "/server.html?act=login",
                            {{"mname", name},
                             {"apkname", "com.quirkquest.and"},
                             {"openid", "adid"},
                             {"token", token ? *token : tokens[name]}},
                            "", std::nullopt, "&sip=10.0.0.2");
    }
    Reply SetNickname(const std::string& code, const std::string& uname, const std::string& secret,
                      const std::string& nickname) {
        return client->Post("/game/" + code + "/nickname.html?act=setnickname",
                            {{"nickname", nickname}, {"uname", uname}, {"secret", secret}});
    }
    Reply Load(const std::string& code, const std::string& name, const Session& s) {
        return client->Post("/game/" + code + "/data.html?act=load3",
                            {{"secret", s.secret}, {"mname", name}, {"pwd", s.token}});
    }
    // The blob goes in the form body and the other fields in the URL, yet its raw value is still
    // hashed into "sign". The session is not changed, so later saves repeat the same token until
    // the caller loads again.
    Reply Save(const std::string& code, const std::string& name, const Session& s, const std::string& blob,
               int64_t savever) {
        return client->Post("/game/" + code + "/data.html?act=save4",
                            {{"secret", s.secret},
                             {"mname", name},
                             {"gamedata_data", blob},
                             {"gamedata_skill", ""},
                             {"gamedata_mer", ""},
                             {"gamedata_bag", ""},
                             {"gamedata_bag2", ""},
                             {"gamedata_savever", std::to_string(savever)},
                             {"gamedata_pid", "11"},
                             {"gamedata_pwd", s.token}},
                            "gamedata_data");
    }
    // Registers, signs in to the account server and to game server `code`, and loads once.
    Session SignIn(const std::string& code, const std::string& name) {
        // The registration's own answer is not checked here; the login after it must give code 1,
        // and its token replaces the registration's.
        Register(name, "pw " + name);
        EXPECT_EQ(Login(name, "pw " + name).Code(), 1);
        return Reenter(code, name);
    }
    // Another device with the same account: its own sign-in to the game server and load.
    Session Reenter(const std::string& code, const std::string& name) {
        // Uses the token remembered for the name, so a Register or Login on this same object must
        // have succeeded before.
        Reply r = LoginServer(code, name);
        EXPECT_EQ(r.Code(), 1) << r.body;
        // dump() writes a numeric uid as bare digits: code "s1" and uid 7 give "s17". The save
        // token starts empty because the load below is what supplies it.
        Session s{code + r.answer["uid"].dump(), r.answer.value("secret", ""), ""};
        Reply l = Load(code, name, s);
        s.token = l.answer.value("gamedata_pwd", "");
        return s;
    }

private:
    Reply Remember(const std::string& name, Reply r) {
        // Code() is 0 for an unverified answer, so a refused or failed sign-in leaves the name's
        // earlier token in place.
        if (r.Code() == 1) tokens[name] = r.answer.value("t", "");
        return r;
    }
};

}  // namespace srvtest
