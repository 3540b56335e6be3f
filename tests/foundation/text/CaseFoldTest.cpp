/*
 * Pins down case conversion and case-blind comparison of UTF-8 text whose case pairs are those of
 * Windows-1252. Tables of input and expected bytes drive the conversion and classification tests.
 * The comparison test first switches the process-wide C locale to Turkish and puts "C" back at the
 * end. Ordering by upper case and ordering by lower case are checked on the same pair of texts
 * because they disagree on it.
 */
#include "foundation/text/CaseFold.h"

#include <gtest/gtest.h>

#include <clocale>

TEST(CaseFold, UpperCasesWhatWindows1252Does)
{
    const struct
    {
        const char *in;
        const char *out;
        const char *why;
    } rows[] = {
        {"abc xyz", "ABC XYZ", "ASCII letters"},
        {"\xC3\xA0\xC3\xA9\xC3\xBE", "\xC3\x80\xC3\x89\xC3\x9E", "a grave, e acute, thorn"},
        {"\xC3\xB7", "\xC3\xB7", "division sign has no capital"},
        {"\xC3\x9F", "\xC3\x9F", "sharp s stays"},
        {"\xC5\xA1\xC5\x93\xC5\xBE", "\xC5\xA0\xC5\x92\xC5\xBD", "s caron, oe, z caron"},
        {"\xC3\xBF", "\xC5\xB8", "y diaeresis becomes U+0178"},
        {"\xD0\xB0", "\xD0\xB0", "Cyrillic is outside Windows-1252"},
    };
    for (const auto &row : rows) {
        const std::string upper = pm::toUpperCase(row.in);
        EXPECT_EQ(upper, row.out) << row.why;
        // Byte counts must match too: y diaeresis, C3 BF, turns into the two bytes C5 B8.
        EXPECT_EQ(upper.size(), std::string(row.in).size()) << row.why;
    }
    // The literals are split because a hex escape takes in the hex digits that follow it, so \xB8
    // directly before ABC would be read as one escape. The multiplication sign C3 97 has no lower
    // case and stays.
    EXPECT_EQ(pm::toLowerCase("\xC5\xB8" "ABC\xC3\x97\xC3\x89"), "\xC3\xBF" "abc\xC3\x97\xC3\xA9");
}

TEST(CaseFold, ComparisonsIgnoreCaseAndLocale)
{
    std::setlocale(LC_ALL, "tr_TR.UTF-8"); // the dotless-i locale must not matter
    EXPECT_TRUE(pm::equalsNoCase("Release", "RELEASE"));
    EXPECT_TRUE(pm::equalsNoCase("file", "FILE"));
    EXPECT_TRUE(pm::equalsNoCase("\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"));
    EXPECT_FALSE(pm::equalsNoCase("abc", "abd"));
    EXPECT_LT(pm::compareNoCase("abc", "ABD"), 0);
    // The texts match through "abc", so the longer one sorts later.
    EXPECT_GT(pm::compareNoCase("abcd", "ABC"), 0);
    // Upper-casing puts "_" after letters, as Windows' comparison does.
    EXPECT_GT(pm::compareNoCase("a_", "AZ"), 0);
    // Lower-casing puts it before them, as the C runtime's case-blind compare does.
    EXPECT_LT(pm::compareLowerCase("a_", "AZ"), 0);
    EXPECT_EQ(pm::compareLowerCase("Setup.EXE", "setup.exe"), 0);
    EXPECT_GT(pm::compareLowerCase("b", "A"), 0);
    EXPECT_TRUE(pm::startsWithNoCase("/config:Debug", "/CONFIG:"));
    EXPECT_EQ(pm::findNoCase("Hello World", "WORLD"), 6u);
    EXPECT_EQ(pm::findNoCase("Hello", "xyz"), std::string::npos);
    // The locale belongs to the process, so later tests would inherit the Turkish one without
    // this.
    std::setlocale(LC_ALL, "C");
}

TEST(CaseFold, Windows1252LettersAndDigits)
{
    struct Row
    {
        char32_t codePoint;
        bool letter;
        bool digit;
    };
    // Superscript one, two and three count as digits while the half sign does not; the ordinal
    // signs and the micro sign count as letters.
    const Row rows[] = {
        {U'a', true, false},  {U'Z', true, false},  {U'_', false, false}, {U'0', false, true},
        {U'9', false, true},  {U'²', false, true},  {U'³', false, true},  {U'¹', false, true},
        {U'½', false, false}, {U'é', true, false},  {U'ÿ', true, false},  {U'Ÿ', true, false},
        {U'ƒ', true, false},  {U'Š', true, false},  {U'œ', true, false},  {U'ª', true, false},
        {U'µ', true, false},  {U'º', true, false},  {U'×', false, false}, {U'÷', false, false},
        {U'ß', true, false},  {U'€', false, false}, {U'Ω', false, false}, {U'ж', false, false},
        {0x81, false, false}, {U' ', false, false}, {U'-', false, false},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(pm::isWindows1252Letter(row.codePoint), row.letter) << static_cast<unsigned>(row.codePoint);
        EXPECT_EQ(pm::isWindows1252Digit(row.codePoint), row.digit) << static_cast<unsigned>(row.codePoint);
    }
}
