// Every endpoint over loopback HTTP: the answers the game reads, the save-token rule between two
// devices, and the requests refused with nothing stored.
#include <fstream>

#include "engine/core/Log.h"
#include "server/src/SessionToken.h"
#include "server/src/SqliteStore.h"
#include "tests/server/endpoints/ServerFixture.h"

namespace {

using namespace srvtest;
using nlohmann::json;

// Plays the game's side of the protocol against a server in the same process and checks the
// answers field by field. A session is built in steps: the account server issues a sign-in token,
// a game server trades it for a user id and a secret, and a first load gives the token that saves
// must carry. The fixture keeps the latest sign-in token per name in steps_. With the clock
// standing at kNow, tokens and period ends can be compared exactly. Tests that need other
// settings, another clock or another store replace app_ first.
class Endpoints : public ServerFixture {};

// An unknown name and a wrong password both answer -1, so the reply does not tell whether the name
// exists. Registering a taken name with another password gives -2, and an empty password -1.
TEST_F(Endpoints, AccountsLoginRegisterAndTheServerList) {
    EXPECT_EQ(Login("ann", "pw").Code(), -1);  // unknown: the game registers next
    Reply reg = Register("ann", "pw");
    EXPECT_EQ(reg.Code(), 1);
    EXPECT_TRUE(reg.answer.contains("t") && reg.answer.contains("country") &&
                reg.answer.contains("continent"));
    EXPECT_EQ(Register("ann", "other").Code(), -2);
    EXPECT_EQ(Register("bob", "").Code(), -1);
    EXPECT_EQ(Login("ann", "wrong").Code(), -1);
    Reply ok = Login("ann", "pw");
    EXPECT_EQ(ok.Code(), 1);
    // The sign-in token the game servers check: issued now, for this name.
    EXPECT_EQ(ok.answer["t"], srv::SessionToken::Issue(kSessionKey, "ann", kNow));
    EXPECT_EQ(reg.answer["t"], ok.answer["t"]);
    EXPECT_EQ(ok.answer["scode"], "s1");
    EXPECT_EQ(ok.answer["sid"], "1");
    EXPECT_FALSE(ok.answer.contains("qq"));
    EXPECT_EQ(Login("ann", "pw", "otherchk1").status, 403);  // a build without the agreed check string

    Reply list = C().Post("/account/servers.html?act=serlist2", {{"macode", "ann"}, {"pid", "11"}});
    ASSERT_TRUE(list.verified);
    // The settings write one id as the number 1 and the other as the string "2"; the game gets
    // both as strings.
    EXPECT_EQ(list.answer["list"], json::parse(R"([{"code":"s1","ip":"10.0.0.1","id":"1"},
                                                   {"code":"s2","ip":"10.0.0.2","id":"2"}])"));
    EXPECT_EQ(Counts()["accounts"], 1);
}

// Name and password together decide: the same pair again gets a success, the same name with
// another password gets -2. No second account is added in either case.
TEST_F(Endpoints, ARetriedRegistrationAnswersAsTheFirstDid) {
    // The first answer came too late for the game, which sends the same registration again.
    Reply first = Register("ann", "pw");
    ASSERT_EQ(first.Code(), 1);
    Reply again = Register("ann", "pw");
    EXPECT_EQ(again.Code(), 1) << again.body;
    // The whole answer can be equal because the clock has not moved, so the token is issued for
    // the same second.
    EXPECT_EQ(again.answer, first.answer);
    EXPECT_EQ(Register("ann", "pw2").Code(), -2);  // another password: the name is taken
    EXPECT_EQ(Counts()["accounts"], 1);
    EXPECT_EQ(LoginServer("s1", "ann", again.answer["t"].get<std::string>()).Code(), 1);
}

// Runs registration, login, save and load once per zone, with server and client both on the
// machine's clock. A zone term on either side would shift the signed time and the requests would
// be refused.
TEST_F(Endpoints, TheGamesChainSignsInWithTheMachineClockInEveryTimeZone) {
    app_.reset();
    StartWith(MakeSettings(dir_.File("zones.db")), srv::ServerApp::SystemClock);
    // The client must leave the fixed time together with the server, or its request times would be
    // far off and refused.
    C().UseRealClock();
    int n = 0;
    for (const char* zone : kZones) {
        // TZ belongs to the whole process, so server and client see the change together. The guard
        // ends with each round and puts the old zone back before the next one is set.
        ZoneGuard z(zone);
        // The accounts stay in the database from round to round, so each zone gets a name of its
        // own: p1, p2 and so on.
        std::string name = "p" + std::to_string(++n);
        ASSERT_EQ(Register(name, "pw").Code(), 1) << zone;
        ASSERT_EQ(Login(name, "pw").Code(), 1) << zone;
        Session s = Reenter("s2", name);
        EXPECT_EQ(Save("s2", name, s, "QUJD", 1).Code(), 1) << zone;
        EXPECT_EQ(Load("s2", name, s).answer["gamedata_data"], "QUJD") << zone;
        Reply date = C().Post("/api/api/date.php?", {});
        int64_t now = std::time(nullptr);
        // Unix time, not an hour off. The server rounds its clock its own way, so only the hour is
        // pinned, not the second.
        EXPECT_LE(date.answer["systime"].get<int64_t>(), now + 120) << zone;
        EXPECT_GE(date.answer["systime"].get<int64_t>(), now - 120) << zone;
    }
}

TEST_F(Endpoints, GameServerSignInAndNicknames) {
    // A name the account server once signed in but no longer knows.
    EXPECT_EQ(LoginServer("s2", "ghost", srv::SessionToken::Issue(kSessionKey, "ghost", kNow)).Code(), -4);
    Register("ann", "pw");
    Reply first = LoginServer("s2", "ann");
    ASSERT_EQ(first.Code(), 1);
    EXPECT_TRUE(first.answer["uid"].is_number());
    EXPECT_EQ(first.answer["secret"].get<std::string>().size(), 32u);
    EXPECT_FALSE(first.answer.contains("nickname"));
    // Signing in again keeps the user id and replaces the secret, so the calls below must use the
    // second secret.
    Reply again = LoginServer("s2", "ann");
    EXPECT_EQ(again.answer["uid"], first.answer["uid"]);
    EXPECT_NE(again.answer["secret"], first.answer["secret"]);
    std::string ann = again.answer["secret"];

    Register("bob", "pw");
    std::string bob = LoginServer("s2", "bob").answer["secret"];
    EXPECT_EQ(SetNickname("s2", "ann", ann, "Star").Code(), 1);
    EXPECT_EQ(SetNickname("s2", "bob", bob, "Star").Code(), -1);
    // The secret has to belong to the user named: bob's own secret does not work for another name.
    EXPECT_EQ(SetNickname("s2", "nobody", bob, "Moon").Code(), -2);
    EXPECT_EQ(SetNickname("s2", "bob", bob, "").status, 400);
    // 49 bytes is too long. The name accepted below takes 16 bytes of UTF-8 for its 7 characters.
    EXPECT_EQ(SetNickname("s2", "bob", bob, std::string(49, 'n')).status, 400);
    for (const char* bad : {"\xff", "a\xc3", "\xc0\xaf", "\xed\xa0\x80"})  // not UTF-8, overlong, surrogate
        EXPECT_EQ(SetNickname("s2", "bob", bob, bad).status, 400);
    EXPECT_EQ(SetNickname("s2", "bob", bob, "星星 ดาว").Code(), 1);
    EXPECT_EQ(LoginServer("s2", "ann").answer["nickname"], "Star");
    EXPECT_EQ(LoginServer("s9", "ann").status, 404);
}

// Two separate proofs are checked: the sign-in token for entering a game server, and the user's
// current secret for changing a nickname. Refused attempts must add no user and must not disturb a
// session already open.
TEST_F(Endpoints, SignInAndNicknamesNeedProofOfTheAccount) {
    Session a = SignIn("s1", "ann");
    Register("bob", "pw");  // an account not yet on s1: a sign-in that got through would add its user
    ASSERT_EQ(SetNickname("s1", "ann", a.secret, "Star").Code(), 1);
    const int64_t life = app_->GetSettings().sessionLifetime;
    auto issued = [](const std::string& name, int64_t at, const char* key = kSessionKey) {
        return srv::SessionToken::Issue(key, name, at);
    };
    std::string valid = issued("bob", kNow);
    // Taken after bob registers and before the requests in the array, which are sent while it is
    // being filled.
    auto before = Counts();
    struct Case {
        const char* what;
        Reply reply;
    } refused[] = {
        {"no token field", C().Post("/game/s1/server.html?act=login", {{"mname", "bob"}, {"openid", "x"}})},
        {"an empty token", LoginServer("s1", "bob", "")},
        {"the token of another name", LoginServer("s1", "bob", steps_.tokens["ann"])},
        {"expired", LoginServer("s1", "bob", issued("bob", kNow - life - 1))},
        {"issued in the future", LoginServer("s1", "bob", issued("bob", kNow + 3600))},
        {"forged with another key",
         LoginServer("s1", "bob", issued("bob", kNow, "another-session-key-0123"))},
        {"forged digest", LoginServer("s1", "bob", std::to_string(kNow) + "." + std::string(64, 'a'))},
        {"digest in capitals", LoginServer("s1", "bob",
                                           [&] {
                                               // Changes the letters of the hex digest and leaves
                                               // the digits and the dot alone, so the token is
                                               // refused for its case and nothing else. The cast to
                                               // unsigned char is needed because toupper is
                                               // undefined for negative values.
                                               std::string t = valid;
                                               for (char& c : t)
                                                   c = static_cast<char>(
                                                       std::toupper(static_cast<unsigned char>(c)));
                                               return t;
                                           }())},
        {"time altered", LoginServer("s1", "bob", "0" + valid)},
        {"no time", LoginServer("s1", "bob", valid.substr(valid.find('.')))},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(c.reply.status, 403) << c.what << ": " << c.reply.body;
        // Every case gets the same text, so the answer does not reveal which check failed.
        EXPECT_EQ(c.reply.body, "sign-in token refused\n") << c.what;
    }
    // Without the user's current secret a nickname changes nothing: someone else's, an old one, none.
    std::string old = a.secret;
    // A wrong or empty secret is a signed -2, while a request without the field is malformed and
    // gets 400.
    EXPECT_EQ(SetNickname("s1", "ann", "0123456789abcdef0123456789abcdef", "Thief").Code(), -2);
    EXPECT_EQ(SetNickname("s1", "ann", "", "Thief").Code(), -2);
    EXPECT_EQ(
        C().Post("/game/s1/nickname.html?act=setnickname", {{"nickname", "Thief"}, {"uname", "ann"}}).status,
        400);
    EXPECT_EQ(Counts(), before);
    // -1 means that the secret was accepted and there is no save yet. Had a refused sign-in
    // replaced the secret, the answer would be -2.
    EXPECT_EQ(Load("s1", "ann", a).Code(), -1);  // ann's secret still holds: no refused sign-in replaced it

    // The token at the end of its lifetime still signs in, and a new sign-in retires the old secret.
    Reply late = LoginServer("s1", "ann", issued("ann", kNow - life));
    ASSERT_EQ(late.Code(), 1) << late.body;
    EXPECT_EQ(late.answer["nickname"], "Star");
    EXPECT_EQ(SetNickname("s1", "ann", old, "Thief").Code(), -2);
    EXPECT_EQ(SetNickname("s1", "ann", late.answer["secret"], "Moon").Code(), 1);
    // The very token that the altered copies were made from works, so those refusals were caused
    // by the alterations.
    EXPECT_EQ(LoginServer("s1", "bob", valid).Code(), 1);
}

// With no key in the settings the server makes one of 64 characters at start and warns once.
// Tokens signed with an empty key or with the tests' usual key must then fail.
TEST_F(Endpoints, WithoutASessionKeyTheRunMakesItsOwnAndSaysSo) {
    app_.reset();
    srv::Settings settings = MakeSettings(dir_.File("nokey.db"));
    settings.sessionKey.clear();
    std::vector<std::string> warnings;
    // Added before StartWith because the warning comes during the start. Other messages are
    // filtered out, so the count of one below means this warning alone.
    int hook = eng::Log::AddHook([&](const std::string& message, const std::string&, eng::LogType type) {
        if (type == eng::LogType::Warning && message.find("sessionKey") != std::string::npos)
            warnings.push_back(message);
    });
    StartWith(settings);
    eng::Log::RemoveHook(hook);
    EXPECT_EQ(warnings.size(), 1u);
    const std::string& key = app_->GetSettings().sessionKey;
    EXPECT_EQ(key.size(), 64u);
    EXPECT_NE(key, MakeSettings("x.db").sessionKey);
    Register("ann", "pw");
    EXPECT_EQ(LoginServer("s1", "ann").Code(), 1);
    // Not an empty key, which anyone could sign with, nor the tests' fixed one.
    EXPECT_EQ(LoginServer("s1", "ann", srv::SessionToken::Issue("", "ann", kNow)).status, 403);
    EXPECT_EQ(LoginServer("s1", "ann", srv::SessionToken::Issue(kSessionKey, "ann", kNow)).status, 403);
}

TEST_F(Endpoints, TheOtherEndpointsAnswerAsTheGameReadsThem) {
    auto api = [&](const std::string& url, std::map<std::string, std::string> f = {}) {
        return C().Post(url, f);
    };

    Reply date = api("/api/api/date.php?", {{"sid", ""}, {"uid", ""}});
    // Both ends are UTC. From 20:59:23 there are 10837 seconds to midnight, and 1798059563 + 10837
    // = 1798070400. The week ends four days later, as Monday begins: 1798070400 + 4 * 86400 =
    // 1798416000.
    EXPECT_EQ(date.answer,
              json({{"code", 1}, {"systime", kNow}, {"dend", 1798070400}, {"wend", 1798416000}}));

    EXPECT_EQ(api("/api/api/qvrt.php?act=levelconfig").Code(), 1);
    // Versions compare number by number, so 1.10.2 is newer than 1.9.0 although it sorts lower as
    // text. 1.9.0 itself and 1.2 are left out.
    Reply versions = api("/api/api/qvrt.php?act=verlist", {{"pid", "11"}, {"ver", "1.9.0"}, {"level", "3"}});
    ASSERT_EQ(versions.answer["list"].size(), 1u);
    EXPECT_EQ(versions.answer["list"][0]["ver"], "1.10.2");
    EXPECT_TRUE(api("/api/api/qvrt.php?act=verlist", {{"ver", "2.0"}}).answer["list"].empty());

    Session ann = SignIn("s1", "ann"), bob = SignIn("s1", "bob");
    auto card = [&](const std::string& code, const std::string& name, const Session& s) {
        return api("/api/api/ddl_card.php?act=use3", {{"scode", "s1"},
                                                      {"userid", s.uid},
                                                      {"mac", name},
                                                      {"code", code},
                                                      {"pid", "11"},
                                                      {"cid", "1798059563"},
                                                      {"secret", s.secret}});
    };
    // WELCOME works once for each account. FIRST100 is set with perUser false, so ann's use spends
    // it for bob too. An unknown code gives -4, distinct from the -2 of a used one.
    Reply gift = card("WELCOME", "ann", ann);
    EXPECT_EQ(gift.Code(), 1);
    EXPECT_EQ(gift.answer["cid"], "1798059563");
    EXPECT_EQ(card("WELCOME", "ann", ann).Code(), -2);
    EXPECT_EQ(card("WELCOME", "bob", bob).Code(), 1);
    EXPECT_EQ(card("FIRST100", "ann", ann).Code(), 1);
    EXPECT_EQ(card("FIRST100", "bob", bob).Code(), -2);
    EXPECT_EQ(card("NOPE", "ann", ann).Code(), -4);

    // lasttime is the last id the game has seen, and what comes back lies strictly above it: after
    // 1 the mail with id 5 remains.
    Reply mail = api("/api/api/mail.php?act=check", {{"userid", "s11"}, {"lasttime", "1"}});
    ASSERT_EQ(mail.answer["list"].size(), 1u);
    EXPECT_EQ(mail.answer["list"][0]["id"], 5);
    EXPECT_EQ(api("/api/api/mail.php?act=gonggao", {{"lasttime", "0"}}).answer["list"].size(), 1u);
    EXPECT_EQ(api("/api/api/mail.php?act=gonggao", {{"lasttime", "soon"}}).status, 400);
    EXPECT_EQ(api("/api/api/gh.php?act=getsjpm").answer, json({{"code", 1}, {"data", json::array()}}));
    EXPECT_EQ(api("/game/s1/zl.html?act=getbosshurt").answer, json({{"code", 1}, {"list", json::array()}}));

    // The fields are joined by double bars, and the seventh is the order number. It makes the
    // second submission a duplicate, and the query finds the order by it and returns the text
    // unchanged.
    const std::string order = "2||scode||username||0||channel||1.0.0||订单号||||0";
    EXPECT_EQ(api("/order/order.html?act=add", {{"ext", order}}).Code(), 1);
    EXPECT_EQ(api("/order/order.html?act=add", {{"ext", order}}).Code(), -1);  // resubmitted
    EXPECT_EQ(api("/order/order.html?act=add", {{"ext", "2||s1"}}).status, 400);
    EXPECT_EQ(api("/order/order.html?act=query", {{"order", "订单号"}}).answer["list"], json::array({order}));

    EXPECT_EQ(api("/api/api/qvrt.php?act=log", {{"pid", "11"}, {"log", "Assert: x\nstack trace: "}}).Code(),
              1);
    EXPECT_EQ(Counts()["logs"], 1);
    EXPECT_EQ(Counts()["orders"], 1);
    // WELCOME for ann and for bob, and FIRST100 for ann; the refused attempts leave no row.
    EXPECT_EQ(Counts()["gift_uses"], 3);

    // These requests are correctly signed, so the 404 is for the unknown path or act.
    for (const char* unknown :
         {"/api/api/qvrt.php?act=nope", "/api/api/other.php?", "/account/user.html?act=x",
          "/order/order.html?", "/game/s1/data.html?act=save3", "/static/x?"})
        EXPECT_EQ(api(unknown).status, 404) << unknown;
}

// A row belongs to one user and one period, named by the second at which the period ends. The
// three rows at the end are ann's in two weeks and bob's in one.
TEST_F(Endpoints, RankingsKeepEachUsersBestScorePerPeriod) {
    Session ann = SignIn("s1", "ann"), bob = SignIn("s1", "bob"), cat = SignIn("s1", "cat");
    ASSERT_EQ(SetNickname("s1", "ann", ann.secret, "Ann").Code(), 1);
    ASSERT_EQ(SetNickname("s1", "bob", bob.secret, "Bob").Code(), 1);
    auto upload = [&](const std::string& nickname, const Session& s, int ceng, int64_t end,
                      const std::string& country = "FI") {
        return C().Post("/game/s1/zl.html?act=uploadpm", {{"ceng", std::to_string(ceng)},
                                                          {"nickname", nickname},
                                                          {"pmtype", "1"},
                                                          {"scode", "s1"},
                                                          {"country", country},
                                                          {"continent", "EU"},
                                                          {"ext1", "x"},
                                                          {"ext2", ""},
                                                          {"end", std::to_string(end)},
                                                          {"secret", s.secret}});
    };
    // The end of the current week as date.php reports it for kNow, and the end of the week before.
    // getpm sends no end and must pick the current one from the server's clock.
    const int64_t week = 1798416000, before = week - 7 * 86400;
    EXPECT_EQ(upload("Ann", ann, 12, before).Code(), 1);
    EXPECT_EQ(upload("Ann", ann, 30, week).Code(), 1);
    // The upload still answers 1, so the game sees no error. That 30 was kept shows in the list
    // below.
    EXPECT_EQ(upload("Ann", ann, 25, week).Code(), 1);  // lower than her best: the best stays
    EXPECT_EQ(upload("Bob", bob, 40, week, "SE").Code(), 1);
    // Nobody puts a score under a name that is not theirs, nor without a name.
    EXPECT_EQ(upload("Bob", cat, 99, week).Code(), -1);
    EXPECT_EQ(upload("", cat, 99, week).Code(), -1);
    auto get = [&](std::map<std::string, std::string> f) {
        // emplace leaves an existing key alone, so a value passed in f wins over these defaults.
        f.emplace("pmtype", "1");
        f.emplace("nickname", "Ann");
        f.emplace("scode", "s1");
        return C().Post("/game/s1/zl.html?act=getpm", f);
    };
    // Empty country and continent mean no filter. The list runs from the highest score down, bob's
    // 40 before ann's 30, and needsum adds the number of ranked users.
    Reply now = get({{"country", ""}, {"continent", ""}, {"needsum", "1"}});
    ASSERT_EQ(now.Code(), 1);
    ASSERT_EQ(now.answer["list"].size(), 2u);
    EXPECT_EQ(now.answer["list"][0]["nickname"], "Bob");
    EXPECT_EQ(now.answer["list"][1]["ceng"], 30);
    EXPECT_EQ(now.answer["list"][1]["rank"], 2);
    EXPECT_EQ(now.answer["sum"], 2);
    Reply finland = get({{"country", "FI"}, {"continent", "EU"}, {"needsum", "0"}});
    ASSERT_EQ(finland.answer["list"].size(), 1u);
    EXPECT_FALSE(finland.answer.contains("sum"));
    Reply old = C().Post("/game/s1/zl.html?act=getpmhist", {{"pmtype", "1"},
                                                            {"nickname", "Ann"},
                                                            {"scode", "s1"},
                                                            {"end", std::to_string(before)},
                                                            {"country", ""},
                                                            {"continent", ""}});
    ASSERT_EQ(old.answer["list"].size(), 1u);
    EXPECT_EQ(old.answer["list"][0]["ceng"], 12);
    // Same ranking type on the other game server: it keeps a ranking of its own, still empty.
    EXPECT_TRUE(C().Post("/game/s2/zl.html?act=getpm", {{"pmtype", "1"}}).answer["list"].empty());
    EXPECT_EQ(Counts()["rankings"], 3);
}

// The refused attempts come first, and the old password still working afterwards shows that none
// of them changed it. The successful answer carries a sign-in token, so the game can go straight
// on to a game server.
TEST_F(Endpoints, APasswordChangesWithTheOldOneAndSignsIn) {
    Register("ann", "uid-as-password");
    auto change = [&](const std::string& name, const std::string& pass, const std::string& next,
                      const std::string& check = kLoginCheck) {
        return C().Post("/account/user.html?act=chpass", {{"mname", name},
                                                          {"pass", pass},
                                                          {"newpass", next},
                                                          {"lver", srv::Md5Hex(check)},
                                                          {"apkname", "com.quirkquest.and"}});
    };
    EXPECT_EQ(change("ann", "wrong", "derived").Code(), -1);
    EXPECT_EQ(change("nobody", "uid-as-password", "derived").Code(), -1);
    EXPECT_EQ(change("ann", "uid-as-password", "").Code(), -2);
    EXPECT_EQ(change("ann", "uid-as-password", "derived", "otherchk1").status, 403);
    Reply changed = change("ann", "uid-as-password", "derived");
    ASSERT_EQ(changed.Code(), 1) << changed.body;
    EXPECT_EQ(LoginServer("s1", "ann", changed.answer["t"].get<std::string>()).Code(), 1);
    EXPECT_EQ(Login("ann", "uid-as-password").Code(), -1);
    EXPECT_EQ(Login("ann", "derived").Code(), 1);
    EXPECT_EQ(change("ann", "uid-as-password", "again").Code(), -1);  // the old one is gone
}

TEST_F(Endpoints, WhenSetANewSignInRetiresTheTokensBeforeIt) {
    app_.reset();
    int64_t now = kNow;
    srv::Settings settings = MakeSettings(dir_.File("revoke.db"));
    settings.revokeOlderSignIns = true;
    StartWith(settings, [&] { return now; });
    Register("ann", "pw");
    std::string first = steps_.tokens["ann"];
    // A token carries its time in whole seconds. Without moving the clock, the second sign-in
    // would produce the same token as the first and there would be nothing older to retire.
    now += 60;
    ASSERT_EQ(Login("ann", "pw").Code(), 1);  // another device signs in a minute later
    // The first token is well within its lifetime, so the 403 comes from the newer sign-in.
    // LoginServer without a token uses the latest one the fixture has kept.
    EXPECT_EQ(LoginServer("s1", "ann", first).status, 403);
    EXPECT_EQ(LoginServer("s1", "ann").Code(), 1);  // the newest one
}

TEST_F(Endpoints, TheAnswerIsSignedWithTheTimeExactlyAsReceived) {
    // The leading zero does not change the number but does change the text. A server that parsed
    // the time and printed it again would sign without the zero, and the digest would not match.
    std::string t = "0" + std::to_string(kNow + kOffset);
    Reply r = C().Post("/api/api/date.php?", {{"sid", "1"}}, "", t);
    EXPECT_TRUE(r.verified) << r.body;
    // An answer is the payload, the mark |&&| and a digest; the 4 skips the mark. The digest is
    // the MD5 of payload, time text and key in that order.
    EXPECT_EQ(r.body.substr(r.body.rfind("|&&|") + 4),
              srv::Md5Hex(r.body.substr(0, r.body.rfind("|&&|")) + t + kKey));
}

// A save needs both the current secret and the token of the latest load. Saving leaves the token
// valid, so one load covers many saves, while the next load replaces it.
TEST_F(Endpoints, CloudSaveAndLoadWithTwoDevices) {
    Session a = SignIn("s2", "ann");
    EXPECT_EQ(a.token.size(), 32u);  // the first load: no save yet, a token for the first save
    EXPECT_EQ(Save("s2", "ann", a, "QUJD", 1).Code(), 1);
    EXPECT_EQ(Save("s2", "ann", a, "QUJDRA==", 2).Code(), 1);

    // A second device signs in and loads: it gets the record, and the first device is shut out.
    Session b = Reenter("s2", "ann");
    Reply loaded = Load("s2", "ann", b);
    ASSERT_EQ(loaded.Code(), 1);
    EXPECT_EQ(loaded.answer["gamedata_data"], "QUJDRA==");
    EXPECT_EQ(loaded.answer["gamedata_savever"], 2);
    b.token = loaded.answer["gamedata_pwd"];
    // The version, 3, would be right, so the refusal is for the first device's outdated session.
    EXPECT_EQ(Save("s2", "ann", a, "QUFB", 3).Code(), -2);
    EXPECT_EQ(Save("s2", "ann", b, "QkJC", 3).Code(), 1);

    // The same secret with the token of an older load is refused too.
    Session stale = b;
    b.token = Load("s2", "ann", b).answer["gamedata_pwd"];
    EXPECT_EQ(Save("s2", "ann", stale, "Q0ND", 4).Code(), -2);
    EXPECT_EQ(Save("s2", "ann", b, "Q0ND", 4).Code(), 1);
    EXPECT_EQ(Load("s2", "ann", b).answer["gamedata_data"], "Q0ND");
    // Each game server keeps its own record.
    Session other = Reenter("s1", "ann");
    EXPECT_EQ(Load("s1", "ann", other).Code(), -1);
    EXPECT_EQ(Load("s2", "ann", Session{"", "wrong", ""}).Code(), -2);
}

TEST_F(Endpoints, RefusedRequestsStoreNothing) {
    Session a = SignIn("s1", "ann");
    ASSERT_EQ(Save("s1", "ann", a, "QUJD", 1).Code(), 1);
    auto before = Counts();
    // Starts from a save that would be accepted, with version 2 above the stored 1, and lets each
    // case replace a field or the time. A refusal is then due to that one change.
    auto save = [&](std::map<std::string, std::string> f, std::optional<std::string> time = std::nullopt) {
        std::map<std::string, std::string> fields = {{"secret", a.secret},      {"mname", "ann"},
                                                     {"gamedata_data", "WldY"}, {"gamedata_savever", "2"},
                                                     {"gamedata_pwd", a.token}, {"gamedata_pid", "11"}};
        for (auto& [k, v] : f) fields[k] = v;
        return C().Post("/game/s1/data.html?act=save4", fields, "gamedata_data", time);
    };
    std::string now = std::to_string(kNow + kOffset);
    std::string badSign = "/game/s1/data.html?act=save4&secret=" + a.secret +
                          "&mname=ann&gamedata_savever=2&gamedata_pwd=" + a.token + "&time=" + now +
                          "&sign=" + std::string(32, '0');
    struct Case {
        const char* what;
        Reply reply;
        int status;
    } cases[] = {
        {"bad signature", C().Raw(badSign, "gamedata_data=WldY", now), 403},
        {"signed with another key",
         SignedClient(app_->Ports()[0], "another-key-123456789")
             .Post("/game/s1/data.html?act=save4",
                   {{"secret", a.secret},
                    {"mname", "ann"},
                    {"gamedata_data", "WldY"},
                    {"gamedata_savever", "2"},
                    {"gamedata_pwd", a.token}},
                   "gamedata_data"),
         403},
        {"replayed old time", save({}, std::to_string(kNow + kOffset - 3600)), 403},
        {"oversized body", save({{"gamedata_data", std::string(8000, 'A')}}), 413},
        {"savever not a number", save({{"gamedata_savever", "2x"}}), 400},
        {"blob not Base64", save({{"gamedata_data", "a b"}}), 400},
        {"no token field",
         [&] {
             // The helper above can replace fields but not drop one, so this case builds its own
             // set without gamedata_pwd.
             std::map<std::string, std::string> f = {{"secret", a.secret},
                                                     {"mname", "ann"},
                                                     {"gamedata_data", "WldY"},
                                                     {"gamedata_savever", "2"}};
             return C().Post("/game/s1/data.html?act=save4", f, "gamedata_data");
         }(),
         400},
        {"blob in the query",
         C().Post("/game/s1/data.html?act=save4",
                  {{"secret", a.secret},
                   {"mname", "ann"},
                   {"gamedata_data", "WldY"},
                   {"gamedata_savever", "2"},
                   {"gamedata_pwd", a.token},
                   {"x", "1"}},
                  "x"),
         400},
        {"register, bad signature",
         C().Raw("/account/user.html?act=reg&mname=eve&pass=pw&time=" + now + "&sign=00", "", now), 403},
        {"log, old time", C().Post("/api/api/qvrt.php?act=log", {{"log", "x"}}, "", std::to_string(kNow)),
         403},
        {"order, unsigned", C().Raw("/order/order.html?act=add&ext=a&time=" + now, "", now), 403},
    };
    // The requests have already been sent, in order, while the array was filled; this loop just
    // checks the replies.
    for (const Case& c : cases) {
        EXPECT_EQ(c.reply.status, c.status) << c.what << ": " << c.reply.body;
        EXPECT_FALSE(c.reply.body.empty()) << c.what;
        EXPECT_EQ(c.reply.body.find("|&&|"), std::string::npos) << c.what;  // plain and unsigned
    }
    EXPECT_EQ(Counts(), before);
    // Equal counts would not show a save overwritten in place, so the stored data is read back
    // too.
    EXPECT_EQ(Load("s1", "ann", a).answer["gamedata_data"], "QUJD");
}

// A store that loses its disk on every save.
class FailingSaves : public srv::SqliteStore {
public:
    using srv::SqliteStore::SqliteStore;
    // Just the save fails. Sign-in and load still run on the real SQLite store, so a test can
    // reach the fault through the normal steps.
    srv::SaveResult Save(const std::string&, const std::string&, const std::string&, const std::string&,
                         const std::string&, int64_t) override {
        throw srv::StoreError("disk gone");
    }
};

TEST_F(Endpoints, AStorageFaultIsAPlainErrorNotASignedAnswer) {
    app_.reset();
    srv::Settings settings = MakeSettings(dir_.File("failing.db"));
    // Built by hand because the store itself is replaced. The order matters: Bind settles the port
    // asked for as 0, and the client needs the real number from Ports().
    app_ = std::make_unique<srv::ServerApp>(settings, std::make_unique<FailingSaves>(settings.database),
                                            [] { return kNow; });
    ASSERT_TRUE(app_->Bind());
    app_->Start();
    client_ = std::make_unique<SignedClient>(app_->Ports()[0]);
    // The sign-in steps use this pointer, and the client it pointed to before has just been
    // replaced.
    steps_.client = client_.get();
    Session a = SignIn("s1", "ann");
    Reply r = Save("s1", "ann", a, "QUJD", 1);
    EXPECT_EQ(r.status, 503);
    EXPECT_EQ(r.body, "storage unavailable\n");
    // -1 means that the session is still good and nothing was saved.
    EXPECT_EQ(Load("s1", "ann", a).Code(), -1);  // the server goes on serving
}

TEST_F(Endpoints, RolesOnSeparateListeners) {
    app_.reset();
    std::string text = SettingsJson(dir_.File("roles.db"));
    std::string one = R"("listeners": [{"host": "127.0.0.1", "port": 0}])";
    // The text in one must match the output of SettingsJson exactly. If that changes, find returns
    // npos and replace throws, so the test cannot quietly run with a single listener.
    text.replace(text.find(one), one.size(),
                 R"("listeners": [{"host": "127.0.0.1", "port": 0, "roles": ["account"]},
                                  {"host": "127.0.0.1", "port": 0, "roles": ["api", "order", "game"]}])");
    std::string error;
    auto settings = srv::Settings::Parse(text, "", error);
    ASSERT_TRUE(settings) << error;
    StartWith(*settings);
    ASSERT_EQ(app_->Ports().size(), 2u);
    // Ports() follows the order of the listeners in the settings, so the first is the account
    // role. A path whose role a listener lacks gives 404.
    SignedClient account(app_->Ports()[0]), rest(app_->Ports()[1]);
    EXPECT_EQ(account.Post("/account/servers.html?act=serlist2", {}).Code(), 1);
    EXPECT_EQ(rest.Post("/account/servers.html?act=serlist2", {}).status, 404);
    EXPECT_EQ(account.Post("/api/api/date.php?", {}).status, 404);
    EXPECT_EQ(rest.Post("/api/api/date.php?", {}).Code(), 1);
}

