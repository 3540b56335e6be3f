/*
 * Checks wildcard matching and the mask lists built on it, with tables of literal inputs and
 * expected results. MatchWildcard is tried with single names and patterns, and
 * MasksWithoutTrailingDotRule with single masks that it turns into a list. CFileMask is then
 * tested in two stages: its static checks of mask text, which need no object, and the list an
 * object takes from bar-separated text and matches names against. The tests share no data, so they
 * can run in any order.
 */
#include "foundation/files/CFileMask.h"
#include "foundation/text/MatchWildcard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// In "data.txt.txt" against "*.txt", a star that stops at the first ".txt" leaves four characters
// over, so it has to be extended to take "data.txt". In "[-a]" the range runs from character 0 to
// "a", so "-" lies inside it and "b", one past "a", does not.
TEST(MatchWildcard, NamesAgainstPatterns)
{
    const struct
    {
        const char *name;
        const char *pattern;
        bool matches;
        const char *why;
    } rows[] = {
        {"SETUP.EXE", "*.exe", true, "case is ignored"},
        {"setup.exe", "*.EXE", true, "case is ignored both ways"},
        {"ab", "a?", true, "? takes one character"},
        {"a", "a?", false, "? never takes the end of the name"},
        {"abc", "a?", false, "? takes exactly one"},
        {"Kit", "[a-m]*", true, "lower-case range fits an upper-case letter"},
        {"Zed", "[a-m]*", false, "outside the range"},
        {"x", "x*", true, "* takes the empty run"},
        {"x", "*", true, "* alone"},
        {"", "*", true, "empty name fits *"},
        {"", "?", false, "empty name does not fit ?"},
        {"abc", "ab", false, "the pattern must reach the end of the name"},
        {"", "", true, "empty fits empty"},
        {"a", "", false, "empty pattern fits only the empty name"},
        {"README", "*.*", true, "a trailing .* fits a name without a dot"},
        {"setup", "setup.*", true, "a trailing .* fits the bare stem"},
        {"setup.exe", "setup.*", true, "and the stem with any extension"},
        {"setupx", "setup.*", false, "but not a longer stem"},
        {"archive.tar.gz", "*.*", true, "several dots"},
        {"README", "*.", false, "only a trailing .* has the Windows rule"},
        {"data.txt.bak", "*.txt", false, "the extension is at the end"},
        {"data.txt.txt", "*.txt", true, "* backs off to the last fit"},
        {"\xC3\xA9t\xC3\xA9", "?t?", true, "? is one UTF-8 character, not a byte"},
        {"\xC3\xA9t\xC3\xA9", "??t??", false, "a two-byte character is not two characters"},
        {"\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9", true, "accented letters ignore case too"},
        {"\xE2\x82\xAC", "?", true, "a three-byte character is one character"},
        {"b", "[abc]", true, "set member"},
        {"d", "[abc]", false, "not a member"},
        {"-", "[-a]", true, "a leading - is a range from character 0"},
        {"b", "[-a]", false, "beyond that range"},
        {"b", "[a-]", false, "a range without an end fails"},
        {"b", "[ba-]", true, "members before it still match"},
        {"a", "[]a]", false, "an empty set fails"},
        {"a", "[a", false, "an unclosed set fails without reading past the end"},
        {"ab", "[a", false, "unclosed set"},
        {"x1", "x[0-9]", true, "digit range"},
        {"x1y", "x[0-9]?", true, "the rest of the set is skipped after a match"},
        {"\xC3\xA9", "[\xC3\xA0-\xC3\xBE]", true, "ranges of UTF-8 characters"},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*c", false,
         "many stars on a long name end quickly"},
        {"a*b", "a[*]b", true, "a star inside a set is a character"},
        {"\xFF", "\xFE", false, "stray bytes are still distinct characters"},
        {"\xFF", "\xFF", true, "a stray byte equals itself"},
    };
    // EXPECT_EQ goes on after a failure, so one run reports all the rows that are wrong. The row
    // with many stars has no time limit of its own: a matcher that tried each split of the name
    // would show up as a test that hangs.
    for (const auto &row : rows) {
        EXPECT_EQ(MatchWildcard(row.name, row.pattern), row.matches)
            << row.name << " / " << row.pattern << ": " << row.why;
    }
}

