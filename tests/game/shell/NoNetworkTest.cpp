// The connectivity check and the no-network screen: the device's reachability, the held action
// running once after a check that found the network, the screen coming back while there is none.
#include "ShellGame.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Text.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"
#include "game/shell/UINoNetwork.h"
#include "game/tables/LanguageTable.h"

namespace game {
namespace {

class NoNetworkTest : public ShellGame {
protected:
    void SetUp() override {
        ShellGame::SetUp();
        Application::SetInternetReachability(NetworkReachability::NotReachable);
    }
    void TearDown() override {
        Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        ShellGame::TearDown();
    }
    UIManager* Start(const std::string& locale = "en-US") {
        Boot(locale).Frames(2);
        UIManager* ui = UIManager::Instance();
        EXPECT_NE(ui, nullptr);
        return ui;
    }
    UINoNetwork* Screen(UIManager* ui) {
        auto it = ui->uis.find(UIName::UINoNetwork);
        return it == ui->uis.end() ? nullptr : dynamic_cast<UINoNetwork*>(it->second.get());
    }
    bool Showing(UIManager* ui) { return ui->GetUIActive(UIName::UINoNetwork); }
    void PressTryAgain() {
        ASSERT_TRUE(host_->Run("wait 0.5\ntap-object UINoNetwork/BG/btnTryAgain\nframes 2\n"))
            << host_->error();
    }
};

TEST_F(NoNetworkTest, CheckNetWorkFollowsTheDevice) {
    UIManager* ui = Start();
    const std::pair<NetworkReachability, bool> cases[] = {
        {NetworkReachability::NotReachable, false},
        {NetworkReachability::ReachableViaCarrierDataNetwork, true},
        {NetworkReachability::ReachableViaLocalAreaNetwork, true},
    };
    for (auto [r, expected] : cases) {
        Application::SetInternetReachability(r);
        EXPECT_EQ(ui->CheckNetWork(), expected) << static_cast<int>(r);
    }
}

TEST_F(NoNetworkTest, TryAgainBringsTheScreenBackUntilTheNetworkReturnsThenRunsTheActionOnce) {
    UIManager* ui = Start();
    int runs = 0;
    ui->OpenUINoNetwork([&runs] { ++runs; });
    host_->Wait(0.5);
    UINoNetwork* screen = Screen(ui);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->gameObject()->parent(), ui->popUI.get());  // the pop-up layer
    for (int press = 0; press < 3; ++press) {
        screen->txtTitle->SetText("");  // refilled only when the screen opens again
        PressTryAgain();
        EXPECT_TRUE(Showing(ui)) << press;
        EXPECT_EQ(screen->txtTitle->text(), "Hints") << press;
        EXPECT_EQ(Screen(ui), screen) << press;  // the same screen, shown again
        EXPECT_EQ(runs, 0) << press;
    }
    Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    PressTryAgain();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(Showing(ui));
    // Hidden, not destroyed: the next request reuses it, and a press runs nothing twice.
    ui->OpenUINoNetwork(nullptr);
    EXPECT_EQ(Screen(ui), screen);
    PressTryAgain();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(Showing(ui));
}

TEST_F(NoNetworkTest, OnlyTheLatestRequestRuns) {
    UIManager* ui = Start();
    int first = 0, second = 0;
    ui->OpenUINoNetwork([&first] { ++first; });
    ui->OpenUINoNetwork([&second] { ++second; });
    host_->Wait(0.5);
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    PressTryAgain();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(NoNetworkTest, AnActionThatAsksForTheScreenAgainKeepsItUp) {
    UIManager* ui = Start();
    int later = 0;
    ui->OpenUINoNetwork([ui, &later] { ui->OpenUINoNetwork([&later] { ++later; }); });
    host_->Wait(0.5);
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    PressTryAgain();
    EXPECT_TRUE(Showing(ui));
    PressTryAgain();
    EXPECT_EQ(later, 1);
    EXPECT_FALSE(Showing(ui));
}

TEST_F(NoNetworkTest, GetNoNetworkShowsTheScreenOnlyWithoutANetwork) {
    UIManager* ui = Start();
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    ui->GetNoNetwork();
    EXPECT_FALSE(ui->GetUIIsOpened(UIName::UINoNetwork));
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    ui->GetNoNetwork();
    host_->Wait(0.5);
    EXPECT_TRUE(Showing(ui));
    PressTryAgain();  // still none: shown again
    EXPECT_TRUE(Showing(ui));
    Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    PressTryAgain();  // its own check finds the network: nothing more to show
    EXPECT_FALSE(Showing(ui));
}

TEST_F(NoNetworkTest, TextsComeFromTheLanguageTable) {
    UIManager* ui = Start("zh-CN");
    ui->OpenUINoNetwork(nullptr);
    UINoNetwork* screen = Screen(ui);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->txtTitle->text(), LanguageTable::list().at(18).CN);
    EXPECT_EQ(screen->txtTips->text(), LanguageTable::list().at(19).CN);
    EXPECT_EQ(screen->txtTryAgain->text(), LanguageTable::list().at(20).CN);
}

// A preview (--show) reads its texts in the language of the locale, as a first run would pick it.
TEST_F(NoNetworkTest, APreviewSpeaksTheLocalesLanguage) {
    eng::TestHost::Setup s;
    s.dataDir = dir_.string();
    s.locale = "th-TH";
    s.show = "Prefabs/UI/UINoNetwork";
    s.expectErrors = test_support::GameContentGaps();
    s.config = MakeAppConfig();
    host_ = std::make_unique<eng::TestHost>(s);
    ASSERT_TRUE(host_->ok());
    host_->Frames(2);
    GameObject* title = host_->Find("UINoNetwork/BG/txtTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<Text>()->text(), LanguageTable::list().at(18).TH);
}

}  // namespace
}  // namespace game
