/*
 * Checks splitting, searching, replacing and version comparison on byte strings. The splitter is
 * tested through its constructor and also through a subclass that overrides its hooks. Search
 * positions are byte offsets, and matches are taken from left to right without overlap, so
 * inserted text is not searched again. Version texts are compared part by part as numbers, with a
 * fixed limit on how many parts count.
 */
#include "foundation/text/CBWCStringSearch.h"
#include "foundation/text/CBWDelimitedString.h"
#include "foundation/text/CBWStringSearchReplace.h"
#include "foundation/text/VersionStrings.h"

#include <climits>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Items = std::vector<std::string>;

TEST(DelimitedString, SplitRules)
{
    // An empty trimChars means white space. Cutting comes first and trimming is done per item:
    // "--a--" cut at "-" gives five items, while trimming the whole source first would leave just
    // "a". With no delimiter the source is one item, kept even when empty.
    const struct
    {
        const char *source;
        const char *delimiter;
        bool keepEmpty;
        bool trim;
        const char *trimChars;
        Items items;
        const char *why;
    } rows[] = {
        {"a,,b,", ",", true, false, "", {"a", "", "b", ""}, "keep-empty keeps the trailing item"},
        {"a,,b,", ",", false, false, "", {"a", "b"}, "empties dropped"},
        {"", ",", true, false, "", {""}, "empty source, keep-empty"},
        {"", ",", false, false, "", {}, "empty source, no items"},
        {",", ",", true, false, "", {"", ""}, "source equal to the delimiter"},
        {",", ",", false, false, "", {}, "source equal to the delimiter, no empties"},
        {"x", "", false, false, "", {"x"}, "no delimiter: one item"},
        {"", "", false, true, "", {""}, "no delimiter keeps even the empty source"},
        {" a ; b ;", ";", false, true, "", {"a", "b"}, "trimmed, empties dropped"},
        {" a ; b ;", ";", true, true, "", {"a", "b", ""}, "trailing delimiter adds an empty item"},
        {"--a--", "-", true, true, "-", {"", "", "a", "", ""}, "cut before trimming"},
        {"xxaxx|yby", "|", false, true, "xy", {"a", "b"}, "own trim characters"},
        {"a\r\nb\nc\r\n", "\r\n", true, false, "", {"a", "b\nc", ""}, "long delimiter as a whole"},
        {" a \t", ",", false, true, "", {"a"}, "white space trimmed"},
    };
    for (const auto &row : rows) {
        const CBWDelimitedString split(row.source, row.delimiter, row.keepEmpty, row.trim,
                                       row.trimChars);
        EXPECT_EQ(split.GetItems(), row.items) << row.why;
    }
}

namespace {

// Stops after two items and records what it saw.
class CountingSplit : public CBWDelimitedString
{
public:
    // The split starts from here and not from a constructor, because a virtual call made while the
    // base class is being constructed would not reach the overrides below.
    void run(std::string_view text) { Set(text, ";", true, true, {}); }
    std::vector<std::string> seen;
    int polls = 0;

protected:
    // The first two polls return false and the third returns true. As the split polls before it
    // takes an item, exactly two items get through.
    bool IsCancelled() override { return ++polls > 2; }
    void OnItemFound(const std::string &item) override { seen.push_back(item); }
};

} // namespace

TEST(DelimitedString, HooksSeeEachItemAndCanStop)
{
    CountingSplit split;
    split.run(" a ; b ; c ; d");
    // The hook receives items already trimmed, and a cancelled split keeps what it had found.
    EXPECT_EQ(split.seen, (Items{"a", "b"}));
    EXPECT_EQ(split.GetItems(), (Items{"a", "b"}));
}

