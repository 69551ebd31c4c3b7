// The account operations against a fake server: what each sends, and how each answer code is
// handled (the account fields it sets, what reaches the callback, and when nothing does).
#include "FakeServer.h"
#include "engine/platform/Application.h"

namespace game::TalvikFW {
namespace {

using nlohmann::json;

class AccountEndpointsTest : public NetTest {
protected:
    void SignedInToList(const json& list) {
        net().server_list = std::make_shared<json>(list);
        net().userdata.username = "guest-1";
        net().token = "1798059563.0a1b";
    }
};

TEST_F(AccountEndpointsTest, LoginSendsTheAccountFieldsAndTheLoginCheck) {
    eng::Application::SetVersion("1.2.3");
    Answer(json{{"code", 1}});
    Got got;
    net().Login("guest-1", "pw 1&2", got.Callback());
    ASSERT_EQ(server.requests().size(), 1u);
    const FakeRequest& r = last();
    EXPECT_EQ(r.url.rfind(Config::mainUrl + "user.html?act=login&", 0), 0u) << r.url;
    std::vector<std::string> keys;
    for (const auto& kv : r.query) keys.push_back(kv.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"apkname", "gamecode", "lver", "macode", "mname", "openid",
                                              "pass", "sdk", "sub", "time", "token", "ver", "sign"}));
    EXPECT_EQ(r.Query("pass"), "pw 1&2");
    EXPECT_EQ(r.Query("macode"), "guest-1");
    EXPECT_EQ(r.Query("openid"), "guest-1");
    EXPECT_EQ(r.Query("lver"), Network::md5("abcdefghi"));
    EXPECT_EQ(r.Query("gamecode"), "tockwhirl");
    EXPECT_EQ(r.Query("apkname"), eng::Application::identifier());
    EXPECT_EQ(r.Query("ver"), "1.2.3");
    EXPECT_EQ(r.Query("token"), "");
    EXPECT_EQ(r.Query("time"), std::to_string(Network::GetCurTime() + 1000));
    EXPECT_EQ(r.Query("sign"), FakeServer::ExpectedSign(r));
    EXPECT_EQ(got.calls, 1);
}

TEST_F(AccountEndpointsTest, LoginAnswers) {
    struct Case {
        const char* what;
        FakeReply reply;
        bool ok;
        int code;
        bool signedIn;
    };
    const json full = {{"t", "tok"},      {"sid", 3},          {"scode", "s3"},
                       {"country", "DE"}, {"continent", "EU"}, {"qq", "kf-9"}};
    json five = full, refused = full, textCode = full, noCode = full;
    five["code"] = 5;
    refused["code"] = -1;
    textCode["code"] = "1";
    const Case cases[] = {
        {"code 5 signs in", FakeReply::Json(five), true, 5, true},
        {"code as text", FakeReply::Json(textCode), true, 0, true},
        {"code -1 changes nothing", FakeReply::Json(refused), true, -1, false},
        {"no code changes nothing", FakeReply::Json(noCode), true, 0, false},
        {"a bad digest", FakeReply::Unsigned(five.dump() + "|&&|0123"), false, ErrorCode::Unknown, false},
        {"no network", FakeReply::Down(), false, ErrorCode::NoNetwork, false},
    };
    for (const Case& c : cases) {
        Network::ResetForTests();
        server.Install();
        server.Clear();
        net().userdata.kf = "before";
        Answer(c.reply);
        Got got;
        net().Login("guest-1", "pw", got.Callback());
        EXPECT_EQ(got.calls, 1) << c.what;
        EXPECT_EQ(got.ok, c.ok) << c.what;
        if (c.code) {
            EXPECT_EQ(got.Code(), c.code) << c.what;
        }
        const auto& u = net().userdata;
        if (c.signedIn) {
            EXPECT_EQ(net().token, "tok") << c.what;
            EXPECT_EQ(u.sid, "3") << c.what;
            EXPECT_EQ(u.scode, "s3") << c.what;
            EXPECT_EQ(u.country + u.continent, "DEEU") << c.what;
            EXPECT_EQ(u.username + "/" + u.pwd, "guest-1/pw") << c.what;
            EXPECT_EQ(u.kf, "kf-9") << c.what;
        } else {
            EXPECT_EQ(net().token, "") << c.what;
            EXPECT_EQ(u.username + u.pwd + u.sid + u.scode, "") << c.what;
            EXPECT_EQ(u.kf, "before") << c.what;
        }
    }
    // The last case: every attempt of the failing call was made, and the callback came once.
    EXPECT_EQ(server.requests().size(), 6u);
}

TEST_F(AccountEndpointsTest, LoginWithoutPasswordSendsNothingAndCallsNothing) {
    Answer(json{{"code", 1}});
    Got got;
    net().Login("guest-1", "", got.Callback());
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(got.calls, 0);
}

