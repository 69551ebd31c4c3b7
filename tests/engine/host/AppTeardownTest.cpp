// The app owns every per-run service: its teardown ends them in order, so the next program in the
// same process (the next test) starts fresh with no reset list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/host/TestHost.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UISystem.h"

namespace eng {
namespace {

TEST(AppTeardown, EndsTheRunThenTheSceneThenTheGamesStateWithNothingLeftCurrent) {
    std::vector<std::string> steps;
    TweenPtr tween;
    int quitHandler = 0, pauseHandler = 0;
    {
        TestHost::Setup s;
        s.config.boot = [&](App& app) {
            GameObject* obj = app.scene().CreateObject("obj");
            tween = Tweens::Delay(obj, 100, [] {});
            quitHandler = Application::AddQuitHandler([&steps, &app] {
                bool whole = Scene::Current() == &app.scene() && app.scene().FindByPathSuffix("obj") &&
                             EventSystem::Current() && UISystem::Current();
                steps.push_back(whole ? "quit: scene whole" : "quit: scene gone");
            });
            pauseHandler = Application::AddPauseHandler([&steps](bool) { steps.push_back("paused"); });
        };
        s.config.teardown = [&] {
            bool gone = !Scene::Current() && !EventSystem::Current() && !UISystem::Current() &&
                        !tween->IsActive() && Input::touchCount() == 0 && !Input::GetKey(Key::Back);
            steps.push_back(gone ? "teardown: scene gone" : "teardown: scene still reachable");
            Application::RemoveQuitHandler(quitHandler);
            Application::RemovePauseHandler(pauseHandler);
        };
        TestHost host(s);
        ASSERT_TRUE(host.ok());
        Input::InjectPointerDown(0, {10, 10});  // held at the end
        host.Frames(2);
        ASSERT_EQ(Input::touchCount(), 1);
        Application::NotifyPause(true);
        Application::Quit();
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"paused", "quit: scene whole", "teardown: scene gone"}));
    EXPECT_EQ(Scene::Current(), nullptr);
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_FALSE(Application::isPaused());
    EXPECT_EQ(Input::touchCount(), 0);

    // The next program needs no reset: it runs, unpaused, with no finger down.
    TestHost next(TestHost::Setup{});
    ASSERT_TRUE(next.ok());
    next.Frames(3);
    EXPECT_TRUE(next.app().running());
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Scene::Current(), &next.scene());
}

TEST(AppTeardown, AFailedInitEndsWhatItStarted) {
    std::vector<std::string> steps;
    {
        TestHost::Setup s;
        s.show = "Prefabs/No/Such";
        s.expectErrors = {{"could not be loaded", TestHost::Times::AnyNumber}, {"Prefabs/No/Such"}};
        s.config.teardown = [&] { steps.push_back(Scene::Current() ? "scene left" : "ended"); };
        TestHost host(s);
        EXPECT_FALSE(host.ok());
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"ended"}));
    EXPECT_EQ(Scene::Current(), nullptr);
}

}  // namespace
}  // namespace eng
