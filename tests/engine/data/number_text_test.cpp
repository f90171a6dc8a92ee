/*
 * Checks turning text into numbers and numbers into text. Each parsing table gives the strict
 * result, and the lenient one follows from it: the same number, or zero where strict parsing
 * refuses. The formatting tables fix the exact output of the general and two-decimal forms, and
 * the last test feeds general output back through the strict float parser.
 */
#include "engine/data/number_text.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;

TEST(NumberText, IntegerParsing) {
    struct Case {
        const char* text;
        std::optional<int32_t> strict;
    };
    // The limits of int32_t are tried from both sides: 2147483647 is read, 2147483648 is refused
    // rather than wrapped or clamped.
    const Case cases[] = {
        {"0", 0},           {"-12", -12},        {" 42 ", 42}, {"+7", 7},   {"2147483647", 2147483647},
        {"2147483648", {}}, {"-2147483649", {}}, {"", {}},     {"12a", {}}, {"1.5", {}},
        {"1e3", {}},        {"+-1", {}},         {"-", {}},    {"  ", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseIntStrict(c.text), c.strict) << c.text;
        EXPECT_EQ(parseIntLenient(c.text), c.strict.value_or(0)) << c.text;
    }
}

TEST(NumberText, FloatParsing) {
    struct Case {
        const char* text;
        std::optional<float> strict;
    };
    // Spaces around the number and a bare leading or trailing point are fine. Words, hex, a
    // decimal comma and 1e99, which is too large for a float, are not.
    const Case cases[] = {
        {"0.3", 0.3f}, {"-1.5", -1.5f}, {"100", 100.0f}, {"1.5E-05", 1.5e-5f}, {"2e3", 2000.0f},
        {" 7 ", 7.0f}, {".5", 0.5f},    {"5.", 5.0f},    {"+2", 2.0f},         {"", {}},
        {"abc", {}},   {"1,5", {}},     {"inf", {}},     {"nan", {}},          {"0x10", {}},
        {"1e", {}},    {"1e99", {}},    {".", {}},       {"1.5.2", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseFloatStrict(c.text), c.strict) << c.text;
        EXPECT_EQ(parseFloatLenient(c.text), c.strict.value_or(0.0f)) << c.text;
    }
}

TEST(NumberText, GeneralForm) {
    struct Case {
        float value;
        const char* text;
    };
    // Seven significant digits at most: 1234567 fits, while 12345678 rounds to 1.234568E+07.
    // Negative zero loses its sign.
    const Case cases[] = {
        {0.3f, "0.3"},
        {100.0f, "100"},
        {1.5e-5f, "1.5E-05"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {-2.25f, "-2.25"},
        {1e10f, "1E+10"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {0.0001f, "0.0001"},
        {0.1f + 0.2f, "0.3"},
        {20.5f, "20.5"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatGeneral(c.value), c.text) << c.text;
}

TEST(NumberText, FixedTwoDecimalsRoundsHalfAwayFromZero) {
    struct Case {
        float value;
        const char* text;
    };
    // Rounding starts from the short decimal form, not the exact binary value: 2.675f is stored
    // slightly below 2.675 yet gives 2.68, and 123456.78f gives 123456.80. A negative that rounds
    // to zero drops its sign.
    const Case cases[] = {
        {0.0f, "0.00"},       {0.5f, "0.50"},
        {12.0f, "12.00"},     {12.345f, "12.35"},
        {-0.5f, "-0.50"},     {2.675f, "2.68"},
        {-0.125f, "-0.13"},   {0.005f, "0.01"},
        {0.004f, "0.00"},     {-0.001f, "0.00"},
        {9.999f, "10.00"},    {-99.995f, "-100.00"},
        {2.6666667f, "2.67"}, {123456.78f, "123456.80"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatFixed2(c.value), c.text) << c.text;
}

TEST(NumberText, GeneralFormReadsBack) {
    for (float v : {0.3f, 1.0f / 3.0f, -7.25e-3f, 3.4e38f, 1.17549435e-38f, 65504.0f}) {
        auto back = parseFloatStrict(formatGeneral(v));
        ASSERT_TRUE(back.has_value()) << formatGeneral(v);
        // Seven digits do not always identify a float exactly, so the comparison allows a relative
        // error of one in a million.
        EXPECT_NEAR(*back, v, std::abs(v) * 1e-6f) << formatGeneral(v);
    }
}
