/*
 * Checks the fixed tables of commands, menus and toolbars against each other and against expected
 * keys, then the rules that enable a command from the document state and from whether it has a
 * handler. The customization tests parse changed shortcuts, save them and load them again. The
 * registry tests add handlers, let some collide, and run or query them by id. Expected tables are
 * compared whole, so a change to a key or a button must be made here too.
 */
#include "program/CommandBarCustomization.h"
#include "program/CommandRegistry.h"
#include "program/CommandTable.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using pm::DocumentState;
using pm::findCommand;
using pm::isCommandEnabled;

TEST(CommandTable, TheMenuBarBindsExactlyItsKeysAndF6ToNothing)
{
    std::map<std::string, int> bound;
    for (const pm::CommandInfo &command : pm::commandTable()) {
        if (!command.accelerator.empty()) {
            // emplace() refuses a key that is already there, so a second command with the same
            // accelerator fails here by name.
            EXPECT_TRUE(bound.emplace(std::string(command.accelerator), command.id).second)
                << command.accelerator << " is bound twice";
        }
    }
    // Whole maps are compared, so an extra key fails the test just as a missing or moved one does.
    const std::map<std::string, int> expected = {
        {"Ctrl+N", pm::ID_FILE_NEW},
        {"Ctrl+O", pm::ID_FILE_OPEN},
        {"Ctrl+S", pm::ID_FILE_SAVE},
        {"Ctrl+Z", pm::ID_EDIT_UNDO},
        {"Ctrl+Y", pm::ID_EDIT_REDO},
        {"Ctrl+X", pm::ID_EDIT_CUT},
        {"Ctrl+C", pm::ID_EDIT_COPY},
        {"Ctrl+V", pm::ID_EDIT_PASTE},
        {"Ctrl+A", pm::ID_SELECT_ALL},
        {"Ctrl+I", pm::ID_INVERT_SELECTION},
        {"Ins", pm::ID_ADD_FILES},
        {"Ctrl+Ins", pm::ID_ADD_FOLDER_REFERENCE},
        {"Del", pm::ID_DELETE},
        {"Ctrl+Return", pm::ID_FILE_PROPERTIES},
        {"F7", pm::ID_BUILD},
        {"Ctrl+F7", pm::ID_STOP_BUILD},
        {"Ctrl+1", pm::ID_VIEW_ARCHIVE},
        {"Ctrl+2", pm::ID_VIEW_EXTERNAL},
        {"F5", pm::ID_REFRESH},
        {"Ctrl+D", pm::ID_OPEN_FILE},
        {"F6", pm::ID_NOTHING},
    };
    EXPECT_EQ(bound, expected);

    DocumentState idle;
    idle.hasDocument = true;
    // The last argument says that a handler exists, so the refusal comes from the rule for this
    // command and not from a missing handler. The key is bound and yet does nothing.
    EXPECT_FALSE(isCommandEnabled(*findCommand(pm::ID_NOTHING), idle, true))
        << "F6 reaches a command nobody handles";
}

