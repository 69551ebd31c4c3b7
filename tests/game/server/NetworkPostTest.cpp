// The signed call with retries over a fake transport, the client clock and the server clock tick.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/server/KorvFW.h"
#include "game/server/Network.h"
#include "game/server/ServerSettings.h"

namespace game::TalvikFW {
namespace {

constexpr const char* kKey = "tq7m.2k9-x4b!p0z_w8s3";

// Records every attempt; answers each with the next scripted reply, or holds it for the test.
struct FakeTransport {
    struct Call {
        std::string url;
        Fields body;
        TextCallback done;
    };
    struct Reply {
        bool ok;
        std::string text;
    };
    std::vector<Call> calls;
    std::vector<Reply> script;  // consumed in order; when empty, attempts are held
    void Install(Network& n) {
        n.transport = [this](const std::string& url, const Fields& body, TextCallback done) {
            calls.push_back({url, body, done});
            if (calls.size() <= script.size()) {
                const Reply r = script[calls.size() - 1];
                done(r.ok, r.text);
            }
        };
    }
};

std::string Signed(const std::string& text, int64_t time) {
    return text + "|&&|" + Network::md5(text + std::to_string(time) + kKey);
}

class NetworkPost : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetConsoleEnabled(false);
        Config::Key = kKey;
        Network::ResetForTests();
        fake_.Install(Network::instance());
    }
    void TearDown() override {
        Network::ResetForTests();
        ServerSettings::Clear();
        eng::Log::SetConsoleEnabled(true);
    }
    struct Result {
        int calls = 0;
        bool ok = false;
        JsonDoc doc;
    };
    DocCallback Into(Result& r) {
        return [&r](bool ok, const JsonDoc& doc) {
            ++r.calls;
            r.ok = ok;
            r.doc = doc;
        };
    }
    FakeTransport fake_;
};

TEST_F(NetworkPost, RetriesTable) {
    const int64_t t = 1700000000;
    const FakeTransport::Reply down{false, "connection refused"};
    const FakeTransport::Reply http500{false, "HTTP 500"};
    const FakeTransport::Reply good{true, Signed("{\"code\":1}", t)};
    const FakeTransport::Reply badDigest{true, "{\"code\":1}|&&|0123"};
    struct Case {
        const char* what;
        int retry;
        std::vector<FakeTransport::Reply> replies;
        size_t attempts;
        bool ok;
        bool doc;  // a document is delivered
    };
    const std::vector<Case> cases = {
        {"every attempt fails: retry + 1 attempts, one failure", 5, std::vector(6, down), 6, false, true},
        {"no retries", 0, {http500}, 1, false, true},
        {"the third attempt answers", 5, {down, http500, good}, 3, true, true},
        {"a bad digest is an answer: no retry, absent document", 5, {badDigest}, 1, true, false},
    };
    for (const auto& c : cases) {
        fake_ = {};
        fake_.script = c.replies;
        fake_.Install(Network::instance());
        Result r;
        const Fields body{{"gamedata_data", "QUJD"}};
        Network::instance().Post("http://h/x?act=a&sign=1", t, c.retry, body, Into(r));
        EXPECT_EQ(fake_.calls.size(), c.attempts) << c.what;
        EXPECT_EQ(r.calls, 1) << c.what;
        EXPECT_EQ(r.ok, c.ok) << c.what;
        ASSERT_EQ(r.doc != nullptr, c.doc) << c.what;
        if (!c.ok) {
            EXPECT_EQ((*r.doc)["errorcode"], ErrorCode::NoNetwork) << c.what;
        } else if (c.doc) {
            EXPECT_EQ((*r.doc)["code"], 1) << c.what;
        }
        for (const auto& call : fake_.calls) {
            EXPECT_EQ(call.url, "http://h/x?act=a&sign=1") << c.what;
            EXPECT_EQ(call.body, body) << c.what;
        }
    }
}

TEST_F(NetworkPost, LateAnswersAreRetriedOneAtATimeAndCalledBackOnce) {
    Result r;
    Network::instance().Post("http://h/y?", 5, 2, {}, Into(r));
    ASSERT_EQ(fake_.calls.size(), 1u);
    fake_.calls[0].done(false, "timed out");
    ASSERT_EQ(fake_.calls.size(), 2u);  // the next attempt starts at once
    EXPECT_EQ(r.calls, 0);
    fake_.calls[1].done(true, Signed("{'code':2}", 5));
    fake_.calls[1].done(false, "a transport that answers twice");
    fake_.calls[0].done(true, Signed("{'code':3}", 5));
    EXPECT_EQ(fake_.calls.size(), 2u);
    ASSERT_EQ(r.calls, 1);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ((*r.doc)["code"], 2);
}

