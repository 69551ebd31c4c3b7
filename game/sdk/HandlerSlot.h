#pragma once
// A listener's slot of handlers: added and removed atomically from any thread; Invoke calls every
// handler in the order added, with the same arguments, on the calling thread.
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace game {

template <class... Args>
class HandlerSlot {
public:
    using Fn = std::function<void(Args...)>;

    HandlerSlot() = default;
    explicit HandlerSlot(Fn fn) { Add(std::move(fn)); }
    HandlerSlot(const HandlerSlot&) = delete;
    HandlerSlot& operator=(const HandlerSlot&) = delete;

    // An id for Remove; 0 (nothing added) for an empty callable.
    int Add(Fn fn) {
        if (!fn) return 0;
        std::lock_guard lock(mutex_);
        fns_.emplace_back(next_, std::move(fn));
        return next_++;
    }
    void Remove(int id) {
        std::lock_guard lock(mutex_);
        std::erase_if(fns_, [id](const auto& e) { return e.first == id; });
    }
    bool empty() const {
        std::lock_guard lock(mutex_);
        return fns_.empty();
    }
    // Handlers run outside the lock, so one may add or remove handlers.
    void Invoke(Args... args) const {
        std::vector<std::pair<int, Fn>> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = fns_;
        }
        for (auto& e : snapshot) e.second(args...);
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<int, Fn>> fns_;
    int next_ = 1;
};

}  // namespace game
