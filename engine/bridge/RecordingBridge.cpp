#include "engine/bridge/RecordingBridge.h"

namespace eng {

bool RecordingBridge::CallStatic(const std::string& className, const std::string& method,
                                 const std::vector<JavaValue>& args) {
    std::lock_guard lock(mutex_);
    calls_.push_back({className, method, args, false});
    return true;
}

bool RecordingBridge::CallStaticBool(const std::string& className, const std::string& method,
                                     const std::vector<JavaValue>& args) {
    std::lock_guard lock(mutex_);
    calls_.push_back({className, method, args, true});
    auto it = results_.find(method);
    return it != results_.end() && it->second;
}

void RecordingBridge::SetResult(const std::string& method, bool value) {
    std::lock_guard lock(mutex_);
    results_[method] = value;
}

std::vector<RecordingBridge::Call> RecordingBridge::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

void RecordingBridge::Clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

}  // namespace eng
