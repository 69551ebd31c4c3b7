// The event bus: handler identity, dispatch with arguments, the bounded main-thread pump and its
// queues filled from other threads.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/shell/EventManager.h"
#include "game/shell/EventName.h"

namespace game {
namespace {

struct Listener {
    int calls = 0;
    std::vector<std::string> got;
    void OnEvent() { ++calls; }
    void OnOne(const std::string& a) { got.push_back(a); }
    void OnThree(int a, double b, std::string c) {
        got.push_back(std::to_string(a) + "/" + std::to_string(b) + "/" + c);
    }
    void Throws() { throw std::runtime_error("boom"); }
};

class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventManager::ResetForTests();
        eng::Log::SetConsoleEnabled(false);
        hook_ = eng::Log::AddHook([this](const std::string& m, const std::string&, eng::LogType t) {
            log_.push_back(std::string(eng::LogTypeName(t)) + ": " + m);
        });
    }
    void TearDown() override {
        eng::Log::RemoveHook(hook_);
        eng::Log::SetConsoleEnabled(true);
        EventManager::ResetForTests();
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& l : log_) n += l.find(text) != std::string::npos;
        return n;
    }
    std::vector<std::string> log_;
    int hook_ = 0;
};

TEST_F(EventManagerTest, HandlerAddedTwiceRunsTwiceAndNeedsTwoRemovals) {
    Listener a, b;
    EventManager::AddEvent("E", &a, &Listener::OnEvent);
    EventManager::AddEvent("E", &a, &Listener::OnEvent);
    EventManager::AddEvent("E", &b, &Listener::OnEvent);
    EventManager::DispatchEvent("E");
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(b.calls, 1);

    // Another owner's identical member is a different listener.
    EventManager::RemoveEvent("E", &a, &Listener::OnEvent);
    EventManager::DispatchEvent("E");
    EXPECT_EQ(a.calls, 3);
    EventManager::RemoveEvent("E", &a, &Listener::OnEvent);
    EventManager::RemoveEvent("E", &a, &Listener::OnEvent);  // not there any more: nothing
    EventManager::DispatchEvent("E");
    EXPECT_EQ(a.calls, 3);
    EXPECT_EQ(b.calls, 3);
}

TEST_F(EventManagerTest, RemovingTheLastHandlerRemovesTheName) {
    Listener a;
    EventManager::AddEvent(EventName::InitStage, &a, &Listener::OnEvent);
    EXPECT_TRUE(EventManager::HasEvent(EventName::InitStage));
    EventManager::RemoveEvent(EventName::InitStage, &a, &Listener::OnOne);  // other member: no match
    EXPECT_EQ(EventManager::ListenerCount(EventName::InitStage), 1);
    EventManager::RemoveEvent(EventName::InitStage, &a, &Listener::OnEvent);
    EXPECT_FALSE(EventManager::HasEvent(EventName::InitStage));
    EventManager::DispatchEvent(EventName::InitStage);
    EXPECT_EQ(a.calls, 0);
    EventManager::DispatchEvent("NobodyListens");  // nothing happens
}

TEST_F(EventManagerTest, ArgumentsReachHandlersOfThatShapeInOrder) {
    Listener a;
    std::vector<std::string> order;
    EventManager::AddEvent<std::string>("One", &a, "first",
                                        [&order](const std::string& s) { order.push_back("L:" + s); });
    EventManager::AddEvent("One", &a, &Listener::OnOne);
    EventManager::AddEvent("Three", &a, &Listener::OnThree);
    EventManager::DispatchEvent("One", std::string("x"));
    EventManager::DispatchEvent("Three", 1, 2.5, std::string("z"));
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0], "L:x");
    EXPECT_EQ(a.got, (std::vector<std::string>{"x", "1/2.500000/z"}));

    // A dispatch of another shape ends with a logged error instead of a bad call.
    EventManager::DispatchEvent("Three", 1);
    EXPECT_EQ(a.got.size(), 2u);
    EXPECT_EQ(Count("takes other arguments"), 1);

    EventManager::RemoveEvent("One", &a, "first");
    EXPECT_EQ(EventManager::ListenerCount("One"), 1);
}

TEST_F(EventManagerTest, HandlerErrorEndsTheDispatchAndReachesTheDispatcher) {
    Listener a, b;
    EventManager::AddEvent("E", &a, &Listener::Throws);
    EventManager::AddEvent("E", &b, &Listener::OnEvent);
    EXPECT_THROW(EventManager::DispatchEvent("E"), std::runtime_error);
    EXPECT_EQ(b.calls, 0);
}

TEST_F(EventManagerTest, TwelveQueuedNamesRunFiveFiveTwoAndAreLogged) {
    Listener a;
    EventManager::AddEvent("Q", &a, &Listener::OnEvent);
    for (int i = 0; i < 12; ++i) EventManager::MainThreadDispatchEvent("Q");
    const int expected[] = {5, 10, 12, 12};
    for (int frame = 0; frame < 4; ++frame) {
        EventManager::MainThreadCall();
        EXPECT_EQ(a.calls, expected[frame]) << "frame " << frame;
    }
    EXPECT_EQ(Count("Log: 执行主线程事件：Q"), 12);
}

