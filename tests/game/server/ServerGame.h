#pragma once
// The game booted headless with a server settings file that points every role at a loopback
// server of the test's own; frames are stepped until a request ends (loopback is real time).
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "game/server/KorvFW.h"
#include "game/server/Network.h"
#include "tests/game/shell/ShellGame.h"
#include "tests/support/net/LoopbackServer.h"

namespace game {

class ServerGame : public ShellGame {
protected:
    static constexpr const char* kKey = "tq7m.2k9-x4b!p0z_w8s3";

    void WriteSettings(const std::string& base) {
        std::ofstream(File("server.json"))
            << R"({"key": ")" << kKey << R"(", "timeOffset": 2048,
            "loginCheck": "abcdefghi", "urls": {"main": ")"
            << base << R"(account/", "online": ")" << base << R"(api/", "order": ")" << base
            << R"(order/", "server": ")" << base << R"(game/s1/", "static": ")" << base
            << R"(static/", "chatroom": ""}})";
    }
    eng::TestHost& BootWith(test_support::LoopbackServer& server) {
        WriteSettings(server.url("/"));
        // Forwarded logs are answered, so that a test's own errors do not pile up retries.
        server.Route("/api/api/qvrt.php", test_support::LoopbackServer::SignedAnswer("{\"code\":1}", kKey));
        return BootSmall();
    }
    // As ShellGame::Boot on a small screen: these tests wait on real time, frame by frame.
    eng::TestHost& BootSmall() {
        eng::TestHost::Setup s;
        s.dataDir = dir_.string();
        s.width = 360;
        s.height = 640;
        s.expectErrors = test_support::GameContentGaps();
        s.config = MakeAppConfig();
        host_.reset();
        host_ = std::make_unique<eng::TestHost>(s);
        EXPECT_TRUE(host_->ok());
        return *host_;
    }
    // Steps frames until done() or the budget runs out; false when it ran out.
    bool FramesUntil(const std::function<bool()>& done, int budget = 3000) {
        for (int i = 0; i < budget; ++i) {
            if (done()) return true;
            host_->Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    static TalvikFW::Network& Net() { return TalvikFW::Network::instance(); }
};

}  // namespace game
