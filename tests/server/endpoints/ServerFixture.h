#pragma once
// A server on a free loopback port with its store in a temporary folder and the test clock, and the
// sign-in steps the game takes, for the endpoint tests.
#include <gtest/gtest.h>

#include "server/src/ServerApp.h"
#include "tests/server/SignedClient.h"

namespace srvtest {

struct Session {
    std::string uid;
    std::string secret;
    std::string token;
};

class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override { StartWith(MakeSettings(dir_.File("server.db"))); }

    void StartWith(srv::Settings settings) {
        auto store = srv::Store::Open(settings);
        app_ = std::make_unique<srv::ServerApp>(std::move(settings), std::move(store), [] { return kNow; });
        ASSERT_TRUE(app_->Bind());
        app_->Start();
        client_ = std::make_unique<SignedClient>(app_->Ports()[0]);
    }

    SignedClient& C() { return *client_; }
    std::map<std::string, int64_t> Counts() { return app_->GetStore().Counts(); }

    Reply Register(const std::string& name, const std::string& pass) {
        return C().Post("/account/user.html?act=reg", {{"mname", name},
                                                       {"pass", pass},
                                                       {"macode", name},
                                                       {"apkname", "com.quirkquest.and"},
                                                       {"sdk", "2"},
                                                       {"sub", "123"},
                                                       {"ver", "1.0.0"},
                                                       {"gamecode", "tockwhirl"},
                                                       {"token", ""},
                                                       {"openid", name}});
    }
    Reply Login(const std::string& name, const std::string& pass, const std::string& check = kLoginCheck) {
        return C().Post("/account/user.html?act=login", {{"mname", name},
                                                         {"pass", pass},
                                                         {"macode", name},
                                                         {"lver", srv::Md5Hex(check)},
                                                         {"apkname", "com.quirkquest.and"},
                                                         {"sdk", "2"},
                                                         {"ver", "1.0.0"},
                                                         {"token", ""}});
    }
    Reply LoginServer(const std::string& code, const std::string& name) {
        return C().Post("/game/" + code + "/server.html?act=login",
                        {{"mname", name}, {"apkname", "com.quirkquest.and"}, {"openid", "adid"}}, "",
                        std::nullopt, "&sip=10.0.0.2");
    }
    Reply Load(const std::string& code, const std::string& name, const Session& s) {
        return C().Post("/game/" + code + "/data.html?act=load3",
                        {{"secret", s.secret}, {"mname", name}, {"pwd", s.token}});
    }
    Reply Save(const std::string& code, const std::string& name, const Session& s, const std::string& blob,
               int savever) {
        return C().Post("/game/" + code + "/data.html?act=save4",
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
        Register(name, "pw " + name);
        EXPECT_EQ(Login(name, "pw " + name).Code(), 1);
        return Reenter(code, name);
    }
    // Another device with the same account: its own sign-in to the game server and load.
    Session Reenter(const std::string& code, const std::string& name) {
        Reply r = LoginServer(code, name);
        EXPECT_EQ(r.Code(), 1) << r.body;
        Session s{code + r.answer["uid"].dump(), r.answer.value("secret", ""), ""};
        Reply l = Load(code, name, s);
        s.token = l.answer.value("gamedata_pwd", "");
        return s;
    }

    TempDir dir_;
    std::unique_ptr<srv::ServerApp> app_;
    std::unique_ptr<SignedClient> client_;
};

}  // namespace srvtest
