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

}  // namespace
}  // namespace game
