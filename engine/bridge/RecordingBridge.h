#pragma once
// A bridge for tests: keeps every call in order and answers boolean calls from a table.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/bridge/JavaBridge.h"

namespace eng {

class RecordingBridge : public JavaBridge {
public:
    struct Call {
        std::string className;
        std::string method;
        std::vector<JavaValue> args;
        bool wantsResult = false;
    };

    bool CallStatic(const std::string& className, const std::string& method,
                    const std::vector<JavaValue>& args) override;
    bool CallStaticBool(const std::string& className, const std::string& method,
                        const std::vector<JavaValue>& args) override;

    // What CallStaticBool answers for a method (false when not set).
    void SetResult(const std::string& method, bool value);
    std::vector<Call> calls() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    std::map<std::string, bool> results_;
};

}  // namespace eng
