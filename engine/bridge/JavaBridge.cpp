#include "engine/bridge/JavaBridge.h"

#include <mutex>
#include <utility>

namespace eng {

namespace {
std::mutex& CurrentMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<JavaBridge>& CurrentSlot() {
    static std::shared_ptr<JavaBridge> bridge;
    return bridge;
}
}  // namespace

std::shared_ptr<JavaBridge> JavaBridge::Current() {
    std::lock_guard lock(CurrentMutex());
    return CurrentSlot();
}

void JavaBridge::SetCurrent(std::shared_ptr<JavaBridge> bridge) {
    std::shared_ptr<JavaBridge> old;
    {
        std::lock_guard lock(CurrentMutex());
        old = std::exchange(CurrentSlot(), std::move(bridge));
    }
    // The old bridge goes outside the lock: its destructor may join a thread that calls Current().
    old.reset();
}

}  // namespace eng
