#pragma once
// A fixed set of threads running queued jobs in their order. Only whole requests reach it, so its
// size is a matter of the machine's cores, not of how many peers are slow.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace srv {

class WorkerPool {
public:
    explicit WorkerPool(std::size_t threads);
    ~WorkerPool();  // runs what is queued, then joins

    void Post(std::function<void()> job);

    // Two per core (the jobs hash passwords and wait on the database), at least four.
    static std::size_t SizeForMachine();

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace srv
