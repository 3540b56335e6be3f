/*
 * Checks, without showing a dialog, how preferences travel to the dialog's pages and back.
 * preferencePagesFrom copies a CPreferences into page values; applyPreferencePages writes the
 * edited values back, runs the side effects and saves. The fixture keeps its folders in a
 * temporary directory and fixes the clock, while RecordingEffects logs the effects as strings, so
 * a test can compare which ran and in what order.
 */
#include "desktop/preferences/core/PreferencePageValues.h"

#include "foundation/files/SettingsProfile.h"
#include "foundation/text/EnglishTime.h"
#include "platform/Clock.h"
#include "platform/HostFile.h"
#include "platform/UserInteraction.h"
#include "project/preferences/CPreferences.h"

#include "support/RecordingInteraction.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class RecordingEffects : public pm::PreferencesEffects
{
public:
    void setAutoSaveTimer(int minutes) override
    {
        calls.push_back("timer " + std::to_string(minutes));
    }
    void setUndoLevels(int levels) override { calls.push_back("undo " + std::to_string(levels)); }
    void applyGuiThemes() override { calls.push_back("themes"); }
    // The file is read at the moment of the call, so "refresh saved" shows that the preferences
    // were written before the refresh; an earlier call would find nothing and log "refresh
    // unsaved".
    void refreshFileInfo() override
    {
        calls.push_back(pm::test::readBytes(file).empty() ? "refresh unsaved" : "refresh saved");
    }
    std::vector<std::string> calls;
    // Must name the file the save will write: a test that moves the folder sets this before
    // applying, or the refresh is logged as unsaved.
    std::string file;
};

std::unique_ptr<CPMRLanguageMap> language(const char *name)
{
    auto map = std::make_unique<CPMRLanguageMap>();
    map->m_name = name;
    return map;
}

class PreferencePagesTest : public ::testing::Test
{
protected:
    PreferencePagesTest() : scoped(interaction)
    {
        // The folders are filled in before CPreferences is built, since its constructor takes
        // them.
        folders.userFolder = user.path();
        folders.tempFolder = user.path();
        folders.outputFolder = user.file("Output");
        folders.projectsFolder = user.file("Projects");
        folders.dataFolder = user.path();
        prefs = std::make_unique<CPreferences>(profile, folders, clock);
        effects.file = user.file("Preferences.xml");
        installed.push_back(language("English"));
        installed.push_back(language("French"));
        installed.push_back(language("German"));
    }

    pm::test::TempDir user;
    CPreferences::Folders folders;
    pm::IniSettingsProfile profile;
    pm::FixedClock clock{946684800}; // 2000-01-01
    pm::RecordingInteraction interaction;
    // Declared after interaction, which it is given: members are built in this order and destroyed
    // in reverse.
    pm::ScopedUserInteraction scoped;
    std::unique_ptr<CPreferences> prefs;
    RecordingEffects effects;
    CPMRLanguageMapList installed;
};

TEST_F(PreferencePagesTest, PagesStartFromThePreferencesHeldInMemory)
{
    prefs->m_AutoSaveInterval = 42;
    // Stored with the opposite sense to the page's check box: 1 here gives compressWithUPX 0.
    prefs->m_NoUPX = 1;
    prefs->m_ShowProjWizard = 0;
    prefs->m_DefaultLanguages = {"German", "Klingon", "English"};
    prefs->m_DefaultLang = "german";
    const pm::PreferencePageValues pages = pm::preferencePagesFrom(*prefs, installed);
    EXPECT_EQ(pages.autoSaveInterval, 42);
    EXPECT_EQ(pages.compressWithUPX, 0);
    EXPECT_EQ(pages.newProjectChoice, 1);
    EXPECT_EQ(pages.ignoreDLLs, "msvcr80d.dll;msvcm80d.dll;msvcp80d.dll");
    // The installed order; a name no installed language bears is left out.
    ASSERT_EQ(pages.languages.size(), 2u);
    EXPECT_EQ(pages.languages[0]->m_name, "English");
    EXPECT_EQ(pages.languages[0]->m_default, 0);
    EXPECT_EQ(pages.languages[1]->m_name, "German");
    EXPECT_EQ(pages.languages[1]->m_default, 1) << "the default is found without regard to case";
}

