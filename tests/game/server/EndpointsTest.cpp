// The other endpoints against a fake server: the server clock's day and week ends, the ranking,
// gift-code, version and order answers as tables of codes, what they send, and the store link.
#include "FakeServer.h"
#include "engine/platform/Application.h"
#include "game/server/UrlOpener.h"

namespace game::TalvikFW {
namespace {

using nlohmann::json;

class EndpointsTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        ServerConfig::cur_serverurl = "https://s2.game.example.test/s1/";
        auto& u = net().userdata;
        u.paramsip = "&sip=10.0.0.2";
        u.sid = "2";
        u.uid = "s2105";
        u.scode = "s2";
        u.username = "guest-1";
        u.nickname = "Ann";
        u.secret = "5ec2e7";
        u.country = "DE";
        u.continent = "EU";
    }
    // Runs call for each code and checks what reached the callback: calls, ok, errorcode.
    struct Row {
        json answer;
        int calls;
        bool ok;
        int errorcode;
    };
    void Table(const std::function<void(DocCallback)>& call, const std::vector<Row>& rows) {
        for (const Row& r : rows) {
            Answer(r.answer);
            Got got;
            call(got.Callback());
            EXPECT_EQ(got.calls, r.calls) << r.answer;
            EXPECT_EQ(got.ok, r.ok) << r.answer;
            if (r.errorcode) {
                EXPECT_EQ(got.Code(), r.errorcode) << r.answer;
            }
        }
        Answer(FakeReply::Down());
        Got down;
        call(down.Callback());
        EXPECT_EQ(down.calls, 1);
        EXPECT_EQ(down.Code(), ErrorCode::NoNetwork);
    }
};

TEST_F(EndpointsTest, ServerTimeReportsANewDayAndWeekOnce) {
    const int64_t dend = 1767312000, wend = 1767571200;
    Answer(json{{"systime", 1767225700}, {"dend", dend}, {"wend", wend}});
    Got first, second;
    net().GetServerTime(first.Callback());
    EXPECT_TRUE(last().Is("https://api.example.test/api/date.php?&"));
    EXPECT_EQ(last().Query("sid"), "2");
    EXPECT_EQ(last().Query("uid"), "s2105");
    ASSERT_TRUE(first.ok);
    EXPECT_EQ((*first.doc)["isDayReset"], true);
    EXPECT_EQ((*first.doc)["isWeekReset"], true);
    EXPECT_EQ(net().cursertime, 1767225700);
    EXPECT_EQ(net().day_end, dend);
    EXPECT_EQ(net().day_end_last, dend - 86400);
    EXPECT_EQ(net().week_end, wend);
    EXPECT_EQ(net().week_end_last, wend - 604800);

    net().GetServerTime(second.Callback());
    ASSERT_TRUE(second.ok);
    EXPECT_EQ((*second.doc)["isDayReset"], false);
    EXPECT_EQ((*second.doc)["isWeekReset"], false);

    // A new day inside the same week.
    Answer(json{{"systime", "1767312001"}, {"dend", dend + 86400}, {"wend", wend}});
    Got third;
    net().GetServerTime(third.Callback());
    EXPECT_EQ((*third.doc)["isDayReset"], true);
    EXPECT_EQ((*third.doc)["isWeekReset"], false);
    EXPECT_EQ(net().day_end_last, dend);
    EXPECT_EQ(net().cursertime, 1767312001);
}

TEST_F(EndpointsTest, ServerTimeWithoutItsMembersChangesNothing) {
    net().day_end = 5;
    Table([&](DocCallback cb) { net().GetServerTime(std::move(cb)); },
          {{json{{"systime", 1}, {"dend", 2}}, 1, false, ErrorCode::Unknown},
           {json{{"systime", "soon"}, {"dend", 2}, {"wend", 3}}, 1, false, ErrorCode::Unknown},
           {json{{"code", 1}}, 1, false, ErrorCode::Unknown}});
    EXPECT_EQ(net().day_end, 5);
    EXPECT_EQ(net().cursertime, 0);
}

