// The first frame a player sees of a level is laid out in full, on any screen shape: the picture's
// window already runs from the HUD's top bar down to the strip, never a sliver that the next frame
// mends. Both ways into a level: a first run's tutorial, opened by the start-up in the game's very
// first frame, and a returning player's tap in the stage list.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/host/TestHost.h"
#include "engine/ui/UISystem.h"
#include "game/shell/UIManager.h"
#include "game/state/DataManager.h"
#include "game/util/Tool.h"
#include "tests/game/shell/ShellGame.h"

namespace game {
namespace {

struct Shape {
    int width, height;
};
constexpr Shape kShapes[] = {{1080, 1920}, {1080, 2400}, {1536, 2048}};

class FirstFrameLayout : public ShellGame {
protected:
    void Boot(Shape shape) {
        eng::TestHost::Setup s;
        s.dataDir = dir_.string();
        s.width = shape.width;
        s.height = shape.height;
        s.expectErrors = test_support::GameContentGaps();
        s.config = MakeAppConfig();
        host_ = std::make_unique<eng::TestHost>(s);
        ASSERT_TRUE(host_->ok());
    }
    Rect Design(const std::string& path) {
        GameObject* g = host_->Find(path);
        return g ? host_->app().ui()->DesignRect(*g) : Rect{};
    }
    static std::string Describe(const Rect& r) {
        return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
               " x " + std::to_string(r.height) + "]";
    }
    // The window between the HUD's top bar and the strip, as wide as the screen (the design
    // canvas is 1080 wide at this aspect or matches the height on a tablet: either way the
    // window spans the strip's width).
    void ExpectLaidOut(const std::string& when) {
        const Rect window = Design("Content/mask"), bar = Design("UIMain/BG/Top");
        const Rect strip = Design("Content/SrollRectFindItems");
        ASSERT_GT(bar.height, 0) << when << ": the HUD is up";
        EXPECT_NEAR(window.y, bar.y + bar.height, 0.5f) << when << ": window " << Describe(window);
        EXPECT_NEAR(window.y + window.height, strip.y, 0.5f) << when << ": window " << Describe(window);
        EXPECT_NEAR(window.width, strip.width, 0.5f) << when << ": window " << Describe(window);
        EXPECT_GT(window.height, 800) << when;
    }
};

TEST_F(FirstFrameLayout, TheTutorialsLevelOpensLaidOutOnItsFirstFrame) {
    for (Shape shape : kShapes) {
        const std::string name = std::to_string(shape.width) + "x" + std::to_string(shape.height);
        Boot(shape);
        host_->Frames(1);
        ASSERT_NE(UIManager::Instance(), nullptr);
        ASSERT_TRUE(UIManager::Instance()->GetUIActive("UIGuide")) << name << ": the tutorial is up";
        ExpectLaidOut(name + ", the first frame");
        host_->Frames(3);
        ExpectLaidOut(name + ", settled");
        host_.reset();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
}

TEST_F(FirstFrameLayout, ALevelEnteredFromTheStageListOpensLaidOut) {
    PlayerData stored;
    stored.version = "1.0.0";
    stored.isFirstLogin = false;
    stored.IsFinishGuide = true;
    stored.UnlockHightestFindItemsLevel = 3;
    stored.EnterHightestFindItemsLevel = 3;
    stored.PassHighestLevel = 2;
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(File("PlayerData.txt"), stored));
    Boot({1080, 2400});
    host_->Frames(2);
    ASSERT_TRUE(host_->Run("tap-object UIHome/Bg/btnStart\nwait 0.5")) << host_->error();
    ASSERT_TRUE(UIManager::Instance()->GetUIActive("UIStageList"));
    // The tap's release opens the level: the frame it ends with is the level's first.
    ASSERT_TRUE(host_->Run("tap-object trsStageListGrid/#2")) << host_->error();
    ASSERT_EQ(UIManager::Instance()->curLevel, 3);
    ExpectLaidOut("the first frame");
}

}  // namespace
}  // namespace game