TEST_F(PreferencePagesTest, OkWritesBackInOrderWithItsEffectsAndSaves)
{
    prefs->m_UpdateEnabled = 0;
    prefs->m_JulianLastUpdateDate = 7;
    pm::PreferencePageValues pages = pm::preferencePagesFrom(*prefs, installed);
    pages.autoSaveInterval = 5;
    pages.undoRedoLevels = 3;
    pages.missingFile = 0x00ff00;
    // One blank piece and one repeat: both go, leaving a.dll and b.dll.
    pages.ignoreDLLs = "a.dll; ;b.dll;a.dll";
    pages.compressWithUPX = 0;
    // With no choice made (-1) the wizard setting is stored as 0.
    pages.newProjectChoice = -1;
    pages.updateEnabled = 1;
    // The pages start with English alone, so French lands at index 1 and the default moves to it
    // from index 0.
    pages.languages.push_back(language("French"));
    pages.languages[0]->m_default = 0;
    pages.languages[1]->m_default = 1;
    const std::string newFolder = user.file("moved/prefs");
    pages.preferencesXMLLocation = newFolder;
    effects.file = newFolder + "/Preferences.xml";

    ASSERT_TRUE(pm::applyPreferencePages(*prefs, pages, profile, effects, clock));

    // The order matters: the refresh comes last, once the file stands in its new folder.
    EXPECT_EQ(effects.calls,
              (std::vector<std::string>{"timer 5", "undo 3", "themes", "refresh saved"}));
    EXPECT_EQ(prefs->m_IgnoreDLLs, (std::vector<std::string>{"a.dll", "b.dll"}));
    EXPECT_EQ(prefs->m_NoUPX, 1);
    EXPECT_EQ(prefs->m_ShowProjWizard, 0);
    EXPECT_EQ(prefs->m_DefaultLanguages, (std::vector<std::string>{"English", "French"}));
    EXPECT_EQ(prefs->m_DefaultLang, "French");
    // Updates went from off to on, so the old date 7 gives way to the clock's day.
    EXPECT_EQ(prefs->m_JulianLastUpdateDate, pm::julianDayNumber(2000, 1, 1));
    EXPECT_EQ(profile.GetProfileString("Preferences", "FolderLocation"), newFolder);
    EXPECT_TRUE(pm::isFolder(newFolder));
    EXPECT_FALSE(pm::test::readBytes(newFolder + "/Preferences.xml").empty());
}

TEST_F(PreferencePagesTest, OkWithNothingChangedTouchesNeitherTimerNorViews)
{
    prefs->m_JulianLastUpdateDate = 7;
    const pm::PreferencePageValues pages = pm::preferencePagesFrom(*prefs, installed);
    ASSERT_TRUE(pm::applyPreferencePages(*prefs, pages, profile, effects, clock));
    // Undo levels and themes are applied on every OK; the timer and the refresh need a change. 10
    // is the level the preferences start with.
    EXPECT_EQ(effects.calls, (std::vector<std::string>{"undo 10", "themes"}));
    EXPECT_EQ(prefs->m_JulianLastUpdateDate, 7u) << "updates stayed on";
    EXPECT_EQ(prefs->m_DefaultLanguages, (std::vector<std::string>{"English"}));
}

TEST_F(PreferencePagesTest, NoAutosavePurgeLevelBelowOneIsKept)
{
    pm::PreferencePageValues pages = pm::preferencePagesFrom(*prefs, installed);
    // Zero and a negative number are both stored as 1.
    for (const int typed : {0, -3}) {
        pages.autoSavePurgeLevel = typed;
        ASSERT_TRUE(pm::applyPreferencePages(*prefs, pages, profile, effects, clock));
        EXPECT_EQ(prefs->m_AutoSavePurgeLevel, 1) << typed;
    }
}

TEST_F(PreferencePagesTest, TheFolderLocationIsWrittenEvenWhenOnlyItsCaseChanged)
{
    prefs->m_PreferencesXMLLocation = user.file("Prefs");
    pm::PreferencePageValues pages = pm::preferencePagesFrom(*prefs, installed);
    // Differs from the stored folder in case only; a comparison that ignores case would skip the
    // write.
    pages.preferencesXMLLocation = user.file("PREFS");
    ASSERT_TRUE(pm::applyPreferencePages(*prefs, pages, profile, effects, clock));
    EXPECT_EQ(profile.GetProfileString("Preferences", "FolderLocation"), user.file("PREFS"));
}

} // namespace
