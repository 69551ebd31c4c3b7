#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/resources/WorkerPool.h"

#if defined(__linux__)
#include <sched.h>
#endif

using namespace eng;

namespace {

bool WaitFor(const std::atomic<int>& n, int target) {
    for (int i = 0; i < 5000 && n < target; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return n == target;
}

// Jobs reach a working thread however few are taking them; urgent ones go first.
TEST(WorkerPool, EveryJobRunsWithFewThreadsActive) {
    WorkerPool pool(4);
    ASSERT_EQ(pool.threadCount(), 4);
    pool.SetActive(1);
    std::atomic<int> done{0};
    for (int i = 0; i < 200; ++i) pool.Submit([&] { ++done; }, i % 3 == 0);
    EXPECT_TRUE(WaitFor(done, 200)) << done;
}

TEST(WorkerPool, UrgentJobsGoFirstAndTheCallerCanHelp) {
    WorkerPool pool(1);
    std::atomic<bool> release{false};
    std::atomic<int> started{0};
    pool.Submit([&] {
        ++started;
        while (!release) std::this_thread::yield();
    });
    ASSERT_TRUE(WaitFor(started, 1));  // the one thread is busy now
    std::vector<int> order;
    pool.Submit([&] { order.push_back(1); });
    pool.Submit([&] { order.push_back(2); }, true);
    pool.Submit([&] { order.push_back(3); }, true);
    while (pool.RunOne()) {
    }
    EXPECT_EQ(order, (std::vector<int>{2, 3, 1})) << "urgent first, each kind in order";
    EXPECT_FALSE(pool.RunOne()) << "nothing left";
    release = true;
}

#if defined(__linux__)
// A process pinned to fewer CPUs than the machine has sizes its pool from the CPUs it may use.
TEST(WorkerPool, SizesItselfFromTheCpusItMayUse) {
    cpu_set_t saved;
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    std::vector<int> cpus;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &saved)) cpus.push_back(c);
    struct Case {
        int allowed, threads;
    };
    for (Case c : {Case{1, 1}, Case{2, 1}, Case{3, 2}}) {
        if (static_cast<int>(cpus.size()) < c.allowed) continue;
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int i = 0; i < c.allowed; ++i) CPU_SET(cpus[static_cast<size_t>(i)], &set);
        ASSERT_EQ(sched_setaffinity(0, sizeof set, &set), 0);
        EXPECT_EQ(WorkerPool::UsableCpus(), c.allowed);
        WorkerPool pool;
        EXPECT_EQ(pool.threadCount(), c.threads) << c.allowed << " CPUs allowed";
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
}
#endif

}  // namespace
