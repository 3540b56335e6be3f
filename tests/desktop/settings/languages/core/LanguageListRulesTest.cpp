/*
 * Covers the rules of the language list: what a cell shows, which languages can be added, which
 * commands are available and when the page may be left. Most tests build small maps by hand with
 * one helper and pass them to the rules, which need no window. One test loads the language map
 * from the source tree instead and checks that its entries are distinct and can be offered.
 * Languages are told apart by primary and secondary ids, and a list may be left once it has
 * exactly one default.
 */
#include "desktop/settings/core/languages/LanguageListRules.h"

#include "project/screens/languages/CPMRLanguageMapManager.h"

#include <gtest/gtest.h>

namespace {

// Builds a map owned by the caller; the bool becomes the 1 or 0 that m_default stores.
std::unique_ptr<CPMRLanguageMap> language(const std::string &name, int primary,
                                          CSecondaryIds secondary, std::string msgFile,
                                          bool isDefault = false)
{
    auto map = std::make_unique<CPMRLanguageMap>();
    map->m_name = name;
    map->m_primary = primary;
    map->m_secondary = std::move(secondary);
    map->m_msgFile = std::move(msgFile);
    map->m_default = isDefault ? 1 : 0;
    return map;
}

TEST(LanguageListRules, CellsShowNameDefaultAndFile)
{
    auto english = language("English", 9, {1}, "english.xml", true);
    auto german = language("German", 7, {1}, "");
    EXPECT_EQ(pm::languageCellText(*english, "Language"), "English");
    EXPECT_EQ(pm::languageCellText(*english, "Default"), "TRUE");
    EXPECT_EQ(pm::languageCellText(*german, "Default"), "");
    EXPECT_EQ(pm::languageCellText(*english, "Language File"), "english.xml");
    EXPECT_EQ(pm::languageCellText(*german, "Language File"), "[Same as Default Language]");
}

TEST(LanguageListRules, AddEntriesMarkExistingMessageFiles)
{
    // The file check is passed in as a function, so the test decides which file exists without
    // touching the disk.
    const pm::FileExists exists = [](const std::string &path) { return path == "here.xml"; };
    struct Row
    {
        std::string msgFile;
        std::string text;
    } rows[] = {{"here.xml", "French *"}, {"gone.xml", "French"}, {"", "French"}};
    for (const auto &row : rows) {
        auto map = language("French", 12, {1}, row.msgFile);
        EXPECT_EQ(pm::languageAddEntryText(*map, exists), row.text) << row.msgFile;
    }
}

TEST(LanguageListRules, AddListsOnlyLanguagesTheProjectLacks)
{
    CPMRLanguageMapList installed;
    installed.push_back(language("English", 9, {1}, "e.xml"));
    installed.push_back(language("German", 7, {1}, "g.xml"));
    // Shares primary id 7 with German and differs in the secondary id, so matching on the primary
    // alone would wrongly drop it from the offer.
    installed.push_back(language("Swiss German", 7, {2}, "s.xml"));
    CPMRLanguageMapList project;
    project.push_back(language("English", 9, {1}, "e.xml", true));
    project.push_back(language("German", 7, {1}, "g.xml"));

    auto offered = pm::languagesToAdd(installed, project, false);
    ASSERT_EQ(offered.size(), 1u);  // only the secondary ids differ: no match
    EXPECT_EQ(offered[0]->m_name, "Swiss German");
    // With the flag set, nothing is filtered out and the two languages the project already has are
    // listed as well.
    EXPECT_EQ(pm::languagesToAdd(installed, project, true).size(), 3u);
}

TEST(LanguageListRules, CommandStatesFollowTheSelection)
{
    auto withFile = language("German", 7, {1}, "g.xml");
    auto withoutFile = language("Dutch", 19, {1}, "");
    auto isDefault = language("English", 9, {1}, "e.xml", true);
    struct Row
    {
        int rows, selected;
        // Set when exactly one row is selected, null for none or several.
        const CPMRLanguageMap *single;
        // Setting the default needs a single language that has a message file and is not the
        // default already; select all needs an unselected row, and select none a selected one.
        bool remove, setDefault, selectAll, selectNone;
    } table[] = {
        {3, 0, nullptr, false, false, true, false},
        {3, 1, withFile.get(), true, true, true, true},
        {3, 1, withoutFile.get(), true, false, true, true},
        {3, 1, isDefault.get(), true, false, true, true},
        {3, 3, nullptr, true, false, false, true},
        {0, 0, nullptr, false, false, false, false},
    };
    for (const auto &row : table) {
        auto states = pm::languageCommandStates(row.rows, row.selected, row.single);
        SCOPED_TRACE(testing::Message() << row.rows << "/" << row.selected);
        // Adding stays available in each case, even with an empty list.
        EXPECT_TRUE(states.add);
        EXPECT_EQ(states.remove, row.remove);
        EXPECT_EQ(states.setDefault, row.setDefault);
        EXPECT_EQ(states.selectAll, row.selectAll);
        EXPECT_EQ(states.selectNone, row.selectNone);
    }
}

TEST(LanguageListRules, OneDefaultAndAtLeastOneLanguage)
{
    CPMRLanguageMapList list;
    // An empty list has no default either, yet the missing language is what gets reported.
    EXPECT_EQ(pm::languageListLeaveError(list), pm::kNoLanguageError);
    list.push_back(language("English", 9, {1}, "e.xml"));
    list.push_back(language("German", 7, {1}, "g.xml"));
    EXPECT_EQ(pm::languageListLeaveError(list), pm::kOneDefaultError);
    // Two defaults are refused with the same error as none.
    list[0]->m_default = 1;
    list[1]->m_default = 1;
    EXPECT_EQ(pm::languageListLeaveError(list), pm::kOneDefaultError);
    // Moving the default also clears the old flag, which brings the count from two back to one.
    pm::makeDefaultLanguage(list, list[1].get());
    EXPECT_EQ(list[0]->m_default, 0);
    EXPECT_EQ(list[1]->m_default, 1);
    EXPECT_EQ(pm::languageListLeaveError(list), "");

    EXPECT_TRUE(pm::holdsDefaultLanguage({list[0].get(), list[1].get()}));
    EXPECT_FALSE(pm::holdsDefaultLanguage({list[0].get()}));
    EXPECT_EQ(pm::checkSetDefault(*list[1]), pm::SetDefaultCheck::AlreadyDefault);
    // Without a message file a language cannot become the default, as the other languages fall
    // back on the default's file.
    list[0]->m_msgFile.clear();
    EXPECT_EQ(pm::checkSetDefault(*list[0]), pm::SetDefaultCheck::NoMessageFile);
}

} // namespace

