/*
 * Checks the settings sheets, the tables behind the menus, toolbars and Tasks pane, and the stored
 * text of command bar changes. A sheet runs without its window: RunFixture builds the section, an
 * edit from kEdits plays the pages on the live document, and a flag plays OK or Cancel. Binary
 * images, undo counts and change notices then show that Cancel restores the project and OK makes
 * one named step that can be undone. The table tests compare declarations with each other and with
 * fixed counts, so a new page, link or sheet needs its numbers updated here.
 */
#include "document/DocumentFixture.h"

#include "program/CommandBarCustomization.h"
#include "program/CommandTable.h"
#include "program/SettingsPages.h"
#include "program/SettingsSheets.h"
#include "program/TaskPanelTable.h"
#include "document/CDesignDoc.h"
#include "project/build/CBuildConfig.h"
#include "project/files/CPMRPackage.h"
#include "project/plugins/CActionPluginInfo.h"
#include "foundation/records/BWEvent.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"
#include "desktop/settings/core/build/BuildConfigBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace {

using pm::SettingsSheet;
using pm::SheetOutcome;
using pm::test::DocumentFixture;

// The document's binary image: what an undo snapshot and a build copy hold.
std::string image(CDesignDoc &doc)
{
    pm::MemoryFile file(32768);
    {
        // The inner block ends the archive before the file's bytes are read, so that nothing it
        // might still hold back is left out.
        pm::Archive store(file, pm::Archive::Store);
        doc.Serialize(store);
        EXPECT_TRUE(store.ok());
    }
    return std::string(file.bytes());
}

// What an undo snapshot holds of the document: the binary image with what the
// designer keeps beside it (the privilege level, the runtime modules, the
// uninstall log's detail, the scripts' bookmarks).
std::string snapshot(CDesignDoc &doc)
{
    pm::MemoryFile file(32768);
    {
        pm::Archive store(file, pm::Archive::Store);
        // The mode has to be set before Serialize runs; set later, it could not affect what is
        // written, and a lost bookmark would go unnoticed in the comparisons.
        store.setDesignerSnapshot(true);
        doc.Serialize(store);
        EXPECT_TRUE(store.ok());
    }
    return std::string(file.bytes());
}

// The first package edited as its dialog does: its texts in every language,
// its flags; a project without packages gets one first, outside the sheet.
void changePackage(CDesignDoc &doc)
{
    ASSERT_FALSE(doc.m_Content.m_Packages.empty());
    CPMRPackage &package = *doc.m_Content.m_Packages.front();
    // Each table is selected before its text is set, since SetMessage itself names no table. After
    // the loop, 1 - m_Install turns 0 into 1 and 1 into 0, so the flag changes whichever of the
    // two the package started with.
    for (const auto &table : package.m_Languages) {
        package.m_LanguageManager.SelectLanguageFile(table.get());
        package.m_LanguageManager.SetMessage("IDS_PACKAGE_NAME", "Changed");
    }
    package.m_Install = 1 - package.m_Install;
    package.m_AddSpace = 4096;
}

// One way of using a sheet. The edit works straight on the open document, so Cancel must truly
// take it back and cannot just drop a copy.
struct SheetEdit
{
    SettingsSheet sheet;
    const char *what;
    // What the pages change in the project while the sheet is open.
    std::function<void(CDesignDoc &)> edit;
};

