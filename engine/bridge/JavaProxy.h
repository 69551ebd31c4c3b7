#pragma once
// A C++ object standing for a Java interface (named by its qualified name, inner classes with '$'):
// Java's calls arrive through Invoke by method name and argument types, and go to the method bound
// under that signature. Subclasses bind their methods in their constructor only, so Invoke needs no
// lock and may run on any thread.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/bridge/JavaValue.h"

namespace eng {

class JavaProxy {
public:
    using Method = std::function<void(const std::vector<JavaValue>&)>;

    explicit JavaProxy(std::string javaInterface) : javaInterface_(std::move(javaInterface)) {}
    virtual ~JavaProxy() = default;
    JavaProxy(const JavaProxy&) = delete;
    JavaProxy& operator=(const JavaProxy&) = delete;

    const std::string& javaInterface() const { return javaInterface_; }
    // Calls the method bound for this name and these argument types; false (logged) when none is.
    bool Invoke(const std::string& method, const std::vector<JavaValue>& args);
    bool Implements(const std::string& method, const std::vector<JavaValue::Type>& types) const;

protected:
    void Bind(const std::string& method, const std::vector<JavaValue::Type>& types, Method fn);

private:
    static std::string Signature(const std::string& method, const std::vector<JavaValue::Type>& types);
    std::string javaInterface_;
    std::map<std::string, Method> methods_;
};

}  // namespace eng
