/*
 * Gives the editor's command numbers their readable names. One constant table serves both the full
 * list and the lookup of a single command, so the two cannot disagree. The table is fixed at
 * compile time and nothing here changes it.
 */
#include "scripting/settings/EditorCommands.h"

namespace pm::editorcmd {

namespace {

// The rows' order is the order in which the list is handed out. The macro rows between the first
// and the tenth are numbered by offset, Play Macro 2 being PlayMacro1 + 1, so those commands must
// keep consecutive numbers.
constexpr CommandName kNames[] = {
    {Cut, "Cut"},
    {Copy, "Copy"},
    {Paste, "Paste"},
    {Undo, "Undo"},
    {Redo, "Redo"},
    {SelectAll, "Select All"},
    {DeleteForward, "Delete"},
    {DeleteBack, "Delete Back"},
    {DeleteWordLeft, "Delete Word Left"},
    {DeleteWordRight, "Delete Word Right"},
    {NewLine, "New Line"},
    {Tab, "Tab"},
    {BackTab, "Back Tab"},
    {Left, "Move Left"},
    {Right, "Move Right"},
    {Up, "Move Up"},
    {Down, "Move Down"},
    {Home, "Line Start"},
    {End, "Line End"},
    {PageUp, "Page Up"},
    {PageDown, "Page Down"},
    {DocumentStart, "Document Start"},
    {DocumentEnd, "Document End"},
    {WordLeft, "Word Left"},
    {WordRight, "Word Right"},
    {SelectLeft, "Extend Selection Left"},
    {SelectRight, "Extend Selection Right"},
    {SelectUp, "Extend Selection Up"},
    {SelectDown, "Extend Selection Down"},
    {SelectHome, "Extend Selection to Line Start"},
    {SelectEnd, "Extend Selection to Line End"},
    {SelectPageUp, "Extend Selection Page Up"},
    {SelectPageDown, "Extend Selection Page Down"},
    {SelectDocumentStart, "Extend Selection to Document Start"},
    {SelectDocumentEnd, "Extend Selection to Document End"},
    {SelectWordLeft, "Extend Selection Word Left"},
    {SelectWordRight, "Extend Selection Word Right"},
    {ToggleOverwrite, "Toggle Overwrite"},
    {Cancel, "Cancel"},
    {UpperCase, "Upper Case"},
    {LowerCase, "Lower Case"},
    {Find, "Find"},
    {Replace, "Replace"},
    {ShowWhitespace, "Show White Space"},
    {ToggleBookmark, "Toggle Bookmark"},
    {PreviousBookmark, "Previous Bookmark"},
    {NextBookmark, "Next Bookmark"},
    {ClearBookmarks, "Clear All Bookmarks"},
    {FirstBookmark, "First Bookmark"},
    {LastBookmark, "Last Bookmark"},
    {RecordMacro, "Record Macro"},
    {PlayMacro1, "Play Macro 1"},
    {PlayMacro1 + 1, "Play Macro 2"},
    {PlayMacro1 + 2, "Play Macro 3"},
    {PlayMacro1 + 3, "Play Macro 4"},
    {PlayMacro1 + 4, "Play Macro 5"},
    {PlayMacro1 + 5, "Play Macro 6"},
    {PlayMacro1 + 6, "Play Macro 7"},
    {PlayMacro1 + 7, "Play Macro 8"},
    {PlayMacro1 + 8, "Play Macro 9"},
    {PlayMacro10, "Play Macro 10"},
    {Properties, "Editor Settings"},
    {CodeList, "Code List"},
    {CodeTip, "Code Tip"},
};

} // namespace

// Hands out a view of the table and not a copy. The table lives as long as the program, so a
// caller may keep the span.
std::span<const CommandName> commandNames()
{
    return kNames;
}

// Searches the table from the top and returns the first match. An unknown number gives an empty
// string and never null, so the result can be used as text without a check.
const char *commandName(std::uint16_t command)
{
    for (const CommandName &entry : kNames) {
        if (entry.command == command)
            return entry.name;
    }
    return "";
}

} // namespace pm::editorcmd
