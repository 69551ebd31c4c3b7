// The web's floating-point from_chars stand-in must answer as the C++ library does: the value, where
// it stopped, and the error, for every shape of number and non-number the game reads.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "engine/core/FloatChars.h"

namespace {

template <typename T>
void ExpectSameAsLibrary(const std::string& text) {
    SCOPED_TRACE("'" + text + "'");
    const char* first = text.data();
    const char* last = first + text.size();
    T want = T(-7.5), got = T(-7.5);
    const auto a = std::from_chars(first, last, want);
    const auto b = eng::PortableFromChars(first, last, got);
    EXPECT_EQ(static_cast<int>(a.ec), static_cast<int>(b.ec));
    EXPECT_EQ(a.ptr - first, b.ptr - first);
    if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got));
    } else {
        // Bit for bit: both round to nearest.
        EXPECT_EQ(0, std::memcmp(&want, &got, sizeof(T))) << want << " vs " << got;
    }
}

const char* const kCases[] = {"0",
                              "-0",
                              "1",
                              "32",
                              "32px",
                              "1.5",
                              ".5",
                              "5.",
                              "-.5",
                              ".",
                              "-",
                              "",
                              " 1",
                              "+1",
                              "1e3",
                              "1E-3",
                              "1e",
                              "1e+",
                              "1e+5x",
                              "2.5e-3,4",
                              "0x1p3",
                              "0x",
                              "00012",
                              "1,5",
                              "inf",
                              "-INF",
                              "infinity",
                              "infinit",
                              "nan",
                              "NaN(123)",
                              "nan(",
                              "nanx",
                              "1e400",
                              "-1e400",
                              "1e-400",
                              "4.9e-324",
                              "1e-310",
                              "3.4028236e38",
                              "1e-46",
                              "1.17549435e-38",
                              "0.1",
                              "123456789012345678901234567890",
                              "9007199254740993",
                              "2.2250738585072011e-308",
                              "1.7976931348623157e308",
                              "1.7976931348623159e308",
                              "abc",
                              "e5",
                              "-e5",
                              "   ",
                              "10 20 30 40"};

TEST(FloatChars, DoublesAsTheLibrary) {
    for (const char* c : kCases) ExpectSameAsLibrary<double>(c);
}

TEST(FloatChars, FloatsAsTheLibrary) {
    for (const char* c : kCases) ExpectSameAsLibrary<float>(c);
}

TEST(FloatChars, RandomValuesRoundTrip) {
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<uint64_t> bits;
    for (int i = 0; i < 2000; ++i) {
        uint64_t b = bits(rng);
        double d;
        std::memcpy(&d, &b, sizeof d);
        if (!std::isfinite(d)) continue;
        char text[64];
        const auto r = std::to_chars(text, text + sizeof text, d);
        ExpectSameAsLibrary<double>(std::string(text, r.ptr));
        ExpectSameAsLibrary<float>(std::string(text, r.ptr));
    }
}

TEST(FloatChars, ReadsOnlyItsRange) {
    // The range ends inside a longer number: nothing past it counts.
    const std::string text = "12.75e2";
    double v = 0;
    const auto r = eng::FromChars(text.data(), text.data() + 4, v);
    EXPECT_EQ(r.ec, std::errc());
    EXPECT_EQ(r.ptr, text.data() + 4);
    EXPECT_EQ(v, 12.7);
}

}  // namespace