TEST(CommandTable, MenusAndToolbarsNameOnlyCommandsOfTheTable)
{
    for (const pm::MenuInfo &menu : pm::menuBar()) {
        for (const pm::MenuEntry &entry : menu.entries) {
            // Entries with an id of 0 or less name no command and are passed over.
            if (entry.id > 0) {
                EXPECT_NE(findCommand(entry.id), nullptr) << menu.title << " " << entry.id;
            }
        }
    }

    // Titles are gathered in table order, so the comparison below fixes that order as well as the
    // set.
    std::vector<std::string> visible;
    for (const pm::ToolBarInfo &bar : pm::toolBars()) {
        SCOPED_TRACE(std::string(bar.title));
        EXPECT_EQ(bar.iconSize, bar.title == "Standard" ? 24 : 16);
        if (bar.visibleAtStart)
            visible.emplace_back(bar.title);
        for (int id : bar.buttons) {
            // A 0 in a button list stands between groups and is no command id.
            if (id != 0) {
                EXPECT_NE(findCommand(id), nullptr) << id;
            }
        }
    }
    EXPECT_EQ(pm::toolBars().size(), 10u);
    EXPECT_EQ(visible, (std::vector<std::string>{"Standard", "Filters"}));
    const auto standard = pm::toolBars().front().buttons;
    EXPECT_EQ(std::vector<int>(standard.begin(), standard.end()),
              (std::vector<int>{pm::ID_FILE_NEW, pm::ID_FILE_OPEN, pm::ID_FILE_SAVE, 0,
                                pm::ID_ADD_FILES, pm::ID_ADD_FOLDER_REFERENCE, pm::ID_DELETE,
                                pm::ID_FILE_PROPERTIES, 0, pm::ID_EDIT_UNDO, pm::ID_EDIT_REDO, 0,
                                pm::ID_BUILD_SETTINGS, pm::ID_BUILD, 0, pm::ID_HELP_CONTENTS}));
}

