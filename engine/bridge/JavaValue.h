#pragma once
// One boxed argument of a Java call: the types the SDK's Java interfaces use.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace eng {

class JavaProxy;

class JavaValue {
public:
    enum class Type { String, Int, Long, Double, Boolean, LongArray, Proxy };

    JavaValue() : value_(std::string()) {}
    JavaValue(std::string v) : value_(std::move(v)) {}
    JavaValue(const char* v) : value_(std::string(v ? v : "")) {}
    JavaValue(int32_t v) : value_(v) {}
    JavaValue(int64_t v) : value_(v) {}
    JavaValue(double v) : value_(v) {}
    JavaValue(bool v) : value_(v) {}
    JavaValue(std::vector<int64_t> v) : value_(std::move(v)) {}
    // A listener proxy; null passes Java's null.
    template <class P>
    JavaValue(std::shared_ptr<P> p) : value_(std::shared_ptr<JavaProxy>(std::move(p))) {}

    Type type() const { return static_cast<Type>(value_.index()); }
    // The value, or the type's zero when it holds another type.
    std::string String() const;
    int32_t Int() const;
    int64_t Long() const;
    double Double() const;
    bool Boolean() const;
    std::vector<int64_t> LongArray() const;
    std::shared_ptr<JavaProxy> Proxy() const;

    bool operator==(const JavaValue& o) const { return value_ == o.value_; }

private:
    std::variant<std::string, int32_t, int64_t, double, bool, std::vector<int64_t>,
                 std::shared_ptr<JavaProxy>>
        value_;
};

}  // namespace eng