// Tests below pick rows by position, kEdits[1] for the uninstall switch and kEdits[7] for the
// build settings, so new rows belong at the end. The two rows with empty edits matter as well: OK
// on them must still take a checkpoint and mark the project.
const SheetEdit kEdits[] = {
    {SettingsSheet::ProjectSettings, "a session variable added and one removed",
     [](CDesignDoc &doc) {
         doc.m_Content.m_SessionVars.SetVariable("%Added%", "1", 0);
         doc.m_Content.m_SessionVars.RemoveVariable("%ProductName%");
     }},
    {SettingsSheet::UninstallSettings, "the uninstall switched off",
     [](CDesignDoc &doc) { doc.m_Content.m_UninstallData.m_CreateUninstall = 0; }},
    {SettingsSheet::Screens, "a screen deleted and another theme chosen",
     [](CDesignDoc &doc) {
         ASSERT_FALSE(doc.m_Content.m_BeforeScreens.empty());
         // The edit spreads over the screen list, the progress data and the project data, so a
         // restore has to cover all three.
         doc.m_Content.m_BeforeScreens.erase(doc.m_Content.m_BeforeScreens.begin());
         doc.m_Content.m_DuringInstScreenData.m_ShowProgress = 0;
         doc.m_Content.m_ProjectData.m_ProjectTheme = "Another";
     }},
    {SettingsSheet::UninstallScreens, "the uninstall's screens emptied",
     [](CDesignDoc &doc) {
         doc.m_Content.m_UninstallData.m_BeforeScreens.clear();
         doc.m_Content.m_UninstallData.m_AfterScreens.clear();
     }},
    {SettingsSheet::Resources, "a runtime module added, the global script files emptied",
     [](CDesignDoc &doc) {
         doc.m_Content.m_ProjectData.m_RuntimeModules.push_back("extra.dll");
         doc.m_Content.m_GlobalIncludes.RemoveAll();
     }},
    {SettingsSheet::Packages, "a package added",
     [](CDesignDoc &doc) {
         doc.m_Content.m_Packages.push_back(std::make_unique<CPMRPackage>());
     }},
    {SettingsSheet::Languages, "a language removed",
     [](CDesignDoc &doc) {
         ASSERT_FALSE(doc.m_Content.m_Languages.empty());
         doc.m_Content.m_Languages.pop_back();
     }},
    {SettingsSheet::BuildSettings, "a configuration added and one renamed",
     [](CDesignDoc &doc) {
         doc.m_Content.m_BuildConfigs.AddConfig("Debug");
         CBuildConfig &first = *doc.m_Content.m_BuildConfigs.GetConfigs().front();
         // Recorded before the name is overwritten, because the old name is read from the
         // configuration itself; the other way round the record would map Shipping to Shipping.
         doc.m_ConfigTransactions.AddRename(first.m_Name, "Shipping");
         first.m_Name = "Shipping";
     }},
    {SettingsSheet::Actions, "nothing in place (the pages write back on OK)", [](CDesignDoc &) {}},
    {SettingsSheet::ProjectFileProperties, "nothing in place", [](CDesignDoc &) {}},
    // A screen's package tree opens the project's package dialog.
    {SettingsSheet::Screens, "a package's name and flags changed from a screen",
     [](CDesignDoc &doc) { changePackage(doc); }},
    {SettingsSheet::UninstallScreens, "a package's name changed from an uninstall screen",
     [](CDesignDoc &doc) { changePackage(doc); }},
};

// A new project filled with values that a restore could lose, and with a recorded step for the
// history to return to.
struct RunFixture
{
    RunFixture()
    {
        doc->OnNewDocument();
        // A package with its texts in the project's languages.
        doc->m_Content.m_Packages.push_back(std::make_unique<CPMRPackage>());
        // Runs after the package is added, so that the package gets its text tables for the
        // project's languages; changePackage loops over these tables and would change no text
        // without them.
        doc->SyncLanguages();
        // What only the designer keeps: bookmarks in every screen's and in
        // the project's and the uninstaller's scripts, and values other than
        // a fresh record's.
        int line = 1;
        // The counter runs on through the screens, the project and the uninstaller, so each
        // bookmark is a different number and one restored to the wrong script shows up as a
        // difference. Screens without events are passed over and use no number.
        doc->m_Content.ForEachScreen([&line](CPMRScreenBase &screen) {
            if (!screen.m_Events.empty())
                screen.m_Events.front()->m_bookmarks = {line++};
        });
        doc->m_Content.m_ProjectData.FindEvent("On Startup")->m_bookmarks = {line++};
        doc->m_Content.m_UninstallData.FindEvent("On Startup")->m_bookmarks = {line++};
        doc->m_Content.m_ProjectData.m_UserPrivilegeLevel = 1;
        doc->m_Content.m_UninstallData.m_LFActionDetailLevel = 2;
        // Recorded after all the values above are in place, so that undoing the sheet comes back
        // to a state that has them. The modified flag is cleared last; whatever sets it later is
        // the sheet's doing.
        doc->Project().recordChange(0, "Change");
        doc->SetModifiedFlag(false);
    }
    // The section is made while the project is still untouched. Then runSettingsSheet gets two
    // callbacks: the first plays the open pages and answers OK or Cancel, the second plays the
    // write-back and only counts. The edit is made for Cancel too. Leave writeBacks null when the
    // count is of no interest.
    SheetOutcome run(const SheetEdit &edit, bool ok, int *writeBacks = nullptr)
    {
        pm::SheetSection section = pm::makeSheetSection(edit.sheet, *doc);
        return pm::runSettingsSheet(
            *doc, section,
            [&] {
                edit.edit(*doc);
                return ok;
            },
            [&] {
                if (writeBacks != nullptr)
                    ++*writeBacks;
            });
    }

