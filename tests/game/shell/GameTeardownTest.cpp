// The app's teardown ends the game's run: a program, or a test, after it starts from a fresh game
// with no reset list.
#include <gtest/gtest.h>

#include "engine/bridge/JavaBridge.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/host/TestHost.h"
#include "engine/platform/Application.h"
#include "game/GameApp.h"
#include "game/audio/AudioManager.h"
#include "game/sdk/gate/TalvikGateDesktop.h"
#include "game/shell/UIManager.h"
#include "game/state/DataManager.h"
#include "tests/support/GameContentGaps.h"

namespace game {
namespace {

eng::TestHost::Setup GameSetup() {
    eng::TestHost::Setup s;
    s.config = MakeAppConfig();
    s.expectErrors = test_support::GameContentGaps();
    return s;
}

TEST(GameTeardown, EndsTheStandInAndEverySingletonSoTheNextRunIsFresh) {
    eng::Log::SetConsoleEnabled(false);
    {
        eng::TestHost host(GameSetup());
        ASSERT_TRUE(host.ok());
        host.Frames(2);
        ASSERT_NE(UIManager::Instance(), nullptr);
        ASSERT_NE(AudioManager::Instance(), nullptr);
        ASSERT_NE(dynamic_cast<TalvikGateDesktop*>(eng::JavaBridge::Current().get()), nullptr);
        DataManager::Instance().playerData.TipsNum = 77;
        eng::Application::Quit();
    }
    EXPECT_EQ(eng::JavaBridge::Current(), nullptr) << "the stand-in the boot installed is gone";
    EXPECT_EQ(eng::Scene::Current(), nullptr);
    EXPECT_EQ(UIManager::Instance(), nullptr);
    EXPECT_EQ(AudioManager::Instance(), nullptr);
    EXPECT_NE(DataManager::Instance().playerData.TipsNum, 77);
    EXPECT_FALSE(eng::Application::quitRequested());

    eng::TestHost next(GameSetup());
    ASSERT_TRUE(next.ok());
    next.Frames(3);
    EXPECT_TRUE(next.app().running());
    EXPECT_NE(UIManager::Instance(), nullptr);
    EXPECT_NE(eng::JavaBridge::Current(), nullptr);
    eng::Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace game