TEST_F(AccountEndpointsTest, RegisterAnswers) {
    struct Case {
        int code;
        bool registered;
    };
    for (const Case& c : {Case{1, true}, Case{7, true}, Case{-1, false}, Case{-2, false}}) {
        Network::ResetForTests();
        server.Install();
        Answer(json{{"code", c.code}, {"t", "tok"}, {"country", "TH"}, {"continent", "AS"}, {"sid", 9}});
        Got got;
        net().Register("guest-2", "pw", got.Callback());
        EXPECT_EQ(got.calls, 1) << c.code;
        EXPECT_TRUE(got.ok) << c.code;
        EXPECT_EQ(got.Code(), c.code);
        const auto& u = net().userdata;
        // The server's "sid" is not read: a new account starts on server 1.
        EXPECT_EQ(u.sid + u.scode, c.registered ? "1s1" : "") << c.code;
        EXPECT_EQ(u.username + u.pwd + u.country + net().token, c.registered ? "guest-2pwTHtok" : "")
            << c.code;
    }
    EXPECT_TRUE(last().Is("user.html?act=reg&"));
    EXPECT_FALSE(last().Query("lver"));
}

TEST_F(AccountEndpointsTest, ServerListKeepsTheListOrNothing) {
    net().userdata.username = "guest-3";
    // A bare array comes back wrapped under "list".
    Answer(FakeReply{FakeReply::Signed, R"([{"code":"s2","ip":"10.0.0.2","id":7}])"});
    Got got;
    net().GetServerList(got.Callback());
    ASSERT_TRUE(got.ok);
    ASSERT_TRUE(net().server_list);
    EXPECT_EQ(net().server_list->size(), 1u);
    EXPECT_EQ(last().Query("macode"), "guest-3");
    EXPECT_EQ(last().Query("pid"), std::to_string(static_cast<int>(eng::Application::platform())));

    for (const json& answer : {json{{"code", 1}}, json{{"list", "s2"}}}) {
        Answer(answer);
        Got again;
        net().GetServerList(again.Callback());
        EXPECT_TRUE(again.ok) << answer;
        EXPECT_FALSE(net().server_list) << answer;
    }
}

TEST_F(AccountEndpointsTest, LoginServerAnswers) {
    struct Case {
        FakeReply reply;
        int calls;
        bool ok;
        int code;
    };
    const Case cases[] = {
        {FakeReply::Json({{"code", 1}, {"uid", 105}, {"secret", "sec"}, {"nickname", "Ann"}}), 1, true, 1},
        {FakeReply::Json({{"code", -1}}), 1, false, ErrorCode::Busy},
        {FakeReply::Json({{"code", -2}}), 1, false, ErrorCode::Fail},
        {FakeReply::Json({{"code", -3}}), 1, false, ErrorCode::Ban},
        {FakeReply::Json({{"code", -4}}), 1, false, ErrorCode::NotExist},
        // Whatever the answer, the caller hears of it once.
        {FakeReply::Json({{"code", 2}}), 1, false, ErrorCode::Unknown},
        {FakeReply::Json({{"uid", 1}}), 1, false, ErrorCode::Unknown},
        {FakeReply::Unsigned("garbage"), 1, false, ErrorCode::Unknown},
        {FakeReply::Down(), 1, false, ErrorCode::NoNetwork},
    };
    for (const Case& c : cases) {
        Network::ResetForTests();
        server.Install();
        SignedInToList(json::array({{{"code", "s1"}, {"ip", "10.0.0.1"}, {"id", 1}},
                                    {{"code", "s2"}, {"ip", "10.0.0.2"}, {"id", 2}}}));
        Answer(c.reply);
        Got got;
        net().Login_Server("s2", got.Callback());
        EXPECT_EQ(got.calls, c.calls) << c.reply.text;
        EXPECT_EQ(got.ok, c.ok) << c.reply.text;
        if (c.code) {
            EXPECT_EQ(got.Code(), c.code) << c.reply.text;
        }
        const auto& u = net().userdata;
        EXPECT_EQ(u.paramsip, "&sip=10.0.0.2");
        EXPECT_EQ(u.sid, "2");
        EXPECT_EQ(u.uid, c.ok ? "s2105" : "") << c.reply.text;
        EXPECT_EQ(u.secret, c.ok ? "sec" : "") << c.reply.text;
        EXPECT_EQ(u.nickname, c.ok ? "Ann" : "") << c.reply.text;
        EXPECT_EQ(u.scode, c.ok ? "s2" : "") << c.reply.text;
    }
    const FakeRequest& r = last();
    // Only the first "s1" of the base URL names the server.
    EXPECT_EQ(ServerConfig::cur_serverurl, "https://s2.game.example.test/s1/");
    EXPECT_EQ(r.url.rfind("https://s2.game.example.test/s1/server.html?act=login&sip=10.0.0.2&", 0), 0u)
        << r.url;
    EXPECT_EQ(r.Query("openid"), "adid");
    EXPECT_EQ(r.Query("mname"), "guest-1");
    // The account server's sign-in token goes along, under the signature.
    EXPECT_EQ(r.Query("token"), "1798059563.0a1b");
    EXPECT_EQ(r.Query("sign"), FakeServer::ExpectedSign(r));
}