TEST_F(EventManagerTest, NamesRunBeforeCallbacksQueuedInTheSameFrame) {
    std::vector<std::string> order;
    Listener owner;
    EventManager::AddEvent(EventName::IsOrganic, &owner, "k", [&order] { order.push_back("IsOrganic"); });
    EventManager::Dispatch([&order] { order.push_back("callback"); });
    EventManager::MainThreadDispatchEvent(EventName::IsOrganic);
    EXPECT_TRUE(order.empty());  // nothing runs before the pump
    EventManager::MainThreadCall();
    EXPECT_EQ(order, (std::vector<std::string>{"IsOrganic", "callback"}));
}

TEST_F(EventManagerTest, FailingQueuedItemsAreLoggedAndThePumpGoesOn) {
    Listener a;
    EventManager::AddEvent("Bad", &a, &Listener::Throws);
    int ran = 0;
    EventManager::MainThreadDispatchEvent("Bad");
    EventManager::Dispatch([] { throw std::runtime_error("cb"); });
    EventManager::Dispatch([&ran] { ++ran; });
    EventManager::MainThreadCall();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(Count("event 'Bad' failed: boom"), 1);
    EXPECT_EQ(Count("a queued callback failed: cb"), 1);
    EXPECT_EQ(EventManager::PendingCallbacks(), 0u);
}

TEST_F(EventManagerTest, CallbacksFromEightThreadsRunExactlyOnce) {
    constexpr int kThreads = 8, kEach = 1000;
    std::vector<std::atomic<int>> runs(kThreads * kEach);
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                const int id = t * kEach + i;
                EventManager::Dispatch([&runs, id] { ++runs[id]; });
                if (i % 100 == 0) EventManager::MainThreadDispatchEvent("Tick");
            }
            ++done;
        });
    // The main thread pumps while the others enqueue; nothing may be lost or doubled.
    int frames = 0;
    while (done < kThreads || EventManager::PendingCallbacks() > 0 || EventManager::PendingNames() > 0) {
        EventManager::MainThreadCall();
        ++frames;
    }
    for (auto& th : threads) th.join();
    EventManager::MainThreadCall();
    for (int i = 0; i < kThreads * kEach; ++i) ASSERT_EQ(runs[i].load(), 1) << "callback " << i;
    EXPECT_GE(frames, kThreads * kEach / 5);  // never more than 5 a frame
}

TEST_F(EventManagerTest, ListenerDestroyedWithoutRemovalIsSkipped) {
    struct Probe : eng::Component {
        int* calls = nullptr;
        void On() { ++*calls; }
    };
    eng::Scene scene;
    scene.MakeCurrent();
    int calls = 0;
    eng::GameObject* g = eng::GameObject::Create("g");
    auto* p = g->AddComponent<Probe>();
    p->calls = &calls;
    EventManager::AddEvent("E", p, &Probe::On);
    EventManager::DispatchEvent("E");
    eng::GameObject::Destroy(g);
    scene.FreeDestroyed();
    EventManager::DispatchEvent("E");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Count("was destroyed without RemoveEvent"), 1);
}

// A handler that unsubscribes another (or destroys it, which unsubscribes in its OnDestroy) during a
// dispatch: the removed one is not called by that dispatch, and nothing is reported as leaked.
TEST_F(EventManagerTest, ListenerRemovedDuringADispatchIsNotCalledByIt) {
    struct Probe : eng::Component {
        int calls = 0;
        void On() { ++calls; }
        void OnDestroy() override { EventManager::RemoveEvent("E", this, &Probe::On); }
    };
    eng::Scene scene;
    scene.MakeCurrent();
    Listener later;
    eng::GameObject* g = eng::GameObject::Create("g");
    auto* probe = g->AddComponent<Probe>();
    bool destroy = false;
    EventManager::AddEvent("E", this, "first", [&] {
        if (destroy) {
            eng::GameObject::Destroy(g);
            scene.FreeDestroyed();
        } else {
            EventManager::RemoveEvent("E", &later, &Listener::OnEvent);
        }
    });
    EventManager::AddEvent("E", probe, &Probe::On);
    EventManager::AddEvent("E", &later, &Listener::OnEvent);

    EventManager::DispatchEvent("E");
    EXPECT_EQ(later.calls, 0) << "removed before its turn";
    EXPECT_EQ(probe->calls, 1);
    EXPECT_EQ(EventManager::ListenerCount("E"), 2);

    destroy = true;
    EventManager::DispatchEvent("E");
    EXPECT_EQ(EventManager::ListenerCount("E"), 1);
    EXPECT_EQ(Count("was destroyed without RemoveEvent"), 0);
    EXPECT_EQ(Count("Error"), 0);
}

// All of a dispatch's listeners cleared by one of them: the rest of the dispatch calls nobody.
TEST_F(EventManagerTest, RemoveAllEventsDuringADispatchEndsItsCalls) {
    Listener a;
    EventManager::AddEvent("E", this, "clear", [] { EventManager::RemoveAllEvents(); });
    EventManager::AddEvent("E", &a, &Listener::OnEvent);
    EventManager::DispatchEvent("E");
    EXPECT_EQ(a.calls, 0);
    EXPECT_FALSE(EventManager::HasEvent("E"));
}

}  // namespace
}  // namespace game
