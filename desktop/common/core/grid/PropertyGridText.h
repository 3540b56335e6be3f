#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CBWFont;

// The texts of the property grid's items, without a window: how a colour, a
// font and a whole number read in the value column, what the two dialog
// buttons of a text item make of their dialogs' answers, and which commands
// the in-place editor offers.
namespace pm {

// --- Colours (Windows colour values 0x00BBGGRR)

// "#RRGGBB" with upper-case digits: 255 (pure red) gives "#FF0000".
std::string formatGridColor(std::uint32_t color);
// A typed colour: leading "#" and blanks, then trailing white space, are
// dropped and the rest is read as a hexadecimal RRGGBB up to the first
// character that is not a hex digit ("zz" reads as 0, black).
std::uint32_t parseGridColor(std::string_view text);

// --- Fonts

// "Arial; 12pt": the face name and the height in points on a screen of
// `pixelsPerInch` (a positive cell height reads as a negative size, as it
// always has).
std::string fontValueText(const CBWFont &font, int pixelsPerInch = 96);

// --- Whole numbers

// `value` moved into [minimum, maximum], unless both limits are 0 (no limits);
// a value beyond the 32-bit range stops at its end.
std::int32_t clampGridNumber(std::int64_t value, std::int32_t minimum, std::int32_t maximum);
// A typed number: blanks, an optional sign and decimal digits, read up to the
// first other character ("12px" is 12, "abc" is 0); beyond the 32-bit range
// it stops at its end.
std::int64_t parseGridNumber(std::string_view text);
// "%i" of the number.
std::string formatGridNumber(std::int32_t number);

// --- The two dialog buttons of a text item

// The file-reference button's value: SessionVar.Expand("<reference>") with
// the reference escaped for a Lua string ("%AppFolder%\a.txt" gives
// SessionVar.Expand("%AppFolder%\\a.txt")).
std::string fileReferenceValue(std::string_view reference);
// The text the multi-line editor opens with, its lines ending in LF. With
// `luaText` the value is unescaped first and, when longer than one character,
// loses a leading and then a trailing double quote; else it is taken as it
// stands. CR LF becomes LF.
std::string multiLineEditorText(std::string_view value, bool luaText);
// The value the multi-line editor's text gives: a double quote, the text
// escaped for a Lua string with every line break written as \r\n, a double
// quote.
std::string multiLineItemValue(std::string_view editorText);
// What an insert command of the in-place editor puts in: escaped for a Lua
// string when the value is Lua text, else as it stands (single backslashes).
std::string insertedGridText(std::string_view text, bool luaText);

// --- The in-place editor's commands

// Its five switches, all on until its owner turns some off.
struct InplaceEditSwitches
{
    bool insertVariable = true;
    bool checkSpelling = true;
    bool insertFilePath = true;
    bool insertFolderPath = true;
    bool insertFileReference = true;
};

enum class InplaceEditCommand {
    None,
    Copy,
    Cut,
    Paste,
    SelectAll,
    InsertVariable,
    InsertFolderPath,
    InsertFilePath,
};

// The command of Ctrl + `key` (an upper-case letter): C, X, V and A always;
// B, D and I when their insertion is on. File references have no key.
InplaceEditCommand inplaceEditCommandOfKey(char key, const InplaceEditSwitches &switches);
// Whether the context menu has its Insert submenu: it goes, with the
// separator before it, when variable, file-path and folder-path insertion
// are all off (the file-reference command goes with it).
bool inplaceEditHasInsertMenu(const InplaceEditSwitches &switches);

} // namespace pm
