// The sign-in chain played through the game: the home screen's cloud button (or the script step)
// asks the SDK to sign in, and the SDK's answer leads through the account server, game server "s2"
// and the cloud copy of the record, against a fake server.
#include "FakeServer.h"
#include "engine/bridge/JavaProxy.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "game/server/SaveBlob.h"
#include "game/server/ServerSettings.h"
#include "game/shell/UIManager.h"
#include "game/state/DataManager.h"
#include "game/util/Tool.h"
#include "tests/game/shell/ShellGame.h"

namespace game {
namespace {

using nlohmann::json;
using TalvikFW::FakeReply;
using TalvikFW::FakeRequest;
using TalvikFW::FakeServer;

constexpr int64_t kSystime = 1767225700;

class SignInTest : public ShellGame {
protected:
    void SetUp() override {
        ShellGame::SetUp();
        // These boots read no settings file: a --server-config taken earlier in this process is forgotten.
        std::vector<std::string> none{"--server-config", ""};
        std::string error;
        TalvikFW::ServerSettings::TakeSwitch(none, error);
    }
    void TearDown() override {
        ShellGame::TearDown();
        TalvikFW::Config::configured = false;
    }
    // A returning player on the home screen; the server settings as a studio would have them.
    void BootHome(bool configured = true) {
        PlayerData stored;
        stored.version = "1.0.0";
        stored.isFirstLoading = false;
        stored.TipsNum = 4;
        ASSERT_TRUE(Tool::UniversalSaveDataByBF(File("PlayerData.txt"), stored));
        Boot().Frames(2);
        ASSERT_TRUE(UIManager::Instance()->GetUIActive("UIHome"));
        if (configured) FakeServer::Configure();
        server.Install();
    }
    // The answers of a server that has never seen this player.
    FakeReply Fresh(const FakeRequest& r) {
        if (r.Is("act=login") && r.Is("account.")) return FakeReply::Json({{"code", -1}});
        if (r.Is("act=reg"))
            return FakeReply::Json({{"code", 1}, {"t", "tok"}, {"country", "DE"}, {"continent", "EU"}});
        if (r.Is("act=serlist2"))
            return {FakeReply::Signed,
                    R"([{"code":"s1","ip":"10.0.0.1","id":1},{"code":"s2","ip":"10.0.0.2","id":2}])"};
        if (r.Is("server.html?act=login"))
            return FakeReply::Json({{"code", 1}, {"uid", 105}, {"secret", "sec"}});
        if (r.Is("act=load3")) return FakeReply::Json({{"code", -1}, {"gamedata_pwd", "p1"}});
        if (r.Is("date.php"))
            return FakeReply::Json(
                {{"systime", kSystime}, {"dend", kSystime + 1000}, {"wend", kSystime + 9000}});
        if (r.Is("act=save4")) return FakeReply::Json({{"code", 1}});
        return FakeReply::Down();
    }
    // The SDK's sign-in answer, as the SDK sends it (on its thread in the real app).
    // With the SDK's proof of the account ("proof-" and the id), or, with withProof false, as an
    // SDK that gives none.
    void SdkAnswers(const std::string& method, const std::string& uid, bool withProof = true) {
        std::shared_ptr<eng::JavaProxy> listener;
        for (const auto& c : bridge_->calls())
            if (c.method == method && !c.args.empty()) listener = c.args.back().Proxy();
        ASSERT_TRUE(listener) << "no " << method << " call";
        if (withProof) {
            EXPECT_TRUE(listener->Invoke("onSuccess", {int32_t{1}, uid, "proof-" + uid}));
        } else {
            EXPECT_TRUE(listener->Invoke("onSuccess", {int32_t{1}, uid}));
        }
        host_->Frames(3);
    }
    std::vector<std::string> Steps() const {
        std::vector<std::string> out;
        for (const FakeRequest& r : server.requests()) {
            size_t at = r.url.find("act=");
            out.push_back(at == std::string::npos ? r.url.substr(r.url.rfind('/') + 1, 8)
                                                  : r.url.substr(at + 4, r.url.find('&', at) - at - 4));
        }
        return out;
    }
    PlayerData& record() { return DataManager::Instance().playerData; }

