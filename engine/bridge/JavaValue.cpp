#include "engine/bridge/JavaValue.h"

namespace eng {

namespace {
template <class T>
T Get(const auto& v) {
    const T* p = std::get_if<T>(&v);
    return p ? *p : T{};
}
}  // namespace

std::string JavaValue::String() const {
    return Get<std::string>(value_);
}
int32_t JavaValue::Int() const {
    return Get<int32_t>(value_);
}
int64_t JavaValue::Long() const {
    return Get<int64_t>(value_);
}
double JavaValue::Double() const {
    return Get<double>(value_);
}
bool JavaValue::Boolean() const {
    return Get<bool>(value_);
}
std::vector<int64_t> JavaValue::LongArray() const {
    return Get<std::vector<int64_t>>(value_);
}
std::shared_ptr<JavaProxy> JavaValue::Proxy() const {
    return Get<std::shared_ptr<JavaProxy>>(value_);
}

}  // namespace eng