    DocumentFixture f;
    std::unique_ptr<CDesignDoc> doc = f.makeDocument();
};

TEST(SettingsSheetRun, CancelLeavesTheProjectAsItWasAndUnmarked)
{
    for (const SheetEdit &edit : kEdits) {
        SCOPED_TRACE(pm::sheetLayout(edit.sheet).caption);
        SCOPED_TRACE(edit.what);
        RunFixture t;
        // Taken as a designer snapshot, so bookmarks and the privilege level must survive as well.
        // The write-back must not run at all on Cancel, or the pages' pending values would reach
        // the project.
        const std::string before = snapshot(*t.doc);
        const std::size_t snapshots = t.doc->Project().GetUndoSnapshotCount();
        int writeBacks = 0;
        EXPECT_EQ(t.run(edit, false, &writeBacks), SheetOutcome::Cancelled);
        EXPECT_EQ(snapshot(*t.doc), before) << "the project is byte for byte as before";
        EXPECT_FALSE(t.doc->IsModified());
        EXPECT_EQ(t.doc->Project().GetUndoSnapshotCount(), snapshots) << "no checkpoint";
        EXPECT_EQ(writeBacks, 0);
    }
}

TEST(SettingsSheetRun, OkTakesOneCheckpointAndMarksTheProject)
{
    for (const SheetEdit &edit : kEdits) {
        SCOPED_TRACE(pm::sheetLayout(edit.sheet).caption);
        RunFixture t;
        const std::string before = snapshot(*t.doc);
        const std::size_t snapshots = t.doc->Project().GetUndoSnapshotCount();
        int writeBacks = 0;
        EXPECT_EQ(t.run(edit, true, &writeBacks), SheetOutcome::Accepted);
        EXPECT_EQ(writeBacks, 1);
        EXPECT_TRUE(t.doc->IsModified());
        EXPECT_EQ(t.doc->Project().GetUndoSnapshotCount(), snapshots + 1) << "exactly one checkpoint";
        // One undo brings back the project as it was before the sheet.
        ASSERT_TRUE(t.doc->Project().Undo());
        EXPECT_EQ(snapshot(*t.doc), before);
    }
}

// OK is one edit of the parts the sheet may change: its one notice names
// every part whose binary form the pages changed, and no part the sheet
// cannot reach.
TEST(SettingsSheetRun, OkNamesEveryPartThePagesChangedInItsOneNotice)
{
    for (const SheetEdit &edit : kEdits) {
        SCOPED_TRACE(pm::sheetLayout(edit.sheet).caption);
        RunFixture t;
        const std::vector<std::string> before = pm::test::partImages(t.doc->m_Content);
        std::vector<unsigned> heard;
        // Subscribed after the fixture's own edits, so only the sheet's notices are heard. It is
        // declared after heard, which its callback writes to, and so ends first.
        pm::DocumentSubscription listener(t.doc->Changes(),
                                          [&heard](unsigned changes) { heard.push_back(changes); });
        EXPECT_EQ(t.run(edit, true), SheetOutcome::Accepted);
        const unsigned changed =
            pm::test::changedParts(before, pm::test::partImages(t.doc->m_Content));
        ASSERT_EQ(heard.size(), 1u) << "one notice";
        // Three checks split the mask: the changed parts must all be in it, its part bits must be
        // exactly the sheet's, changed or not, and the bits left over must be the modified mark
        // and the history and nothing else.
        EXPECT_EQ(heard[0] & changed, changed) << "every part that changed is named";
        EXPECT_EQ(heard[0] & pm::AllProjectParts, pm::sheetParts(edit.sheet));
        EXPECT_EQ(heard[0] & ~pm::AllProjectParts, pm::ModifiedChanged | pm::HistoryChanged);
        EXPECT_EQ(t.doc->Project().lastEditName(), pm::sheetLayout(edit.sheet).caption);
    }
}