TEST(CommandTable, EnablingFollowsTheDocumentAndTheBuild)
{
    // Each state is a copy of the one before with more set. Since building differs from edited in
    // one flag only, a command enabled in edited and disabled in building is stopped by the build
    // alone.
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

    // Undo is off with one snapshot and on with two, so the first snapshot alone gives nothing to
    // go back to. The last two rows pass false for handled and come out disabled. An id in a new
    // row must be in the table, because the result of findCommand() is dereferenced at once.
    const struct
    {
        const char *why;
        int id;
        const DocumentState &state;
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
    for (const auto &row : rows)
        EXPECT_EQ(isCommandEnabled(*findCommand(row.id), row.state, row.handled), row.enabled)
            << row.why;

    // A default state has no document, and that alone disables Build although a handler exists.
    DocumentState none;
    EXPECT_FALSE(isCommandEnabled(*findCommand(pm::ID_BUILD), none, true))
        << "nothing to build without a document";
}

TEST(CommandTable, FileListCommandsFollowTheSelectionTheRowsAndTheClipboard)
{
    DocumentState none;
    DocumentState empty;
    empty.hasDocument = true;
    DocumentState one = empty;
    one.listRows = 3;
    one.selectedRows = 1;
    DocumentState two = one;
    two.selectedRows = 2;
    DocumentState rows = one;
    rows.selectedRows = 0;
    DocumentState copied = empty;
    copied.clipboardHasFiles = true;
    // Has two selected rows and files on the clipboard, so Delete, Copy and Paste lack nothing but
    // an idle program, and the false in their last column is due to the build.
    DocumentState building = two;
    building.building = true;
    building.clipboardHasFiles = true;

    // Open File is the only command here that wants exactly one selected row: it is on with one
    // and off with two. Copy, Cut and Paste are on with no document, but once there is one they
    // follow the selection or the clipboard. Paste is off with a selection because those states
    // have no files on the clipboard.
    struct Row
    {
        int id;
        bool none, empty, rows, one, two, copied, building;
    };
    // Columns: no document; no rows; rows, none selected; one selected; two
    // selected; no rows but files on the clipboard; building with two selected
    // and files on the clipboard.
    const Row table[] = {
        {pm::ID_ADD_FILES, false, true, true, true, true, true, false},
        {pm::ID_ADD_FOLDER_REFERENCE, false, true, true, true, true, true, false},
        {pm::ID_DELETE, false, false, false, true, true, false, false},
        {pm::ID_FILE_PROPERTIES, false, false, false, true, true, false, false},
        {pm::ID_SELECT_ALL, false, false, true, true, true, false, false},
        {pm::ID_INVERT_SELECTION, false, false, true, true, true, false, false},
        {pm::ID_OPEN_FILE, false, false, false, true, false, false, false},
        {pm::ID_CALCULATE_CRC, false, true, true, true, true, true, false},
        {pm::ID_EDIT_COPY, true, false, false, true, true, false, false},
        {pm::ID_EDIT_CUT, true, false, false, true, true, false, false},
        {pm::ID_EDIT_PASTE, true, false, false, false, false, true, false},
    };
    for (const Row &row : table) {
        const pm::CommandInfo &command = *findCommand(row.id);
        SCOPED_TRACE(std::string(command.text));
        EXPECT_EQ(isCommandEnabled(command, none, true), row.none);
        EXPECT_EQ(isCommandEnabled(command, empty, true), row.empty);
        EXPECT_EQ(isCommandEnabled(command, rows, true), row.rows);
        EXPECT_EQ(isCommandEnabled(command, one, true), row.one);
        EXPECT_EQ(isCommandEnabled(command, two, true), row.two);
        EXPECT_EQ(isCommandEnabled(command, copied, true), row.copied);
        EXPECT_EQ(isCommandEnabled(command, building, true), row.building);
        // Two selected rows would enable Delete or Copy, so here the missing handler is what turns
        // them off.
        EXPECT_FALSE(isCommandEnabled(command, two, false)) << "without a handler";
    }

    const auto menu = pm::fileListContextMenu();
    EXPECT_EQ(std::vector<int>(menu.begin(), menu.end()),
              (std::vector<int>{pm::ID_EDIT_UNDO, pm::ID_EDIT_REDO, 0, pm::ID_EDIT_CUT,
                                pm::ID_EDIT_COPY, pm::ID_EDIT_PASTE, pm::ID_DELETE, 0,
                                pm::ID_ADD_FILES, pm::ID_ADD_FOLDER_REFERENCE, 0, pm::ID_OPEN_FILE,
                                pm::ID_FILE_PROPERTIES}));
}

TEST(CommandBarCustomization, KeepsChangedKeysAndSkipsWhatItCannotRead)
{
    // Lines may end with or without a carriage return, and the last one needs no line end at all.
    // A line that can't be used is skipped by itself, and the lines after it still count.
    const auto custom = pm::CommandBarCustomization::parse(
        "32777=Ctrl+B\r\n"   // Build on another key
        "57603=\n"           // Save without a key
        "99999=F9\n"         // no such command
        "garbage\n"          // no "="
        "12ab=F3\n"          // not a number
        "33035=Ctrl+Shift+F7");
    // Save stays in the map with an empty text. That records a key taken away, which differs from
    // an id that is absent because nothing was changed for it.
    EXPECT_EQ(custom.m_shortcuts,
              (std::map<int, std::string>{{pm::ID_BUILD, "Ctrl+B"},
                                          {pm::ID_FILE_SAVE, ""},
                                          {pm::ID_STOP_BUILD, "Ctrl+Shift+F7"}}));

    pm::test::TempDir dir;
    const std::string path = dir.file("cmdbars.dat");
    // A file that doesn't exist loads as no changes and not as an error.
    EXPECT_TRUE(pm::CommandBarCustomization::load(path).m_shortcuts.empty()) << "no file yet";
    ASSERT_TRUE(custom.saveTo(path).ok());
    EXPECT_EQ(pm::CommandBarCustomization::load(path).m_shortcuts, custom.m_shortcuts);

    // A user folder whose name holds a backslash keeps the file in it.
    std::filesystem::create_directories(dir.file("my\\user"));
    const std::string own = dir.file("my\\user/cmdbars.dat");
    ASSERT_TRUE(custom.saveTo(own).ok());
    EXPECT_EQ(pm::CommandBarCustomization::load(own).m_shortcuts, custom.m_shortcuts);
}

TEST(CommandBarCustomization, WhatIsReadIsWrittenAndReadBackTheSame)
{
    // Line ends of more than one carriage return belong to no key.
    const auto custom = pm::CommandBarCustomization::parse("32777=Ctrl+B\r\r\n57603=F\r2\r\r\r\n");
    // Only the carriage returns directly before the line feed are dropped. The one inside "F\r2"
    // is part of the key and has to survive saving and loading below.
    EXPECT_EQ(custom.m_shortcuts,
              (std::map<int, std::string>{{pm::ID_BUILD, "Ctrl+B"}, {pm::ID_FILE_SAVE, "F\r2"}}));
    pm::test::TempDir dir;
    const std::string path = dir.file("cmdbars.dat");
    ASSERT_TRUE(custom.saveTo(path).ok());
    EXPECT_EQ(pm::CommandBarCustomization::load(path).m_shortcuts, custom.m_shortcuts);
}

TEST(CommandRegistry, EachIdKeepsItsFirstHandlerAndASecondIsNoted)
{
    pm::CommandRegistry commands;
    std::vector<std::string> ran;
    // The three parts of a handler are the action, the condition that enables it and the state of
    // its check mark; the last two may be left empty.
    EXPECT_TRUE(commands.add(1, {[&] { ran.push_back("first"); }, {}, {}}));
    EXPECT_FALSE(commands.add(1, {[&] { ran.push_back("second"); }, {}, {}}));
    // A range handler gets the position within the range and not the id: running 12 in a range
    // from 10 passes 2.
    EXPECT_TRUE(commands.addRange(10, 12, [&](int index) { ran.push_back(std::to_string(index)); }));
    EXPECT_FALSE(commands.add(11, {[&] { ran.push_back("inside the range"); }, {}, {}}));
    // The range is refused as a whole because id 1 is taken, so the free id 0 gets no handler
    // either.
    EXPECT_FALSE(commands.addRange(0, 1, [&](int) { ran.push_back("over 1"); }));
    // Holds the id that clashed for each refused call, in call order and with repeats: 1, then 11,
    // then 1 from the range.
    EXPECT_EQ(commands.conflicts(), (std::vector<int>{1, 11, 1}));

    EXPECT_TRUE(commands.run(1));
    EXPECT_TRUE(commands.run(12));
    EXPECT_FALSE(commands.run(2)) << "no handler";
    EXPECT_FALSE(commands.run(0)) << "the refused range registered nothing";
    // Neither refused handler ran: id 1 kept its first action, and id 12 reported its index as
    // "2".
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "2"}));

    commands.replace(1, {[&] { ran.push_back("stand-in"); }, {}, {}});
    commands.run(1);
    EXPECT_EQ(ran.back(), "stand-in");
}

