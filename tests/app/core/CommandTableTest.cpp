/*
 * Compares the designer's command data with fixed expectations: which keys are bound, which ids
 * the menus and toolbars name, and when a command is enabled for a given document state. These
 * tests read the tables directly and look ids up with findCommand, so no window is created. The
 * remaining tests take shortcut changes from text through parse, save and load, and compare the
 * resulting map after each stage, with a temporary folder holding the file.
 */
#include "app/core/CommandBarCustomization.h"
#include "app/core/CommandTable.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

using pm::DocumentState;
using pm::findCommand;
using pm::isCommandEnabled;

TEST(CommandTable, TheMenuBarBindsExactlyItsKeysAndF6ToNothing)
{
    // Keyed by the accelerator text, so a key given to two commands shows up as a failed emplace.
    // Commands without an accelerator are skipped, since their empty strings would collide with
    // one another.
    std::map<std::string, int> bound;
    for (const pm::CommandInfo &command : pm::commandTable()) {
        if (!command.accelerator.empty()) {
            EXPECT_TRUE(bound.emplace(std::string(command.accelerator), command.id).second)
                << command.accelerator << " is bound twice";
        }
    }
    // The whole maps are compared, so a key that is added, dropped or moved to another command
    // fails here. A deliberate change of a shortcut has to be made in this list too.
    const std::map<std::string, int> expected = {
        {"Ctrl+N", 57600}, {"Ctrl+O", 57601}, {"Ctrl+S", 57603}, {"Ctrl+Z", 57643},
        {"Ctrl+Y", 57644}, {"Ctrl+X", 57635}, {"Ctrl+C", 57634}, {"Ctrl+V", 57637},
        {"Ctrl+A", 32809}, {"Ctrl+I", 32953}, {"Ins", 32773},    {"Ctrl+Ins", 32952},
        {"Del", 32774},    {"Ctrl+Return", 32775}, {"F7", 32777}, {"Ctrl+F7", 33035},
        {"Ctrl+1", 32838}, {"Ctrl+2", 32839}, {"F5", 32837},     {"Ctrl+D", 32892},
        {"F6", 32886},
    };
    EXPECT_EQ(bound, expected);

    // The state has a document and the last argument says the command is handled, so neither of
    // these can be the reason for the false answer.
    DocumentState idle;
    idle.hasDocument = true;
    EXPECT_FALSE(isCommandEnabled(*findCommand(pm::ID_NOTHING), idle, true))
        << "F6 reaches a command nobody handles";
}

TEST(CommandTable, MenusAndToolbarsNameOnlyCommandsOfTheTable)
{
    for (const pm::MenuInfo &menu : pm::menuBar()) {
        for (const pm::MenuEntry &entry : menu.entries) {
            // Only positive ids stand for commands; entries with 0 or less are not looked up.
            if (entry.id > 0) {
                EXPECT_NE(findCommand(entry.id), nullptr) << menu.title << " " << entry.id;
            }
        }
    }

    std::vector<std::string> visible;
    for (const pm::ToolBarInfo &bar : pm::toolBars()) {
        SCOPED_TRACE(std::string(bar.title));
        EXPECT_EQ(bar.iconSize, bar.title == "Standard" ? 24 : 16);
        if (bar.visibleAtStart)
            visible.emplace_back(bar.title);
        for (int id : bar.buttons) {
            if (id != 0) {
                EXPECT_NE(findCommand(id), nullptr) << id;
            }
        }
    }
    EXPECT_EQ(pm::toolBars().size(), 10u);
    EXPECT_EQ(visible, (std::vector<std::string>{"Standard", "Filters"}));
    const auto standard = pm::toolBars().front().buttons;
    EXPECT_EQ(std::vector<int>(standard.begin(), standard.end()),
              (std::vector<int>{57600, 57601, 57603, 0, 32773, 32952, 32774, 32775, 0, 57643,
                                57644, 0, 33044, 32777, 0, 32816}));
}