TEST(SettingsSheetRun, OkWritesBackBeforeTheRefreshesAndTheCheckpoint)
{
    RunFixture t;
    std::vector<std::string> order;
    pm::SheetSection section;
    section.refresh = [&] { order.push_back("refresh"); };
    section.parts = pm::ArchiveFilesChanged;
    // Several bits may come in one notice; the order of told, checkpoint and modified is then the
    // order of these tests, not of events. What the list proves is that write and refresh come
    // before the notice and that none of the three bits is heard twice.
    pm::DocumentSubscription listener(t.doc->Changes(), [&](unsigned changes) {
        if ((changes & pm::ArchiveFilesChanged) != 0)
            order.push_back("told");
        if ((changes & pm::HistoryChanged) != 0)
            order.push_back("checkpoint");
        if ((changes & pm::ModifiedChanged) != 0)
            order.push_back("modified");
    });
    pm::runSettingsSheet(*t.doc, section, [] { return true; }, [&] { order.push_back("write"); });
    EXPECT_EQ(order, (std::vector<std::string>{"write", "refresh", "told", "checkpoint",
                                               "modified"}));
}

TEST(SettingsSheetRun, UninstallSwitchIsRestoredOnCancelOnly)
{
    for (const bool ok : {false, true}) {
        RunFixture t;
        // Set to 1 first, so the edit's 0 is a change whatever a new project starts with.
        t.doc->m_Content.m_UninstallData.m_CreateUninstall = 1;
        t.run(kEdits[1], ok);
        EXPECT_EQ(t.doc->m_Content.m_UninstallData.m_CreateUninstall, ok ? 0 : 1);
    }
}

TEST(SettingsSheetRun, BuildSettingsAppliesRenamesOnOkOnly)
{
    for (const bool ok : {false, true}) {
        RunFixture t;
        // A copy, because the edit overwrites m_Name; a reference would follow the rename, and the
        // search for the old name would look for the new one.
        const std::string first = t.doc->m_Content.m_BuildConfigs.GetConfigs().front()->m_Name;
        t.doc->m_Content.m_ProjectData.m_RuntimeModules.clear();
        t.run(kEdits[7], ok);
        EXPECT_EQ(t.doc->m_Content.m_BuildConfigs.FindConfig("Shipping") != nullptr, ok);
        EXPECT_EQ(t.doc->m_Content.m_BuildConfigs.FindConfig(first) != nullptr, !ok);
        EXPECT_TRUE(t.doc->m_ConfigTransactions.GetOldNames().empty())
            << "the record is empty once the sheet closed";
    }
}

TEST(SettingsSheetRun, BarRemovalsReachTheFileListsOnOkOnly)
{
    for (const bool ok : {false, true}) {
        RunFixture t;
        pm::ProjectContent &content = t.doc->m_Content;
        content.m_BuildConfigs.AddConfig("Release");
        auto file = std::make_unique<CSetupFileData>();
        // The file belongs to Release alone, so after the removal its list must be empty. Both the
        // file and Release are in place before the image is taken, as the Cancel run is compared
        // with it.
        file->m_BuildConfigs = {"Release"};
        content.m_ArchiveFiles.push_back(std::move(file));
        const std::string before = image(*t.doc);
        const SheetEdit edit{SettingsSheet::BuildSettings, "Release removed, Default renamed",
                             [](CDesignDoc &doc) {
                                 pm::BuildConfigBar bar(doc.m_Content.m_BuildConfigs,
                                                        doc.m_ConfigTransactions);
                                 CBuildConfigManager &configs = doc.m_Content.m_BuildConfigs;
                                 ASSERT_NE(bar.remove(configs.FindConfig("Release")), nullptr);
                                 ASSERT_TRUE(bar.rename(*configs.GetConfigs().front(), "Main"));
                             }};
        t.run(edit, ok);
        if (!ok) {
            EXPECT_EQ(image(*t.doc), before) << "every configuration and list as before";
            continue;
        }
        EXPECT_EQ(content.m_BuildConfigs.FindConfig("Release"), nullptr);
        EXPECT_NE(content.m_BuildConfigs.FindConfig("Main"), nullptr);
        EXPECT_TRUE(content.m_ArchiveFiles.back()->m_BuildConfigs.empty());
    }
}

TEST(SettingsSheetRun, ResourcesReloadThePluginActionsOnlyWhenThePluginsChanged)
{
    for (const bool added : {false, true}) {
        RunFixture t;
        // Messages from setting up the fixture are dropped, so the count below is the sheet's
        // alone. That count is the test's only sign of a reload.
        t.f.m_ui.messages.clear();
        const SheetEdit edit{SettingsSheet::Resources, "plugins", [added](CDesignDoc &doc) {
                                 if (!added)
                                     return;
                                 auto plugin = std::make_unique<CActionPluginInfo>();
                                 plugin->m_Name = "Extra";
                                 plugin->m_RelativePath = "Extra\\Extra.lmd";
                                 doc.m_Content.m_ProjectData.m_ActionPlugins.push_back(
                                     std::move(plugin));
                             }};
        t.run(edit, true);
        // The reload tells of the plugin that is not installed here.
        EXPECT_EQ(t.f.m_ui.messages.size(), added ? 1u : 0u) << added;
    }
}

