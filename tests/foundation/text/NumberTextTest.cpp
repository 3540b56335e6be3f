/*
 * Exercises small text helpers: grouped numbers, file sizes, truncation, newline escapes, and a
 * few tests and lookups. Most checks are tables of input and expected text. The newline functions
 * are also compared, on random samples, with a slow reference that replaces one pair at a time
 * until none is left. That comparison relies on ReplaceFirstNoCase, which is checked earlier in
 * the same test.
 */
#include "foundation/text/NumberTextHelpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

TEST(NumberText, GroupedNumbers)
{
    const struct
    {
        uint64_t value;
        const char *text;
    } integers[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {123456, "123,456"}, {1234567, "1,234,567"},
        {UINT64_MAX, "18,446,744,073,709,551,615"},
    };
    for (const auto &row : integers) {
        EXPECT_EQ(FormatUInt64WithSeparators(row.value), row.text)
            << "a 64-bit zero is 0, not an empty text";
        // The 32-bit form is compared for values that fit, since the cast would cut larger ones
        // such as UINT64_MAX.
        if (row.value <= UINT32_MAX) {
            EXPECT_EQ(FormatULongWithSeparators(static_cast<uint32_t>(row.value)), row.text);
        }
    }

    // Rounding to a whole number comes before grouping: 999.6 becomes 1000 and then needs a
    // separator.
    const struct
    {
        double value;
        const char *text;
        const char *why;
    } floats[] = {
        {0.0, "0", "zero"},
        {1234.5, "1,234", "rounded by the format: an exact half goes to even"},
        {1235.5, "1,236", "half to even upwards"},
        {999.6, "1,000", "rounding adds a group"},
        {-1234567.0, "-1,234,567", "the sign stays in front of the groups"},
        {1e15, "1,000,000,000,000,000", "large"},
    };
    for (const auto &row : floats) {
        EXPECT_EQ(FormatDoubleWithSeparators(row.value), row.text) << row.why;
        EXPECT_EQ(FormatFloatWithSeparators(row.value), row.text) << row.why;
    }
}

