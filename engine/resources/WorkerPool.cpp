#include "engine/resources/WorkerPool.h"

#include <algorithm>

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace eng {

int WorkerPool::UsableCpus() {
#if defined(__linux__)
    // A container or taskset may give the process fewer CPUs than the machine has; more threads
    // than those only take turns.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        int n = CPU_COUNT(&set);
        if (n > 0) return n;
    }
#endif
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

WorkerPool::WorkerPool(int threads) {
    if (threads <= 0) threads = std::clamp(UsableCpus() - 1, 1, 8);
    active_ = threads;
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this, i] { Run(i); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        urgent_.clear();
        jobs_.clear();
    }
    parked_.notify_all();
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void WorkerPool::Submit(std::function<void()> job, bool urgent) {
    {
        std::lock_guard lock(mutex_);
        (urgent ? urgent_ : jobs_).push_back(std::move(job));
    }
    wake_.notify_one();
}

std::function<void()> WorkerPool::Next() {
    auto& queue = urgent_.empty() ? jobs_ : urgent_;
    if (stopping_ || queue.empty()) return {};
    std::function<void()> job = std::move(queue.front());
    queue.pop_front();
    return job;
}

bool WorkerPool::RunOne() {
    std::function<void()> job;
    {
        std::lock_guard lock(mutex_);
        job = Next();
    }
    if (!job) return false;
    job();
    return true;
}

void WorkerPool::SetActive(int threads) {
    {
        std::lock_guard lock(mutex_);
        active_ = std::clamp(threads, 1, threadCount());
    }
    parked_.notify_all();
    wake_.notify_all();  // threads no longer active go and park
}

void WorkerPool::Run(int index) {
#if defined(__linux__)
    // Below the main thread, so that background work never costs a frame (best effort).
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 5);
#endif
    while (true) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            // Threads beyond the active count wait apart, so that a wake-up for a job always
            // reaches one that takes it.
            parked_.wait(lock, [this, index] { return stopping_ || index < active_; });
            wake_.wait(lock, [this, index] {
                return stopping_ || index >= active_ || !(urgent_.empty() && jobs_.empty());
            });
            if (stopping_) return;
            if (index >= active_) {
                if (!(urgent_.empty() && jobs_.empty())) wake_.notify_one();  // not ours: pass it on
                continue;
            }
            job = Next();
        }
        job();
    }
}

}  // namespace eng