TEST(SettingsSheetRun, BuildSettingsStartsOnTheLastConfigurationElseTheFirst)
{
    DocumentFixture f;
    auto doc = f.makeDocument();
    CBuildConfigManager &configs = doc->m_Content.m_BuildConfigs;
    // Emptied first, so that the null answer can be checked and Release is the first entry
    // afterwards.
    configs.DeleteAllConfigs();
    EXPECT_EQ(pm::buildSettingsStartConfig(configs, "Release"), nullptr) << "no configuration";
    CBuildConfig *release = configs.AddConfig("Release");
    CBuildConfig *debug = configs.AddConfig("Debug");
    // The name is matched without regard to case, so DEBUG finds Debug. An empty name and one that
    // is not in the list both fall back to the first configuration, here Release.
    const struct
    {
        const char *lastShown;
        CBuildConfig *expected;
    } cases[] = {
        {"Debug", debug}, {"DEBUG", debug}, {"", release}, {"Deleted", release},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pm::buildSettingsStartConfig(configs, c.lastShown), c.expected) << c.lastShown;
}

TEST(SettingsSheetRun, EventsAreFoundByTheirTitlesIgnoringCase)
{
    DocumentFixture f;
    auto doc = f.makeDocument();
    doc->OnNewDocument();
    // The search covers only the events of the given sheet: On Pre Uninstall is found through
    // UninstallActions and gives null through Actions. The event keeps its own spelling whatever
    // case the search used.
    CBWEvent *startup = pm::sheetEvent(*doc, SettingsSheet::Actions, "on startup");
    ASSERT_NE(startup, nullptr);
    EXPECT_EQ(startup->m_name, "On Startup");
    EXPECT_NE(pm::sheetEvent(*doc, SettingsSheet::UninstallActions, "ON PRE UNINSTALL"), nullptr);
    EXPECT_EQ(pm::sheetEvent(*doc, SettingsSheet::Actions, "On Pre Uninstall"), nullptr)
        << "the uninstall's events are not the project's";
}

TEST(SettingsSheetTable, EverySheetHasItsCaptionPlacementAndPages)
{
    // The table needs a row for every sheet, as its length is compared with the number of layouts.
    // Every resizable sheet here has a placement key, but a key does not mean resizable: Screens
    // has one and is fixed.
    const struct
    {
        SettingsSheet sheet;
        const char *caption;
        const char *placement;
        std::size_t pages;
        bool resizable;
    } cases[] = {
        {SettingsSheet::ProjectSettings, "Project Settings", "", 6, false},
        {SettingsSheet::UninstallSettings, "Uninstall Settings", "", 5, false},
        {SettingsSheet::Screens, "Screens", "ScreenManager", 4, false},
        {SettingsSheet::UninstallScreens, "Uninstall Screens", "UninstallScreenManager", 3, false},
        {SettingsSheet::Actions, "Actions", "InstallationEvents", 5, true},
        {SettingsSheet::UninstallActions, "Uninstall Actions", "UninstallEvents", 5, true},
        {SettingsSheet::Resources, "Resources", "ResourcesDialog", 5, true},
        {SettingsSheet::Globals, "Globals", "GlobalsScreen", 1, true},
        {SettingsSheet::Packages, "Packages", "", 1, false},
        {SettingsSheet::Languages, "Languages", "", 1, false},
        {SettingsSheet::BuildSettings, "Build Settings", "", 5, false},
        {SettingsSheet::ProjectFileProperties, "Project File Properties", "ProjFileProps", 2,
         true},
    };
    ASSERT_EQ(std::size(cases), pm::sheetLayouts().size());
    for (const auto &c : cases) {
        const pm::SheetLayout &layout = pm::sheetLayout(c.sheet);
        EXPECT_EQ(layout.sheet, c.sheet);
        EXPECT_EQ(layout.caption, c.caption);
        EXPECT_EQ(layout.placementKey, c.placement) << c.caption;
        EXPECT_EQ(layout.pages.size(), c.pages) << c.caption;
        EXPECT_EQ(layout.resizable, c.resizable) << c.caption;
        for (const pm::SheetPageInfo &page : layout.pages) {
            EXPECT_FALSE(page.title.empty());
            EXPECT_FALSE(page.icon.empty());
        }
    }
    // Pages count from 0, so index 2 is the third tab.
    EXPECT_EQ(pm::sheetLayout(SettingsSheet::Actions).pages[2].title, "On Install Error");
    EXPECT_EQ(pm::sheetLayout(SettingsSheet::Actions).pages[2].helpKey, "ON_INSTALL_ERROR");
    EXPECT_EQ(pm::sheetLayout(SettingsSheet::UninstallScreens).pages[1].helpKey,
              "WHILE_UNINSTALLING");
    EXPECT_EQ(pm::sheetLayout(SettingsSheet::ProjectSettings).pages[5].title, "Skin");
}

