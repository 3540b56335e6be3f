/*
 * Decides, without any window, what the project settings pages show and accept: variable
 * categories, file facts, and entered names and paths. The functions that check input share one
 * convention: an empty string means accepted, anything else is the message to show. Their tests
 * run in order, so the first rule broken picks the message. They change nothing and do not hand
 * back a trimmed name, so a caller that stores a name checked in trimmed form has to trim it too.
 */
#include "desktop/settings/core/project/ProjectSettingsRules.h"

#include "foundation/files/FileSystemInfo.h"
#include "foundation/files/PathFunctions.h"
#include "foundation/text/CaseFold.h"
#include "foundation/text/EnglishTime.h"
#include "foundation/text/WindowsFileNames.h"
#include "platform/Clock.h"
#include "project/build/CBuildConfigManager.h"
#include "project/variables/CSessionVariableManager.h"

namespace pm {

namespace {

const char kExists[] = "That session variable already exists.";

// Compares with four fixed characters, so the result does not depend on the locale.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string withoutTrailingSeparators(std::string folder)
{
    // Removes a whole run of either separator: "C:\Themes\/" becomes "C:\Themes".
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return folder;
}

} // namespace

int sessionVariableCategory(std::int32_t type)
{
    // The result is an index into the captions of sessionVariableCategoryCaption: type 10 gives 2,
    // which is "Custom". A type without a case gives -1, for which the caption is empty.
    switch (type) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 10:
        return 2;
    default:
        return -1;
    }
}

const char *sessionVariableCategoryCaption(int category)
{
    // The order has to follow the numbers sessionVariableCategory returns, and the bound 3 below
    // has to grow with the array.
    static const char *const captions[] = {"Product Information", "Folder Defaults", "Custom"};
    return category >= 0 && category < 3 ? captions[category] : "";
}

