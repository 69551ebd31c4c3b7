#pragma once
// A value kept in memory XOR-ed with a per-instance random key, so a memory scanner does not find
// the plain number or text. It reads and writes as the plain value. Not a security boundary.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace eng {

namespace detail {
// splitmix64 over a process-wide counter seeded from the clock: cheap, different per instance.
inline uint64_t NextObscuredKey() {
    static std::atomic<uint64_t> state{
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        0x9E3779B97F4A7C15ull};
    uint64_t z = state.fetch_add(0x9E3779B97F4A7C15ull, std::memory_order_relaxed);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return z | 1;  // never all zero: a zero key would keep the plain bytes
}
}  // namespace detail

template <class T>
class Obscured {
    static_assert(std::is_trivially_copyable_v<T> || std::is_same_v<T, std::string>,
                  "Obscured holds trivially copyable values or std::string");

public:
    using value_type = T;

    Obscured() : Obscured(T{}) {}
    Obscured(const T& value) : key_(detail::NextObscuredKey()) { Set(value); }  // NOLINT: reads as T
    template <class S>
    requires(std::is_same_v<T, std::string>&& std::is_convertible_v<const S&, std::string> &&
             !std::is_same_v<S, std::string> && !std::is_same_v<S, Obscured>) Obscured(const S& value)
        : Obscured(std::string(value)) {}  // NOLINT: string literals
    // A copy gets its own key.
    Obscured(const Obscured& other) : Obscured(other.Get()) {}
    Obscured& operator=(const Obscured& other) {
        if (this != &other) Set(other.Get());
        return *this;
    }
    Obscured& operator=(const T& value) {
        Set(value);
        return *this;
    }

    template <class S>
    requires(std::is_same_v<T, std::string>&& std::is_convertible_v<const S&, std::string> &&
             !std::is_same_v<S, std::string> && !std::is_same_v<S, Obscured>) Obscured&
    operator=(const S& value) {
        Set(std::string(value));
        return *this;
    }

    T Get() const {
        if constexpr (std::is_same_v<T, std::string>) {
            std::string plain = data_;
            Apply(plain);
            return plain;
        } else {
            std::array<unsigned char, sizeof(T)> bytes = data_;
            Apply(bytes);
            T value;
            std::memcpy(&value, bytes.data(), sizeof(T));
            return value;
        }
    }
    operator T() const { return Get(); }  // NOLINT: reads as the plain value

    void Set(const T& value) {
        if constexpr (std::is_same_v<T, std::string>) {
            data_ = value;
        } else {
            std::memcpy(data_.data(), &value, sizeof(T));
        }
        Apply(data_);
    }

    // Arithmetic in place, as the plain value allows.
    template <class U>
    requires std::is_arithmetic_v<T> Obscured& operator+=(const U& d) {
        return *this = static_cast<T>(Get() + d);
    }
    template <class U>
    requires std::is_arithmetic_v<T> Obscured& operator-=(const U& d) {
        return *this = static_cast<T>(Get() - d);
    }
    Obscured& operator++() requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        return *this = static_cast<T>(Get() + 1);
    }
    Obscured& operator--() requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        return *this = static_cast<T>(Get() - 1);
    }

    // Text compares with text; numbers compare through the plain value's built-in operators.
    friend bool operator==(const Obscured& a, const Obscured& b) requires(!std::is_arithmetic_v<T>) {
        return a.Get() == b.Get();
    }
    template <class S>
    requires(std::is_same_v<T, std::string>&& std::is_convertible_v<const S&, std::string_view>) friend bool
    operator==(const Obscured& a, const S& b) {
        return a.Get() == std::string_view(b);
    }

    // The stored (scrambled) bytes, for tests that check nothing plain stays in memory.
    const auto& RawForTests() const { return data_; }

private:
    template <class Bytes>
    void Apply(Bytes& bytes) const {
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::remove_reference_t<decltype(bytes[i])>>(
                static_cast<unsigned char>(bytes[i]) ^ static_cast<unsigned char>(key_ >> (8 * (i % 8))));
    }

    uint64_t key_;
    std::conditional_t<std::is_same_v<T, std::string>, std::string, std::array<unsigned char, sizeof(T)>>
        data_{};
};

}  // namespace eng