TEST_F(EndpointsTest, RankingsSendTheirFieldsAndReadTheirCodes) {
    Answer(json{{"code", 1}});
    net().UploadPM(PMType::Jingji, 12, 1767571200, "e1", nullptr);
    const FakeRequest& up = last();
    EXPECT_TRUE(up.Is("s1/zl.html?act=uploadpm&sip=10.0.0.2&"));
    EXPECT_EQ(up.Query("pmtype"), "10001");
    EXPECT_EQ(up.Query("ceng"), "12");
    EXPECT_EQ(up.Query("end"), "1767571200");
    EXPECT_EQ(up.Query("ext1"), "e1");
    EXPECT_EQ(up.Query("ext2"), "");
    EXPECT_EQ(up.Query("nickname"), "Ann");
    EXPECT_EQ(up.Query("country"), "DE");
    EXPECT_EQ(up.Query("secret"), "5ec2e7");  // the server takes rankings only from the proved user
    EXPECT_EQ(up.Query("sign"), FakeServer::ExpectedSign(up));

    net().GetPM(PMType::Pass, "TH", "AS", nullptr, false);
    EXPECT_TRUE(last().Is("zl.html?act=getpm&sip"));
    EXPECT_EQ(last().Query("needsum"), "0");
    EXPECT_EQ(last().Query("country"), "TH");  // the arguments, not the account's region
    net().GetPM(PMType::Pass, "TH", "AS", nullptr, true);
    EXPECT_EQ(last().Query("needsum"), "1");
    net().GetPMHist(PMType::PowerValue, 99, "DE", "EU", nullptr);
    EXPECT_TRUE(last().Is("zl.html?act=getpmhist&sip"));
    EXPECT_EQ(last().Query("end"), "99");
    EXPECT_EQ(last().Query("pmtype"), "2");

    const std::vector<Row> rows = {{json{{"code", 1}}, 1, true, 0},
                                   {json{{"code", -1}}, 1, false, ErrorCode::Fail},
                                   {json{{"code", 3}}, 1, false, ErrorCode::Unknown}};
    Table([&](DocCallback cb) { net().UploadPM(PMType::Pass, 1, 2, std::move(cb)); }, rows);
    Table([&](DocCallback cb) { net().GetPM(PMType::Pass, "", "", std::move(cb), true); }, rows);
    Table([&](DocCallback cb) { net().GetPMHist(PMType::Pass, 1, "", "", std::move(cb)); }, rows);
    // An upload without a readable answer is a failure.
    Answer(FakeReply::Unsigned("not signed"));
    Got got;
    net().UploadPM(PMType::Pass, 1, 2, "a", "b", got.Callback());
    EXPECT_EQ(got.Code(), ErrorCode::Fail);
}

TEST_F(EndpointsTest, GiftCodeAnswerMustEchoTheRequest) {
    next = [](const FakeRequest& r) {
        int64_t cid = std::stoll(*r.Query("cid"));
        std::string code = *r.Query("code");
        if (code == "late") return FakeReply::Json({{"code", 1}, {"cid", cid + 1}});
        if (code == "text") return FakeReply::Json({{"code", 1}, {"cid", std::to_string(cid)}});
        if (code == "ok") return FakeReply::Json({{"code", 1}, {"cid", cid}});
        if (code == "used") return FakeReply::Json({{"code", -2}});
        if (code == "none") return FakeReply::Json({{"code", -4}});
        return FakeReply::Json({{"code", 9}});
    };
    struct Case {
        const char* code;
        int calls;
        bool ok;
        int errorcode;
    };
    for (const Case& c :
         {Case{"ok", 1, true, 0}, Case{"text", 1, true, 0}, Case{"late", 1, false, ErrorCode::Fail},
          Case{"used", 1, false, ErrorCode::Ban}, Case{"none", 1, false, ErrorCode::NotExist},
          Case{"odd", 1, false, ErrorCode::Unknown}}) {
        Got got;
        net().LibaoCard(c.code, got.Callback());
        EXPECT_EQ(got.calls, c.calls) << c.code;
        EXPECT_EQ(got.ok, c.ok) << c.code;
        if (c.errorcode) {
            EXPECT_EQ(got.Code(), c.errorcode) << c.code;
        }
    }
    const FakeRequest& r = last();
    EXPECT_TRUE(r.Is("https://api.example.test/api/ddl_card.php?act=use3&"));
    // The client clock, without the request offset that "time" carries.
    EXPECT_EQ(std::stoll(*r.Query("time")) - std::stoll(*r.Query("cid")), 1000);
    EXPECT_EQ(r.Query("userid"), "s2105");
    EXPECT_EQ(r.Query("mac"), "guest-1");
    EXPECT_EQ(r.Query("secret"), "5ec2e7");  // once-per-account codes count the proved user
}