TEST(DelimitedString, LookupsAndSortedPosition)
{
    // The items hold positions 0 to 3. "Alpha" and "alphabet" share their first letters, which
    // separates whole-item matches from partial ones and makes the start position count.
    const CBWDelimitedString list("Alpha|beta|GAMMA|alphabet", "|");
    // A position outside the list gives an empty text, both below 0 and at the count itself.
    EXPECT_EQ(list.GetAt(-1), "");
    EXPECT_EQ(list.GetAt(list.GetCount()), "");
    EXPECT_EQ(list.Find("ALPHA", false), 0);
    EXPECT_EQ(list.Find("ALPHA", true), -1);
    EXPECT_EQ(list.Find("gamma", false), 2);
    // The search starts at item 1, so "Alpha" at 0 is passed over and "alphabet" at 3 is the first
    // to contain "pha".
    EXPECT_EQ(list.FindPosition("pha", true, true, 1), 3);
    EXPECT_EQ(list.FindPosition("PHA", true, false, 0), 0);
    EXPECT_EQ(list.FindPosition("PHA", true, true, 0), -1);
    std::vector<std::string> out{"old"};
    // Each of the four items contains an "a" in some case. They are added after "old", which makes
    // five.
    EXPECT_EQ(list.CollectMatches(out, "A", true, false, false), 4);
    EXPECT_EQ(out.size(), 5u);
    // The last argument empties the output first. Whole-item matching leaves out "alphabet".
    EXPECT_EQ(list.CollectMatches(out, "alpha", false, false, true), 1);
    EXPECT_EQ(out, (Items{"Alpha"}));

    const Items sorted{"apple", "banana", "cherry"};
    // The result is the index to insert before: "b" sorts after "apple" and before "banana", which
    // gives 1. A result of -1 means the new item belongs at the end.
    EXPECT_EQ(FindSortedStringPosition(sorted, "b"), 1);
    EXPECT_EQ(FindSortedStringPosition(sorted, "banana"), 2) << "after equal items";
    EXPECT_EQ(FindSortedStringPosition(sorted, "z"), -1) << "append";
    EXPECT_EQ(FindSortedStringPosition(sorted, "Zebra"), 0) << "byte order: capitals first";
    EXPECT_EQ(FindSortedStringPosition({}, "a"), -1);
}