TEST(CommandTable, EnablingFollowsTheDocumentAndTheBuild)
{
    // Each state is copied from the one before, so building differs from edited in a single flag.
    // A pair of rows on these two states, such as Save with true and then false, therefore shows
    // the effect of the build alone.
    DocumentState idle;
    idle.hasDocument = true;
    idle.undoSnapshots = 1;
    DocumentState edited = idle;
    edited.modified = true;
    edited.undoSnapshots = 2;
    edited.redoSnapshots = 1;
    edited.hasRecentFile = true;
    DocumentState building = edited;
    building.building = true;

    const struct
    {
        const char *why;
        int id;
        const DocumentState &state;
        // Passed on as the last argument of isCommandEnabled. The rows with false here expect a
        // disabled command.
        bool handled;
        bool enabled;
    } rows[] = {
        {"Build when idle", pm::ID_BUILD, idle, true, true},
        {"Build during a build", pm::ID_BUILD, building, true, false},
        {"Stop Build only during a build", pm::ID_STOP_BUILD, idle, true, false},
        {"Stop Build during a build", pm::ID_STOP_BUILD, building, true, true},
        {"Save of an unchanged project", pm::ID_FILE_SAVE, idle, true, false},
        {"Save of a changed project", pm::ID_FILE_SAVE, edited, true, true},
        {"Save during a build", pm::ID_FILE_SAVE, building, true, false},
        {"Undo with one snapshot", pm::ID_EDIT_UNDO, idle, true, false},
        {"Undo with two", pm::ID_EDIT_UNDO, edited, true, true},
        {"Undo during a build", pm::ID_EDIT_UNDO, building, true, false},
        {"Redo with nothing undone", pm::ID_EDIT_REDO, idle, true, false},
        {"Redo after an undo", pm::ID_EDIT_REDO, edited, true, true},
        {"Redo during a build", pm::ID_EDIT_REDO, building, true, false},
        {"an empty recent-file list", pm::ID_FILE_MRU_FIRST, idle, true, false},
        {"a recent file", pm::ID_FILE_MRU_FIRST, edited, true, true},
        {"a recent file during a build", pm::ID_FILE_MRU_FIRST, building, true, false},
        {"the filter switch during a build", pm::ID_FILTER_ON, building, true, false},
        {"the tabs during a build", pm::ID_VIEW_EXTERNAL, building, true, false},
        {"help during a build", pm::ID_HELP_CONTENTS, building, true, true},
        {"the Output pane during a build", pm::ID_VIEW_OUTPUT, building, true, true},
        {"the Tasks pane during a build", pm::ID_VIEW_TASKS, building, true, true},
        {"Customize during a build", pm::ID_CUSTOMIZE, building, true, false},
        {"Exit during a build", pm::ID_APP_EXIT, building, true, false},
        {"a command whose window comes later", pm::ID_PREFERENCES, idle, false, false},
        {"Open before its window exists", pm::ID_FILE_OPEN, idle, false, false},
    };
    // The result of findCommand is dereferenced at once, so a new row needs an id that the table
    // holds.
    for (const auto &row : rows)
        EXPECT_EQ(isCommandEnabled(*findCommand(row.id), row.state, row.handled), row.enabled)
            << row.why;

    DocumentState none;
    EXPECT_FALSE(isCommandEnabled(*findCommand(pm::ID_BUILD), none, true))
        << "nothing to build without a document";
}

TEST(CommandBarCustomization, KeepsChangedKeysAndSkipsWhatItCannotRead)
{
    // Of the six lines three survive. An empty value is kept as an entry, which tells "no key"
    // apart from "not changed", and the last line counts although no line end follows it.
    const auto custom = pm::CommandBarCustomization::parse(
        "32777=Ctrl+B\r\n"   // Build on another key
        "57603=\n"           // Save without a key
        "99999=F9\n"         // no such command
        "garbage\n"          // no "="
        "12ab=F3\n"          // not a number
        "33035=Ctrl+Shift+F7");
    EXPECT_EQ(custom.m_shortcuts, (std::map<int, std::string>{
                                      {32777, "Ctrl+B"}, {57603, ""}, {33035, "Ctrl+Shift+F7"}}));

    pm::test::TempDir dir;
    const std::string path = dir.file("cmdbars.dat");
    // A missing file loads as an empty set of changes, not as an error.
    EXPECT_TRUE(pm::CommandBarCustomization::load(path).m_shortcuts.empty()) << "no file yet";
    ASSERT_TRUE(custom.save(path).ok());
    EXPECT_EQ(pm::CommandBarCustomization::load(path).m_shortcuts, custom.m_shortcuts);
}

TEST(CommandBarCustomization, WhatIsReadIsWrittenAndReadBackTheSame)
{
    // Line ends of more than one carriage return belong to no key.
    const auto custom = pm::CommandBarCustomization::parse("32777=Ctrl+B\r\r\n57603=F\r2\r\r\r\n");
    // Only the carriage returns at the end of a line are cut: "F\r2\r\r\r" becomes "F\r2", with
    // the inner one kept.
    EXPECT_EQ(custom.m_shortcuts,
              (std::map<int, std::string>{{32777, "Ctrl+B"}, {57603, "F\r2"}}));
    pm::test::TempDir dir;
    const std::string path = dir.file("cmdbars.dat");
    // The inner carriage return has to survive the file as well, so neither writing nor reading
    // may treat it as a line end.
    ASSERT_TRUE(custom.save(path).ok());
    EXPECT_EQ(pm::CommandBarCustomization::load(path).m_shortcuts, custom.m_shortcuts);
}

} // namespace