TEST(TaskPanelTable, SixGroupsOfThirtyOneLinks)
{
    const auto groups = pm::taskPanelGroups();
    ASSERT_EQ(groups.size(), 6u);
    // Entry g of both arrays describes group g, so ids, sizes and the order of the groups are
    // fixed together. The sizes add up to the 31 links: 4 + 6 + 4 + 5 + 5 + 7.
    const int groupIds[] = {40011, 40016, 40024, 40029, 40034, 40040};
    const std::size_t sizes[] = {4, 6, 4, 5, 5, 7};
    std::set<int> ids;
    std::set<int> images;
    std::size_t links = 0;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        EXPECT_EQ(groups[g].id, groupIds[g]);
        EXPECT_EQ(groups[g].items.size(), sizes[g]) << groups[g].caption;
        for (const pm::TaskItem &item : groups[g].items) {
            ids.insert(item.id);
            images.insert(item.image);
            ++links;
            // Compares addresses: the lookup must hand out the table's own entry, not a copy, and
            // with a doubled id it would miss for one of the two.
            EXPECT_EQ(pm::findTaskItem(item.id), &item);
        }
    }
    EXPECT_EQ(links, 31u);
    EXPECT_EQ(ids.size(), 31u) << "every id once";
    // No link uses image 8. The set is sorted, so rbegin gives the highest image in use.
    EXPECT_EQ(images.count(8), 0u);
    EXPECT_EQ(*images.rbegin(), 31);
    EXPECT_EQ(pm::findTaskItem(40021), nullptr);
    EXPECT_EQ(pm::findTaskItem(40011), nullptr) << "a group is no link";

    // A sheet's link opens the sheet of its menu command, on its own page.
    using A = pm::TaskAction;
    // What argument means depends on the action: for PostCommand it repeats the command, for
    // SheetPage it is the page counted from 0. Link 40028, for example, opens the sheet of
    // ID_SCREENS on page 3, its fourth tab.
    const struct
    {
        int id;
        pm::TaskAction action;
        int argument;
        int command;
    } cases[] = {
        {40012, A::PostCommand, pm::ID_ADD_FILES, pm::ID_ADD_FILES},
        {40015, A::PostCommand, pm::ID_FILE_PROPERTIES, pm::ID_FILE_PROPERTIES},
        {40017, A::SheetPage, 0, pm::ID_SESSION_VARIABLES},
        {40020, A::SheetPage, 3, pm::ID_LOG_FILES},
        {40022, A::SheetPage, 0, pm::ID_PACKAGES},
        {40028, A::SheetPage, 3, pm::ID_SCREENS},
        {111, A::SheetPage, 2, pm::ID_ACTIONS},
        {40033, A::SheetPage, 4, pm::ID_ACTIONS},
        {40039, A::SheetPage, 4, pm::ID_PLUGINS},
        {40047, A::SheetPage, 1, pm::ID_UNINSTALL_BACKGROUND_WINDOW},
        {40042, A::SheetPage, 2, pm::ID_UNINSTALL_CONTROL_PANEL},
        {40046, A::SheetPage, 0, pm::ID_UNINSTALL_ACTIONS},
    };
    for (const auto &c : cases) {
        const pm::TaskItem *item = pm::findTaskItem(c.id);
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(item->action, c.action) << c.id;
        EXPECT_EQ(item->argument, c.argument) << c.id;
        EXPECT_EQ(item->command, c.command) << c.id;
    }
    EXPECT_EQ(pm::taskPanelStateEntry(40011), "Group40011");
}

