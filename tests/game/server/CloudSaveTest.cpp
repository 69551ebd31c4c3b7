// The cloud save against a fake server: the counter and token, the blob outside the query but
// inside the digest, the refusal rule, a round trip, and loads that must not take a bad copy.
#include "FakeServer.h"
#include "game/server/SaveBlob.h"

namespace game::TalvikFW {
namespace {

using nlohmann::json;

class CloudSaveTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        ServerConfig::cur_serverurl = "https://s2.game.example.test/s1/";
        net().userdata.paramsip = "&sip=10.0.0.2";
        net().userdata.secret = "sec";
        net().userdata.username = "guest-1";
    }
    struct Loaded {
        int calls = 0;
        bool ok = false;
        JsonDoc doc;
        std::shared_ptr<PlayerData> record;
    };
    Loaded Load() {
        Loaded l;
        net().LoadData([&l](bool ok, const JsonDoc& doc, std::shared_ptr<PlayerData> record) {
            ++l.calls;
            l.ok = ok;
            l.doc = doc;
            l.record = std::move(record);
        });
        return l;
    }
    static PlayerData Record(double tips) {
        PlayerData d;
        d.TipsNum = tips;
        d.NickName = "ผู้เล่น";
        d.UnlockHightestFindItemsLevel = 17;
        return d;
    }
};

TEST_F(CloudSaveTest, TheBlobGoesInTheBodyAndIntoTheDigest) {
    Answer(json{{"code", 1}});
    Got got;
    net().SaveData(Record(3), got.Callback());
    ASSERT_EQ(server.requests().size(), 1u);
    FakeRequest r = last();
    EXPECT_TRUE(got.ok);
    EXPECT_TRUE(r.Is("https://s2.game.example.test/s1/data.html?act=save4&sip=10.0.0.2&")) << r.url;
    EXPECT_EQ(r.url.find("gamedata_data"), std::string::npos);
    ASSERT_EQ(r.body.size(), 1u);
    EXPECT_EQ(r.body[0].first, "gamedata_data");
    std::string error;
    auto back = SaveBlob::Read(r.Body("gamedata_data"), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->TipsNum.Get(), 3);
    for (const char* empty :
         {"gamedata_skill", "gamedata_mer", "gamedata_bag", "gamedata_bag2", "gamedata_pwd"})
        EXPECT_EQ(r.Query(empty), "") << empty;
    EXPECT_EQ(r.Query("secret"), "sec");
    EXPECT_EQ(r.Query("mname"), "guest-1");
    EXPECT_EQ(r.Query("gamedata_savever"), "1");
    EXPECT_EQ(r.Query("sign"), FakeServer::ExpectedSign(r));
    // One character of the blob changed: the server's digest no longer matches.
    std::string& blob = r.body[0].second;
    blob[blob.size() / 2] = blob[blob.size() / 2] == 'A' ? 'B' : 'A';
    EXPECT_NE(r.Query("sign"), FakeServer::ExpectedSign(r));
}

TEST_F(CloudSaveTest, TextThatIsNoUtf8IsUploadedWithReplacementCharacters) {
    Answer(json{{"code", 1}});
    PlayerData d = Record(2);
    d.NickName = std::string("ab\xff\xfe") + "c";  // cut-off or foreign bytes in an old record
    d.UserName = "\xc3";
    Got got;
    net().SaveData(d, got.Callback());
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(got.ok);
    std::string error;
    auto back = SaveBlob::Read(last().Body("gamedata_data"), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->NickName.Get(),
              "ab\xEF\xBF\xBD\xEF\xBF\xBD"
              "c");
    EXPECT_EQ(back->UserName.Get(), "\xEF\xBF\xBD");
    EXPECT_EQ(back->TipsNum.Get(), 2);
}

TEST_F(CloudSaveTest, EverySaveCountsAlsoAFailedOneAndRetriesSendTheSame) {
    Answer(FakeReply::Down());
    Got failed;
    net().SaveData(Record(1), failed.Callback());
    EXPECT_EQ(failed.calls, 1);
    EXPECT_EQ(failed.Code(), ErrorCode::NoNetwork);
    ASSERT_EQ(server.requests().size(), 6u);
    for (const FakeRequest& r : server.requests()) {
        EXPECT_EQ(r.url, server.requests()[0].url);
        EXPECT_EQ(r.body, server.requests()[0].body);
    }
    Answer(json{{"code", 1}});
    Got saved;
    net().SaveData(Record(1), saved.Callback());
    EXPECT_EQ(server.requests()[0].Query("gamedata_savever"), "1");
    EXPECT_EQ(last().Query("gamedata_savever"), "2");
    EXPECT_EQ(net().userdata.savever, 2);
}