namespace {

// The program's own language map: every Windows language it lists can be
// added to a project of English and German, each on its own.
TEST(LanguageListRules, TheShippedLanguageMapOffersTheWindowsLanguages)
{
    CPMRLanguageMapManager installed;
    ASSERT_TRUE(installed.LoadMapFile(PELLMOOR_SOURCE_DIR "/data/Languages/language_map.xml"))
        << installed.GetLastError();
    const CPMRLanguageMapList &maps = installed.GetMaps();
    // Stops the test on a short list, which also keeps front() below from being called on an empty
    // one.
    ASSERT_GT(maps.size(), 40u);
    int defaults = 0;
    for (const auto &map : maps) {
        SCOPED_TRACE(map->m_name);
        EXPECT_FALSE(map->m_secondary.empty()) << "a language names its sub-languages";
        defaults += map->m_default != 0 ? 1 : 0;
        for (const auto &other : maps) {
            // Compares the owning pointers, so a map is skipped only against itself and each pair
            // is tried in both orders.
            if (other != map) {
                EXPECT_FALSE(LanguageMapsMatch(map.get(), other.get())) << other->m_name;
            }
        }
    }
    EXPECT_EQ(defaults, 1);
    EXPECT_EQ(maps.front()->m_name, "English");
    EXPECT_EQ(maps.front()->m_default, 1);

    CPMRLanguageMapList project;
    // Primary ids 9 and 7 are English and German.
    for (int primary : {9, 7}) {
        project.push_back(std::make_unique<CPMRLanguageMap>());
        CopyLanguageMap(installed.FindMap(primary, {}), project.back().get());
    }
    // No two loaded maps match each other, so the two project languages remove exactly two entries
    // from the offer.
    EXPECT_EQ(pm::languagesToAdd(maps, project, false).size(), maps.size() - 2);
}

TEST(LanguageListRules, AnEmptyAddListSaysWhy)
{
    CPMRLanguageMapList none;
    // An empty offer has two causes, and the text must tell them apart: nothing is installed, or
    // the project already has what is installed.
    EXPECT_NE(pm::languageAddEmptyReason(none).find("lists no languages"), std::string::npos);
    CPMRLanguageMapList one;
    one.push_back(language("English", 9, {1}, ""));
    EXPECT_NE(pm::languageAddEmptyReason(one).find("the project has every language"),
              std::string::npos);
}

} // namespace
