// The server client over real HTTP on the loopback interface, inside the running game: retries,
// time-outs, bad answers, a refused certificate, and no frame held up by a request.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/net/HttpPump.h"
#include "tests/game/server/ServerGame.h"

namespace game {
namespace {

using test_support::DroppingListener;
using test_support::LoopbackServer;
using namespace TalvikFW;

struct Outcome {
    int calls = 0;
    bool ok = false;
    JsonDoc doc;
};

DocCallback Into(Outcome& o) {
    return [&o](bool ok, const JsonDoc& doc) {
        ++o.calls;
        o.ok = ok;
        o.doc = doc;
    };
}

LoopbackServer::Behaviour Fixed(int status, std::string body, double delay = 0) {
    return [=](const LoopbackServer::Request&) { return LoopbackServer::Answer{status, body, delay}; };
}

class NetworkHttp : public ServerGame {};

TEST_F(NetworkHttp, SettingsStartTheClientAndItsHost) {
    LoopbackServer server;
    ASSERT_TRUE(server.ok());
    auto& host = BootWith(server);
    EXPECT_TRUE(Config::configured);
    EXPECT_EQ(Config::loginurl, server.url("/account/user.html?act=login"));
    EXPECT_EQ(Config::timeOffset, 2048);
    EXPECT_NE(host.Find("KorvFW"), nullptr);
    for (const auto& line : host.log()) EXPECT_EQ(line.find(kKey), std::string::npos) << line;
    EXPECT_EQ(host.DumpScene().find(kKey), std::string::npos);
}

TEST_F(NetworkHttp, WithoutSettingsNothingStartsAndNothingIsSent) {
    auto& host = BootSmall();
    host.Frames(2);
    EXPECT_FALSE(Config::configured);
    EXPECT_EQ(host.Find("KorvFW"), nullptr);
    Outcome o;
    Net().Post("http://127.0.0.1:9/x?", 1, 5, {}, Into(o));
    EXPECT_EQ(o.calls, 1);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(eng::net::HttpPump::Instance().inFlight(), 0);
}

TEST_F(NetworkHttp, ASignedAnswerArrivesWithTheFormBody) {
    LoopbackServer server;
    ASSERT_TRUE(server.ok());
    server.Route("/game/s1/data.html", LoopbackServer::SignedAnswer("{'code':1,'ver':'1'}", kKey));
    BootWith(server);
    const int64_t time = Network::RequestTime();
    Fields fields{{"time", std::to_string(time)}, {"gamedata_data", "QUJD+/=="}, {"mname", "a b"}};
    const std::string url = server.url("/game/s1/data.html?act=save4&sip=1.2.3.4") +
                            Network::Form_to_Http(fields, {"gamedata_data"});
    Outcome o;
    Net().Post(url, time, 5, {{"gamedata_data", "QUJD+/=="}}, Into(o));
    ASSERT_TRUE(FramesUntil([&] { return o.calls > 0; }));
    EXPECT_TRUE(o.ok);
    ASSERT_NE(o.doc, nullptr);
    EXPECT_EQ((*o.doc)["code"], 1);
    const auto requests = server.requests("/game/s1/data.html");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, "gamedata_data=QUJD%2B%2F%3D%3D");
    EXPECT_EQ(requests[0].params.at("gamedata_data"), "QUJD+/==");
    EXPECT_EQ(requests[0].params.at("mname"), "a b");
    EXPECT_EQ(requests[0].query.find("gamedata_data"), std::string::npos);
}

TEST_F(NetworkHttp, FaultsTable) {
    LoopbackServer server;
    DroppingListener dropping;
    ASSERT_TRUE(server.ok());
    server.Route("/500", Fixed(500, "oops"));
    server.Route("/garbage", Fixed(200, "<html>not for you</html>"));
    server.Route("/huge", Fixed(200, std::string(Network::kMaxAnswerBytes + 1, '[')));
    server.Route("/digest", Fixed(200, "{\"code\":1}|&&|00000000000000000000000000000000"));
    auto& host = BootWith(server);
    host.ExpectError("Http_to_JsonDoc 错误");
    host.ExpectError("Http_to_JsonDoc 校验失败");
    struct Case {
        const char* what;
        std::string path;
        bool dropped;
        int retry;
        int attempts;  // at most retry + 1
        bool ok;       // an answer (absent document) or a failure (NoNetwork)
    };
    // The client's clock stands still: no attempt here can run out of time.
    const std::vector<Case> cases = {
        {"HTTP error", "/500", false, 2, 3, false},
        {"dropped connections", "/drop", true, 2, 3, false},
        {"an answer past the cap", "/huge", false, 1, 2, false},
        {"garbage: one attempt, absent document", "/garbage", false, 5, 1, true},
        {"a bad digest: one attempt, absent document", "/digest", false, 5, 1, true},
    };
    for (const auto& c : cases) {
        const int before = dropping.accepted();
        Outcome o;
        const std::string url = (c.dropped ? dropping.url(c.path) : server.url(c.path)) + "?time=7";
        Net().Post(url, 7, c.retry, {}, Into(o));
        ASSERT_TRUE(FramesUntil([&] { return o.calls > 0; })) << c.what;
        host.Frames(30);  // nothing more comes
        EXPECT_EQ(o.calls, 1) << c.what;
        EXPECT_EQ(o.ok, c.ok) << c.what;
        const int attempts = c.dropped ? dropping.accepted() - before : server.hits(c.path);
        EXPECT_EQ(attempts, c.attempts) << c.what;
        if (c.ok) {
            EXPECT_EQ(o.doc, nullptr) << c.what;
        } else {
            ASSERT_NE(o.doc, nullptr) << c.what;
            EXPECT_EQ((*o.doc)["errorcode"], ErrorCode::NoNetwork) << c.what;
        }
    }
}

TEST_F(NetworkHttp, AnAttemptTimesOutWhenItsSecondOnTheClientsClockIsUp) {
    LoopbackServer server;
    ASSERT_TRUE(server.ok());
    auto held = std::make_shared<LoopbackServer::Gate>();
    server.Route("/slow", LoopbackServer::HeldUntil(held, Fixed(200, "late")));
    auto& host = BootWith(server);
    Outcome o;
    Net().Post(server.url("/slow?time=7"), 7, 1, {}, Into(o));
    ASSERT_TRUE(FramesUntil([&] { return held->waiting() == 1; }));
    // Just short of the second: the frames return while the attempt is still out there.
    Advance(0.9);
    host.Frames(5);
    EXPECT_EQ(o.calls, 0);
    EXPECT_EQ(server.hits("/slow"), 1);
    Advance(0.1);
    ASSERT_TRUE(FramesUntil([&] { return held->reached() == 2; }));  // the retry
    EXPECT_EQ(o.calls, 0);
    Advance(1.0);
    ASSERT_TRUE(FramesUntil([&] { return o.calls > 0; }));
    held->Release();
    host.Frames(30);
    EXPECT_EQ(o.calls, 1);
    EXPECT_FALSE(o.ok);
    ASSERT_NE(o.doc, nullptr);
    EXPECT_EQ((*o.doc)["errorcode"], ErrorCode::NoNetwork);
    EXPECT_EQ(server.hits("/slow"), 2);
}

TEST_F(NetworkHttp, ASelfSignedServerIsRefused) {
    LoopbackServer plain;
    LoopbackServer tls(true);
    ASSERT_TRUE(plain.ok());
    ASSERT_TRUE(tls.ok());
    tls.Route("/api/api/date.php", LoopbackServer::SignedAnswer("{\"code\":1}", kKey));
    BootWith(plain);
    Outcome o;
    Net().Post(tls.url("/api/api/date.php?&time=7"), 7, 2, {}, Into(o));
    ASSERT_TRUE(FramesUntil([&] { return o.calls > 0; }));
    EXPECT_FALSE(o.ok);
    EXPECT_EQ((*o.doc)["errorcode"], ErrorCode::NoNetwork);
    EXPECT_EQ(tls.hits("/api/api/date.php"), 0);
}

TEST_F(NetworkHttp, TenRequestsInFlightLeaveEveryFrameFree) {
    LoopbackServer server;
    ASSERT_TRUE(server.ok());
    auto held = std::make_shared<LoopbackServer::Gate>();
    server.Route("/hang",
                 LoopbackServer::HeldUntil(held, LoopbackServer::SignedAnswer("{\"code\":1}", kKey)));
    auto& host = BootWith(server);
    std::vector<Outcome> outcomes(10);
    for (auto& o : outcomes) Net().Post(server.url("/hang?time=1"), 1, 0, {}, Into(o));
    ASSERT_TRUE(FramesUntil([&] { return held->waiting() == 10; }));
    // Frames go on while the server sits on every answer.
    const int64_t frame = eng::Time::frameCount();
    host.Frames(20);
    EXPECT_EQ(eng::Time::frameCount(), frame + 20);
    for (const auto& o : outcomes) EXPECT_EQ(o.calls, 0);
    held->Release();
    ASSERT_TRUE(FramesUntil([&] {
        for (const auto& o : outcomes)
            if (o.calls == 0) return false;
        return true;
    }));
    EXPECT_TRUE(host.ok());
    for (const auto& o : outcomes) {
        EXPECT_EQ(o.calls, 1);
        EXPECT_TRUE(o.ok);
    }
}

}  // namespace
}  // namespace game