// A declared settings page stands on the menu and toolbar of its section
// with its text and icon, and its link in its group of the Tasks pane; the
// commands, menus and links name every page once.
TEST(SettingsPages, EachDeclaredPageIsOnItsMenuItsToolbarAndInItsTaskGroup)
{
    // An unknown title gives an empty list, so a misspelt menu fails at the count of 1 below
    // instead of passing unseen.
    const auto entriesOf = [](std::string_view title) {
        std::vector<int> ids;
        for (const pm::MenuInfo &menu : pm::menuBar()) {
            if (menu.title == title) {
                for (const pm::MenuEntry &entry : menu.entries)
                    ids.push_back(entry.id);
            }
        }
        return ids;
    };
    const auto buttonsOf = [](std::string_view name) {
        for (const pm::ToolBarInfo &bar : pm::toolBars()) {
            if (bar.name == name)
                return std::vector<int>(bar.buttons.begin(), bar.buttons.end());
        }
        return std::vector<int>();
    };
    using P = pm::SettingsPageSection;
    // Sections may share a place: three of them stand on the Project menu. A new section needs its
    // row here, because the loop below checks the menu and toolbar only for sections it finds in
    // this table.
    const struct
    {
        P section;
        const char *menu;
        const char *toolBar;
    } places[] = {
        {P::ProjectFile, "&File", "File"},
        {P::ProjectSettings, "&Project", "Project"},
        {P::ProjectEvents, "&Project", "Project"},
        {P::ProjectLists, "&Project", "Project"},
        {P::ResourceFiles, "&Resources", "Resources"},
        {P::ResourceScripts, "&Resources", "Resources"},
        {P::Uninstall, "&Uninstall", "Uninstall"},
        {P::UninstallEvents, "&Uninstall", "Uninstall"},
        {P::Publish, "Pu&blish", "Publish"},
    };
    std::set<int> commands;
    std::set<int> links;
    std::map<pm::SettingsSheet, int> pagesDeclared;
    for (const pm::SettingsPageDeclaration &page : pm::settingsPages()) {
        SCOPED_TRACE(std::string(page.tab.title) + " / " + std::string(page.text) + " / "
                     + std::string(page.link.text));
        // The sheet's tab is the declared one, at its place.
        EXPECT_EQ(page.page, pagesDeclared[page.sheet]++) << "a sheet's pages in order";
        const auto tabs = pm::sheetLayout(page.sheet).pages;
        ASSERT_LT(page.page, static_cast<int>(tabs.size()));
        EXPECT_EQ(tabs[static_cast<std::size_t>(page.page)].title, page.tab.title);
        EXPECT_EQ(tabs[static_cast<std::size_t>(page.page)].helpKey, page.tab.helpKey);
        if (page.command != 0) {
            EXPECT_TRUE(commands.insert(page.command).second) << "one page per command";
            EXPECT_EQ(pm::findSettingsPage(page.command), &page);
        }
        // Command and section go together: a page in a section must have its command in the
        // command table, enabled under Idle, and a page in none must have command 0.
        if (page.section != P::None) {
            const pm::CommandInfo *command = pm::findCommand(page.command);
            ASSERT_NE(command, nullptr) << "in the command table";
            EXPECT_EQ(command->text, page.text);
            EXPECT_EQ(command->icon, page.icon);
            EXPECT_EQ(command->enabling, pm::Enabling::Idle);
            for (const auto &place : places) {
                if (place.section != page.section)
                    continue;
                const std::vector<int> menu = entriesOf(place.menu);
                const std::vector<int> bar = buttonsOf(place.toolBar);
                EXPECT_EQ(std::count(menu.begin(), menu.end(), page.command), 1) << place.menu;
                EXPECT_EQ(std::count(bar.begin(), bar.end(), page.command), 1) << place.toolBar;
            }
        } else {
            EXPECT_EQ(page.command, 0) << "a page's command is on a menu";
        }
        // Id 0 means that the page has no link; the checks from here on are for linked pages only.
        if (page.link.id == 0)
            continue;
        EXPECT_TRUE(links.insert(page.link.id).second) << "one page per link";
        const pm::TaskItem *item = pm::findTaskItem(page.link.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->caption, page.link.text);
        EXPECT_EQ(item->image, page.link.image);
        EXPECT_EQ(item->action, pm::TaskAction::SheetPage);
        EXPECT_EQ(item->argument, page.page);
        // The link's command need not be this page's own. It has to be the command of some page on
        // the same sheet; the argument then picks the page.
        const pm::SettingsPageDeclaration *opener = pm::findSettingsPage(item->command);
        ASSERT_NE(opener, nullptr) << "a link opens its sheet through a page's command";
        EXPECT_EQ(opener->sheet, page.sheet);
        const auto groups = pm::taskPanelGroups();
        const auto group = std::find_if(groups.begin(), groups.end(), [&](const pm::TaskGroup &g) {
            return g.id == page.link.group;
        });
        ASSERT_NE(group, groups.end());
        EXPECT_TRUE(std::any_of(group->items.begin(), group->items.end(),
                                [&](const pm::TaskItem &i) { return &i == item; }));
    }
    // Of the 31 links in the Tasks pane 27 belong to declared pages, which leaves 4 that do not.
    EXPECT_EQ(commands.size(), 24u);
    EXPECT_EQ(links.size(), 27u);
    // Compared before the loop below, because its operator[] would add an entry for a sheet that
    // has no pages and so hide the gap.
    EXPECT_EQ(pagesDeclared.size(), static_cast<std::size_t>(pm::kSettingsSheetCount));
    for (const pm::SheetLayout &layout : pm::sheetLayouts())
        EXPECT_EQ(static_cast<int>(layout.pages.size()), pagesDeclared[layout.sheet]);
    EXPECT_EQ(pm::findSettingsPage(pm::ID_BUILD), nullptr);
    // An ordinary command is in no section, while the place value made by pagesOfSection leads
    // back to its own section.
    EXPECT_EQ(pm::sectionOfPlace(pm::ID_BUILD), P::None);
    EXPECT_EQ(pm::sectionOfPlace(pm::pagesOfSection(P::Publish)), P::Publish);
}

