/*
 * Checks the rules behind the preferences pages as plain functions: the page tree, the splitting
 * and joining of lists, the caption gradient, the autosave timer's restart and the search for
 * dictionaries. Most tests run a table of inputs through one function; only the dictionary test
 * touches the disk, in a temporary folder.
 */
#include "desktop/preferences/core/PreferenceRules.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using Items = std::vector<std::string>;

TEST(PreferenceRules, TheTreeHasThirteenPagesUnderTheirParents)
{
    const auto pages = pm::preferencesPages();
    ASSERT_EQ(pages.size(), 13u);
    EXPECT_STREQ(pages[pm::PrefsFiles].caption, "Files");
    EXPECT_EQ(pages[pm::PrefsFiles].parent, pm::PrefsDocument);
    EXPECT_EQ(pages[pm::PrefsFileOptions].parent, pm::PrefsFiles);
    EXPECT_EQ(pages[pm::PrefsFolders].parent, pm::PrefsEnvironment);
    EXPECT_EQ(pages[pm::PrefsUpdates].parent, -1);
    EXPECT_STREQ(pages[pm::PrefsSpellChecker].helpKey, "PREFERENCES_SPELL_CHECKER");
    // Top-level pages have parent -1, so page 0 passes too. With this order a tree can be built in
    // one pass, each parent being there before its children.
    for (std::size_t i = 0; i < pages.size(); ++i)
        EXPECT_LT(pages[i].parent, static_cast<int>(i)) << "a parent comes before its pages";
}

TEST(PreferenceRules, IgnoredDllsAreTrimmedDistinctNamesInTheOrderFirstSeen)
{
    // Names are compared with regard to case, so "A.dll;a.dll" keeps both; blank pieces vanish.
    const struct
    {
        const char *text;
        Items names;
    } rows[] = {
        {"a.dll; ;b.dll;a.dll", {"a.dll", "b.dll"}},
        {" x.dll ;; y.dll;", {"x.dll", "y.dll"}},
        {"A.dll;a.dll", {"A.dll", "a.dll"}},
        {"", {}},
        {";;", {}},
    };
    for (const auto &row : rows)
        EXPECT_EQ(pm::splitIgnoreDLLs(row.text), row.names) << row.text;
}

TEST(PreferenceRules, ThemeFoldersSplitAndJoinAsTheListShowsThem)
{
    // Joining is not the reverse of splitting: it trims each item and drops the empty ones, so
    // "a;;b" splits into three items but joins as "a;b". Empty text gives no items, while ";"
    // gives two empty ones.
    const struct
    {
        const char *text;
        Items items;
        const char *joined;
    } rows[] = {
        // Pieces before a ";" are trimmed, the last one is kept as it is.
        {"a; b;", {"a", "b", ""}, "a;b"},
        {" a ; b ", {"a", " b "}, "a;b"},
        {"a;;b", {"a", "", "b"}, "a;b"},
        {"", {}, ""},
        {";", {"", ""}, ""},
        {"/themes/one", {"/themes/one"}, "/themes/one"},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(pm::splitThemeFolders(row.text), row.items) << row.text;
        EXPECT_EQ(pm::joinThemeFolders(row.items), row.joined) << row.text;
    }
}

TEST(PreferenceRules, TheCaptionBarDarkensFromTheButtonFaceToBlack)
{
    // f - d * d * f / (W * W), integer division.
    EXPECT_EQ(pm::captionGradientChannel(212, 2, 256), 212);
    // 128 * 128 * 212 / 65536 is 53, and 212 - 53 is 159. At distance 2 the quotient rounds down
    // to 0 and the colour stays 212.
    EXPECT_EQ(pm::captionGradientChannel(212, 128, 256), 159);
    EXPECT_EQ(pm::captionGradientChannel(200, 100, 100), 0);
    // A zero width gives 0 instead of a division by zero.
    EXPECT_EQ(pm::captionGradientChannel(255, 0, 0), 0);

    for (const int width : {1, 2, 100, 256, 500}) {
        SCOPED_TRACE(width);
        const auto strips = pm::captionGradient(width, 0xd4d0c8);
        ASSERT_FALSE(strips.empty());
        // The strips tile the bar from the left edge to the right edge.
        int covered = 0;
        // Strips are stored from right to left, so the walk runs backwards to start at the left
        // edge.
        for (auto it = strips.rbegin(); it != strips.rend(); ++it) {
            EXPECT_EQ(it->left, covered);
            covered += it->width;
        }
        EXPECT_EQ(covered, width);
        EXPECT_EQ(strips.back().rgb, 0u) << "black at the left end";
        for (std::size_t i = 1; i < strips.size(); ++i)
            EXPECT_LE(strips[i].rgb & 0xff, strips[i - 1].rgb & 0xff) << "darker leftwards";
    }
    const auto strips = pm::captionGradient(256, 0xd4d0c8);
    EXPECT_EQ(strips.front().left, 254);
    EXPECT_EQ(strips.front().width, 2);
    EXPECT_EQ(strips.front().rgb, 0xd4d0c8u);
    // Strips here are 2 wide, so number 63 starts at 254 - 63 * 2 = 128, halfway, where each
    // channel has lost a quarter: 0xd4 becomes 0x9f.
    EXPECT_EQ(strips[63].left, 128);
    EXPECT_EQ(strips[63].rgb, 0x9f9c96u);
}

TEST(PreferenceRules, TheAutosaveTimerRestartsOnlyWhenItsSettingChanged)
{
    // No value means the timer is left running as it is, 0 stops it, and another number restarts
    // it with that many minutes. While autosave is off, a changed interval still gives 0.
    const struct
    {
        bool wasOn;
        int oldMinutes;
        bool on;
        int minutes;
        std::optional<int> restart;
    } rows[] = {
        {false, 15, true, 15, 15}, // turned on with the same interval
        {true, 15, true, 15, std::nullopt},
        {true, 15, true, 5, 5},
        {true, 15, true, 0, 0}, // 0 minutes stops it
        {true, 15, false, 15, 0},
        {false, 15, false, 20, 0},
    };
    for (const auto &row : rows)
        EXPECT_EQ(pm::autoSaveTimerChange(row.wasOn, row.oldMinutes, row.on, row.minutes),
                  row.restart);
}

TEST(PreferenceRules, InstalledDictionariesArePairsOfAffAndDic)
{
    pm::test::TempDir dir;
    // Only en_US and af_ZA have both files; de_DE lacks its .aff and fr_FR its .dic.
    for (const char *name : {"en_US.aff", "en_US.dic", "de_DE.dic", "fr_FR.aff", "af_ZA.dic",
                             "af_ZA.aff", "notes.txt"})
        std::ofstream(dir.file(name)) << "x";
    Items found;
    for (const pm::HostPath &pair :
         pm::installedDictionaryPairs(pm::HostPath::fromNative(dir.path())))
        found.push_back(pair.native());
    // Each pair is given by its .dic path, in name order, although af_ZA was created last.
    EXPECT_EQ(found, (Items{dir.file("af_ZA.dic"), dir.file("en_US.dic")}));
    EXPECT_TRUE(
        pm::installedDictionaryPairs(pm::HostPath::fromNative(dir.file("missing"))).empty());
}

} // namespace