TEST_F(NetworkPost, AnAnswerAfterAResetIsDropped) {
    Result r;
    Network::instance().Post("http://h/z?", 5, 5, {}, Into(r));
    ASSERT_EQ(fake_.calls.size(), 1u);
    TextCallback held = fake_.calls[0].done;
    Network::ResetForTests();
    held(false, "late");
    EXPECT_EQ(fake_.calls.size(), 1u);  // no retry on the old instance's transport
    EXPECT_EQ(r.calls, 1);              // the call still ends once, as a failure
    EXPECT_FALSE(r.ok);
}

TEST_F(NetworkPost, RawAttemptHandsOverTheText) {
    fake_.script = {{true, "plain|text"}};
    bool ok = false;
    std::string text;
    int calls = 0;
    Network::instance().Post("http://h/raw", {}, [&](bool o, const std::string& t) {
        ++calls;
        ok = o;
        text = t;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ok);
    EXPECT_EQ(text, "plain|text");
}

TEST_F(NetworkPost, WithoutSettingsTheDefaultTransportSendsNothing) {
    Network::ResetForTests();  // the default transport again
    ServerSettings::Clear();
    Result r;
    Network::instance().Post("http://127.0.0.1:9/never", 1, 5, {}, Into(r));
    EXPECT_EQ(r.calls, 1);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ((*r.doc)["errorcode"], ErrorCode::NoNetwork);
}

class ClientClock : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        hadTz_ = tz != nullptr;
        if (tz) oldTz_ = tz;
        eng::Time::SetWallClock([] { return int64_t{1767225600}; });  // 2026-01-01 00:00 UTC
    }
    void TearDown() override {
        if (hadTz_) {
            setenv("TZ", oldTz_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
        eng::Time::SetWallClock(nullptr);
        ServerSettings::Clear();
    }
    static void Zone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
    bool hadTz_ = false;
    std::string oldTz_;
};

TEST_F(ClientClock, IsUnixTimeInEveryZone) {
    // Zones whose offset on one of the dates differs from their offset on 1 January 1970: summer
    // time by rule (these need no zone database), and the database's own histories where it is
    // installed (London kept summer time through the winter of 1970, Singapore moved by half an
    // hour).
    const std::vector<std::string> zones = {"UTC0", "XYZ-3", "GMT0BST,M3.5.0/1,M10.5.0",
                                            "AEST-10AEDT,M10.1.0,M4.1.0/3", "EST5EDT,M3.2.0,M11.1.0"};
    const std::vector<std::string> named = {"Europe/London", "Australia/Sydney", "Asia/Singapore",
                                            "America/New_York", "Pacific/Chatham"};
    const int64_t dates[] = {1767225600, 1783036800};  // 2026-01-01 and 2026-07-03, 00:00 UTC
    Config::timeOffset = 2048;
    std::vector<std::string> all = zones;
    for (const auto& zone : named)
        if (std::filesystem::exists("/usr/share/zoneinfo/" + zone)) all.push_back(zone);
    for (const auto& zone : all) {
        Zone(zone.c_str());
        for (const int64_t date : dates) {
            eng::Time::SetWallClock([date] { return date; });
            EXPECT_EQ(Network::GetCurTime(), date) << zone << " at " << date;
            EXPECT_EQ(Network::RequestTime(), date + 2048) << zone << " at " << date;
        }
    }
}

TEST(KorvFWClock, AddsAtMostOneSecondAFrame) {
    eng::Scene scene;
    scene.MakeCurrent();
    Network::ResetForTests();
    KorvFW* host = Network::GetKorvFW();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->gameObject()->name(), "KorvFW");
    EXPECT_EQ(Network::GetKorvFW(), host);
    Network::instance().cursertime = 100;
    eng::Time::SetFixedStep(2.5);
    for (int i = 0; i < 4; ++i) scene.Frame();
    EXPECT_EQ(Network::instance().cursertime, 104);
    eng::Time::SetFixedStep(0.25);
    for (int i = 0; i < 8; ++i) scene.Frame();
    // 6 s owed from the long frames plus 2 s of short ones: caught up one second a frame.
    EXPECT_EQ(Network::instance().cursertime, 104 + 8);
    eng::Time::Reset();
    Network::ResetForTests();
}

}  // namespace
}  // namespace game::TalvikFW