TEST(CommandRegistry, EnabledAndCheckedAskTheHandler)
{
    // The handlers capture this by reference, so flipping it changes their answers without
    // registering them again.
    bool on = false;
    pm::CommandRegistry commands;
    commands.add(1, {[] {}, {}, {}});
    commands.add(2, {[] {}, [&] { return on; }, {}});
    commands.add(3, {[] {}, {}, [&] { return on; }});
    commands.addRange(10, 11, [](int) {});
    const struct
    {
        int id;
        bool enabledOff, enabledOn;
        // An empty optional means the command has no check mark at all, which isn't the same as
        // false, a switch that is off. Only id 3, which has a check function, gives a value.
        std::optional<bool> checkedOff, checkedOn;
        const char *why;
    } cases[] = {
        {1, true, true, std::nullopt, std::nullopt, "a plain command"},
        {2, false, true, std::nullopt, std::nullopt, "its own condition"},
        {3, true, true, false, true, "a switch"},
        {11, true, true, std::nullopt, std::nullopt, "a range's id"},
        {4, false, false, std::nullopt, std::nullopt, "no handler"},
    };
    for (const auto &c : cases) {
        // Set again for each case, because the case before left it true.
        on = false;
        EXPECT_EQ(commands.handles(c.id), c.id != 4) << c.why;
        EXPECT_EQ(commands.enabled(c.id), c.enabledOff) << c.why;
        EXPECT_EQ(commands.checked(c.id), c.checkedOff) << c.why;
        on = true;
        EXPECT_EQ(commands.enabled(c.id), c.enabledOn) << c.why;
        EXPECT_EQ(commands.checked(c.id), c.checkedOn) << c.why;
    }
}

} // namespace