TEST(NumberText, FileSizes)
{
    // Sizes are cut, not rounded, with a minimum of 1 K: 1048575 / 1024 is 1023.999 and gives 1023
    // K. 99 MB is 99 * 1048576 = 103809024 bytes, so one byte less gives 98.9. MB is the largest
    // unit, even for 10 TB.
    const struct
    {
        uint64_t bytes;
        const char *text;
    } rows[] = {
        {0, "1 K"},          {1023, "1 K"},          {1024, "1 K"},
        {1536, "1 K"},       {1048575, "1023 K"},    {1572864, "1.5 MB"},
        {103809023, "98.9 MB"}, {103809024, "99 MB"}, {200ull * 1048576, "200 MB"},
        {10ull * 1024 * 1024 * 1024 * 1024, "10485760 MB"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(FormatFileSize(row.bytes), row.text) << row.bytes;
}

TEST(NumberText, TruncationAndEscapes)
{
    // The maximum counts characters and includes the three dots: 9 leaves six letters, and 4
    // leaves one accented letter. A maximum below 3 still yields the full "...", so the result can
    // be longer than asked for.
    const struct
    {
        const char *text;
        int max;
        const char *result;
        const char *why;
    } truncations[] = {
        {"abcdefghij", 10, "abcdefghij", "fits"},
        {"abcdefghij", 9, "abcdef...", "six characters and ..."},
        {"abcdefghij", 2, "...", "a maximum below 3"},
        {"abc", -1, "...", "a negative maximum"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 5, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         "five two-byte characters fit in five"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 4, "\xC3\xA9...",
         "counted and cut by character"},
    };
    for (const auto &row : truncations)
        EXPECT_EQ(TruncateWithEllipsis(row.text, row.max), row.result) << row.why;

    // Both spellings of the word match without case, so this shows that one call replaces the
    // first and leaves the second.
    std::string text = "Hello WORLD, world";
    EXPECT_TRUE(ReplaceFirstNoCase(text, "world", "there"));
    EXPECT_EQ(text, "Hello there, world") << "the rest keeps its case";
    EXPECT_FALSE(ReplaceFirstNoCase(text, "absent", "x"));
    EXPECT_FALSE(ReplaceFirstNoCase(text, "", "x")) << "an empty search text finds nothing";

    const struct
    {
        const char *plain;
        const char *escaped;
        const char *why;
    } escapes[] = {
        {"a\r\nb\nc", "a\\nb\\nc", "Windows and Unix line breaks both become \\n"},
        {"a\tb", "a\\tb", "tab"},
        {"a\rb", "a\rb", "a lone CR stays"},
        {"\r\r\n", "\r\\n", "CR before CR LF"},
        {"C:\\new", "C:\\new", "an existing backslash is not escaped"},
    };
    for (const auto &row : escapes) {
        EXPECT_EQ(EscapeNewlines(row.plain), row.escaped) << row.why;
        std::string inPlace = row.plain;
        // The flag picks the direction: true escapes as EscapeNewlines does, false turns escapes
        // back into control characters.
        EscapeNewlinesInPlace(inPlace, true);
        EXPECT_EQ(inPlace, row.escaped) << row.why;
    }

    // The way back is not an exact inverse: a bare LF is escaped to \n, and \n comes back as CR
    // LF. A doubled backslash is no escape here, unlike in the Lua functions, so the second one
    // still joins the n after it.
    const struct
    {
        const char *escaped;
        const char *plain;
        const char *why;
    } unescapes[] = {
        {"a\\nb", "a\r\nb", "\\n is CR LF"},
        {"a\\r\\nb", "a\r\nb", "\\r\\n is one CR LF"},
        {"a\\N\\Tb", "a\r\n\tb", "case is ignored"},
        {"a\\R\\nb", "a\r\nb", "\\R\\n too"},
        {"\\\\n", "\\\r\n", "the second backslash starts the escape"},
        {"\\n\\r\\n", "\r\n\r\n", "left to right"},
        {"a\\rb", "a\\rb", "a lone \\r stays"},
        {"", "", "empty"},
    };
    for (const auto &row : unescapes) {
        std::string text = row.escaped;
        EscapeNewlinesInPlace(text, false);
        EXPECT_EQ(text, row.plain) << row.why;
    }

    // CR LF becomes a single space, not two, and a lone CR is no line break here.
    EXPECT_EQ(FlattenNewlines("a\r\nb\nc\rd"), "a b c\rd");

    // The one-pass forms give what replacing pair after pair again and again gives.
    using Pairs = std::vector<std::pair<const char *, const char *>>;
    // The order of the pairs matters: CR LF has to go before LF, or its CR would be left behind.
    // Each loop ends because no replacement contains the text it replaces.
    const auto replaceEach = [](std::string text, const Pairs &pairs) {
        for (const auto &[from, to] : pairs) {
            while (ReplaceFirstNoCase(text, from, to)) {
            }
        }
        return text;
    };
    // A fixed seed gives the same samples on each run, so a failure can be repeated.
    std::mt19937 random(1234);
    // Little besides backslashes, escape letters and control characters is drawn, so that pairs
    // and near misses come up often in short samples.
    const char alphabet[] = {'\\', 'r', 'n', 't', 'R', 'N', 'T', '\r', '\n', '\t', 'a'};
    for (int round = 0; round < 5000; ++round) {
        std::string sample;
        // Lengths run from 0 to 11, so empty samples are covered too.
        const int length = static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i)
            sample += alphabet[random() % sizeof alphabet];
        EXPECT_EQ(EscapeNewlines(sample),
                  replaceEach(sample, {{"\r\n", "\\n"}, {"\n", "\\n"}, {"\t", "\\t"}}))
            << sample;
        std::string unescaped = sample;
        EscapeNewlinesInPlace(unescaped, false);
        EXPECT_EQ(unescaped, replaceEach(sample, {{"\\r\\n", "\r\n"}, {"\\n", "\r\n"},
                                                  {"\\t", "\t"}}))
            << sample;
        EXPECT_EQ(FlattenNewlines(sample), replaceEach(sample, {{"\r\n", " "}, {"\n", " "}}));
    }
    EXPECT_EQ(SpacesToUnderscores("Setup Wizard Sheet"), "Setup_Wizard_Sheet");
}

TEST(NumberText, SmallTextTests)
{
    // This is a test of the characters, not of a whole number: an empty text and a lone sign pass,
    // while a sign after a digit does not.
    const struct
    {
        const char *text;
        bool allowSign;
        bool number;
    } numbers[] = {
        {"+12", false, false}, {"+12", true, true}, {"-", true, true}, {"", false, true},
        {"1.5", true, false},  {"12", false, true}, {"1-2", true, false},
    };
    for (const auto &row : numbers)
        EXPECT_EQ(IsNumber(row.text, row.allowSign), row.number) << row.text;

    for (int code : {2, 14, 17, 22, 28, 38, 42, 46, 50, 63, 70, 80, 100, 105, 200, 201})
        EXPECT_TRUE(IsListedCode(code)) << code;
    // Many of these lie right beside a listed code, such as 15 and 16 between 14 and 17, and so
    // catch a range drawn one too wide.
    for (int code : {0, 1, 15, 16, 23, 27, 39, 41, 47, 49, 64, 69, 81, 99, 106, 199, 202, -2})
        EXPECT_FALSE(IsListedCode(code)) << code;

    // The separators take turns: the first \x01 becomes "=", the second "&", the third "=" again.
    EXPECT_EQ(JoinMarkedPairs("name\x01value\x01name2\x01value2"), "name=value&name2=value2");
    // XOR with the same key undoes itself, so one function serves both directions.
    const std::string secret = XorText("Pellmoor", 0x5A);
    EXPECT_NE(secret, "Pellmoor");
    EXPECT_EQ(XorText(secret, 0x5A), "Pellmoor");

    // Names are added after what the vector already holds. Control words are skipped and a name
    // ends at its semicolon, so "Times New Roman" keeps its spaces.
    std::vector<std::string> fonts{"kept"};
    GetRtfFontNames("{\\rtf1{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman Times New "
                    "Roman;}}\\f0 text}",
                    fonts);
    EXPECT_EQ(fonts, (std::vector<std::string>{"kept", "Arial", "Times New Roman"}));
    // Neither a text without a font table nor an entry cut off before its semicolon adds a name.
    std::vector<std::string> none;
    GetRtfFontNames("{\\rtf1 no table}", none);
    GetRtfFontNames("{\\rtf1{\\fonttbl{\\f0 Broken", none);
    EXPECT_TRUE(none.empty());

    const char *const roots[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_CONFIG", "HKEY_CURRENT_USER",
                                 "HKEY_LOCAL_MACHINE", "HKEY_USERS"};
    // Indexes 0 to 4 are valid; the checks below take one step past each end and expect an empty
    // name.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(GetRootKeyName(i), roots[i]);
    EXPECT_EQ(GetRootKeyName(5), "");
    EXPECT_EQ(GetRootKeyName(-1), "");
}
