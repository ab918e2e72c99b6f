// Text conversions as the tank files use them: fields split at a separator,
// leading integers and decimals, and decimal text of integers.
#include "runtime/runtime.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

// Fields count from 1. A number below 1 or past the last field gives an empty string, so a caller
// cannot tell a missing field ("Tiger", 2) from an empty one ("a||c", 2).
TEST(TextConversion, StringField)
{
    struct Case {
        const char* s;
        int k;
        const char* sep;
        const char* field;
    };
    // The separator matches as a whole string, and an empty one leaves the text as a single field.
    const Case cases[] = {
        {"Tiger|12", 1, "|", "Tiger"}, {"Tiger|12", 2, "|", "12"},   {"Tiger|12", 3, "|", ""},
        {"Tiger", 1, "|", "Tiger"},    {"Tiger", 2, "|", ""},        {"|12", 1, "|", ""},
        {"|12", 2, "|", "12"},         {"a||c", 2, "|", ""},         {"a||c", 3, "|", "c"},
        {"a|b|", 3, "|", ""},          {"", 1, "|", ""},             {"a|b", 0, "|", ""},
        {"a|b", -1, "|", ""},          {"a::b::c", 2, "::", "b"},    {"a::b::c", 3, "::", "c"},
        {"abc", 1, "", "abc"},         {"abc", 2, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rt::string_field(c.s, c.k, c.sep), c.field) << '"' << c.s << "\" " << c.k << " \"" << c.sep << '"';
}

TEST(TextConversion, StringToInt)
{
    struct Case {
        const char* s;
        int value;
    };
    // Leading spaces and tabs are skipped but a newline is not, a sign must touch its digits, and
    // reading stops at the first other character. Values outside int stick at the nearer limit.
    const Case cases[] = {
        {"12", 12},
        {"7.9", 7},
        {"12.7", 12},
        {"  \t -42abc", -42},
        {"+5", 5},
        {"- 5", 0},
        {"", 0},
        {"abc", 0},
        {"\n5", 0},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"-99999999999999999999999", INT_MIN},
        {"3 4", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rt::string_to_int(c.s), c.value) << '"' << c.s << '"';
}

TEST(TextConversion, StringToFloat)
{
    struct Case {
        const char* s;
        float value;
    };
    // Only a dot marks decimals and exponents are not read, so "1,25" and "1e5" both stop at 1.
    const Case cases[] = {
        {"1.25", 1.25f}, {"1,25", 1.0f},  {"7.9", 7.9f},     {"  -0.5x", -0.5f}, {"\t+3.", 3.0f},
        {".5", 0.5f},    {"-.25", -0.25f}, {"12", 12.0f},    {"", 0.0f},         {".", 0.0f},
        {"-", 0.0f},     {"abc", 0.0f},   {"1e5", 1.0f},     {"0.1", 0.1f},      {"00012.500", 12.5f},
    };
    // The comparison is exact, without tolerance.
    for (const Case& c : cases)
        EXPECT_EQ(rt::string_to_float(c.s), c.value) << '"' << c.s << '"';
    // About 1e50 exceeds the largest float, roughly 3.4e38; unlike integers, it becomes infinity.
    EXPECT_TRUE(std::isinf(rt::string_to_float(std::string(50, '9'))));
    // 1e-61 lies below the smallest subnormal float, so it becomes zero.
    EXPECT_EQ(rt::string_to_float("0." + std::string(60, '0') + "1"), 0.0f);
}

TEST(TextConversion, IntToString)
{
    EXPECT_EQ(rt::int_to_string(0), "0");
    EXPECT_EQ(rt::int_to_string(42), "42");
    EXPECT_EQ(rt::int_to_string(-7), "-7");
    // INT_MIN has no positive int counterpart, so negating it before extracting digits would
    // overflow.
    EXPECT_EQ(rt::int_to_string(INT_MIN), "-2147483648");
    EXPECT_EQ(rt::int_to_string(INT_MAX), "2147483647");
}

} // namespace