    std::function<FakeReply(const FakeRequest&)> next = [this](const FakeRequest& r) { return Fresh(r); };
    FakeServer server{[this](const FakeRequest& r) { return next(r); }};
};

TEST_F(SignInTest, TheCloudButtonSignsANewPlayerInAndUploadsTheRecord) {
    BootHome();
    ASSERT_TRUE(record().isFirstLogin.Get());
    ASSERT_TRUE(host_->Run("tap-object UIHome/Bg/btnCloud"));
    EXPECT_EQ(Calls("GuestLogin"), 1);
    EXPECT_TRUE(server.requests().empty());  // nothing before the SDK answers

    SdkAnswers("GuestLogin", "guest-abc");
    EXPECT_TRUE(host_->LogContains("GuestLogin"));
    EXPECT_EQ(Steps(),
              (std::vector<std::string>{"login", "reg", "serlist2", "login", "load3", "date.php", "save4"}));
    EXPECT_EQ(server.requests()[0].Query("mname"), "guest-abc");
    // The password is the SDK's proof: knowing the name is not enough.
    EXPECT_EQ(server.requests()[0].Query("pass"), "proof-guest-abc");
    EXPECT_EQ(server.requests()[1].Query("pass"), "proof-guest-abc");
    EXPECT_EQ(server.requests()[1].Query("mname"), "guest-abc");
    EXPECT_TRUE(
        server.requests()[3].Is("https://s2.game.example.test/s1/server.html?act=login&sip=10.0.0.2&"));

    EXPECT_EQ(record().UserName.Get(), "guest-abc");
    EXPECT_EQ(record().Password.Get(), "proof-guest-abc");
    EXPECT_FALSE(record().isFirstLogin.Get());
    EXPECT_EQ(record().setUpTime.Get(), kSystime);
    EXPECT_TRUE(SentEvent("CUSTOM", "LoginTime", Tool::ConvertLongToDateTime(kSystime)));
    EXPECT_TRUE(SentEvent("CUSTOM", "Newbie-1-OpenGame", "1"));
    // The home screen hears the chain's end.
    EXPECT_TRUE(host_->LogContains("Sucessfully Logined"));
    EXPECT_TRUE(host_->Find("UIHome/Bg/btnCloud/imgDone"));

    const FakeRequest& save = server.requests().back();
    EXPECT_EQ(save.Query("gamedata_pwd"), "p1");
    EXPECT_EQ(save.Query("gamedata_savever"), "1");
    EXPECT_EQ(save.Query("secret"), "sec");
    std::string error;
    auto uploaded = SaveBlob::Read(save.Body("gamedata_data"), error);
    ASSERT_TRUE(uploaded) << error;
    EXPECT_EQ(SaveBlob::Write(*uploaded), SaveBlob::Write(record()));
    // The device keeps the account too.
    auto onDisk = Tool::UniversalLoadDataByBF<PlayerData>(File("PlayerData.txt"));
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->UserName.Get(), "guest-abc");
    EXPECT_FALSE(onDisk->isFirstLogin.Get());

