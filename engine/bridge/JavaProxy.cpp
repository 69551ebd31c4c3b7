#include "engine/bridge/JavaProxy.h"

#include "engine/core/Log.h"

namespace eng {

namespace {
// JNI's type letters, with 'T' for a string and 'L' for an interface.
char Code(JavaValue::Type t) {
    switch (t) {
        case JavaValue::Type::String:
            return 'T';
        case JavaValue::Type::Int:
            return 'I';
        case JavaValue::Type::Long:
            return 'J';
        case JavaValue::Type::Double:
            return 'D';
        case JavaValue::Type::Boolean:
            return 'Z';
        case JavaValue::Type::LongArray:
            return 'A';
        case JavaValue::Type::Proxy:
            return 'L';
    }
    return '?';
}
}  // namespace

std::string JavaProxy::Signature(const std::string& method, const std::vector<JavaValue::Type>& types) {
    std::string s = method + "(";
    for (auto t : types) s += Code(t);
    return s + ")";
}

void JavaProxy::Bind(const std::string& method, const std::vector<JavaValue::Type>& types, Method fn) {
    methods_[Signature(method, types)] = std::move(fn);
}

bool JavaProxy::Implements(const std::string& method, const std::vector<JavaValue::Type>& types) const {
    return methods_.count(Signature(method, types)) > 0;
}

bool JavaProxy::Invoke(const std::string& method, const std::vector<JavaValue>& args) {
    std::vector<JavaValue::Type> types;
    types.reserve(args.size());
    for (auto& a : args) types.push_back(a.type());
    auto it = methods_.find(Signature(method, types));
    if (it == methods_.end()) {
        Log::Error("JavaProxy " + javaInterface_ + ": no method " + Signature(method, types));
        return false;
    }
    it->second(args);
    return true;
}

}  // namespace eng
