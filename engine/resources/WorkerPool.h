#pragma once
// A few threads that run queued jobs in order of submission (the art rasteriser's). Jobs must not
// touch the renderer or the scene: only the main thread may.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

class WorkerPool {
public:
    // threads <= 0: one fewer than the machine's cores, at most 4 and at least 1.
    explicit WorkerPool(int threads = 0);
    // Drops the jobs not started and waits for the running ones.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Submit(std::function<void()> job);
    int threadCount() const { return static_cast<int>(threads_.size()); }

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace eng
