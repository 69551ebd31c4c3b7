#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using namespace eng;

namespace {

struct Part : Component {};

TEST(Handle, ConvertsAndComparesAndTurnsNull) {
    Scene scene;
    GameObject* g = scene.CreateObject("g");
    Part* p = g->AddComponent<Part>();
    Handle<Part> hp(p);
    Handle<Component> hc = hp;
    EXPECT_EQ(hc.get(), p);
    EXPECT_TRUE(hp == p);
    Handle<Part> empty;
    EXPECT_FALSE(empty);
    GameObject::Destroy(g);
    EXPECT_EQ(hc.get(), nullptr);
    EXPECT_EQ(hp.get(), nullptr);
    scene.FreeDestroyed();
    EXPECT_EQ(hp.get(), nullptr) << "still null once the memory is gone";
}

TEST(Log, HookSeesEveryLevelFromAnyThread) {
    Log::SetConsoleEnabled(false);
    std::atomic<int> errors{0}, logs{0};
    int id = Log::AddHook([&](const std::string&, const std::string&, LogType t) {
        if (t == LogType::Error) ++errors;
        if (t == LogType::Log) ++logs;
    });
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([] {
            for (int j = 0; j < 50; ++j) {
                Log::Error("e");
                Log::Info("i");
            }
        });
    for (auto& t : threads) t.join();
    Log::RemoveHook(id);
    Log::Error("after removal");
    EXPECT_EQ(errors, 200);
    EXPECT_EQ(logs, 200);
    Log::SetConsoleEnabled(true);
}

TEST(Log, HookThatLogsDoesNotRecurse) {
    Log::SetConsoleEnabled(false);
    int calls = 0;
    int id = Log::AddHook([&](const std::string& m, const std::string&, LogType) {
        ++calls;
        Log::Warning("from hook: " + m);
    });
    Log::Error("once");
    Log::RemoveHook(id);
    EXPECT_EQ(calls, 1);
    Log::SetConsoleEnabled(true);
}

// A hook running on another thread when RemoveHook is called: the removal waits for it, and no call
// starts after it returned. Latches order the threads; the log's seam says when the removal waits.
TEST(Log, RemoveHookWaitsForACallUnderWayOnAnotherThread) {
    Log::SetConsoleEnabled(false);
    std::latch entered(1);
    std::counting_semaphore<2> release(0);  // released by the removal's wait or after it returned
    std::atomic<bool> removed{false}, ranAfterRemoval{false};
    std::atomic<int> calls{0};
    int id = Log::AddHook([&](const std::string& m, const std::string&, LogType) {
        if (removed) ranAfterRemoval = true;
        ++calls;
        if (m != "slow") return;
        entered.count_down();
        release.acquire();
        if (removed) ranAfterRemoval = true;
    });
    Log::SetRemoveWaitsObserverForTests([&] { release.release(); });
    std::thread writer([] { Log::Error("slow"); });
    entered.wait();
    std::thread remover([&] {
        Log::RemoveHook(id);
        removed = true;
        release.release();  // had the removal not waited, the hook is still held: let it see that
    });
    remover.join();
    writer.join();
    Log::Error("after removal");
    Log::SetRemoveWaitsObserverForTests(nullptr);
    EXPECT_FALSE(ranAfterRemoval);
    EXPECT_EQ(calls, 1);
    Log::SetConsoleEnabled(true);
}

// A hook may remove itself, and one removed by an earlier hook of the same message is not called.
TEST(Log, HookRemovingItselfOrAnotherDoesNotWait) {
    Log::SetConsoleEnabled(false);
    int firstCalls = 0, secondCalls = 0, second = 0, first = 0;
    first = Log::AddHook([&](const std::string&, const std::string&, LogType) {
        ++firstCalls;
        Log::RemoveHook(second);
        Log::RemoveHook(first);
    });
    second = Log::AddHook([&](const std::string&, const std::string&, LogType) { ++secondCalls; });
    Log::Error("one");
    Log::Error("two");
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
    Log::SetConsoleEnabled(true);
}

}  // namespace