// A kit without the Windows rule of a trailing ".*" (the file dialog's list)
// is given masks that list the same names.
TEST(MatchWildcard, MasksForAMatcherWithoutTheTrailingDotRule)
{
    // The lists are compared in order, so the mask itself has to come before its bare stem. "*.*"
    // shrinks to "*" because that stem already covers names with a dot, while ".*" stays alone
    // because its stem would be empty.
    const struct
    {
        const char *mask;
        std::vector<std::string> masks;
        const char *why;
    } rows[] = {
        {"*.*", {"*"}, "every name, README too"},
        {"setup.*", {"setup.*", "setup"}, "the bare stem as well"},
        {"*.txt", {"*.txt"}, "no trailing .*"},
        {"*", {"*"}, "every name already"},
        {".*", {".*"}, "no stem to list alone"},
        {"a.b.*", {"a.b.*", "a.b"}, "only the last .* goes"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(MasksWithoutTrailingDotRule(row.mask), row.masks) << row.mask << ": " << row.why;
}

// The rows also fix the order of the tests inside CheckMaskText, since some texts break two rules.
// "|" both starts and ends with a bar and gets the code for the start; a mask of 261 characters
// followed by a colon gets the code for invalid characters.
TEST(FileMask, CheckMaskTextCodes)
{
    // The limit of 260 holds for each mask and not for the whole text: two masks of 260 with a bar
    // between them make 521 characters and are still valid.
    const std::string mask260(260, 'a');
    const std::string mask261(261, 'a');
    const struct
    {
        std::string text;
        int code;
        const char *why;
    } rows[] = {
        {"", CFileMask::MaskValid, "empty is valid"},
        {"*.dll|*.ocx", CFileMask::MaskValid, "two masks"},
        {"|*.dll", CFileMask::MaskStartsWithBar, "leading bar"},
        {"*.dll|", CFileMask::MaskEndsWithBar, "trailing bar"},
        {"|", CFileMask::MaskStartsWithBar, "the first test wins"},
        {"c:*.dll", CFileMask::MaskHasInvalidChars, "colon"},
        {"bin\\*.dll", CFileMask::MaskHasInvalidChars, "backslash"},
        {"bin/*.dll", CFileMask::MaskHasInvalidChars, "slash"},
        {"\"a\"", CFileMask::MaskHasInvalidChars, "quote"},
        {"<a>", CFileMask::MaskHasInvalidChars, "angle brackets"},
        {mask261, CFileMask::MaskTooLong, "one mask of 261 characters"},
        {mask260 + "|" + mask260, CFileMask::MaskValid, "two masks of 260 each"},
        {"x|" + mask261 + ":", CFileMask::MaskHasInvalidChars, "bad characters before length"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(CFileMask::CheckMaskText(row.text), row.code) << row.why;

    // Length counts characters: 260 two-byte characters are 520 bytes but fit.
    std::string wide;
    for (int i = 0; i < 260; ++i)
        wide += "\xC3\xA9";
    EXPECT_EQ(CFileMask::CheckMaskText(wide), CFileMask::MaskValid);
    EXPECT_EQ(CFileMask::CheckMaskText(wide + "a"), CFileMask::MaskTooLong);
    EXPECT_TRUE(CFileMask::HasInvalidChars("a:b"));
    // The bar separates masks and does not count as an invalid character, so a whole list can be
    // tested without splitting it first.
    EXPECT_FALSE(CFileMask::HasInvalidChars("|*.dll|"));
}

TEST(FileMask, SetMasksDropsBarsEmptiesAndDuplicates)
{
    CFileMask mask("||*.DLL|||*.dll|*.ocx||");
    // The GetAt calls below need both entries, so a wrong count ends the test here.
    ASSERT_EQ(mask.GetCount(), 2);
    EXPECT_EQ(mask.GetAt(0), "*.DLL") << "the first of equal masks stays";
    EXPECT_EQ(mask.GetAt(1), "*.ocx");
    EXPECT_EQ(mask.GetMaskText(), "*.DLL|*.ocx");

    // Text that holds no mask gives the single mask "*.*", so the object still has an entry to
    // match with.
    for (const char *empty : {"", "|", "|||"}) {
        CFileMask all(empty);
        ASSERT_EQ(all.GetCount(), 1) << empty;
        EXPECT_EQ(all.GetAt(0), "*.*");
    }

    CFileMask copy(mask);
    EXPECT_EQ(copy.GetMaskText(), "*.DLL|*.ocx");
    // Assigning to the copy must leave the source alone: the Matches calls at the end still find
    // the DLL and OCX masks in it.
    copy = "a b|A B";
    EXPECT_EQ(copy.GetMaskText(), "a b") << "no trimming, duplicates go";
    // The stored item is spelled "a b", so it is found here without regard to case.
    EXPECT_EQ(copy.ReplaceItem("A B", "*.txt"), 1);
    EXPECT_EQ(copy.GetMaskText(), "*.txt");

    EXPECT_TRUE(mask.Matches("LIB.dll"));
    EXPECT_TRUE(mask.Matches("x.OCX"));
    EXPECT_FALSE(mask.Matches("x.exe"));
    EXPECT_TRUE(CFileMask("").Matches("README"));
}
