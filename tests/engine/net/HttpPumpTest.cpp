// The request pump against real servers on the loopback interface.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/net/FormEncoding.h"
#include "engine/net/HttpPump.h"
#include "tests/support/net/LoopbackServer.h"

namespace eng::net {
namespace {

using test_support::DroppingListener;
using test_support::LoopbackServer;

// Polls as frames would until the request ends; a minute of real time bounds only a hang.
bool PollUntilDone(HttpPump& pump, const HttpRequest& r) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!r.IsDone() && std::chrono::steady_clock::now() < end) {
        pump.Poll();
        if (!r.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return r.IsDone();
}

LoopbackServer::Behaviour Fixed(int status, std::string body, double delay = 0) {
    return [=](const LoopbackServer::Request&) { return LoopbackServer::Answer{status, body, delay}; };
}

TEST(FormEncoding, SpacesPlusReservedBytesHex) {
    EXPECT_EQ(FormEncode("aZ09*-._"), "aZ09*-._");
    EXPECT_EQ(FormEncode("a b&c=d+e/~"), "a+b%26c%3Dd%2Be%2F%7E");
    EXPECT_EQ(FormEncode("好"), "%E5%A5%BD");
}

TEST(HttpPump, PostsAFormAndReadsTheAnswer) {
    LoopbackServer server;
    ASSERT_TRUE(server.ok());
    server.Route("/echo", [](const LoopbackServer::Request& r) {
        return LoopbackServer::Answer{200, "got " + r.params.at("gamedata_data"), 0};
    });
    HttpPump pump;
    auto r = pump.Post(server.url("/echo?time=5"), "gamedata_data=" + FormEncode("a+b c"),
                       "application/x-www-form-urlencoded");
    EXPECT_FALSE(r->IsDone());  // starting only queues it
    ASSERT_TRUE(PollUntilDone(pump, *r));
    EXPECT_TRUE(r->ok()) << r->error();
    EXPECT_EQ(r->status(), 200);
    EXPECT_EQ(r->body(), "got a+b c");
    ASSERT_EQ(server.hits("/echo"), 1);
    EXPECT_EQ(server.requests("/echo")[0].query, "time=5");
    EXPECT_EQ(pump.inFlight(), 0);
}

TEST(HttpPump, FailuresTable) {
    LoopbackServer server;
    DroppingListener dropping;
    ASSERT_TRUE(server.ok());
    server.Route("/500", Fixed(500, "oops"));
    server.Route("/404", Fixed(404, "no"));
    server.Route("/slow", Fixed(200, "late", 3));
    server.Route("/big", Fixed(200, std::string(5000, 'x')));
    struct Case {
        const char* what;
        std::string url;
        long timeoutMs;
        const char* error;  // part of the error text
        size_t maxBody = 0;
    };
    const std::vector<Case> cases = {
        {"HTTP error", server.url("/500"), 0, "HTTP 500"},
        {"HTTP 404", server.url("/404"), 0, "HTTP 404"},
        {"past the time-out", server.url("/slow"), 300, "imeout"},
        {"dropped connection", dropping.url("/x"), 1000, ""},
        {"nobody listening", "http://127.0.0.1:9/", 1000, ""},
        {"a body past the cap", server.url("/big"), 0, "the answer is larger than 4999 bytes", 4999},
    };
    HttpPump pump;
    for (const auto& c : cases) {
        HttpOptions o;
        o.timeoutMs = c.timeoutMs;
        o.maxBodyBytes = c.maxBody;
        auto r = pump.Post(c.url, "", "application/x-www-form-urlencoded", o);
        ASSERT_TRUE(PollUntilDone(pump, *r)) << c.what;
        EXPECT_FALSE(r->ok()) << c.what;
        EXPECT_FALSE(r->error().empty()) << c.what;
        EXPECT_NE(r->error().find(c.error), std::string::npos) << c.what << ": " << r->error();
        EXPECT_LE(r->body().size(), c.maxBody ? c.maxBody : 5000) << c.what;
    }
    // A body of exactly the cap is whole.
    HttpOptions atCap;
    atCap.maxBodyBytes = 5000;
    auto whole = pump.Get(server.url("/big"), atCap);
    ASSERT_TRUE(PollUntilDone(pump, *whole));
    EXPECT_TRUE(whole->ok()) << whole->error();
    EXPECT_EQ(whole->body().size(), 5000u);
    EXPECT_GE(dropping.accepted(), 1);
}

TEST(HttpPump, APollReturnsWhileARequestHangs) {
    LoopbackServer server;
    ASSERT_TRUE(server.ok());
    auto gate = std::make_shared<LoopbackServer::Gate>();
    server.Route("/hang", LoopbackServer::HeldUntil(gate, Fixed(200, "late")));
    HttpPump pump;
    auto r = pump.Get(server.url("/hang"));
    while (gate->waiting() == 0) {
        pump.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Each poll comes back with the request still open: a frame is never held up by it.
    for (int i = 0; i < 20; ++i) {
        pump.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(r->IsDone());
    EXPECT_EQ(pump.inFlight(), 1);
    r->Cancel();
    EXPECT_TRUE(r->IsDone());
    EXPECT_EQ(r->error(), "cancelled");
    EXPECT_EQ(pump.inFlight(), 0);
}

TEST(HttpPump, ASelfSignedCertificateIsRefused) {
    LoopbackServer server(true);
    ASSERT_TRUE(server.ok());
    server.Route("/ok", Fixed(200, "should not be read"));
    HttpPump pump;
    HttpOptions o;
    o.timeoutMs = 60000;  // only so that a broken handshake cannot hang the test
    auto r = pump.Post(server.url("/ok"), "", "application/x-www-form-urlencoded", o);
    ASSERT_TRUE(PollUntilDone(pump, *r));
    EXPECT_FALSE(r->ok());
    EXPECT_NE(r->error().find("certificate"), std::string::npos) << r->error();
    EXPECT_TRUE(r->body().empty());
    EXPECT_EQ(server.hits("/ok"), 0);
}

TEST(HttpPump, HeadGivesTheLengthAndARangeArrivesWhileItRuns) {
    LoopbackServer server;
    ASSERT_TRUE(server.ok());
    std::string bytes(64 * 1024, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 256);
    server.ServeFile("/file", bytes, 4096, 15);
    HttpPump pump;
    auto head = pump.Head(server.url("/file"));
    ASSERT_TRUE(PollUntilDone(pump, *head));
    ASSERT_TRUE(head->ok()) << head->error();
    EXPECT_EQ(head->contentLength(), static_cast<int64_t>(bytes.size()));
    EXPECT_TRUE(head->body().empty());

    HttpOptions o;
    o.headers = {"Range: bytes=1000-" + std::to_string(bytes.size())};
    auto get = pump.Get(server.url("/file"), o);
    bool partialSeen = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!get->IsDone() && std::chrono::steady_clock::now() < end) {
        pump.Poll();
        if (!get->IsDone() && !get->body().empty()) partialSeen = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(get->ok()) << get->error();
    EXPECT_TRUE(partialSeen);
    EXPECT_EQ(get->status(), 206);
    EXPECT_EQ(get->body().size(), bytes.size() - 1000);
    EXPECT_TRUE(get->body() == bytes.substr(1000));  // (not printed: binary)
    EXPECT_EQ(server.requests("/file").back().range, "bytes=1000-" + std::to_string(bytes.size()));
}

}  // namespace
}  // namespace eng::net
