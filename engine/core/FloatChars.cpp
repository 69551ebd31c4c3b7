#include "engine/core/FloatChars.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace eng {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool StartsWithNoCase(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p) {
        if (p == last) return false;
        char c = *p;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != *word) return false;
    }
    return true;
}

// The length of the longest prefix of [first, last) that from_chars would take, 0 for none.
size_t MatchLength(const char* first, const char* last) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (StartsWithNoCase(p, last, "infinity")) return static_cast<size_t>(p + 8 - first);
    if (StartsWithNoCase(p, last, "inf")) return static_cast<size_t>(p + 3 - first);
    if (StartsWithNoCase(p, last, "nan")) {
        p += 3;
        // "nan(chars)" when the brackets close, else just "nan".
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last &&
                   (IsDigit(*q) || (*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z') || *q == '_'))
                ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        return static_cast<size_t>(p - first);
    }
    const char* digits = p;
    while (p != last && IsDigit(*p)) ++p;
    bool any = p != digits;
    if (p != last && *p == '.') {
        const char* frac = ++p;
        while (p != last && IsDigit(*p)) ++p;
        any = any || p != frac;
    }
    if (!any) return 0;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* e = p + 1;
        if (e != last && (*e == '+' || *e == '-')) ++e;
        const char* expDigits = e;
        while (e != last && IsDigit(*e)) ++e;
        if (e != expDigits) p = e;  // a bare "e" is not part of the number
    }
    return static_cast<size_t>(p - first);
}

template <typename T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
    const size_t n = MatchLength(first, last);
    if (n == 0) return {first, std::errc::invalid_argument};
    // strtod needs a terminated string; the C locale is the only one a web build has.
    const std::string text(first, n);
    errno = 0;
    char* end = nullptr;
    T parsed;
    if constexpr (sizeof(T) == sizeof(float))
        parsed = std::strtof(text.c_str(), &end);
    else
        parsed = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
    const char* ptr = first + n;
    if (errno == ERANGE) {
        // Overflow and underflow both: from_chars reports them and leaves the value alone; a
        // denormal result that is not zero is still a value.
        if (std::isinf(parsed) || parsed == 0) return {ptr, std::errc::result_out_of_range};
    }
    value = parsed;
    return {ptr, std::errc()};
}

}  // namespace

std::from_chars_result PortableFromChars(const char* first, const char* last, double& value) {
    return Parse(first, last, value);
}
std::from_chars_result PortableFromChars(const char* first, const char* last, float& value) {
    return Parse(first, last, value);
}

#if defined(__EMSCRIPTEN__)
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return PortableFromChars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return PortableFromChars(first, last, value);
}
#else
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
#endif

}  // namespace eng
