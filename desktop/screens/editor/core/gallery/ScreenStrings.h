#pragma once

#include "platform/Status.h"

#include <memory>
#include <string>
#include <string_view>

class CPMRScreenBase;
class CPMRLanguageFile;

namespace pm {

// A screen's texts in one language as translators get them: "ExportedScreenData"
// with the screen's "ScreenType" and the language's "PMR70Messages".
inline constexpr char kExportedScreenRoot[] = "ExportedScreenData";

// The file's text for the screen's language table at `index` (in the screen's
// language order); "" when the screen has no such table.
std::string ExportScreenStrings(CPMRScreenBase &screen, std::size_t index);

// Writes an exported file through a safe save: a failed save keeps the file
// that was there.
Status WriteScreenStrings(std::string_view path, std::string_view text);

// What an import read.
struct ScreenStringsFile
{
    // 0 when the file names no type.
    unsigned screenType = 0;
    std::unique_ptr<CPMRLanguageFile> table;
};

// Reads an exported file's text. A text that is no XML or has another root:
// "Failed to load language file: <path>"; without a table that reads:
// "Invalid language file: <path>".
Status ReadScreenStrings(std::string_view text, std::string_view path, ScreenStringsFile &file);
// The same from the file (one that cannot be read says so; one behind
// another user's link names the link and its owner).
Status LoadScreenStrings(std::string_view path, ScreenStringsFile &file);

// True when the file was exported from a screen of another type (its type is
// known, not 0, and differs): the author is asked first.
bool IsOtherScreenType(const ScreenStringsFile &file, const CPMRScreenBase &screen);

// Puts the file's texts into the screen's table of the same language: each
// message the screen's table has (same id, case counting) takes the file's
// text; ids the table lacks are ignored, messages the file lacks keep theirs.
// Fails, changing nothing, when the screen has no table of that language.
Status MergeScreenStrings(CPMRScreenBase &screen, const CPMRLanguageFile &table);

inline constexpr char kOtherScreenTypeQuestion[] =
    "The strings that you are importing were originally exported from a different screen "
    "type.  Are you sure that you want to import these strings?";

} // namespace pm
