#pragma once
// Static calls on Java classes by name, as the engine's Java bridge makes them on Android. The
// current bridge is replaceable: a recording one for tests, the desktop gate for the program.
#include <memory>
#include <string>
#include <vector>

#include "engine/bridge/JavaValue.h"

namespace eng {

class JavaBridge {
public:
    virtual ~JavaBridge() = default;
    // Calls static method `method` of `className` with the arguments in order; false (logged by the
    // bridge) when the class or the method is unknown. May be called from any thread.
    virtual bool CallStatic(const std::string& className, const std::string& method,
                            const std::vector<JavaValue>& args) = 0;
    // The same, reading a boolean result; false when the call fails.
    virtual bool CallStaticBool(const std::string& className, const std::string& method,
                                const std::vector<JavaValue>& args) = 0;

    // The bridge calls go to; null when none is set (calls then fail with a logged error).
    static std::shared_ptr<JavaBridge> Current();
    static void SetCurrent(std::shared_ptr<JavaBridge> bridge);
};

}  // namespace eng
