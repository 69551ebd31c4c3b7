#pragma once
// The game booted headless with a server settings file that points every role at a loopback
// server of the test's own. The client's time budgets run on a clock the test advances, so a
// request times out when the test says and never because the machine is slow; frames are stepped
// until a request ends, with a wide real-time bound only for a test that would otherwise hang.
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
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
        // (Offline, the client is left unmade, as the game leaves it.)
        if (TalvikFW::Config::configured) Net().clock = [clock = clock_] { return *clock; };
        return *host_;
    }
    // Moves the client's clock on: attempts whose budget it passes time out in the next frame.
    void Advance(double seconds) { *clock_ += seconds; }
    // Steps frames until done(); false when a minute of real time went by first.
    bool FramesUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            host_->Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    static TalvikFW::Network& Net() { return TalvikFW::Network::instance(); }

    std::shared_ptr<double> clock_ = std::make_shared<double>(1000.0);
};

}  // namespace game
