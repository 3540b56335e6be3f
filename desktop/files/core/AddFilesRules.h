#pragma once

#include "platform/Paths.h"
#include "project/files/CSetupFileData.h"

#include <string>
#include <string_view>
#include <vector>

class CPreferences;

// The rules by which files reach a file list, without a window.

// The Add Files dialog's filter text when the data folder gives none.
std::string BuiltInAddFilesFilter();
// The filter text of the lines of "_add_files_filters.txt": the non-empty
// lines, each with its trailing "|" removed and one appended, the whole ended
// by "||"; "" when no line holds anything (the built-in filter stays).
std::string JoinAddFilesFilters(const std::vector<std::string> &lines);
// The filter text from the file (`Data/_add_files_filters.txt`), else the built-in one.
std::string LoadAddFilesFilter(const pm::HostPath &filterFile);
// The "description|pattern" pairs of a filter text, in order.
std::vector<std::pair<std::string, std::string>> SplitFilterPairs(std::string_view filter);

// The defaults of a new file that follow from its list and its destination:
// in the External list no compression; "Overwrite if existing file is older";
// shared and protected in the Windows folder, also replaced when in use in
// the System and Fonts folders.
void SetDefaultsByDestination(CSetupFileData &entry, bool external);

// What a new file's defaults read from the file itself.
struct NewFileFacts
{
    bool shortcutExtension = false; // the extension is one of "CreateSCExtensions"
};

// Every default of a new file (after its paths, destination and runtime
// folder are set): those of the destination, a shortcut in the application's
// folder for the preference's extensions, a TrueType font's name and the
// Fonts folder, and with "ScanDLL" a library's self-registration, read from
// the file as data (a library is never loaded).
void ApplyNewFileDefaults(CSetupFileData &entry, bool external, const CPreferences &preferences,
                          const NewFileFacts &facts);

// A new folder reference: "*.*" with the three registration flags set.
void SetFolderReferenceDefaults(CSetupFileData &entry);
