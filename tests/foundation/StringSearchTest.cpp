/*
 * Pins how a text is cut into items at a delimiter and how the resulting list is searched. The cut
 * comes first, then trimming, then the choice to keep or drop empty items. A derived class can
 * watch the items arrive and stop the split through two virtual hooks. The lookups work on the
 * finished list, and a separate function finds the insert position in a sorted one.
 */
#include "foundation/CBWDelimitedString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Items = std::vector<std::string>;

TEST(DelimitedString, SplitRules)
{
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
    // Set runs on a finished object here. Called from the base class constructor, the virtual
    // hooks would not reach the overrides below.
    void run(std::string_view text) { Set(text, ";", true, true, {}); }
    std::vector<std::string> seen;
    int polls = 0;

protected:
    // The first two polls answer false and the third true. Two items arrive before the stop, so a
    // poll has to come before each item and not after it.
    bool IsCancelled() override { return ++polls > 2; }
    void OnItemFound(const std::string &item) override { seen.push_back(item); }
};

} // namespace

TEST(DelimitedString, HooksSeeEachItemAndCanStop)
{
    CountingSplit split;
    split.run(" a ; b ; c ; d");
    // The hook receives the items already trimmed, and those found before the stop stay in the
    // list.
    EXPECT_EQ(split.seen, (Items{"a", "b"}));
    EXPECT_EQ(split.GetItems(), (Items{"a", "b"}));
}

TEST(DelimitedString, LookupsAndSortedPosition)
{
    const CBWDelimitedString list("Alpha|beta|GAMMA|alphabet", "|");
    EXPECT_EQ(list.GetAt(-1), "");
    EXPECT_EQ(list.GetAt(list.GetCount()), "");
    EXPECT_EQ(list.Find("ALPHA", false), 0);
    EXPECT_EQ(list.Find("ALPHA", true), -1);
    EXPECT_EQ(list.Find("gamma", false), 2);
    // The flags are partial match and match case, followed by the start index. Starting at 1 skips
    // Alpha, so the match is alphabet at 3.
    EXPECT_EQ(list.FindPosition("pha", true, true, 1), 3);
    EXPECT_EQ(list.FindPosition("PHA", true, false, 0), 0);
    EXPECT_EQ(list.FindPosition("PHA", true, true, 0), -1);
    std::vector<std::string> out{"old"};
    // The last flag clears the output first. Here it is false, so "old" stays and the four matches
    // follow it; the result counts the matches, not the size of the output.
    EXPECT_EQ(list.CollectMatches(out, "A", true, false, false), 4);
    EXPECT_EQ(out.size(), 5u);
    EXPECT_EQ(list.CollectMatches(out, "alpha", false, false, true), 1);
    EXPECT_EQ(out, (Items{"Alpha"}));

    const Items sorted{"apple", "banana", "cherry"};
    // The result is the index to insert before, so -1 means append at the end and is no error; an
    // empty list gives it too.
    EXPECT_EQ(FindSortedStringPosition(sorted, "b"), 1);
    EXPECT_EQ(FindSortedStringPosition(sorted, "banana"), 2) << "after equal items";
    EXPECT_EQ(FindSortedStringPosition(sorted, "z"), -1) << "append";
    EXPECT_EQ(FindSortedStringPosition(sorted, "Zebra"), 0) << "byte order: capitals first";
    EXPECT_EQ(FindSortedStringPosition({}, "a"), -1);
}
