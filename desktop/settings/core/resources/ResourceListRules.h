#pragma once

#include "platform/Status.h"
#include "project/settings/CPrimerFile.h"
#include "project/settings/CSetupDependency.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CXmlDocument;

namespace pm {

// What the Resources sheet's list pages decide without a window: their
// columns and cells, which commands are open, the names that may not appear
// twice, the lists' clipboard texts and the script editor's command.

// A list's columns: headings, widths and the profile section of the widths.
struct ListColumns
{
    std::vector<std::string> headings;
    std::vector<int> widths;
    const char *section;
};
ListColumns dependencyModuleColumns();
ListColumns primerFileColumns();
ListColumns scriptFileColumns();
ListColumns pluginColumns();
ListColumns runtimeModuleColumns();

// A configuration-name list as its column shows it: the names joined with ",".
std::string configNamesText(const std::vector<std::string> &names);
std::string dependencyCellText(const CSetupDependency &module, const std::string &heading);
std::string primerFileCellText(const CPrimerFile &file, const std::string &heading);

// The part of a primer file's path after its last separator ("\" or "/");
// all primer files land in one folder, so this part must be unique.
std::string primerFileName(std::string_view path);

// The rows a list may not keep: the first row whose key (case ignored) a
// later row repeats, then every later row with that key. Empty when every key
// is unique.
std::vector<int> firstDuplicateRows(const std::vector<std::string> &keys);
// The first entry other than `skip` whose key equals `key` (case ignored); -1.
int findSameKey(const std::vector<std::string> &keys, std::string_view key, int skip);

// Which commands of a list page are open.
struct ListCommandStates
{
    bool remove = false;     // a row selected
    bool properties = false; // exactly one
    bool moveUp = false;
    bool moveDown = false;
    bool selectAll = false;  // not every row selected
    bool selectNone = false; // a row selected
};
// `current` is the row both selected and focused (-1 when none).
ListCommandStates listCommandStates(int rows, int selected, int current);

// The lists on the clipboard: XML text whose root names the list, with one
// element per record exactly as in the project file.
inline constexpr std::string_view kDependencyModulesRoot = "PMR7_CB_DEPENDENCY_MODULES";
inline constexpr std::string_view kPrimerFilesRoot = "PMR7_CB_PRIMER_FILES";
inline constexpr std::string_view kScriptFilesRoot = "PMR7_CB_INCLUDE_FILES";

// Writes the records under the root; "" when none was written.
std::string writeClipboardRecords(std::string_view root,
                                  const std::vector<std::function<bool(CXmlDocument &)>> &writers);
// Reads the clipboard text: `readOne` is called with the document on each
// `element` child of the root and says whether it read a record. Text from
// anywhere: one that does not parse or has another root is refused in the
// program's words; records that do not read are skipped.
Status readClipboardRecords(std::string_view text, std::string_view root,
                            std::string_view element,
                            const std::function<bool(CXmlDocument &)> &readOne);

std::string writeClipboardDependencies(const std::vector<const CSetupDependency *> &modules);
Status readClipboardDependencies(std::string_view text, CSetupDependencyList &modules);
std::string writeClipboardPrimerFiles(const std::vector<const CPrimerFile *> &files);
Status readClipboardPrimerFiles(std::string_view text, CPrimerFileList &files);

// The messages of the pages.
inline constexpr const char *kPrimerDuplicate =
    "There is more than one file named '%s' in this list.\r\n\r\nPlease correct the selected "
    "items.";
inline constexpr const char *kPrimerDuplicateCaption = "Duplicate Filenames Are Not Allowed";
inline constexpr const char *kPrimerReplace =
    "A file with the name '%s' already exists in the list of primer files.\r\nWould you like "
    "to replace the existing file?";
inline constexpr const char *kScriptDuplicate =
    "The file '%s'\r\nappears more than once in the list.\r\n\r\nPlease correct the selected "
    "items.";
inline constexpr const char *kScriptDuplicateCaption = "Duplicates Are Not Allowed";
inline constexpr const char *kScriptReplace =
    "The file '%s'\r\nalready exists in the list of script files.\r\n\r\nWould you like to "
    "replace the existing file?";
inline constexpr const char *kAutomaticScriptRemove =
    "The file '%s'\r\nis an automatically included file which should usually not be removed "
    "from your project.\r\nRemoving this file may cause your setup to not function "
    "properly.\r\n\r\nAre you sure that you want to remove it from your project?";
inline constexpr const char *kReplaceCaption = "File Already Exists";

// The program that edits script files stands in for a Windows-only editor:
// the profile names its command line ("Tools"/"ScriptEditorCommand").
inline constexpr const char *kScriptEditorSection = "Tools";
inline constexpr const char *kScriptEditorKey = "ScriptEditorCommand";
inline constexpr const char *kNoScriptEditor =
    "No script editor is configured.\n\nTo edit script files from this page, set "
    "\"Tools\"/\"ScriptEditorCommand\" in the settings to the editor's command line.";
inline constexpr const char *kScriptEditorFailed = "Could not start the script editor:\n%s";
// A script reached through another user's link is not handed to the editor,
// which would write it through that link.
inline constexpr const char *kScriptBehindOthersLink =
    "This script is not opened in the script editor:\n%s";
// The words to start: the command line split with the Windows rules, then
// each file name as an argument of its own. Empty when no command is set.
std::vector<std::string> scriptEditorCommand(std::string_view commandLine,
                                             const std::vector<std::string> &files);

} // namespace pm

namespace pm {
// The text with its first "%s" replaced by the value.
std::string formatWith(std::string text, std::string_view value);
} // namespace pm

namespace pm {
// Two names alike without regard to case (the program's one case rule).
bool equalsNoCaseName(std::string_view a, std::string_view b);
} // namespace pm