    // The button has done its work for this run; a second SDK success changes nothing.
    auto* cloud = host_->Find("UIHome/Bg/btnCloud")->GetComponent<Button>();
    EXPECT_FALSE(cloud->interactable());
    const size_t before = server.requests().size();
    SdkAnswers("GuestLogin", "guest-other");
    EXPECT_EQ(server.requests().size(), before);
    EXPECT_EQ(record().UserName.Get(), "guest-abc");
}

TEST_F(SignInTest, AStoredCloudCopyLeavesTheLocalRecordAndUploadsNothing) {
    BootHome();
    PlayerData cloud;
    cloud.TipsNum = 99;
    cloud.UnlockHightestFindItemsLevel = 30;
    next = [this, blob = SaveBlob::Write(cloud)](const FakeRequest& r) {
        if (r.Is("act=login") && r.Is("account."))
            return FakeReply::Json({{"code", 1}, {"sid", 1}, {"scode", "s1"}});
        if (r.Is("act=load3"))
            return FakeReply::Json(
                {{"code", 1}, {"gamedata_data", blob}, {"gamedata_savever", 8}, {"gamedata_pwd", "p9"}});
        return Fresh(r);
    };
    ASSERT_TRUE(host_->Run("tap-object UIHome/Bg/btnCloud"));
    const std::string local = SaveBlob::Write(record());
    SdkAnswers("GuestLogin", "guest-abc");
    EXPECT_EQ(Steps(), (std::vector<std::string>{"login", "serlist2", "login", "load3"}));
    record().UserName = "";  // the sign-in's own change, to compare the rest
    record().Password = "";
    EXPECT_EQ(SaveBlob::Write(record()), local);
    EXPECT_EQ(record().TipsNum.Get(), 4);
    EXPECT_TRUE(record().isFirstLogin.Get());
    EXPECT_EQ(TalvikFW::Network::instance().userdata.savepwd, "p9");
    EXPECT_FALSE(SentEvent("CUSTOM", "Newbie-1-OpenGame", "1"));
}

// An account made before sign-ins had a proof has its name as its password. The new password is
// refused, its registration finds the name taken, and it signs in with the password from before, then
// moves the account to the proof's password; a refused move is said and tried again next time.
TEST_F(SignInTest, AnAccountFromBeforeKeepsWorkingAndMovesToItsNewPassword) {
    for (bool moved : {true, false}) {
        BootHome();
        next = [this, moved](const FakeRequest& r) {
            if (r.Is("act=login") && r.Is("account."))
                return r.Query("pass") == r.Query("mname") ? FakeReply::Json({{"code", 1}, {"t", "tok"}})
                                                           : FakeReply::Json({{"code", -1}});
            if (r.Is("act=reg")) return FakeReply::Json({{"code", -2}});
            if (r.Is("act=chpass")) return FakeReply::Json({{"code", moved ? 1 : -1}, {"t", "tok2"}});
            return Fresh(r);
        };
        ASSERT_TRUE(host_->Run("sign-in"));
        const std::string uid = moved ? "guest-old" : "guest-old2";
        SdkAnswers("GuestLogin", uid);
        EXPECT_EQ(Steps(), (std::vector<std::string>{"login", "reg", "login", "chpass", "serlist2", "login",
                                                     "load3", "date.php", "save4"}))
            << moved;
        EXPECT_EQ(server.requests()[2].Query("pass"), uid);
        const FakeRequest& change = server.requests()[3];
        EXPECT_EQ(change.Query("mname"), uid);
        EXPECT_EQ(change.Query("pass"), uid);
        EXPECT_EQ(change.Query("newpass"), record().Password.Get());
        EXPECT_NE(record().Password.Get(), uid);
        EXPECT_EQ(host_->LogContains("moved to its new password"), moved);
        EXPECT_EQ(host_->LogContains("the password change failed (-1)"), !moved);
        EXPECT_TRUE(host_->LogContains("Sucessfully Logined"));
        host_.reset();
        server.Clear();
    }

    // A new account is never tried with its name: only the proof's password is sent.
    next = [this](const FakeRequest& r) { return Fresh(r); };
    BootHome();
    ASSERT_TRUE(host_->Run("sign-in"));
    SdkAnswers("GuestLogin", "guest-new");
    for (const FakeRequest& r : server.requests()) EXPECT_FALSE(r.Query("pass") == "guest-new") << r.url;
    host_.reset();
    server.Clear();

    // An SDK that gives no proof: the name is the password, as before, with a warning.
    BootHome();
    ASSERT_TRUE(host_->Run("sign-in"));
    SdkAnswers("GuestLogin", "guest-plain", false);
    EXPECT_EQ(record().Password.Get(), "guest-plain");
    EXPECT_TRUE(host_->LogContains("gave no proof of the account"));
}

TEST_F(SignInTest, EachFailureStopsTheChainWhereItIs) {
    struct Case {
        const char* step;  // the request whose answer fails
        FakeReply reply;
        size_t requests;
    };
    const Case cases[] = {
        {"account.", FakeReply::Json({{"code", 3}}), 1},
        // A name taken: the password from before is tried once (the fake refuses it).
        {"act=reg", FakeReply::Json({{"code", -2}}), 3},
        {"act=reg", FakeReply::Json({{"code", -1}}), 2},
        {"act=serlist2", FakeReply::Json({{"list", json::array()}}), 3},
        {"server.html", FakeReply::Json({{"code", -3}}), 4},
        {"act=load3", FakeReply::Json({{"code", -2}}), 5},
        {"date.php", FakeReply::Down(), 5 + 6},
    };
    for (const Case& c : cases) {
        BootHome();
        next = [this, &c](const FakeRequest& r) { return r.Is(c.step) ? c.reply : Fresh(r); };
        ASSERT_TRUE(host_->Run("sign-in"));
        SdkAnswers("GuestLogin", "guest-abc");
        EXPECT_EQ(server.requests().size(), c.requests) << c.step;
        for (const FakeRequest& r : server.requests()) EXPECT_FALSE(r.Is("act=save4")) << c.step;
        EXPECT_TRUE(record().isFirstLogin.Get()) << c.step;
        EXPECT_FALSE(host_->LogContains("Sucessfully Logined")) << c.step;
        EXPECT_FALSE(host_->Find("UIHome/Bg/btnCloud/imgDone")) << c.step;
        // The cloud button is usable again, and a second try signs in once the server answers.
        EXPECT_TRUE(host_->Find("UIHome/Bg/btnCloud")->GetComponent<Button>()->interactable()) << c.step;
        next = [this](const FakeRequest& r) { return Fresh(r); };
        server.Clear();
        bridge_->Clear();
        ASSERT_TRUE(host_->Run("tap-object UIHome/Bg/btnCloud")) << c.step;
        SdkAnswers("GuestLogin", "guest-abc");
        EXPECT_TRUE(host_->LogContains("Sucessfully Logined")) << c.step;
        EXPECT_EQ(Steps().back(), "save4") << c.step;
        host_.reset();
        server.Clear();
    }
}

// The server's time on demand, once signed in: its answer sends the record up; no answer, no upload.
TEST_F(SignInTest, TheServerTimeOnDemandUploadsTheRecordOnItsAnswer) {
    BootHome();
    ASSERT_TRUE(host_->Run("sign-in"));
    SdkAnswers("GuestLogin", "guest-abc");
    ASSERT_FALSE(Steps().empty());
    ASSERT_EQ(Steps().back(), "save4");
    struct Case {
        bool answers;
        std::vector<std::string> steps;
    };
    const std::vector<std::string> asked(6, "date.php");  // the first attempt and five retries
    for (const Case& c : {Case{true, {"date.php", "save4"}}, Case{false, asked}}) {
        SCOPED_TRACE(c.answers ? "answered" : "no answer");
        server.Clear();
        next = [this, &c](const FakeRequest& r) {
            return !c.answers && r.Is("date.php") ? FakeReply::Down() : Fresh(r);
        };
        record().TipsNum = 11;
        UIManager::Instance()->GetSeverTime();
        host_->Frames(3);
        EXPECT_EQ(Steps(), c.steps);
        if (!c.answers) continue;
        std::string error;
        auto uploaded = SaveBlob::Read(server.requests().back().Body("gamedata_data"), error);
        ASSERT_TRUE(uploaded) << error;
        EXPECT_EQ(uploaded->TipsNum.Get(), 11);
    }
}

TEST_F(SignInTest, TheScriptStepAndTheAccountKindOfSignIn) {
    BootHome();
    eng::Prefs::SetInt("guest", 0);
    ASSERT_TRUE(host_->Run("sign-in"));
    EXPECT_EQ(Calls("GuestLogin"), 0);
    ASSERT_EQ(Calls("Login"), 1);
    for (const auto& c : bridge_->calls())
        if (c.method == "Login") {
            EXPECT_FALSE(c.args[0].Boolean());  // the SDK's screen cannot be closed
        }
    // A failed SDK sign-in does nothing; the button stays usable.
    for (const auto& c : bridge_->calls())
        if (c.method == "Login") {
            EXPECT_TRUE(c.args.back().Proxy()->Invoke("onFail", {int32_t{2}, "cancelled"}));
        }
    host_->Frames(3);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(host_->Find("UIHome/Bg/btnCloud")->GetComponent<Button>()->interactable());
    // A success without a user id is not taken up either.
    SdkAnswers("Login", "");
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(host_->Find("UIHome/Bg/btnCloud")->GetComponent<Button>()->interactable());
    SdkAnswers("Login", "acc-1");
    EXPECT_FALSE(host_->LogContains("Info: GuestLogin"));
    EXPECT_EQ(Steps().size(), 7u);
}

TEST_F(SignInTest, WithoutServerSettingsTheGamePlaysOffline) {
    BootHome(false);
    ASSERT_TRUE(host_->Run("tap-object UIHome/Bg/btnCloud\nsign-in"));
    EXPECT_EQ(Calls("GuestLogin"), 0);
    int lines = 0;
    for (const auto& l : host_->log()) lines += l.find("no server settings") != std::string::npos;
    EXPECT_EQ(lines, 2);  // one a try
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace game
