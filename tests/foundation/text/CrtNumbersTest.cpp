/*
 * Checks number parsing and formatting that must behave like the Windows C runtime on whatever
 * platform the tests run. Integer parsing is held to a 32-bit long, with overflow saturating at
 * the limits instead of wrapping. The float test runs under a German locale, where the decimal
 * sign is a comma, and restores "C" afterwards.
 */
#include "foundation/text/CrtNumbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

using namespace pm;

TEST(CrtNumbers, AtoiLikeTheWindowsRuntime)
{
    const struct
    {
        const char *text;
        int32_t value;
        const char *why;
    } rows[] = {
        {"42", 42, "plain"},
        {"  \t-17xyz", -17, "leading blanks, sign, trailing garbage"},
        {"+8", 8, "plus sign"},
        {"1,5", 1, "comma ends the number"},
        {"abc", 0, "no digits"},
        {"", 0, "empty"},
        {"- 5", 0, "blank after the sign"},
        {"2147483647", INT32_MAX, "largest"},
        {"2147483648", INT32_MAX, "overflow saturates"},
        {"-2147483648", INT32_MIN, "smallest"},
        {"-99999999999999999999", INT32_MIN, "negative overflow saturates"},
        {"0x10", 0, "no hex in atoi"},
    };
    // One expected value serves both functions because long has 32 bits on Windows, the same as
    // int.
    for (const auto &row : rows) {
        EXPECT_EQ(crtAtoi(row.text), row.value) << row.why;
        EXPECT_EQ(crtAtol(row.text), row.value) << row.why;
    }
}

TEST(CrtNumbers, StrtoulAndStrtolBases)
{
    EXPECT_EQ(crtStrtoul("4294967295", 10), 0xFFFFFFFFu);
    EXPECT_EQ(crtStrtoul("4294967296", 10), 0xFFFFFFFFu) << "saturates";
    // The digits are read as 1 and then negated modulo 2^32, which gives 4294967295 and is no
    // overflow.
    EXPECT_EQ(crtStrtoul("-1", 10), 0xFFFFFFFFu) << "negated like C";
    EXPECT_EQ(crtStrtoul(" 12abc", 10), 12u);
    EXPECT_EQ(crtStrtol("ff0000", 16), 0xFF0000);
    EXPECT_EQ(crtStrtol("0x1F", 16), 0x1F);
    // FFFFFFFF is 4294967295, above the signed limit 2147483647, so it does not turn into -1.
    EXPECT_EQ(crtStrtol("FFFFFFFF", 16), 0x7FFFFFFF) << "saturates at LONG_MAX";
    EXPECT_EQ(crtStrtol("-FFFFFFFFF", 16), INT32_MIN);
    EXPECT_EQ(crtStrtol("0xg", 16), 0);
    // The count of characters read tells a parsed 0 from no number: "0xg" has no hex digit after
    // the prefix, so reading falls back to the single 0.
    std::size_t used = 0;
    EXPECT_EQ(crtStrtol("0xg", 16, &used), 0);
    EXPECT_EQ(used, 1u) << "the 0 is read, the x is not";
    // Base 0 takes the base from the prefix: 0x means 16 and a leading 0 means 8, so "010" is 8.
    EXPECT_EQ(crtStrtoul("0x10", 0), 16u);
    EXPECT_EQ(crtStrtoul("010", 0), 8u);
    EXPECT_EQ(crtStrtoui64("18446744073709551615", 10), UINT64_MAX);
    EXPECT_EQ(crtStrtoui64("99999999999999999999", 10), UINT64_MAX);
    EXPECT_EQ(crtStrtoui64("123", 10), 123u);
    EXPECT_EQ(crtStrtoi64("-9223372036854775809", 10), INT64_MIN);
}

TEST(CrtNumbers, FloatsIgnoreTheProcessLocale)
{
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    EXPECT_EQ(formatFixed(1.5), "1.500000");
    EXPECT_EQ(formatFixed(-0.25, 2), "-0.25");
    // The float nearest 1.1 is about 1.10000002, which six decimals still show as 1.100000.
    EXPECT_EQ(formatFixed(static_cast<float>(1.1)), "1.100000");
    EXPECT_DOUBLE_EQ(crtAtof("1.5"), 1.5);
    // The comma ends the number even though the German locale would take it as the decimal sign.
    EXPECT_DOUBLE_EQ(crtAtof("1,5"), 1.0);
    EXPECT_DOUBLE_EQ(crtAtof("  -2.5e2x"), -250.0);
    EXPECT_DOUBLE_EQ(crtAtof("+.5"), 0.5);
    EXPECT_DOUBLE_EQ(crtAtof("abc"), 0.0);
    EXPECT_TRUE(std::isinf(crtAtof("1e999")));
    EXPECT_DOUBLE_EQ(crtAtof("1e-999"), 0.0);
    std::setlocale(LC_ALL, "C");
}

TEST(CrtNumbers, IntegerFormats)
{
    EXPECT_EQ(formatInt(0), "0");
    EXPECT_EQ(formatInt(-2147483648LL), "-2147483648");
    EXPECT_EQ(formatUInt(0), "0");
    EXPECT_EQ(formatUInt(UINT64_MAX), "18446744073709551615");
    // The second argument is a minimum width filled with zeros: ff becomes 0000ff.
    EXPECT_EQ(formatHex(0xFF, 6), "0000ff");
    EXPECT_EQ(formatHex(0xABCDEF12), "abcdef12");
}
