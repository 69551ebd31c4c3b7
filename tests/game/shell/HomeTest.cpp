// The home screen of a returning player: its texts in the record's language (also after a change
// made while it was hidden), and the SDK report filling an empty account name.
#include "ShellGame.h"
#include "engine/ui/Text.h"
#include "game/shell/EventManager.h"
#include "game/shell/EventName.h"
#include "game/shell/UIManager.h"
#include "game/state/DataManager.h"
#include "game/util/Tool.h"

namespace game {
namespace {

class HomeTest : public ShellGame {
protected:
    void BootReturning(const std::string& userName) {
        PlayerData stored;
        stored.version = "1.0.0";
        stored.isFirstLogin = false;
        stored.isFirstLoading = false;
        stored.UserName = userName;
        ASSERT_TRUE(Tool::UniversalSaveDataByBF(File("PlayerData.txt"), stored));
        Boot().Frames(2);
    }
    std::string TextAt(const std::string& path) {
        return host_->Find(path, false)->GetComponent<Text>()->text();
    }
    PlayerData& record() { return DataManager::Instance().playerData; }
};

TEST_F(HomeTest, TextsFollowTheLanguageEvenWhileHidden) {
    BootReturning("someone");
    UIManager& ui = *UIManager::Instance();
    ASSERT_TRUE(ui.GetUIActive("UIHome"));
    EXPECT_EQ(TextAt("UIHome/Bg/btnStart/Text"), "Start Playing");

    record().curLanguage = 0;  // CN, switched in the settings
    EventManager::DispatchEvent(EventName::OnLanguageChange);
    EXPECT_EQ(TextAt("UIHome/Bg/txtLogo"), Tool::GetLanguageStr(4));
    EXPECT_EQ(TextAt("UIHome/Bg/btnStart/Text"), "开始游戏");

    ui.CloseUI("UIHome", false);
    record().curLanguage = 8;  // TH, with no event: the screen reads the texts when it shows again
    ui.OpenUI("UIHome", true);
    EXPECT_EQ(TextAt("UIHome/Bg/btnStart/Text"), "เริ่มเล่น");
}

TEST_F(HomeTest, TheSdkReportFillsAnEmptyAccountNameOnceAndSaves) {
    struct Case {
        const char* stored;
        const char* expected;
        int saves;
    };
    for (const Case& c : {Case{"", "adid-7", 1}, Case{"kept", "kept", 0}}) {
        BootReturning(c.stored);
        const int before = Saves("PlayerData.txt");
        UIManager::Result("adid-7", false, "net", "group");
        host_->Frames(3);
        EXPECT_EQ(record().UserName.Get(), c.expected) << c.stored;
        EXPECT_EQ(record().Password.Get(), c.saves ? "adid-7" : "") << c.stored;
        EXPECT_EQ(Saves("PlayerData.txt") - before, c.saves) << c.stored;
        host_.reset();
        std::filesystem::remove(File("PlayerData.txt"));
    }
}

// A destroyed home screen leaves no listener on the bus, and nothing of it runs on the events.
TEST_F(HomeTest, DestroyedHomeLeavesTheBus) {
    BootReturning("");
    const int organic = EventManager::ListenerCount(EventName::IsOrganic);
    const int language = EventManager::ListenerCount(EventName::OnLanguageChange);
    UIManager::Instance()->DestroyUI("UIHome");
    host_->Frames(1);
    ASSERT_FALSE(UIManager::Instance()->GetUIIsOpened("UIHome"));
    EXPECT_EQ(EventManager::ListenerCount(EventName::IsOrganic), organic - 1);
    EXPECT_EQ(EventManager::ListenerCount(EventName::OnLanguageChange), language - 1);
    record().adid = std::string("ad-7");
    EventManager::DispatchEvent(EventName::IsOrganic);
    EventManager::DispatchEvent(EventName::OnLanguageChange);
    EXPECT_EQ(record().UserName.Get(), "");  // no screen left to fill it
}

}  // namespace
}  // namespace game
