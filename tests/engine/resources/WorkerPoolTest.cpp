#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/resources/WorkerPool.h"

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

}  // namespace