TEST(StringSearch, OccurrencesNeverOverlap)
{
    using Positions = std::vector<int>;
    // A maxCount of 0 sets no limit. Positions count bytes, not characters: in the last row the
    // accented letter takes bytes 0 and 1 and the t byte 2, so the second match is at 3.
    const struct
    {
        const char *text;
        const char *pattern;
        int maxCount;
        bool caseSensitive;
        Positions positions;
        const char *why;
    } rows[] = {
        {"aaaa", "aa", 0, true, {0, 2}, "counted from the start"},
        {"aaa", "aa", 0, true, {0}, "no overlap"},
        {"abcabcabc", "bc", 2, true, {1, 4}, "limited count"},
        {"abc", "", 0, true, {}, "an empty pattern finds nothing"},
        {"", "a", 0, true, {}, "empty text"},
        {"xAbxaB", "ab", 0, false, {1, 4}, "without case"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\x89", 0, false, {0, 3}, "accented letters without case"},
    };
    for (const auto &row : rows) {
        // A new object per row keeps positions found for one row out of the next.
        CBWCStringSearch search;
        if (row.caseSensitive)
            search.FindAll(row.text, row.pattern, row.maxCount);
        else
            search.FindAllNoCase(row.text, row.pattern, row.maxCount);
        EXPECT_EQ(search.GetPositions(), row.positions) << row.why;
        EXPECT_EQ(search.GetCount(), static_cast<int>(row.positions.size()));
    }
}

TEST(StringSearch, ReplaceAllAndFind)
{
    const struct
    {
        const char *text;
        const char *search;
        const char *replacement;
        bool caseSensitive;
        const char *result;
        const char *why;
    } rows[] = {
        {"aaaa", "aa", "b", true, "bb", "two occurrences"},
        {"aaa", "aa", "b", true, "ba", "no overlap"},
        {"Abc", "a", "x", false, "xbc", "without case"},
        {"Abc", "a", "x", true, "Abc", "with case"},
        {"abc", "", "x", true, "abc", "empty search text"},
        {"a.b.c", ".", "..", true, "a..b..c", "inserted text is not searched again"},
        {"Hello HELLO", "hello", "bye", false, "bye bye", "all of them"},
        {"xYz", "y", "", false, "xz", "removal"},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(CBWStringSearchReplace::ReplaceAll(row.text, row.search, row.replacement,
                                                     row.caseSensitive),
                  row.result)
            << row.why;
        std::string inPlace = row.text;
        // The in-place form must give the same text as the copying form, including rows where
        // nothing matches.
        CBWStringSearchReplace::ReplaceInPlace(inPlace, row.search, row.replacement,
                                               row.caseSensitive);
        EXPECT_EQ(inPlace, row.result) << row.why;
    }

    // After the start position come the direction flag, true for backwards, and the case flag. The
    // pattern occurs at 1 and 4, so from 2 the forward search finds 4 and the backward one finds
    // 1.
    EXPECT_EQ(CBWStringSearchReplace::Find("abcabc", "bc", 2, false, true), 4);
    EXPECT_EQ(CBWStringSearchReplace::Find("abcabc", "bc", 2, true, true), 1);
    // A negative start also stands for the last byte, so the backward search meets the later match
    // first.
    EXPECT_EQ(CBWStringSearchReplace::Find("abcabc", "bc", -1, true, true), 4);
    EXPECT_EQ(CBWStringSearchReplace::Find("abcabc", "bc", 99, false, true), -1)
        << "a start past the end is the last byte";
    EXPECT_EQ(CBWStringSearchReplace::Find("abcabc", "BC", 0, false, false), 1);
    EXPECT_EQ(CBWStringSearchReplace::Find("abcabc", "BC", 0, false, true), -1);
    // Searching backwards from 0 can find a match at 0 alone, and the text has none there.
    EXPECT_EQ(CBWStringSearchReplace::Find("abcabc", "bc", 0, true, true), -1);
    EXPECT_EQ(CBWStringSearchReplace::Find("abc", "", 0, false, true), -1);
    EXPECT_EQ(CBWStringSearchReplace::Find("", "a", 0, false, true), -1);
}

TEST(StringSearch, ReplaceWildcardSpans)
{
    // A span runs from the prefix to the nearest suffix after it. In "<<a>>" that is "<<a>", which
    // becomes "<>" and leaves the last ">" behind. In "ab*b" the b of the prefix cannot serve as
    // the suffix too, so the match ends at the final b.
    const struct
    {
        const char *text;
        const char *pattern;
        const char *replacement;
        const char *result;
        const char *why;
    } rows[] = {
        {"a<b>c<d>e", "<*>", "X", "aXcXe", "each span"},
        {"a<b>c<d", "<*>", "X", "aXc<d", "a prefix without a later suffix stays"},
        {"a<b>c<d", "<*", "X", "aX", "an empty suffix runs to the end"},
        {"a>b>c", "*>", "X", "XXc", "an empty prefix starts where the search stands"},
        {"abc", "", "X", "abc", "empty pattern"},
        {"abc", "b", "X", "abc", "no star"},
        {"abc", "*", "X", "abc", "star alone"},
        {"<<a>>", "<*>", "<>", "<>>", "the replacement is not searched again"},
        {"abxb", "ab*b", "X", "X", "the suffix is looked for after the prefix"},
        {"x<y", "<*", "<", "x<", "a replacement holding the prefix ends"},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(CBWStringSearchReplace::ReplaceWildcard(row.text, row.pattern, row.replacement),
                  row.result)
            << row.why;
    }
}

TEST(VersionStrings, DecimalNumbersAndComparison)
{
    // A lone sign passes and a leading point is allowed, but a point needs a digit after it.
    const struct
    {
        const char *text;
        bool number;
    } numbers[] = {
        {"-3", true}, {".5", true}, {"1.5", true}, {"+", true}, {"-", true}, {"1.", false},
        {"1.2.3", false}, {"a1", false}, {"", false}, {"1a", false}, {".", false},
    };
    for (const auto &row : numbers)
        EXPECT_EQ(IsDecimalNumberText(row.text), row.number) << row.text;

    // A part that overflows saturates at 2147483647. That makes it equal to that number written
    // out, and greater than 2147483646.
    const struct
    {
        const char *first;
        const char *second;
        int result;
        const char *why;
    } rows[] = {
        {"1.2", "1.2.0", 0, "missing parts count as 0"},
        {"V2", "1.9.9", 1, "leading V skipped"},
        {"v1.10", "1.9", 1, "numbers, not texts"},
        {"1.2.3", "1.2.4", -1, "last part decides"},
        {"1.x.5", "1.0.5", 0, "a part that is no number stays 0"},
        {"99999999999", "2147483647", 0, "digit runs stop at the 32-bit limit"},
        {"1.99999999999", "1.2147483646", 1, "saturated part is the largest"},
        {"", "0", 0, "empty text"},
        {"1.-1", "1.0", -1, "a negative part"},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(CompareVersionStrings(row.first, row.second), row.result) << row.why;
        // Swapping the two texts must flip the sign, and equal versions stay at 0.
        EXPECT_EQ(CompareVersionStrings(row.second, row.first), -row.result) << row.why;
    }

    VersionParts parts{};
    // A marker value shows whether parsing writes to a slot whose part is no number; a 0 could not
    // be told from a reset.
    parts[1] = 77;
    // The result counts the parts met, including "beta", and the leading V is skipped.
    EXPECT_EQ(ParseVersionString("V3.beta.7", parts), 3);
    EXPECT_EQ(parts[0], 3);
    EXPECT_EQ(parts[1], 77) << "a part that is no number leaves its slot alone";
    EXPECT_EQ(parts[2], 7);
    EXPECT_EQ(ParseVersionString("99999999999", parts), 1);
    EXPECT_EQ(parts[0], INT_MAX);

    std::string many;
    // Builds 250 parts, more than the limit, so the ".5" added below is part 251 and cannot affect
    // the comparison.
    for (int i = 0; i < 250; ++i)
        many += i ? ".1" : "1";
    EXPECT_EQ(ParseVersionString(many, parts), kMaxVersionParts);
    EXPECT_EQ(CompareVersionStrings(many, many + ".5"), 0) << "parts past 200 are ignored";
}
