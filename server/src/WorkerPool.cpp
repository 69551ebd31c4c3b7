/*
 * Runs posted jobs on threads that take them from one queue under a mutex.
 */
#include "server/src/WorkerPool.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace srv {

WorkerPool::WorkerPool(std::size_t threads) {
    // At least one thread, or posted jobs would never run.
    for (std::size_t i = 0; i < std::max<std::size_t>(threads, 1); ++i)
        threads_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (auto& t : threads_) t.join();
}

void WorkerPool::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    changed_.notify_one();
}

std::size_t WorkerPool::SizeForMachine() {
    // hardware_concurrency may return 0 when unknown; the minimum then gives 4.
    return std::max<std::size_t>(4, 2 * std::thread::hardware_concurrency());
}

void WorkerPool::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            // Stopping alone does not end a thread: the queue must be empty too.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // An exception leaving a thread's function would end the process.
        try {
            job();
        } catch (const std::exception& e) {
            eng::Log::Error(std::string("server: a worker's job failed: ") + e.what());
        }
    }
}

}  // namespace srv
