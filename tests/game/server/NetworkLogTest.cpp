// Log forwarding: which messages go to the server, in what words, and the repeat rule.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "game/server/KorvFW.h"
#include "game/server/Network.h"
#include "game/server/ServerSettings.h"
#include "tests/game/server/ServerGame.h"

namespace game::TalvikFW {
namespace {

using L = eng::LogType;

class LogForwarding : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetConsoleEnabled(false);
        scene_.MakeCurrent();
        Network::ResetForTests();
        Config::configured = true;
        Config::Key = "tq7m.2k9-x4b!p0z_w8s3";
        Config::onlineUrl = "http://127.0.0.1:1/api/";
        Config::Apply();
        Network::instance().transport = [this](const std::string& url, const Fields&, TextCallback) {
            urls_.push_back(url);
        };
        host_ = Network::GetKorvFW();
        ASSERT_NE(host_, nullptr);
    }
    void TearDown() override {
        Network::ResetForTests();
        ServerSettings::Clear();
        eng::Log::SetConsoleEnabled(true);
    }
    // The "log" field of every upload, decoded.
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        for (const auto& u : urls_) {
            const size_t at = u.find("&log=");
            const size_t end = u.find('&', at + 1);
            std::string v = u.substr(at + 5, end - at - 5), d;
            for (size_t i = 0; i < v.size(); ++i) {
                if (v[i] == '+') {
                    d += ' ';
                } else if (v[i] == '%') {
                    d += static_cast<char>(std::stoi(v.substr(i + 1, 2), nullptr, 16));
                    i += 2;
                } else {
                    d += v[i];
                }
            }
            out.push_back(d);
        }
        return out;
    }
    eng::Scene scene_;
    KorvFW* host_ = nullptr;
    std::vector<std::string> urls_;
};

TEST_F(LogForwarding, RepeatRuleTable) {
    struct Msg {
        const char* text;
        const char* trace;
        L type;
    };
    struct Case {
        const char* what;
        std::vector<Msg> messages;
        size_t sent;
    };
    const std::vector<Case> cases = {
        {"the same error twice in a row is sent once", {{"A", "t", L::Error}, {"A", "t", L::Error}}, 1},
        {"again after another message", {{"A", "t", L::Error}, {"B", "", L::Log}, {"A", "t", L::Error}}, 2},
        {"a warning is not sent but counts as the last message",
         {{"A", "t", L::Error}, {"A", "t", L::Warning}, {"A", "t", L::Error}},
         2},
        {"another trace is another message", {{"A", "t", L::Error}, {"A", "u", L::Error}}, 2},
        {"an empty message is ignored and does not count",
         {{"A", "t", L::Error}, {"", "", L::Log}, {"A", "t", L::Error}},
         1},
        {"plain logs and warnings are never sent", {{"W", "", L::Warning}, {"L", "", L::Log}}, 0},
        {"exceptions and assertions are sent", {{"E", "", L::Exception}, {"S", "", L::Assert}}, 2},
    };
    for (const auto& c : cases) {
        urls_.clear();
        host_->lastLogString.clear();
        host_->lastLogStackTrace.clear();
        host_->lastLogType = L::Log;
        for (const auto& m : c.messages) host_->HandleMessage(m.text, m.trace, m.type);
        EXPECT_EQ(urls_.size(), c.sent) << c.what;
    }
}

TEST_F(LogForwarding, MessageWordsAndFields) {
    const std::string device = KorvFW::DeviceText();
    EXPECT_TRUE(device.starts_with("deviceName: ")) << device;
    EXPECT_NE(device.find("\ndeviceModel: "), std::string::npos);
    EXPECT_NE(device.find("\noperatingSystem:"), std::string::npos);
    EXPECT_EQ(device.find("\noperatingSystem: "), std::string::npos);  // no blank after that colon
    EXPECT_TRUE(device.ends_with("\n"));
    EXPECT_NE(device.find("\ngraphicsDeviceName: "), std::string::npos);

    host_->HandleMessage("boom", "at Foo()", L::Error);
    host_->HandleMessage("bang", "at Bar()", L::Exception);
    host_->HandleMessage("must", "at Baz()", L::Assert);
    host_->bIsShowStackTrace = false;
    host_->HandleMessage("quiet", "at Qux()", L::Assert);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], device + "\nError: boom\nstack trace: at Foo()");
    EXPECT_EQ(sent[1], device + "\nException: bang\nstack trace: at Bar()");
    EXPECT_EQ(sent[2], "Assert: must\nstack trace: at Baz()");
    EXPECT_EQ(sent[3], "Assert: quiet\nstack trace: ");

    // The upload: the log endpoint, the fields in key order, signed.
    const std::string& url = urls_[0];
    ASSERT_TRUE(url.starts_with(Config::log + "&log=")) << url;
    const std::string platform = std::to_string(static_cast<int>(eng::Application::platform()));
    const std::string version = eng::Application::version();
    for (const std::string& field : {"&pid=" + platform, std::string("&sdk=2"), "&ver=" + version,
                                     "&pkgver=" + version, "&pname=" + eng::Application::identifier()})
        EXPECT_NE(url.find(field), std::string::npos) << field << " in " << url;
    EXPECT_NE(url.find("&sign="), std::string::npos);
}

TEST_F(LogForwarding, OnlyTheMainThreadsMessagesGoThroughTheHook) {
    std::thread other([] { eng::Log::Error("from another thread"); });
    other.join();
    EXPECT_TRUE(urls_.empty());
    eng::Log::Error("from the main thread");
    eng::Log::Error("from the main thread");
    EXPECT_EQ(urls_.size(), 1u);
    GameObject::Destroy(host_->gameObject());
    eng::Log::Error("after the host is gone");
    EXPECT_EQ(urls_.size(), 1u);
}

TEST_F(LogForwarding, OfflineNothingIsSent) {
    Config::configured = false;
    host_->HandleMessage("boom", "", L::Error);
    EXPECT_TRUE(urls_.empty());
}

// The whole path in the running game: an error is uploaded to the loopback server once, and an
// error in the upload's own answer check is forwarded like any other, once.
class LogForwardingGame : public ServerGame {};

TEST_F(LogForwardingGame, ErrorsReachTheServerOnce) {
    test_support::LoopbackServer server;
    ASSERT_TRUE(server.ok());
    WriteSettings(server.url("/"));
    server.Route("/api/api/qvrt.php", [](const test_support::LoopbackServer::Request&) {
        return test_support::LoopbackServer::Answer{200, "{\"code\":1}|&&|badbadbadbadbadbadbadbadbadbadba",
                                                    0};
    });
    auto& host = BootSmall();
    host.ExpectError("the sky fell");
    host.ExpectError("Http_to_JsonDoc 校验失败");
    eng::Log::Error("the sky fell");
    eng::Log::Error("the sky fell");
    ASSERT_TRUE(FramesUntil([&] { return server.hits("/api/api/qvrt.php") >= 2; }));
    host.Frames(60);
    const auto requests = server.requests("/api/api/qvrt.php");
    // The error, then the failed check of its answer; that check's repeats are suppressed.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[0].params.at("log").find("\nError: the sky fell\nstack trace: "), std::string::npos);
    EXPECT_NE(requests[1].params.at("log").find("\nError: Http_to_JsonDoc 校验失败"), std::string::npos);
    EXPECT_EQ(requests[0].params.at("act"), "log");
    for (const auto& r : requests) EXPECT_EQ(r.query.find(kKey), std::string::npos);
}

}  // namespace
}  // namespace game::TalvikFW