TEST_F(Endpoints, AListenerWithACertificateSpeaksHttpsOnly) {
    app_.reset();
    std::string cert = dir_.File("cert.pem"), key = dir_.File("key.pem");
    std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext "
        "subjectAltName=IP:127.0.0.1 -keyout " +
        key + " -out " + cert + " >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "the openssl program is not installed";
    std::string text = SettingsJson(dir_.File("tls.db"));
    std::string one = R"("port": 0})";
    // The file names are relative and are resolved against the folder passed to Parse below.
    text.replace(text.find(one), one.size(), R"("port": 0, "cert": "cert.pem", "certKey": "key.pem"})");
    std::string error;
    auto settings = srv::Settings::Parse(text, dir_.path.string(), error);
    ASSERT_TRUE(settings) << error;
    StartWith(*settings);
    SignedClient https(app_->Ports()[0], kKey, cert);
    EXPECT_EQ(https.Post("/api/api/date.php?", {}).Code(), 1);
    EXPECT_EQ(C().Post("/api/api/date.php?", {}).status, 0);  // plain HTTP gets no answer
    // Given a file that holds a key and no certificate, the client has nothing to trust the server
    // by. Status 0 means that no HTTP answer arrived.
    SignedClient untrusting(app_->Ports()[0], kKey, dir_.File("key.pem"));
    EXPECT_EQ(untrusting.Post("/api/api/date.php?", {}).status, 0);

    app_.reset();
    std::ofstream(dir_.File("broken.pem")) << "not a certificate";
    text.replace(text.find("cert.pem"), 8, "broken.pem");
    // Parse accepts the settings without judging the certificate's content. The fault shows at
    // Bind, which returns false, so the listener does not fall back to plain HTTP.
    auto broken = srv::Settings::Parse(text, dir_.path.string(), error);
    ASSERT_TRUE(broken);
    srv::ServerApp refused(*broken, srv::Store::Open(*broken));
    EXPECT_FALSE(refused.Bind());
}

}  // namespace
