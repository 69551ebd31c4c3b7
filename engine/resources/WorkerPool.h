#pragma once
// A few threads that run queued jobs, urgent ones first, each kind in order of submission (the art
// rasteriser's). Jobs must not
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
    // threads <= 0: one fewer than the CPUs the process may run on, at most 8 and at least 1.
    explicit WorkerPool(int threads = 0);
    // The CPUs the calling thread may run on (its affinity), at least 1.
    static int UsableCpus();
    // Drops the jobs not started and waits for the running ones.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // urgent: ahead of every job that is not.
    void Submit(std::function<void()> job, bool urgent = false);
    // Runs the next waiting job on the calling thread; false when none was waiting.
    bool RunOne();
    // How many of the threads take jobs (the rest sleep): a few while frames are being drawn, all
    // while the main thread waits anyway.
    void SetActive(int threads);
    int threadCount() const { return static_cast<int>(threads_.size()); }

private:
    void Run(int index);
    std::function<void()> Next();  // with the lock held; empty when there is nothing to do

    std::mutex mutex_;
    std::condition_variable wake_;    // active threads wait here for jobs
    std::condition_variable parked_;  // the others wait here to become active
    std::deque<std::function<void()>> urgent_, jobs_;
    bool stopping_ = false;
    int active_ = 0;
    std::vector<std::thread> threads_;
};

}  // namespace eng
