#include <gtest/gtest.h>

#include <atomic>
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

}  // namespace