std::string trimBlanks(std::string_view text)
{
    // A text of nothing but blanks is used up by this loop, and the second one then has nothing to
    // do. Blanks inside stay: " a b " becomes "a b".
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

std::string newCustomVariableName(const CSessionVariableManager &variables)
{
    // Each candidate is tested before the counter moves on. With "%CustomVar%" and "%CustomVar_1%"
    // taken, the loop builds "_1", finds it, builds "_2" and stops there.
    std::string name = "%CustomVar%";
    for (int counter = 1; variables.FindVariable(name) != nullptr; ++counter)
        name = "%CustomVar_" + std::to_string(counter) + "%";
    return name;
}

std::string newSessionVariableProblem(const CSessionVariableManager &variables,
                                      std::string_view name)
{
    const std::string trimmed = trimBlanks(name);
    if (trimmed.empty())
        return "The session variable name cannot be empty.";
    if (variables.FindVariable(trimmed) != nullptr)
        return "That session variable already exists. Choose a different variable name.";
    return {};
}

std::string newConstantProblem(std::string_view name)
{
    return trimBlanks(name).empty() ? "The constant name cannot be empty." : "";
}

std::string renameSessionVariableProblem(const CSessionVariableManager &variables,
                                         std::string_view current, std::string_view name)
{
    const std::string trimmed = trimBlanks(name);
    if (trimmed.empty())
        return "The session variable name cannot be empty.";
    // The exact comparison comes first, because the variable being renamed is itself in the list
    // and would otherwise block keeping its own name.
    if (trimmed != current && variables.FindVariable(trimmed) != nullptr)
        return kExists;
    return {};
}

bool canRemoveOrRenameVariable(const CSessionVariableManager &variables,
                               std::string_view caption)
{
    const CSessionVar *variable = variables.FindVariable(caption);
    // removeOrRenameProblem makes the same two tests to choose its message, so the two functions
    // have to change together.
    return variable != nullptr && variable->m_type == CSessionVar::Custom;
}

std::string removeOrRenameProblem(const CSessionVariableManager &variables,
                                  std::string_view caption, bool rename)
{
    // A caption that names no variable is taken for a category row, which is why the message
    // speaks of categories.
    const CSessionVar *variable = variables.FindVariable(caption);
    if (variable == nullptr)
        return rename ? "Categories cannot be renamed." : "Categories cannot be removed.";
    if (variable->m_type != CSessionVar::Custom)
        return rename ? "Only custom session variables can be renamed."
                      : "Only custom session variables can be removed.";
    return {};
}

std::string iconPathProblem(std::string_view path)
{
    // Only the slash and length results have a text of their own; every other refusal shares the
    // general one.
    switch (ValidateFolderPath(path, true, false)) {
    case FOLDER_PATH_VALID:
        return {};
    case FOLDER_PATH_ENDS_WITH_SEPARATOR:
        return "Icon path cannot end in a slash (\"\\\").";
    case FOLDER_PATH_TOO_SHORT:
        return "Icon path must be at least three characters.";
    default:
        return "Invalid path.";
    }
}

std::string logFileNameProblem(bool createLog, std::string_view fileName)
{
    // With logging off even an empty name passes. With it on, "logfile.txt" is refused and
    // "%AppFolder%\logfile.txt" accepted; a forward slash does not count as a separator.
    if (!createLog || (!fileName.empty() && fileName.find('\\') != std::string_view::npos))
        return {};
    return "Your log file name must specify a full path, such as %AppFolder%\\logfile.txt.";
}

std::string projectFileTime(std::int64_t unixSeconds)
{
    return formatEnglishTime(toLocalTime(unixSeconds), "%A, %B %d, %Y - %H:%M:%S");
}

ProjectFileFacts projectFileFacts(const std::string &pathName)
{
    ProjectFileFacts facts;
    if (pathName.empty()) {
        const std::string unsaved = "Unsaved Document";
        facts = {unsaved, unsaved, unsaved, unsaved, unsaved};
        return facts;
    }
    // Set before the file is looked up, so that a file whose status cannot be read still shows its
    // path beside "0" and "Unknown".
    facts.fileName = pathName;
    FileStatus status;
    if (GetFileStatus(pathName, status)) {
        facts.size = std::to_string(status.size);
        facts.created = projectFileTime(status.creationTime);
        facts.lastWritten = projectFileTime(status.lastWriteTime);
        facts.lastAccessed = projectFileTime(status.lastAccessTime);
    } else {
        facts.size = "0";
        facts.created = facts.lastWritten = facts.lastAccessed = "Unknown";
    }
    return facts;
}

std::string newBuildConfigProblem(const CBuildConfigManager &configs, std::string_view name)
{
    if (name.empty())
        return "Build configuration name cannot be empty.";
    // Names are compared as entered, without trimming.
    for (const auto &config : configs.GetConfigs()) {
        if (equalsNoCase(config->m_Name, name))
            return "That build configuration name is already used. Pick a unique name.";
    }
    return {};
}

std::string newDependencyModuleProblem(std::string_view name)
{
    return trimBlanks(name).empty() ? "Dependency module name cannot be empty." : "";
}

std::string newThemeNameProblem(std::string_view name,
                                const std::vector<std::string> &themeFolders,
                                const FolderNames &folderNames)
{
    if (name.empty())
        return "Theme name cannot be empty.";
    // The theme's folder is the name as Windows takes it: without the dots
    // and spaces that end it and without regard to case. A name of nothing
    // else names the themes folder itself.
    const std::string_view made = windowsMadeName(name);
    // A name such as ".." has nothing left and counts as taken at once, without any folder being
    // listed. Otherwise both sides are reduced the same way: "Dark. " becomes "Dark" and clashes
    // with a folder "dark".
    bool taken = made.empty();
    for (const std::string &folder : themeFolders) {
        if (taken || folder.empty())
            continue;
        for (const std::string &held : folderNames(withoutTrailingSeparators(folder)))
            taken = taken || equalsNoCase(windowsMadeName(held), made);
    }
    if (taken)
        return "A theme with that name already exists. Choose a unique theme name.";
    const std::string_view forbidden = "\\/:*?\"<>|";
    if (name.find_first_of(forbidden) != std::string_view::npos)
        return "Theme name cannot contain characters: " + std::string(forbidden);
    return {};
}

std::string newThemeNameCaption(std::string_view problem)
{
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It relies on the wording in newThemeNameProblem: if that message began differently, the
    // caption would fall back to "Notice".
    return problem.rfind("A theme with", 0) == 0 ? "Theme Already Exists" : "Notice";
}

} // namespace pm
