// The signing rules the game and the server share, the request checks, and the settings file.
#include <gtest/gtest.h>

#include <ctime>

#include "server/src/ApiRoutes.h"
#include "server/src/FormCodec.h"
#include "server/src/ServerApp.h"
#include "server/src/SessionToken.h"
#include "server/src/SignedRequest.h"
#include "tests/server/TestSettings.h"

namespace {

using namespace srvtest;

TEST(Signature, ExampleFieldsGiveTheKnownDigest) {
    // time=1700000000, sid=3, uid=s2105: the values in key order, "31700000000s2105", then the key.
    srv::Fields fields{{"time", "1700000000"}, {"sid", "3"}, {"uid", "s2105"}};
    EXPECT_EQ(srv::SignFields(fields, kKey), "513af96930b0cec9e90216ad7344f152");
    // The signed answer is the body, the separator |&&| and 32 hex digits. The time passed in does
    // not show in the result.
    EXPECT_EQ(srv::SignAnswer(R"({"code":1})", "1700002048", kKey),
              R"({"code":1}|&&|ba47845fc8101a62bff0f01e893bc377)");
}

TEST(Signature, RawValuesEnterTheDigestAndEncodedOnesTheQuery) {
    srv::Fields fields{{"a", "a b&c"}, {"b", "é"}};
    EXPECT_EQ(srv::SignFields(fields, kKey), "e72b820f3ae0cab1cd17e397f3745278");
    // Encoding serves the URL only: a space becomes +, & becomes %26, and é becomes one escape for
    // each of its two UTF-8 bytes. Decoding also takes lower-case hex digits.
    EXPECT_EQ(srv::FormEncode("a b&c"), "a+b%26c");
    EXPECT_EQ(srv::FormEncode("é"), "%C3%A9");
    EXPECT_EQ(srv::FormDecode("a+b%26c%c3%a9"), "a b&cé");
    // An escape needs two hex digits after the percent sign. With none, with one or with other
    // letters there is no result at all, rather than a partly decoded text.
    EXPECT_FALSE(srv::FormDecode("50%"));
    EXPECT_FALSE(srv::FormDecode("%4"));
    EXPECT_FALSE(srv::FormDecode("%zz"));
}

TEST(Signature, ConstantTimeCompareNeedsEqualText) {
    EXPECT_TRUE(srv::ConstantTimeEquals("abc", "abc"));
    EXPECT_FALSE(srv::ConstantTimeEquals("abc", "abd"));
    EXPECT_FALSE(srv::ConstantTimeEquals("abc", "ab"));
    EXPECT_FALSE(
        srv::ConstantTimeEquals("513af96930b0cec9e90216ad7344f152", "513AF96930B0CEC9E90216AD7344F152"));
}

TEST(SessionToken, HoldsItsNameAndTimeAndEndsAfterItsLifetime) {
    constexpr int64_t kLife = 1000, kSkew = 60;
    std::string t = srv::SessionToken::Issue(kSessionKey, "ann", kNow);
    // The issue time, then HMAC-SHA256 over name, line feed and that time.
    EXPECT_EQ(t.substr(0, t.find('.')), std::to_string(kNow));
    // Ten digits of time, the dot and 64 hex digits for the 32 bytes of SHA-256 make 75
    // characters.
    EXPECT_EQ(t.size(), 10u + 1 + 64);
    // A fixed key, name and time pin the token format to a constant that does not depend on the
    // test clock or the test key.
    EXPECT_EQ(srv::SessionToken::Issue("key", "The quick brown fox jumps over the lazy dog", 0),
              "0.bcc3d8a752b34d482710ad3f13a50e141ecf64ea8d06dc7add8a4655516568ef");
    auto ok = [&](const std::string& token, const std::string& name, int64_t now) {
        return srv::SessionToken::Check(kSessionKey, token, name, now, kLife, kSkew);
    };
    EXPECT_TRUE(ok(t, "ann", kNow));
    // The lifetime includes its last second: 1000 seconds after issue the token holds, at 1001 it
    // has ended.
    EXPECT_TRUE(ok(t, "ann", kNow + kLife));
    EXPECT_FALSE(ok(t, "ann", kNow + kLife + 1));
    // A token may seem to come from the future by up to the skew, which allows for clocks that
    // disagree: 60 seconds early passes, 61 does not.
    EXPECT_TRUE(ok(t, "ann", kNow - kSkew));
    EXPECT_FALSE(ok(t, "ann", kNow - kSkew - 1));
    EXPECT_FALSE(ok(t, "Ann", kNow));
    // The line feed separates name and time in the signed text, so a name that ends in one must
    // not pass for the plain name.
    EXPECT_FALSE(ok(t, "ann\n", kNow));
    EXPECT_FALSE(srv::SessionToken::Check("another-session-key", t, "ann", kNow, kLife, kSkew));
    // The genuine digest is reused below so that the time part is put to the test. "0" and "+"
    // before the token leave the number equal but change its text, and the twenty nines do not fit
    // in 64 bits.
    std::string mac = t.substr(t.find('.') + 1);
    for (const std::string& bad : {std::string(), std::string("."), std::to_string(kNow), "." + mac, "0" + t,
                                   "+" + t, "-1." + mac, "99999999999999999999." + mac, t + "0",
                                   t.substr(0, t.size() - 1), t + ".", std::to_string(kNow) + " ." + mac})
        EXPECT_FALSE(ok(bad, "ann", kNow)) << bad;
}

// Builds a request as the HTTP library hands it over.
httplib::Request MakeRequest(const std::string& target, const std::string& body = "") {
    // Only these four members are set. The library's parsed parameters stay empty, so the query
    // has to be read from target.
    httplib::Request r;
    r.method = "POST";
    r.target = target;
    // Without a question mark find gives npos, and substr then keeps the whole target as the path.
    r.path = target.substr(0, target.find('?'));
    r.body = body;
    return r;
}

std::string Signed(std::string query, const srv::Fields& fields) {
    // Each field brings its own leading &, so a query that starts as "/x?" becomes
    // "/x?&uid=1&sign=...". The parser has to put up with the empty piece after the question mark.
    for (const auto& [k, v] : fields) query += "&" + k + "=" + srv::FormEncode(v);
    return query + "&sign=" + srv::SignFields(fields, kKey);
}

TEST(SignedRequest, AcceptsTheGamesFormAndLeavesActSipAndSignUnsigned) {
    srv::Settings s = MakeSettings(":memory:");
    srv::Fields f{{"time", std::to_string(kNow + kOffset)}, {"mname", "a b"}, {"gamedata_data", "QUJD"}};
    srv::Fields inQuery = f;
    // The save data travels in the body but is signed with the rest, so it leaves the query copy
    // and stays in f, from which the digest is made.
    inQuery.erase("gamedata_data");
    std::string target = "/game/s1/data.html?act=save4&sip=10.0.0.1";
    for (const auto& [k, v] : inQuery) target += "&" + k + "=" + srv::FormEncode(v);
    target += "&sign=" + srv::SignFields(f, kKey);
    auto r = srv::SignedRequest::Parse(MakeRequest(target, "gamedata_data=QUJD"), "gamedata_data", s, kNow);
    EXPECT_EQ(r.Act(), "save4");
    EXPECT_EQ(r.Get("mname"), "a b");
    EXPECT_EQ(r.Get("gamedata_data"), "QUJD");
    // An unsigned sip is accepted but dropped, so later code cannot mistake it for a signed value.
    EXPECT_FALSE(r.Has("sip"));
    EXPECT_EQ(r.Time(), std::to_string(kNow + kOffset));
}

TEST(SignedRequest, RefusesWhatIsNotExactlyAsSigned) {
    srv::Settings s = MakeSettings(":memory:");
    // Request times run on the server clock plus the configured offset, so the time window is
    // measured around this sum and not around kNow.
    std::string now = std::to_string(kNow + kOffset);
    std::string good = Signed("/api/api/date.php?", {{"time", now}, {"uid", "s2105"}});
    std::string tampered = good;
    // Both values have five characters and the digest stays as it was, so only the signed value
    // differs from the good request.
    tampered.replace(tampered.find("s2105"), 5, "s2106");
    std::string upper = good;
    for (std::size_t i = upper.find("sign=") + 5; i < upper.size(); ++i)
        upper[i] = static_cast<char>(toupper(upper[i]));
    // Status 403 stands for a wrong signature or a time outside the window, 400 for a malformed
    // request and 413 for one that is too big. The window includes its edge: 300 seconds off
    // passes, 301 does not. The least and greatest 64-bit times must end in 403, so the distance
    // to the clock must not overflow into the window.
    struct Case {
        const char* what;
        std::string target;
        std::string body;
        int status;
    } cases[] = {
        {"good", good, "", 200},
        {"no signature", "/api/api/date.php?&time=" + now, "", 403},
        {"changed value", tampered, "", 403},
        {"upper-case digest", upper, "", 403},
        {"signed with another key", "/x?&time=" + now + "&sign=" + srv::Md5Hex(now + "another-key-123456789"),
         "", 403},
        {"replayed old time", Signed("/x?", {{"time", std::to_string(kNow + kOffset - 301)}}), "", 403},
        {"time ahead", Signed("/x?", {{"time", std::to_string(kNow + kOffset + 301)}}), "", 403},
        {"time at the window's edge", Signed("/x?", {{"time", std::to_string(kNow + kOffset - 300)}}), "",
         200},
        {"time not a number", Signed("/x?", {{"time", "12ab"}}), "", 400},
        {"time at the least number", Signed("/x?", {{"time", "-9223372036854775808"}}), "", 403},
        {"time at the greatest number", Signed("/x?", {{"time", "9223372036854775807"}}), "", 403},
        {"time beyond any number", Signed("/x?", {{"time", "99999999999999999999"}}), "", 400},
        {"no time", Signed("/x?", {{"uid", "1"}}), "", 400},
        {"field twice", good + "&uid=s2105", "", 400},
        {"bad escape", good + "&x=%G1", "", 400},
        {"upper-case key", Signed("/x?", {{"time", now}, {"UID", "1"}}), "", 400},
        {"body where none belongs", good, "gamedata_data=QUJD", 400},
        {"URL too long", Signed("/x?", {{"time", now}, {"log", std::string(1100, 'x')}}), "", 413},
        {"body too large", good, "gamedata_data=" + std::string(5000, 'A'), 413},
    };
    for (const Case& c : cases) {
        // Parse reports a refusal by throwing, so 200 stays in place when nothing is thrown.
        int status = 200;
        try {
            // No request here may carry a body. The short one ends in 400 but the one with 5000
            // letters in 413, so size has to be judged first.
            srv::SignedRequest::Parse(MakeRequest(c.target, c.body), "", s, kNow);
        } catch (const srv::Rejection& r) {
            status = r.status;
            EXPECT_FALSE(r.reason.empty()) << c.what;
        }
        EXPECT_EQ(status, c.status) << c.what;
    }
}

TEST(SignedRequest, TheWindowAndTheClockAreTheSameInEveryTimeZone) {
    srv::Settings s = MakeSettings(":memory:");
    for (const char* zone : kZones) {
        ZoneGuard z(zone);
        // The server clock is Unix time whatever the zone.
        int64_t before = std::time(nullptr);
        int64_t now = srv::ServerApp::SystemClock();
        int64_t after = std::time(nullptr);
        EXPECT_GE(now, before) << zone;
        EXPECT_LE(now, after) << zone;
        auto status = [&](int64_t shift) {
            try {
                srv::SignedRequest::Parse(
                    MakeRequest(Signed("/x?", {{"time", std::to_string(kNow + kOffset + shift)}})), "", s,
                    kNow);
            } catch (const srv::Rejection& r) {
                return r.status;
            }
            return 200;
        };
        for (int64_t shift : {-300, 0, 300}) EXPECT_EQ(status(shift), 200) << zone << " " << shift;
        for (int64_t shift : {-3600, -1800, -301, 301, 1800, 3600})
            EXPECT_EQ(status(shift), 403) << zone << " " << shift;
        EXPECT_EQ(srv::ApiRoutes::DayEnd(kNow), 1798070400) << zone;
        EXPECT_EQ(srv::ApiRoutes::WeekEnd(kNow), 1798416000) << zone;
    }
    // The zones above really moved the local clock (else the loop proved nothing).
    ZoneGuard sydney("AEST-10AEDT,M10.1.0,M4.1.0/3");
    std::time_t t = kNow;
    std::tm local{};
    localtime_r(&t, &local);
    EXPECT_EQ(local.tm_gmtoff, 11 * 3600);  // summer time there in December
}

TEST(ServerClock, DayAndWeekEndInUtc) {
    // 2026-12-23 is a Wednesday; the week ends at Monday 2026-12-28 00:00 UTC.
    EXPECT_EQ(srv::ApiRoutes::DayEnd(kNow), 1798070400);
    // Four days, or 345600 seconds, after the end of that Wednesday.
    EXPECT_EQ(srv::ApiRoutes::WeekEnd(kNow), 1798416000);
    EXPECT_EQ(srv::ApiRoutes::DayEnd(1798070400), 1798070400 + 86400);  // midnight starts the next day
    // Monday midnight already belongs to the new week, so its end lies a full seven days on. One
    // second earlier the old week still counts.
    EXPECT_EQ(srv::ApiRoutes::WeekEnd(1798416000), 1798416000 + 7 * 86400);
    EXPECT_EQ(srv::ApiRoutes::WeekEnd(1798416000 - 1), 1798416000);
}

TEST(Versions, ComparePartByPart) {
    // Parts compare as numbers: 10 is above 9, although as text "10" sorts before "9".
    EXPECT_GT(srv::ApiRoutes::CompareVersions("1.10.0", "1.9.9"), 0);
    // A part that one side lacks counts as zero, so 1.2 equals 1.2.0 but is below 1.2.1.
    EXPECT_EQ(srv::ApiRoutes::CompareVersions("1.2", "1.2.0"), 0);
    EXPECT_LT(srv::ApiRoutes::CompareVersions("1.2", "1.2.1"), 0);
    EXPECT_LT(srv::ApiRoutes::CompareVersions("1.0.0", "2"), 0);
}

TEST(Settings, RefusesAFileItCannotServeSafely) {
    std::string error;
    EXPECT_TRUE(srv::Settings::Parse(SettingsJson("x.db"), "/data", error)) << error;
    EXPECT_EQ(srv::Settings::Parse(SettingsJson("x.db"), "/data", error)->database, "/data/x.db");
    EXPECT_EQ(srv::Settings::Parse(SettingsJson("host=db dbname=qq"), "/data", error)->database,
              "host=db dbname=qq");
    for (
        const char* bad :
        {"", "[1]", R"({"loginCheck": "x"})", R"({"key": "short", "loginCheck": "x"})",
         R"({"key": "ABCDEFGHIJKLMNOPQRSTU", "loginCheck": "x"})", R"({"key": "k3y-for.tests!0123456"})",
         R"({"key": "k3y-for.tests!0123456", "loginCheck": "x", "server": {"listeners": [{"cert": "c.pem"}]}})",
         R"({"key": "k3y-for.tests!0123456", "loginCheck": "x", "server": {"passwordIterations": 1}})",
         R"({"key": "k3y-for.tests!0123456", "loginCheck": "x", "server": {"sessionKey": "short"}})",
         R"({"key": "k3y-for.tests!0123456", "loginCheck": "x", "server": {"sessionLifetime": 0}})",
         R"({"key": "k3y-for.tests!0123456", "loginCheck": "x", "server": {"rateLimits": {"signIn": {"burst": 0}}}})",
         R"({"key": "k3y-for.tests!0123456", "loginCheck": "x", "server": {"headerTimeout": 0}})",
         R"({"key": "k3y-for.tests!0123456", "loginCheck": "x", "server": {"requestTimeout": 5}})",
         R"({"key": "k3y-for.tests!0123456", "loginCheck": "x", "server": {"connectionsPerAddress": 0}})",
         R"({"key": "k3y-for.tests!0123456", "loginCheck": "x", "server": {"gameServers": [{"code": "s1"}, {"code": "s1"}]}})"}) {
        error.clear();
        EXPECT_FALSE(srv::Settings::Parse(bad, "", error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(Settings, AMalformedFileIsReportedWithoutItsText) {
    // Cut short inside the key: the JSON parser's own message would quote it.
    const std::string text = R"({"loginCheck": "x", "key": "k3y-for.tests!0123456)";
    std::string error;
    EXPECT_FALSE(srv::Settings::Parse(text, "", error));
    EXPECT_EQ(error.find("k3y"), std::string::npos) << error;
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(srv::Settings::Parse(R"({"key": "k3y-for.tests!0123456", "loginCheck": 5})", "", error));
    EXPECT_EQ(error.find("k3y"), std::string::npos) << error;
    EXPECT_FALSE(error.empty());
}

TEST(Settings, AFreshFileHasARandomValidKeyAndTheLoopbackLayout) {
    std::string error;
    // Two separate files are made because only a comparison shows that key and session key are
    // drawn anew each time.
    auto a = srv::Settings::Parse(srv::Settings::Fresh(18620), "", error);
    auto b = srv::Settings::Parse(srv::Settings::Fresh(18620), "", error);
    ASSERT_TRUE(a && b) << error;
    EXPECT_NE(a->key, b->key);
    EXPECT_GE(a->sessionKey.size(), 32u);
    EXPECT_NE(a->sessionKey, b->sessionKey);
    EXPECT_EQ(a->sessionLifetime, 30 * 24 * 3600);
    EXPECT_EQ(a->loginCheck.size(), 9u);
    EXPECT_GE(a->timeOffset, 1000);
    EXPECT_LE(a->timeOffset, 9999);
    // The addresses are read from the raw JSON of a third file, which works because they depend on
    // the port and not on the random values.
    auto urls = nlohmann::json::parse(srv::Settings::Fresh(18620))["urls"];
    EXPECT_EQ(urls["server"], "http://127.0.0.1:18620/game/s1/");
    EXPECT_EQ(urls["online"], "http://127.0.0.1:18620/api/");
    // Asserted rather than expected, since the next line reads the second element.
    ASSERT_EQ(a->gameServers.size(), 2u);
    EXPECT_EQ(a->gameServers[1].code, "s2");
}

}  // namespace