TEST_F(CloudSaveTest, SaveAnswers) {
    struct Case {
        const char* what;
        json answer;
        int calls;
        bool ok;
        int errorcode;
    };
    const Case cases[] = {
        {"saved", {{"code", 1}}, 1, true, 0},
        {"in use, no ver", {{"code", -2}}, 1, false, ErrorCode::Resubmit},
        {"in use, ver 1", {{"code", -2}, {"ver", "1"}}, 1, false, ErrorCode::Resubmit},
        {"in use, ver 1 as a number", {{"code", -2}, {"ver", 1}}, 1, false, ErrorCode::Resubmit},
        {"in use, empty ver", {{"code", -2}, {"ver", ""}}, 1, false, ErrorCode::Resubmit},
        {"in use, ver 2", {{"code", -2}, {"ver", "2"}}, 1, false, ErrorCode::Unknown},
        {"another code", {{"code", 0}}, 1, false, ErrorCode::Unknown},
        {"no code", json::object(), 1, false, ErrorCode::Unknown},
    };
    for (const Case& c : cases) {
        Answer(c.answer);
        Got got;
        net().SaveData(Record(1), got.Callback());
        EXPECT_EQ(got.calls, c.calls) << c.what;
        EXPECT_EQ(got.ok, c.ok) << c.what;
        if (c.errorcode) {
            EXPECT_EQ(got.Code(), c.errorcode) << c.what;
        }
    }
}

TEST_F(CloudSaveTest, ALoadWithoutCopyKeepsTheTokenForTheNextSave) {
    Answer(json{{"code", -1}, {"gamedata_pwd", "tok-1"}});
    Loaded l = Load();
    EXPECT_EQ(l.calls, 1);
    EXPECT_TRUE(l.ok);
    EXPECT_FALSE(l.doc);
    EXPECT_FALSE(l.record);
    EXPECT_TRUE(last().Is("s1/data.html?act=load3&sip=10.0.0.2&"));
    EXPECT_TRUE(last().body.empty());
    EXPECT_EQ(last().Query("pwd"), "");
    EXPECT_EQ(last().Query("secret"), "sec");

    Answer(json{{"code", 1}});
    net().SaveData(Record(1), nullptr);
    EXPECT_EQ(last().Query("gamedata_pwd"), "tok-1");
}

TEST_F(CloudSaveTest, SaveThenLoadGivesTheSameRecord) {
    // A server that keeps the last blob and counter, as the reference server does.
    std::string stored, savever;
    next = [&](const FakeRequest& r) {
        if (r.Is("act=save4")) {
            stored = r.Body("gamedata_data");
            savever = *r.Query("gamedata_savever");
            return FakeReply::Json({{"code", 1}});
        }
        return FakeReply::Json(
            {{"code", 1}, {"gamedata_data", stored}, {"gamedata_savever", savever}, {"gamedata_pwd", "t2"}});
    };
    PlayerData d = Record(12.5);
    d.curLanguage = 0;
    d.isVip = true;
    net().SaveData(d, nullptr);
    net().userdata.savever = 40;
    Loaded l = Load();
    ASSERT_TRUE(l.ok);
    ASSERT_TRUE(l.record);
    // Equal field by field: the same record writes the same bytes.
    EXPECT_EQ(SaveBlob::Write(*l.record), SaveBlob::Write(d));
    EXPECT_EQ(l.record->NickName.Get(), "ผู้เล่น");
    EXPECT_EQ(net().userdata.savever, 1);
    EXPECT_EQ(net().userdata.savepwd, "t2");
}

TEST_F(CloudSaveTest, LoadAnswersThatHoldNoRecord) {
    struct Case {
        const char* what;
        FakeReply reply;
        int calls;
        int errorcode;
        const char* savepwd;
    };
    const Case cases[] = {
        {"a blob that does not decode",
         FakeReply::Json({{"code", 1}, {"gamedata_data", "bm90IGd6aXA="}, {"gamedata_pwd", "t3"}}), 1,
         ErrorCode::Unknown, "t3"},
        {"no blob", FakeReply::Json({{"code", 1}, {"gamedata_savever", "x"}}), 1, ErrorCode::Unknown, "t0"},
        {"refused", FakeReply::Json({{"code", -2}}), 1, ErrorCode::NoNetwork, "t0"},
        {"no token", FakeReply::Json({{"code", -1}}), 1, 0, "t0"},
        {"another code", FakeReply::Json({{"code", 4}, {"gamedata_pwd", "t4"}}), 1, ErrorCode::Unknown, "t0"},
        {"unreadable", FakeReply::Unsigned("{}"), 1, ErrorCode::Unknown, "t0"},
        {"no network", FakeReply::Down(), 1, ErrorCode::NoNetwork, "t0"},
    };
    for (const Case& c : cases) {
        net().userdata.savepwd = "t0";
        net().userdata.savever = 5;
        Answer(c.reply);
        Loaded l = Load();
        EXPECT_EQ(l.calls, c.calls) << c.what;
        EXPECT_FALSE(l.record) << c.what;
        if (c.errorcode) {
            EXPECT_FALSE(l.ok) << c.what;
            ASSERT_TRUE(l.doc) << c.what;
            EXPECT_EQ(l.doc->at("errorcode"), c.errorcode) << c.what;
        }
        EXPECT_EQ(net().userdata.savepwd, c.savepwd) << c.what;
        EXPECT_EQ(net().userdata.savever, 5) << c.what;
    }
}

}  // namespace
}  // namespace game::TalvikFW