TEST_F(EndpointsTest, MailNoticeAndLevelConfig) {
    Table([&](DocCallback cb) { net().GetMail(77, std::move(cb)); },
          {{json{{"code", -9}, {"mails", json::array()}}, 1, true, 0}});
    EXPECT_TRUE(server.requests().front().Is("api/mail.php?act=check&"));
    EXPECT_EQ(server.requests().front().Query("lasttime"), "77");
    EXPECT_EQ(server.requests().front().Query("amount"), "0");
    EXPECT_EQ(server.requests().front().Query("v"), "0");
    server.Clear();
    Table([&](DocCallback cb) { net().GetNotice(5, std::move(cb)); }, {{json{{"n", 1}}, 1, true, 0}});
    EXPECT_TRUE(server.requests().front().Is("api/mail.php?act=gonggao&"));
    EXPECT_EQ(server.requests().front().Query("userid"), "all");
    server.Clear();
    Table([&](DocCallback cb) { net().GetLevelConfig(std::move(cb)); },
          {{json{{"code", 1}}, 1, true, 0}, {json{{"code", 0}}, 1, false, ErrorCode::Unknown}});
    // The level configuration is tried three times more, not five.
    EXPECT_EQ(server.requests().size(), 2u + 4u);
}

TEST_F(EndpointsTest, VersionCheck) {
    struct Case {
        json answer;
        int state;
        size_t kept;
    };
    net().verlist = std::make_shared<json>(json::array({"old"}));
    for (const Case& c : {Case{{{"code", 1}}, 0, 1}, Case{{{"list", json::array()}}, 0, 0},
                          Case{{{"list", json::array({"1.1", "1.2"})}}, 1, 2}, Case{{{"list", "x"}}, 0, 2}}) {
        Answer(c.answer);
        int calls = 0, state = -9;
        bool ok = false;
        net().CheckVersion(11, [&](bool k, int s) {
            ++calls;
            ok = k;
            state = s;
        });
        EXPECT_EQ(calls, 1) << c.answer;
        EXPECT_TRUE(ok) << c.answer;
        EXPECT_EQ(state, c.state) << c.answer;
        EXPECT_EQ(net().verlist->size(), c.kept) << c.answer;
    }
    EXPECT_EQ(last().Query("level"), "11");
    Answer(FakeReply::Down());
    int state = 0;
    net().CheckVersion(1, [&](bool, int s) { state = s; });
    EXPECT_EQ(state, -1);
}

TEST_F(EndpointsTest, PurchaseOrder) {
    EXPECT_EQ(Network::Order{}.ToString(), "2||scode||username||0||channel||1.0.0||订单号||||0");
    Network::Order o;
    o.setup = 1767225600;
    o.openid = "oid";
    Table([&](DocCallback cb) { net().NewPayOrder(o, std::move(cb)); },
          {{json{{"code", 1}}, 1, true, 0},
           {json{{"code", -1}}, 1, false, ErrorCode::Resubmit},
           {json{{"code", 2}}, 1, false, ErrorCode::Unknown}});
    EXPECT_TRUE(server.requests().front().Is("https://order.example.test/order.html?act=add&"));
    EXPECT_EQ(server.requests().front().Query("ext"),
              "2||scode||username||1767225600||channel||1.0.0||订单号||oid||0");
}

TEST_F(EndpointsTest, StoreLinksGoToTheDesktopOpenerWithoutAShell) {
    std::vector<std::vector<std::string>> launched;
    UrlOpener::SetLauncherForTests([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    Network::RateToOther("com.example.app; rm -rf ~", "com.other.market");
    Network::JumpToAppStore();
    UrlOpener::SetLauncherForTests(nullptr);
    ASSERT_EQ(launched.size(), 2u);
    EXPECT_EQ(launched[0],
              (std::vector<std::string>{launched[0][0], "market://details?id=com.example.app; rm -rf ~"}));
    EXPECT_EQ(launched[1][1], "market://details?id=" + eng::Application::identifier());
}

}  // namespace
}  // namespace game::TalvikFW
