#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CBuildConfigManager;
class CSessionVariableManager;

namespace pm {

// --- Session variables

// The grid category a variable of this type is shown in: 0 "Product
// Information", 1 "Folder Defaults", 2 "Custom"; -1 when it is not shown.
int sessionVariableCategory(std::int32_t type);
// The three category captions, in the order the grid shows them.
const char *sessionVariableCategoryCaption(int category);

// A name or value without the blanks (spaces, tabs, line ends) at its ends.
std::string trimBlanks(std::string_view text);

// The name a new custom variable is offered: "%CustomVar%" when no variable
// has it, else "%CustomVar_N%" with the smallest N from 1 that no variable has.
std::string newCustomVariableName(const CSessionVariableManager &variables);

// Why a name entered for a new session variable is refused, "" when it is
// accepted. The name is trimmed first, so " %A% " is the name "%A%".
std::string newSessionVariableProblem(const CSessionVariableManager &variables,
                                      std::string_view name);
// Why a name entered for a new constant is refused, "" when it is accepted.
std::string newConstantProblem(std::string_view name);
// Why renaming the variable `current` to `name` is refused, "" when it is
// accepted (keeping its own name included).
std::string renameSessionVariableProblem(const CSessionVariableManager &variables,
                                         std::string_view current, std::string_view name);

// Remove and Rename apply to the variable a selected row names only when it
// is one of the author's own.
bool canRemoveOrRenameVariable(const CSessionVariableManager &variables,
                               std::string_view caption);
// Why the selected row cannot be removed (`rename` false) or renamed; "" when
// it can.
std::string removeOrRenameProblem(const CSessionVariableManager &variables,
                                  std::string_view caption, bool rename);

// --- Advanced options

// Why the custom icon's path is refused, "" when accepted.
std::string iconPathProblem(std::string_view path);
// Which controls of the advanced page are enabled.
inline bool startSilentlyEnabled(bool silentAllowed) { return silentAllowed; }
inline bool customIconFieldsEnabled(bool useCustomIcon) { return useCustomIcon; }
// The privilege levels the page warns about before they are chosen.
inline bool privilegeLevelNeedsWarning(int level) { return level == 0 || level == 1; }

// --- Log files

inline bool logFieldsEnabled(bool createLog) { return createLog; }
// Why the log file name is refused, "" when accepted: with logging on the
// name must hold a folder (at least one backslash).
std::string logFileNameProblem(bool createLog, std::string_view fileName);

// --- Project file properties

// What the Statistics page shows about the project file.
struct ProjectFileFacts
{
    std::string fileName;
    std::string size;
    std::string created;
    std::string lastWritten;
    std::string lastAccessed;
};
// The facts of the file at `pathName` ("" for a project never saved). Sizes
// are shown in full, 4 GB and more too; times in English whatever the
// desktop's language.
ProjectFileFacts projectFileFacts(const std::string &pathName);
// "%A, %B %d, %Y - %H:%M:%S" of a moment, in local time.
std::string projectFileTime(std::int64_t unixSeconds);

// --- Naming dialogs

// Why a new build configuration's name is refused, "" when accepted (names
// compare without regard to case).
std::string newBuildConfigProblem(const CBuildConfigManager &configs, std::string_view name);
std::string newDependencyModuleProblem(std::string_view name);
// The names a host folder holds; none when it cannot be listed.
using FolderNames = std::function<std::vector<std::string>(const std::string &folder)>;
// Why a new theme's name is refused, "" when accepted. `themeFolders` are the
// folders themes are found in (the program's, the common and the author's
// own): a name is taken when one of them holds a file or folder that Windows
// takes for the same name (letter case ignored, the dots and spaces that end
// a name left off), and a name of nothing but dots and spaces is the themes
// folder itself.
std::string newThemeNameProblem(std::string_view name,
                                const std::vector<std::string> &themeFolders,
                                const FolderNames &folderNames);
// The caption of the theme refusal above.
std::string newThemeNameCaption(std::string_view problem);

} // namespace pm
