#pragma once
// The most recently constructed listener of a class, for the iOS entry points. The lock is held
// while an entry point forwards, so the instance cannot be destroyed under it; it is recursive so a
// handler may construct a new listener.
#include <mutex>

namespace game {

template <class T>
class CurrentInstance {
public:
    static void Set(T* p) {
        std::lock_guard lock(mutex_);
        current_ = p;
    }
    static void Clear(T* p) {
        std::lock_guard lock(mutex_);
        if (current_ == p) current_ = nullptr;
    }
    template <class F>
    static void With(F&& f) {
        std::lock_guard lock(mutex_);
        if (current_) f(*current_);
    }
    static T* Get() {
        std::lock_guard lock(mutex_);
        return current_;
    }

private:
    static inline std::recursive_mutex mutex_;
    static inline T* current_ = nullptr;
};

}  // namespace game
