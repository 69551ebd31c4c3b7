#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TimeState.h"

using namespace eng;

namespace {

struct Host : Component {};

struct Op {
    bool done = false;
    bool IsDone() const { return done; }
};

Routine Counter(std::vector<int>& log) {
    log.push_back(0);
    co_await NextFrame{};
    log.push_back(1);
    co_await WaitForSeconds{0.3};
    log.push_back(2);
}

Routine Child(std::vector<int>& log) {
    log.push_back(10);
    co_await NextFrame{};
    log.push_back(11);
}

Routine Parent(std::vector<int>& log) {
    co_await Child(log);
    log.push_back(20);
}

Routine WaitOp(const Op& op, std::vector<int>& log) {
    co_await op;
    log.push_back(1);
}

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::SetFixedStep(0.1);
        host = scene.CreateObject("host")->AddComponent<Host>();
    }
    TimeState clock;  // the test's own, fresh each time; it outlives the scene
    Scene scene;
    Host* host = nullptr;
    std::vector<int> log;
};

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenFrameThenSeconds) {
    host->StartRoutine(Counter(log));
    EXPECT_EQ(log, (std::vector<int>{0}));
    scene.Frame();
    EXPECT_EQ(log, (std::vector<int>{0, 1}));
    scene.Frame();
    scene.Frame();
    EXPECT_EQ(log.size(), 2u) << "0.2 s of the 0.3 s wait";
    scene.Frame();
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(scene.routineCount(), 0);
}

TEST_F(RoutineTest, NestedRoutineResumesCaller) {
    host->StartRoutine(Parent(log));
    EXPECT_EQ(log, (std::vector<int>{10}));
    scene.Frame();
    EXPECT_EQ(log, (std::vector<int>{10, 11, 20}));
}

TEST_F(RoutineTest, WaitsForAnOperation) {
    Op op;
    host->StartRoutine(WaitOp(op, log));
    scene.Frame();
    EXPECT_TRUE(log.empty());
    op.done = true;
    scene.Frame();
    EXPECT_EQ(log, (std::vector<int>{1}));
}

TEST_F(RoutineTest, StopsWithHost) {
    struct Case {
        const char* what;
        void (*act)(Host*, uint64_t);
    };
    const Case cases[] = {
        {"stopped", [](Host* h, uint64_t id) { h->StopRoutine(id); }},
        {"disabled", [](Host* h, uint64_t) { h->SetEnabled(false); }},
        {"deactivated", [](Host* h, uint64_t) { h->gameObject()->SetActive(false); }},
        {"destroyed", [](Host* h, uint64_t) { GameObject::Destroy(h->gameObject()); }},
    };
    for (const Case& c : cases) {
        log.clear();
        Host* h = scene.CreateObject(c.what)->AddComponent<Host>();
        uint64_t id = h->StartRoutine(Counter(log));
        c.act(h, id);
        for (int i = 0; i < 5; ++i) scene.Frame();
        EXPECT_EQ(log, (std::vector<int>{0})) << c.what;
        EXPECT_EQ(scene.routineCount(), 0) << c.what;
    }
}

Routine SelfDestroy(Host* h, std::vector<int>& log) {
    co_await NextFrame{};
    GameObject::Destroy(h->gameObject());
    log.push_back(1);
    co_await NextFrame{};
    log.push_back(2);
}

TEST_F(RoutineTest, RoutineThatDestroysItsHostEndsCleanly) {
    host->StartRoutine(SelfDestroy(host, log));
    scene.Frame();
    scene.Frame();
    EXPECT_EQ(log, (std::vector<int>{1}));
    EXPECT_EQ(scene.routineCount(), 0);
}

TEST_F(RoutineTest, InactiveHostCannotStart) {
    host->gameObject()->SetActive(false);
    EXPECT_EQ(host->StartRoutine(Counter(log)), 0u);
    EXPECT_TRUE(log.empty());
}

}  // namespace

namespace {

Routine Stopper(Component* victim, std::vector<int>& log) {
    victim->SetEnabled(false);  // stops the routine that started this one, which is still running
    log.push_back(2);
    co_await NextFrame{};
    log.push_back(3);
}

Routine Starter(Component* other, Component* self, std::vector<int>& log) {
    log.push_back(1);
    other->StartRoutine(Stopper(self, log));
    co_await NextFrame{};
    log.push_back(99);  // never: its host was disabled
}

TEST_F(RoutineTest, RoutineStoppedByTheRoutineItStartedEndsAfterItYields) {
    Host* other = scene.CreateObject("other")->AddComponent<Host>();
    host->StartRoutine(Starter(other, host, log));
    for (int i = 0; i < 3; ++i) scene.Frame();
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(scene.routineCount(), 0);
}

struct StartsInUpdate : Component {
    std::vector<int64_t>* frames = nullptr;
    bool done = false;
    static Routine Mark(std::vector<int64_t>& f) {
        f.push_back(Time::frameCount());
        co_await NextFrame{};
        f.push_back(Time::frameCount());
    }
    void Update() override {
        if (done) return;
        done = true;
        StartRoutine(Mark(*frames));
    }
};

TEST_F(RoutineTest, NextFrameStartedMidFrameWaitsAWholeFrame) {
    std::vector<int64_t> frames;
    scene.CreateObject("u")->AddComponent<StartsInUpdate>()->frames = &frames;
    for (int i = 0; i < 4; ++i) scene.Frame();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], frames[0] + 1);
}

}  // namespace
