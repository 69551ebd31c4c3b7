#pragma once
// A server on a free loopback port with its store in a temporary folder and the test clock.
#include <gtest/gtest.h>

#include "server/src/ServerApp.h"
#include "tests/server/GameSteps.h"

namespace srvtest {

class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override { StartWith(MakeSettings(dir_.File("server.db"))); }

    void StartWith(
        srv::Settings settings, srv::Clock clock = [] { return kNow; }) {
        auto store = srv::Store::Open(settings);
        app_ = std::make_unique<srv::ServerApp>(std::move(settings), std::move(store), std::move(clock));
        ASSERT_TRUE(app_->Bind());
        app_->Start();
        client_ = std::make_unique<SignedClient>(app_->Ports()[0]);
        steps_.client = client_.get();
    }

    SignedClient& C() { return *client_; }
    std::map<std::string, int64_t> Counts() { return app_->GetStore().Counts(); }

    Reply Register(const std::string& name, const std::string& pass) { return steps_.Register(name, pass); }
    Reply Login(const std::string& name, const std::string& pass, const std::string& check = kLoginCheck) {
        return steps_.Login(name, pass, check);
    }
    Reply LoginServer(const std::string& code, const std::string& name,
                      std::optional<std::string> token = std::nullopt) {
        return steps_.LoginServer(code, name, token);
    }
    Reply SetNickname(const std::string& code, const std::string& uname, const std::string& secret,
                      const std::string& nickname) {
        return steps_.SetNickname(code, uname, secret, nickname);
    }
    Reply Load(const std::string& code, const std::string& name, const Session& s) {
        return steps_.Load(code, name, s);
    }
    Reply Save(const std::string& code, const std::string& name, const Session& s, const std::string& blob,
               int64_t savever) {
        return steps_.Save(code, name, s, blob, savever);
    }
    Session SignIn(const std::string& code, const std::string& name) { return steps_.SignIn(code, name); }
    Session Reenter(const std::string& code, const std::string& name) { return steps_.Reenter(code, name); }

    // Declared first and so destroyed last: the folder object outlives the app whose database file
    // lies in it.
    TempDir dir_;
    std::unique_ptr<srv::ServerApp> app_;
    std::unique_ptr<SignedClient> client_;
    GameSteps steps_;
};

}  // namespace srvtest