TEST(CommandBarCustomization, DraggedCommandsAreKeptBesideTheKeys)
{
    pm::CommandBarCustomization custom;
    custom.m_shortcuts[pm::ID_BUILD] = "Ctrl+B";
    // Each entry is a position and a command. The positions 3 and 0 are out of order and stay so
    // in the text, whereas the bars come by name, with Menu/Project ahead of Standard.
    custom.m_barCommands["Standard"] = {{3, pm::ID_SESSION_VARIABLES}, {0, pm::ID_PACKAGES}};
    custom.m_barCommands["Menu/Project"] = {{12, pm::ID_BUILD_SETTINGS}};
    const std::string text = custom.text();
    // A line starting with @ is a bar with its position:command pairs, the other is a key; 3:33069
    // is ID_SESSION_VARIABLES at position 3. The numbers are the command ids themselves, so
    // renumbering one of these commands changes this text.
    EXPECT_EQ(text, "32777=Ctrl+B\n@Menu/Project=12:33044\n@Standard=3:33069,0:32794\n");
    const pm::CommandBarCustomization back = pm::CommandBarCustomization::parse(text);
    EXPECT_EQ(back.m_shortcuts, custom.m_shortcuts);
    EXPECT_EQ(back.m_barCommands, custom.m_barCommands);
}

TEST(CommandBarCustomization, ADamagedBarKeepsItsDefaults)
{
    // One bad entry drops the whole bar, even after a good one, as with the trailing comma after
    // 3:33069; a carriage return at the end is accepted. A position that is negative, not a number
    // or as large as 99999999999 is refused.
    const struct
    {
        const char *line;
        bool kept;
    } cases[] = {
        {"@Standard=3:33069", true},
        {"@Standard=3:33069,1:32794\r", true},
        {"@Standard=3:99999", false},       // a command this version does not have
        {"@Standard=x:33069", false},
        {"@Standard=3:33069,", false},      // an empty entry
        {"@Standard=-1:33069", false},
        {"@Standard=3", false},
        {"@Standard=", false},
        {"@=3:33069", false},
        {"@Standard=3:33069:4", false},
        {"@Standard=99999999999:33069", false},
    };
    for (const auto &c : cases) {
        // The line under test stands between two good key lines, so the count of 2 shows that
        // parsing goes on after a refused line.
        const std::string text = std::string("32777=Ctrl+B\n") + c.line + "\n32837=F7\n";
        const pm::CommandBarCustomization custom = pm::CommandBarCustomization::parse(text);
        EXPECT_EQ(custom.m_barCommands.count("Standard") == 1, c.kept) << c.line;
        EXPECT_EQ(custom.m_shortcuts.size(), 2u) << "the keys around it are kept: " << c.line;
    }
}

} // namespace