TEST_F(AccountEndpointsTest, LoginServerWithoutTheCodeInTheListStillSignsIn) {
    SignedInToList(
        json::array({{{"code", "s1"}, {"ip", "10.0.0.1"}, {"id", 1}}, "not an entry", {{"ip", 5}}}));
    net().userdata.serip = "old-ip";
    net().userdata.paramsip = "&sip=old-ip";
    net().userdata.sid = "9";
    net().userdata.scode = "s7";
    Answer(json{{"code", 1}, {"uid", "42"}});
    Got got;
    net().Login_Server("", got.Callback());  // empty: the account's own server code
    EXPECT_TRUE(got.ok);
    EXPECT_EQ(net().userdata.serip + net().userdata.sid, "old-ip9");
    EXPECT_TRUE(last().Is("https://s7.game.example.test/s1/server.html?act=login&sip=old-ip&"));
    EXPECT_EQ(net().userdata.uid, "s742");
}

TEST_F(AccountEndpointsTest, LoginServerWithoutAListFailsAtOnce) {
    Got got;
    net().Login_Server("s2", got.Callback());
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(got.calls, 1);
    EXPECT_FALSE(got.ok);
    EXPECT_EQ(got.Code(), ErrorCode::Empty);
}

TEST_F(AccountEndpointsTest, SetNicknameAnswers) {
    struct Case {
        int code;
        int calls;
        bool ok;
        int errorcode;
    };
    ServerConfig::cur_serverurl = "https://s2.game.example.test/s1/";
    net().userdata.paramsip = "&sip=10.0.0.2";
    net().userdata.username = "guest-1";
    net().userdata.secret = "sec-9";
    for (const Case& c : {Case{1, 1, true, 0}, Case{-1, 1, false, ErrorCode::Exists},
                          Case{-2, 1, false, ErrorCode::NotExist}, Case{3, 1, false, ErrorCode::Unknown}}) {
        net().userdata.nickname = "old";
        Answer(json{{"code", c.code}});
        Got got;
        net().SetNickname("小明", got.Callback());
        EXPECT_EQ(got.calls, c.calls) << c.code;
        EXPECT_EQ(got.ok, c.ok) << c.code;
        if (c.errorcode) {
            EXPECT_EQ(got.Code(), c.errorcode) << c.code;
        }
        EXPECT_EQ(net().userdata.nickname, c.ok ? "小明" : "old") << c.code;
    }
    EXPECT_TRUE(last().Is("s1/nickname.html?act=setnickname&sip=10.0.0.2&"));
    EXPECT_EQ(last().Query("nickname"), "小明");
    // The game server's secret shows the name is ours.
    EXPECT_EQ(last().Query("uname"), "guest-1");
    EXPECT_EQ(last().Query("secret"), "sec-9");
    EXPECT_EQ(last().Query("sign"), FakeServer::ExpectedSign(last()));
}

// A signed server list nested 140,000 levels deep (about 280 KB) once ended the game in the copy
// of the tree; the version list had the same copy. Both are refused unparsed now.
TEST_F(AccountEndpointsTest, ADeeplyNestedListIsRefusedAndCrashesNothing) {
    const std::string attack = "{\"list\":[" + std::string(140000, '[') + std::string(140000, ']') + "]}";
    net().userdata.username = "guest-3";
    Answer(FakeReply{FakeReply::Signed, attack});
    Got got;
    net().GetServerList(got.Callback());
    EXPECT_EQ(got.calls, 1);
    EXPECT_FALSE(got.ok);
    EXPECT_EQ(got.Code(), ErrorCode::Unknown);
    EXPECT_FALSE(net().server_list);

    Answer(FakeReply{FakeReply::Signed, "[" + std::string(140000, '[') + std::string(140000, ']') + "]"});
    int calls = 0;
    bool ok = false;
    int state = -9;
    net().CheckVersion(3, [&](bool k, int s) {
        ++calls;
        ok = k;
        state = s;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ok);
    EXPECT_EQ(state, 0);
    ASSERT_TRUE(net().verlist);
    EXPECT_TRUE(net().verlist->empty());
}

}  // namespace
}  // namespace game::TalvikFW
