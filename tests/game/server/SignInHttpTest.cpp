// The sign-in chain over real HTTP on the loopback interface: a new player's record reaches the
// game server's store intact (the Base64 blob survives form encoding), and a second device on the
// same account finds it there and uploads nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/bridge/JavaProxy.h"
#include "game/server/SaveBlob.h"
#include "game/server/ServerSettings.h"
#include "game/state/DataManager.h"
#include "game/util/Tool.h"
#include "tests/game/server/ServerGame.h"

namespace game {
namespace {

using test_support::LoopbackServer;
using Req = LoopbackServer::Request;

class SignInHttpTest : public ServerGame {
protected:
    void SetUp() override {
        ServerGame::SetUp();
        // The settings come from the data folder: a --server-config taken earlier in this process is
        // forgotten.
        std::vector<std::string> none{"--server-config", ""};
        std::string error;
        TalvikFW::ServerSettings::TakeSwitch(none, error);
    }
    // A tiny game server: one account, game server s2, one stored blob.
    void Serve(LoopbackServer& server) {
        auto answer = [](const Req& r, const std::string& text) {
            auto t = r.params.find("time");
            return LoopbackServer::Answer{
                200, LoopbackServer::Signed(text, t == r.params.end() ? "" : t->second, kKey)};
        };
        // Each account sign-in or registration hands out a new token; the game server takes only the last.
        server.Route("/account/user.html", [this, answer](const Req& r) {
            const std::string act = r.params.at("act");
            if (act == "reg") {
                account = r.params.at("mname");
                issued = "tok-reg";
                return answer(r, R"({"code":1,"t":"tok-reg","country":"DE","continent":"EU"})");
            }
            if (r.params.at("mname") != account) return answer(r, R"({"code":-1})");
            issued = "tok-in";
            return answer(r, R"({"code":1,"t":"tok-in","sid":"1","scode":"s1"})");
        });
        server.Route("/account/servers.html", [answer](const Req& r) {
            return answer(
                r, R"([{"code":"s1","ip":"127.0.0.1","id":"1"},{"code":"s2","ip":"127.0.0.2","id":"2"}])");
        });
        server.Route("/game/s2/server.html", [this, answer](const Req& r) {
            auto token = r.params.find("token");
            if (token == r.params.end() || token->second != issued)
                return LoopbackServer::Answer{403, "sign-in token refused\n"};
            return answer(r, R"({"code":1,"uid":105,"secret":"sec"})");
        });
        server.Route("/game/s2/data.html", [this, answer](const Req& r) {
            if (r.params.at("act") == "save4") {
                blob = r.params.at("gamedata_data");
                return answer(r, R"({"code":1})");
            }
            if (blob.empty()) return answer(r, R"({"code":-1,"gamedata_pwd":"p1"})");
            return answer(
                r,
                nlohmann::json{
                    {"code", 1}, {"gamedata_data", blob}, {"gamedata_savever", 1}, {"gamedata_pwd", "p2"}}
                    .dump());
        });
        server.Route("/api/api/date.php", [answer](const Req& r) {
            return answer(r, R"({"systime":1767225700,"dend":1767312000,"wend":1767571200})");
        });
    }
    void SignIn(const std::string& uid) {
        ASSERT_TRUE(host_->Run("sign-in"));
        std::shared_ptr<eng::JavaProxy> listener;
        for (const auto& c : bridge_->calls())
            if (c.method == "GuestLogin") listener = c.args.back().Proxy();
        ASSERT_TRUE(listener);
        listener->Invoke("onSuccess", {int32_t{1}, uid});
    }
    void StoreRecord() {
        PlayerData stored;
        stored.version = "1.0.0";
        stored.isFirstLoading = false;
        stored.TipsNum = 6;
        ASSERT_TRUE(Tool::UniversalSaveDataByBF(File("PlayerData.txt"), stored));
    }
    PlayerData& record() { return DataManager::Instance().playerData; }

    std::string account, issued, blob;
};

TEST_F(SignInHttpTest, ANewPlayersRecordReachesTheServerAndASecondDeviceFindsIt) {
    LoopbackServer server;
    ASSERT_TRUE(server.ok());
    Serve(server);
    StoreRecord();
    BootWith(server);
    host_->Frames(2);
    SignIn("guest-http");
    ASSERT_TRUE(FramesUntil([&] { return !blob.empty(); }));
    EXPECT_NE(blob.find_first_of("+/="), std::string::npos);  // characters form encoding must carry
    std::string error;
    auto uploaded = SaveBlob::Read(blob, error);
    ASSERT_TRUE(uploaded) << error;
    EXPECT_EQ(SaveBlob::Write(*uploaded), SaveBlob::Write(record()));
    EXPECT_EQ(uploaded->UserName.Get(), "guest-http");
    EXPECT_FALSE(uploaded->isFirstLogin.Get());
    EXPECT_EQ(server.hits("/account/user.html"), 2);  // login refused, then registered

    // Another device, same account: the stored copy is found and nothing is uploaded.
    host_.reset();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    StoreRecord();
    const int saves = static_cast<int>(server.requests("/game/s2/data.html").size());
    BootWith(server);
    host_->Frames(2);
    SignIn("guest-http");
    ASSERT_TRUE(FramesUntil([&] { return TalvikFW::Network::instance().userdata.savepwd == "p2"; }));
    host_->Frames(5);
    EXPECT_EQ(static_cast<int>(server.requests("/game/s2/data.html").size()), saves + 1);  // the load only
    EXPECT_TRUE(record().isFirstLogin.Get());
    EXPECT_EQ(record().TipsNum.Get(), 6);
}

}  // namespace
}  // namespace game
