// Requests an attacker sends: replayed and rolled-back saves, text the stores would keep differently,
// and request text meant to fake lines in the server's log. Each case is one that once got through.
#include "engine/core/Log.h"
#include "tests/server/PostgresInstance.h"
#include "tests/server/endpoints/ServerFixture.h"

namespace {

using namespace srvtest;
using nlohmann::json;

// Sends real HTTP requests to a server running inside the test process and checks both the reply
// and what was stored. The suite covers saves, body size, log text, gift codes and request budgets
// on the fixture's server, and a second suite repeats the text checks on each store. Tests that
// need other settings reset app_ and call StartWith again before sending anything. Where a refusal
// must leave no trace, Counts() is taken before and compared after. The server's clock stands at
// kNow unless a test passes its own.
class Abuse : public ServerFixture {};

// A save is taken when its version is above the stored one. After the loop the stored version is
// 5, so 5 and 3 both answer -2, a signed game answer, while a version outside the accepted range
// is refused earlier with a plain 400.
TEST_F(Abuse, SavesOnlyGoForwardAndAReplayIsRefused) {
    Session a = SignIn("s1", "ann");
    // The game's own saves, one up each time, keep passing.
    for (int v = 1; v <= 5; ++v)
        ASSERT_EQ(Save("s1", "ann", a, "QUJD" + std::string(v % 2 ? "" : "RA=="), v).Code(), 1);
    EXPECT_EQ(Save("s1", "ann", a, "QUJD", 5).Code(), -2);                 // the same save played again
    EXPECT_EQ(Save("s1", "ann", a, "T0xE", 3).Code(), -2);                 // an older one
    EXPECT_FALSE(Save("s1", "ann", a, "T0xE", 3).answer.contains("ver"));  // the game reports it
    struct Case {
        const char* savever;
        int status;
    } malformed[] = {{"-5", 400}, {"9223372036854775807", 400}, {"9007199254740993", 400}};
    // Taken after the good saves, so the comparison covers the malformed requests alone. Counts
    // would not show a record overwritten in place, which is why the version is loaded and checked
    // as well.
    auto before = Counts();
    for (const Case& c : malformed) {
        Reply r = C().Post("/game/s1/data.html?act=save4",
                           {{"secret", a.secret},
                            {"mname", "ann"},
                            {"gamedata_data", "WldY"},
                            {"gamedata_savever", c.savever},
                            {"gamedata_pwd", a.token}},
                           "gamedata_data");
        EXPECT_EQ(r.status, c.status) << c.savever << ": " << r.body;
    }
    EXPECT_EQ(Counts(), before);
    Reply kept = Load("s1", "ann", a);
    EXPECT_EQ(kept.answer["gamedata_savever"], 5);
    // The load hands out a new save token and retires the one before it. Without taking it over,
    // the last save would answer -2 for its token and say nothing about the version. That save
    // also shows that versions may skip: 5 is followed by 2^53, while 2^53 + 1 was refused above.
    a.token = kept.answer["gamedata_pwd"];
    EXPECT_EQ(Save("s1", "ann", a, "TkVX", 9007199254740992).Code(), 1);  // 2^53, the largest count
}

TEST_F(Abuse, AFormBodyUpToTheDocumentedLimitIsTaken) {
    app_.reset();
    srv::Settings settings = MakeSettings(dir_.File("big.db"));
    // 65536 bytes, up from the 4096 of the common test settings. The 40000-character blob fits and
    // the 70000-character one does not, so the 413 comes from this setting.
    settings.maxBodyBytes = 64 * 1024;
    StartWith(settings);
    Session a = SignIn("s1", "ann");
    std::string blob(40000, 'Q');  // beyond the HTTP library's own 8 KB cap on form bodies
    EXPECT_EQ(Save("s1", "ann", a, blob, 1).Code(), 1);
    EXPECT_EQ(Load("s1", "ann", a).answer["gamedata_data"], blob);
    EXPECT_EQ(Save("s1", "ann", a, std::string(70000, 'Q'), 2).status, 413);
}

// The first request puts an escape character and a NUL in the path, the second a line break in a
// field name. Both must be logged as visible \x escapes, so that one request stays one log line.
TEST_F(Abuse, RequestTextIsEscapedInTheLog) {
    std::vector<std::string> lines;
    // The hook writes to a local vector by reference, so it has to be removed before the test
    // ends.
    int hook = eng::Log::AddHook(
        [&](const std::string& message, const std::string&, eng::LogType) { lines.push_back(message); });
    Reply path = C().Post("/api/x%1B[2J%00?", {});
    std::string now = std::to_string(kNow + kOffset);
    // Signed correctly, with the time moved by kOffset as the server expects, so the request gets
    // past the signature check. The 400 is then for the field name and not a 403 for the
    // signature.
    Reply field = C().Raw("/api/api/date.php?&time=" + now + "&sign=" + srv::Md5Hex(now + kKey),
                          "a%0Aserver: stopping=1", now);
    eng::Log::RemoveHook(hook);
    EXPECT_EQ(path.status, 404);
    EXPECT_EQ(field.status, 400);
    // Stops the test here unless each request logged exactly one message, because both elements
    // are indexed below.
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines)
        EXPECT_EQ(line.find_first_of(std::string("\n\r\x1b\0", 4)), std::string::npos) << line;
    EXPECT_NE(lines[0].find("/api/x\\x1b[2J\\x00"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("a\\x0aserver: stopping"), std::string::npos) << lines[1];
}

TEST_F(Abuse, AGiftCodeOncePerAccountTakesMadeUpIdsOnlyOnce) {
    Session ann = SignIn("s1", "ann");
    // Name and code are fixed and the id and secret vary, so a test can pair a genuine secret with
    // an id that does not belong to it.
    auto card = [&](const std::string& userid, const std::string& secret) {
        return C().Post("/api/api/ddl_card.php?act=use3", {{"scode", "s1"},
                                                           {"userid", userid},
                                                           {"mac", "ann"},
                                                           {"code", "WELCOME"},
                                                           {"pid", "11"},
                                                           {"cid", "7"},
                                                           {"secret", secret}});
    };
    int granted = 0;
    // Ids s11000 to s11049 all come with ann's own secret. One grant in fifty shows that the use
    // is booked on the account the secret proves, not on the id sent.
    for (int i = 0; i < 50; ++i) granted += card("s1" + std::to_string(1000 + i), ann.secret).Code() == 1;
    EXPECT_EQ(granted, 1);
    // Without the user's secret nothing is granted, whatever the id.
    Session bob = SignIn("s1", "bob");
    // Bob's id is genuine here, so the secret alone causes the -2. Leaving the field out
    // altogether is a malformed request and gives 400.
    EXPECT_EQ(card(bob.uid, "0123456789abcdef0123456789abcdef").Code(), -2);
    EXPECT_EQ(
        C().Post("/api/api/ddl_card.php?act=use3",
                 {{"scode", "s1"}, {"userid", "s19"}, {"mac", "bob"}, {"code", "WELCOME"}, {"cid", "7"}})
            .status,
        400);
    EXPECT_EQ(Counts()["gift_uses"], 1);
}

// Each budget is a burst followed by a refill per minute, and the server's clock moves just when
// the test moves now. Every call uses a new name from the same address, so names do not earn a
// fresh budget. Registrations pass while the sign-in budget is spent, so the two are counted
// apart.
TEST_F(Abuse, SignInsRegistrationsAndLogsHaveABudgetPerAddress) {
    app_.reset();
    int64_t now = kNow;
    srv::Settings settings = MakeSettings(dir_.File("limits.db"));
    settings.signInLimit = {5, 60};   // five at once, then one a second
    settings.registerLimit = {3, 6};  // three, then one each ten seconds
    settings.logLimit = {4, 60};
    settings.logBytesLimit = {450, 60};
    settings.maxLogBytes = 200;
    StartWith(settings, [&] { return now; });
    // Counts the replies by status. The expected pairs add up to the number of requests sent, so a
    // reply with a third status would fail the comparison.
    auto count = [](auto send, int n) {
        int ok = 0, limited = 0;
        for (int i = 0; i < n; ++i) {
            Reply r = send(i);
            ok += r.status == 200;
            limited += r.status == 429;
        }
        return std::pair{ok, limited};
    };
    auto login = [&](int i) { return Login("nobody" + std::to_string(i), "pw"); };
    EXPECT_EQ(count(login, 8), (std::pair{5, 3}));
    now += 2;  // two seconds give two more
    EXPECT_EQ(count(login, 3), (std::pair{2, 1}));

    auto reg = [&](int i) { return Register("new" + std::to_string(i), "pw"); };
    EXPECT_EQ(count(reg, 5), (std::pair{3, 2}));
    EXPECT_EQ(Counts()["accounts"], 3);
    // Six a minute is one each ten seconds, so one of the next two registrations passes.
    now += 10;
    EXPECT_EQ(count(reg, 2), (std::pair{1, 1}));

    auto log = [&](int i) {
        return C().Post("/api/api/qvrt.php?act=log", {{"pid", "11"}, {"log", "Error " + std::to_string(i)}});
    };
    EXPECT_EQ(count(log, 6), (std::pair{4, 2}));
    now += 60;
    // A long message is kept cut to maxLogBytes, and the bytes kept have their own budget.
    auto big = [&](int) { return C().Post("/api/api/qvrt.php?act=log", {{"log", std::string(800, 'x')}}); };
    // The minute refilled the four messages, so the refusals come from the byte budget: 450 - 200
    // - 200 leaves 50, too little for a third message of 200. Uncut, a message of 800 would not
    // have fitted even once.
    EXPECT_EQ(count(big, 4), (std::pair{2, 2}));
    EXPECT_EQ(Counts()["logs"], 6);
}

// The same refusals whichever store keeps the data.
class CleanText : public ServerFixture, public ::testing::WithParamInterface<std::string> {
protected:
    // Starts the server on the store named by the parameter. A skip here also skips the test body,
    // so a machine without PostgreSQL still runs the SQLite half.
    void SetUp() override {
        std::string database = dir_.File("server.db");
        if (GetParam() == "postgres") {
            auto& pg = PostgresInstance::Shared();
            if (!pg.Available()) GTEST_SKIP() << "PostgreSQL cannot start here: " << pg.Why();
            database = pg.NewDatabase();
        }
        StartWith(MakeSettings(database));
    }
};

// PostgreSQL cannot hold a NUL in text and SQLite can, so the route has to refuse such input for
// both stores to behave alike. The requests go out while the array is being filled, which is after
// the counts are taken.
TEST_P(CleanText, NulBytesAndBrokenUtf8AreRefusedAtTheRoute) {
    Session a = SignIn("s1", "ann");
    auto before = Counts();
    // The explicit length keeps the NUL and the b after it; a plain literal would end at the a.
    const std::string nul("a\0b", 3);
    struct Case {
        const char* what;
        Reply reply;
    } cases[] = {
        {"name with NUL", Register(nul, "pw")},
        {"name not UTF-8", Register("ann\xff", "pw")},
        {"password with NUL", Register("eve", nul)},
        {"sign-in name cut short", Login("ann\xc3", "pw ann")},
        {"nickname with NUL", SetNickname("s1", "ann", a.secret, nul)},
        {"secret with NUL", Load("s1", "ann", Session{"", a.secret + nul, a.token})},
        {"order with NUL",
         C().Post("/order/order.html?act=add", {{"ext", "2||s1||" + nul + "||0||c||1||o1||||0"}})},
        {"order overlong",
         C().Post("/order/order.html?act=add", {{"ext", "2||s1||\xc0\xaf||0||c||1||o1||||0"}})},
        {"gift code surrogate",
         C().Post("/api/api/ddl_card.php?act=use3",
                  {{"code", "WELCOME\xed\xa0\x80"}, {"userid", "s11"}, {"cid", "1"}, {"scode", "s1"}})},
    };
    for (const Case& c : cases) EXPECT_EQ(c.reply.status, 400) << c.what << ": " << c.reply.body;
    EXPECT_EQ(Counts(), before);
    // Letters of any script are fine.
    EXPECT_EQ(Register("Zoë 星", "pw").Code(), 1);
    // Log text is the exception: a crash report with odd bytes is still accepted.
    EXPECT_EQ(C().Post("/api/api/qvrt.php?act=log", {{"log", "odd \xff bytes, NUL " + nul}}).Code(), 1);
}

// The parameter becomes the end of the test's name, so a new value may contain just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stores, CleanText, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

}  // namespace
