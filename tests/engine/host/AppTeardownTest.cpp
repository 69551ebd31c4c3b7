// The app owns every per-run service: its teardown ends them in order, so the next program in the
// same process (the next test) starts fresh with no reset list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/host/TestHost.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/net/HttpPump.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UISystem.h"

namespace eng {
namespace {

// Reaches every per-run service from its OnDestroy, as game components do when the app ends.
class ReachesServices : public Component {
public:
    std::vector<std::string>* seen = nullptr;
    void OnDestroy() override {
        GameObject* self = gameObject();
        seen->push_back("scene " +
                        std::string(Scene::Current() == self->scene() ? "current" : "not current"));
        seen->push_back("event system " + std::string(EventSystem::Current() ? "up" : "gone"));
        seen->push_back("ui system " + std::string(UISystem::Current() ? "up" : "gone"));
        seen->push_back("fingers " + std::to_string(Input::touchCount()));
        seen->push_back("step " + std::to_string(Time::deltaTime()));
        seen->push_back("frames " + std::to_string(Time::frameCount()));
        // A tween started and one stopped: the manager is still the scene's.
        TweenPtr late = Tweens::Delay(self, 1, [] {});
        seen->push_back("tween " + std::string(late->IsActive() ? "plays" : "refused"));
        Tweens::Kill(self, false);
        seen->push_back("after kill " + std::string(late->IsActive() ? "plays" : "ended"));
    }
};

// What a component sees of the run while the app tears down: everything still up. Under the
// sanitiser a service ended too early is a use after free, not only a wrong line.
TEST(AppTeardown, ComponentsOnDestroyReachInputTimeTweensAndTheSystems) {
    std::vector<std::string> seen;
    {
        TestHost::Setup s;
        s.dt = 0.5;
        s.config.boot = [&](App& app) {
            GameObject* obj = app.scene().CreateObject("obj");
            obj->AddComponent<ReachesServices>()->seen = &seen;
            Tweens::Delay(obj, 100, [] {});
        };
        TestHost host(s);
        ASSERT_TRUE(host.ok());
        Input::InjectPointerDown(0, {10, 10});
        host.Frames(2);
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{"scene current", "event system up", "ui system up", "fingers 1",
                                        "step 0.500000", "frames 2", "tween plays", "after kill ended"}));
    EXPECT_EQ(Scene::Current(), nullptr);
    EXPECT_EQ(EventSystem::Current(), nullptr);
    EXPECT_EQ(UISystem::Current(), nullptr);
}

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
        Application::SetInternetReachability(NetworkReachability::NotReachable);
        Screen::SetTargetFrameRate(30);
        Application::Quit();
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"paused", "quit: scene whole", "teardown: scene gone"}));
    EXPECT_EQ(Scene::Current(), nullptr);
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_FALSE(Application::isPaused());
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(Screen::targetFrameRate(), 60);
    EXPECT_EQ(Input::touchCount(), 0);

    // The next program needs no reset: it runs, unpaused, with no finger down, on a clock of its own.
    TestHost next(TestHost::Setup{});
    ASSERT_TRUE(next.ok());
    next.Frames(3);
    EXPECT_TRUE(next.app().running());
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_EQ(Scene::Current(), &next.scene());
}

// The run's HTTP pump is the app's: its end cancels what is still out, and no pump outlives it to
// be freed at the process's exit.
TEST(AppTeardown, EndsTheHttpPumpWithTransfersStillOut) {
    net::HttpRequestPtr request;
    {
        TestHost host(TestHost::Setup{});
        ASSERT_TRUE(host.ok());
        host.Frames(1);
        EXPECT_FALSE(net::HttpPump::Started());  // an offline run starts no curl
        // Never polled: it is still out when the app ends.
        request = net::HttpPump::Instance().Get("http://127.0.0.1:9/");
        EXPECT_TRUE(net::HttpPump::Started());
        EXPECT_FALSE(request->IsDone());
    }
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->error(), "cancelled");
    EXPECT_FALSE(net::HttpPump::Started());

    // The next program makes a pump of its own.
    TestHost next(TestHost::Setup{});
    ASSERT_TRUE(next.ok());
    EXPECT_FALSE(net::HttpPump::Started());
    auto again = net::HttpPump::Instance().Get("http://127.0.0.1:9/");
    EXPECT_EQ(net::HttpPump::Instance().inFlight(), 1);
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
