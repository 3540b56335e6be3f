#pragma once

#include <cstdint>
#include <span>

// The commands of the script editor's control, by number: what a hot key, a
// recorded macro and the editor's own command table run. The numbers the
// program's command table and the settings file name are kept; the editing
// and caret commands have numbers of their own.
namespace pm::editorcmd {

// Caret movement and editing.
constexpr std::uint16_t Cut = 100;
constexpr std::uint16_t Copy = 101;
constexpr std::uint16_t Paste = 102;
constexpr std::uint16_t Redo = 103;
constexpr std::uint16_t DeleteForward = 104;
constexpr std::uint16_t DeleteBack = 105;
constexpr std::uint16_t NewLine = 106;
constexpr std::uint16_t Tab = 107;
constexpr std::uint16_t BackTab = 108;
constexpr std::uint16_t Left = 110;
constexpr std::uint16_t Right = 111;
constexpr std::uint16_t Up = 112;
constexpr std::uint16_t Down = 113;
constexpr std::uint16_t Home = 114;
constexpr std::uint16_t End = 115;
constexpr std::uint16_t PageUp = 116;
constexpr std::uint16_t PageDown = 117;
constexpr std::uint16_t DocumentStart = 118;
constexpr std::uint16_t DocumentEnd = 119;
constexpr std::uint16_t WordLeft = 120;
constexpr std::uint16_t WordRight = 121;
constexpr std::uint16_t SelectLeft = 130;
constexpr std::uint16_t SelectRight = 131;
constexpr std::uint16_t SelectUp = 132;
constexpr std::uint16_t SelectDown = 133;
constexpr std::uint16_t SelectHome = 134;
constexpr std::uint16_t SelectEnd = 135;
constexpr std::uint16_t SelectPageUp = 136;
constexpr std::uint16_t SelectPageDown = 138;
constexpr std::uint16_t SelectDocumentStart = 139;
constexpr std::uint16_t SelectDocumentEnd = 140;
constexpr std::uint16_t SelectWordLeft = 141;
constexpr std::uint16_t SelectWordRight = 142;
constexpr std::uint16_t DeleteWordLeft = 143;
constexpr std::uint16_t DeleteWordRight = 144;
constexpr std::uint16_t ToggleOverwrite = 145;
constexpr std::uint16_t Cancel = 146;

// The control's own commands.
constexpr std::uint16_t UpperCase = 125;
constexpr std::uint16_t Undo = 129;
constexpr std::uint16_t SelectAll = 137;
constexpr std::uint16_t LowerCase = 147;
constexpr std::uint16_t Replace = 169;
constexpr std::uint16_t Find = 178;
constexpr std::uint16_t ShowWhitespace = 185;
constexpr std::uint16_t ToggleBookmark = 204;
constexpr std::uint16_t PreviousBookmark = 205;
constexpr std::uint16_t NextBookmark = 206;
constexpr std::uint16_t ClearBookmarks = 207;
constexpr std::uint16_t FirstBookmark = 208;
constexpr std::uint16_t LastBookmark = 209;
constexpr std::uint16_t AfterDrop = 212;
constexpr std::uint16_t RecordMacro = 213;
// Play macro 1 to 10: 214 to 223.
constexpr std::uint16_t PlayMacro1 = 214;
constexpr std::uint16_t PlayMacro10 = 223;
constexpr std::uint16_t Properties = 224;
constexpr std::uint16_t CodeList = 242;
constexpr std::uint16_t CodeTip = 243;

// A command a hot key can run, with the name the editor's settings show.
struct CommandName
{
    std::uint16_t command;
    const char *name;
};
// Every command a hot key can run, in the order the settings list them.
std::span<const CommandName> commandNames();
// The name of a command; "" for a number no hot key can run.
const char *commandName(std::uint16_t command);

} // namespace pm::editorcmd
