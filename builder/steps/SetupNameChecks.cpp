// The names the setup creates on the installing machine, as Windows takes
// them: names Windows cannot create, and names one folder cannot hold side
// by side, end the build; a value of a session variable that makes such a
// name and a path longer than Windows opens are told; two things the setup
// puts at one place are told.

#include "builder/BuildSteps.h"
#include "builder/BuildCodes.h"

#include "foundation/text/CaseFold.h"
#include "foundation/text/WindowsFileNames.h"
#include "project/content/CProjectData.h"
#include "project/settings/CSetupDependency.h"
#include "project/settings/CUninstallData.h"
#include "project/variables/CSessionVar.h"

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace codes = pm::build_codes;

namespace {

constexpr int NameCode = codes::kSetupNameNotEncodable;
constexpr int MayFailCode = codes::kSetupNameMayFail;

bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

// A target path without the separators that end it.
std::string_view trimmedTarget(std::string_view path)
{
    while (!path.empty() && isSeparator(path.back()))
        path.remove_suffix(1);
    return path;
}

std::string quoted(std::string_view text)
{
    return "\"" + pm::windowsNameShown(text) + "\"";
}

// The names one target folder of the setup is given, each with what it is:
// Windows takes names as it folds them, so a file "data" and a folder "Data"
// (or the folders "sub" and "Sub" found side by side on this machine) cannot
// be made side by side there. Two files at one name are the file lists'
// warning (TellSharedDestinations), not a fault of this kind; two spellings
// of a folder the author typed are one folder by the author's choice.
class SideBySideNames
{
public:
    struct Placed
    {
        std::string name;
        // How a message names it: `prefix` and the quoted subject ("the
        // folder \"/src/Data\""), or the subject alone without a prefix. The
        // subject is `subject`, or `subjectOf` (a text of the project's,
        // which outlives the checks) when that is given.
        const char *prefix = nullptr;
        std::string subject;
        const std::string *subjectOf = nullptr;
        bool folder = false;
        // A folder of a destination the author typed.
        bool typed = false;

        std::string what() const
        {
            const std::string &text = subjectOf != nullptr ? *subjectOf : subject;
            return prefix != nullptr ? std::string(prefix) + " " + quoted(text) : text;
        }
    };
    // Places `placed` in the target folder `parent`: what was placed there
    // before under the same name to Windows that it cannot stand beside;
    // none otherwise. `now` is then what was placed.
    const Placed *place(std::string_view parent, Placed placed, const Placed *&now)
    {
        // The files of one folder come one after another: the folder's
        // names are found once for them all.
        if (m_lastNames == nullptr || parent != m_lastParent) {
            m_lastParent = parent;
            m_lastNames = &m_folders[pm::windowsFoldedPath(parent)];
        }
        std::vector<Placed> &same = (*m_lastNames)[pm::windowsFoldedPath(placed.name)];
        for (const Placed &before : same)
            if (before.name == placed.name && before.folder == placed.folder)
                return nullptr;
        same.push_back(std::move(placed));
        now = &same.back();
        for (const Placed &before : same) {
            if (&before == now || (!before.folder && !now->folder))
                continue;
            if (before.folder && now->folder && (before.typed || now->typed))
                continue;
            return &before;
        }
        return nullptr;
    }

private:
    // The names placed in each target folder, by their folded names.
    using Names = std::unordered_map<std::string, std::vector<Placed>>;
    std::unordered_map<std::string, Names> m_folders;
    std::string m_lastParent;
    Names *m_lastNames = nullptr;
};

// The host folder `levels` folders above `folder` ("/a/b/c", 1 gives "/a/b"),
// trailing separators left out.
std::string_view hostFolderAbove(std::string_view folder, std::size_t levels)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.remove_suffix(1);
    for (; levels > 0; --levels)
        folder = folder.substr(0, std::min(folder.size(), folder.rfind('/')));
    return folder;
}

// Why Windows cannot make a shortcut of the name `name`: a shortcut is the
// file of its name and ".lnk", so only what that file cannot be counts.
std::string shortcutNameFault(std::string_view name)
{
    const std::string file = std::string(name) + ".lnk";
    if (pm::windowsNameFault(file).empty())
        return {};
    const std::string own = pm::windowsNameFault(name);
    return own.empty() ? pm::windowsNameFault(file) : own;
}

// The part of a text that a session variable's value gave it, or the
// author's own text, or a variable whose value only the running setup knows.
struct Piece
{
    std::string text;
    const CSessionVar *from = nullptr;
    bool unknown = false;
};

// The variables expansion passes through, at most.
constexpr std::size_t kDeepestValue = 32;
// The characters values may add to one text, at most.
constexpr std::size_t kLongestExpansion = 64 * 1024;

// `text` with the session variables whose values the project gives replaced
// by them, piece by piece. A variable the program sets itself (a folder of
// the installing machine), one the project does not have, and one whose
// value leads back to itself stay unknown.
void expandKnown(std::string_view text, const CSessionVar *from,
                 const CSessionVariableManager &variables,
                 std::vector<const CSessionVar *> &through, std::size_t &budget,
                 std::vector<Piece> &pieces)
{
    std::size_t literal = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t end = pm::sessionVariableEnd(text, i);
        if (end == std::string_view::npos) {
            ++i;
            continue;
        }
        if (i > literal)
            pieces.push_back({std::string(text.substr(literal, i - literal)), from, false});
        const std::string_view name = text.substr(i, end - i);
        const CSessionVar *variable = variables.FindVariable(name);
        const bool known = variable != nullptr && variable->m_type != CSessionVar::BuiltIn &&
                           through.size() < kDeepestValue &&
                           std::find(through.begin(), through.end(), variable) == through.end() &&
                           variable->m_value.size() <= budget;
        if (known) {
            budget -= variable->m_value.size();
            through.push_back(variable);
            expandKnown(variable->m_value, variable, variables, through, budget, pieces);
            through.pop_back();
        } else {
            pieces.push_back({std::string(name), from, true});
        }
        literal = i = end;
    }
    if (literal < text.size())
        pieces.push_back({std::string(text.substr(literal)), from, false});
}

bool isDrive(std::string_view name)
{
    return name.size() == 2 && name[1] == ':' &&
           ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

// A text of a message, or the function that makes it when it is told.
template <class Text>
std::string textOf(const Text &text)
{
    if constexpr (std::is_invocable_v<const Text &>)
        return text();
    else
        return std::string(text);
}

// The checks of one build's names, each fault told once.
class NameChecks
{
public:
    NameChecks(const pm::BuildContext &context, pm::BuildReporter &reporter)
        : m_context(context), m_reporter(reporter)
    {
    }

    bool creatable() const { return m_creatable; }

    // An error of its own words.
    void fail(const std::string &message)
    {
        m_reporter.Error(message, NameCode);
        m_creatable = false;
    }

    // "<item>: its <what> <fault>, so the setup could not create a <kind> of
    // that name."
    void tell(const std::string &item, const std::string &fault, const char *kind)
    {
        m_reporter.Error(item + ": " + fault + ", so the setup could not create a " + kind +
                             " of that name.",
                         NameCode);
        m_creatable = false;
    }

    // The names of `path` the build knows whole: every one a folder, but the
    // last a `lastKind` ("file", "shortcut"; "folder" for a folder's path).
    // `item` may be a function that makes the text only when it is told.
    template <class Item>
    void checkPath(const Item &item, std::string_view path, const char *lastKind)
    {
        const std::vector<pm::WholeName> names = pm::windowsWholeNames(path);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string_view name = names[i].name;
            const bool last = i + 1 == names.size();
            const std::string_view kind = last ? lastKind : "folder";
            if (kind == "shortcut") {
                if (const std::string fault = shortcutNameFault(name); !fault.empty())
                    tell(textOf(item), "its name " + fault, "shortcut");
            } else if (const std::string fault = pm::windowsNameFault(name); !fault.empty()) {
                tell(textOf(item), std::string(kind == "folder" ? "its folder " : "its name ") + fault,
                     kind == "folder" ? "folder" : "file");
            }
        }
    }

    // A path longer than Windows opens, told once for each path.
    void checkLength(const std::string &item, std::string_view path)
    {
        if (path.size() <= pm::kWindowsLongestPath)
            return;
        const std::size_t length = pm::windowsKnownLength(path);
        if (length > pm::kWindowsLongestPath && m_toldLengths.emplace(path).second)
            tellLength(item, "its path", path, length);
    }

    void tellLength(const std::string &item, const char *what, std::string_view path,
                    std::size_t length)
    {
        m_reporter.Warning(item + ": " + what + " " + quoted(path) + " is at least " +
                               std::to_string(length) +
                               " characters long, and Windows opens no path of " +
                               std::to_string(pm::kWindowsLongestPath + 1) +
                               " characters or more unless long paths are enabled where the "
                               "setup runs.",
                           MayFailCode);
    }

    // The values the project gives the session variables that `text` uses,
    // where they make a name Windows cannot create: each variable told once.
    // `where` names the text ("the destination \"%AppFolder%\" of file ...").
    // `where` may be a function that makes the text only when it is told.
    template <class Where>
    void checkValues(std::string_view whole, const Where &where)
    {
        if (!pm::holdsSessionVariable(whole))
            return;
        // Only a name a value gave a part of is looked at: the names up to
        // the first separator after the last variable. Texts that begin
        // with the same such names (the destinations of one install
        // folder) are checked once.
        std::size_t end = pm::afterLastSessionVariable(whole);
        while (end < whole.size() && !isSeparator(whole[end]))
            ++end;
        const std::string_view text = whole.substr(0, end);
        if (m_checkedValues.contains(text))
            return;
        m_checkedValues.emplace(text);
        std::vector<Piece> pieces;
        std::vector<const CSessionVar *> through;
        std::size_t budget = kLongestExpansion;
        expandKnown(text, nullptr, m_context.project.m_SessionVars, through, budget, pieces);
        std::string expanded;
        std::vector<const CSessionVar *> from;
        std::vector<bool> unknown;
        for (const Piece &piece : pieces) {
            expanded += piece.text;
            from.insert(from.end(), piece.text.size(), piece.from);
            unknown.insert(unknown.end(), piece.text.size(), piece.unknown);
        }
        // Name by name, the root aside (a drive, a network share): one that
        // no value gave a part of is the author's own, and one that the
        // running setup completes is not known whole.
        std::size_t at = 0;
        std::size_t rootNames = 0;
        if (expanded.size() >= 2 && isSeparator(expanded[0]) && isSeparator(expanded[1])) {
            at = 2;
            rootNames = 2;
        } else if (!expanded.empty() && isSeparator(expanded[0])) {
            at = 1;
        }
        for (std::size_t index = 0; at <= expanded.size(); ++index) {
            std::size_t end = at;
            while (end < expanded.size() && !isSeparator(expanded[end]))
                ++end;
            const std::string_view name = std::string_view(expanded).substr(at, end - at);
            const CSessionVar *variable = nullptr;
            bool whole = true;
            for (std::size_t i = at; i < end; ++i) {
                whole = whole && !unknown[i];
                if (variable == nullptr)
                    variable = from[i];
            }
            const bool root = index < rootNames || (index == 0 && isDrive(name));
            if (variable != nullptr && whole && !root && name != "." && name != "..") {
                if (const std::string fault = pm::windowsNameFault(name);
                    !fault.empty() && m_toldValues.insert(variable).second)
                    m_reporter.Warning("Session variable \"" + variable->m_name + "\" is " +
                                           quoted(variable->m_value) + ", which gives " +
                                           textOf(where) +
                                           " a name Windows cannot create: " + fault +
                                           "; the setup cannot create it unless the variable "
                                           "has another value when it runs.",
                                       MayFailCode);
            }
            at = end + 1;
        }
    }

    // A target path of the setup's own: its names checked, its variables'
    // values and its length.
    void checkTarget(const std::string &item, std::string_view path, const char *lastKind,
                     const std::string &where)
    {
        checkPath(item, path, lastKind);
        checkValues(path, where);
        checkLength(item, path);
    }

private:
    const pm::BuildContext &m_context;
    pm::BuildReporter &m_reporter;
    bool m_creatable = true;
    std::set<std::string, std::less<>> m_checkedValues;
    std::set<const CSessionVar *> m_toldValues;
    std::set<std::string, std::less<>> m_toldLengths;
};

std::string joinTarget(std::string_view folder, std::string_view name)
{
    return std::string(trimmedTarget(folder)) + "\\" + std::string(name);
}

} // namespace

namespace pm {

bool TellNamesWindowsCannotCreate(const BuildContext &context, BuildReporter &reporter)
{
    const ProjectContent &copy = context.project;
    NameChecks checks(context, reporter);
    SideBySideNames names;
    std::set<std::pair<std::string, std::string>> toldPairs;
    // `item` names what is checked in a message: its text, or a function
    // that makes it only when something is told.
    const auto placeName = [&](const auto &item, std::string_view parent,
                               SideBySideNames::Placed placed) {
        const SideBySideNames::Placed *now = nullptr;
        const SideBySideNames::Placed *before = names.place(parent, std::move(placed), now);
        if (before == nullptr)
            return;
        const bool folder = now->folder;
        if (toldPairs.emplace(now->what(), before->what()).second)
            checks.tell(textOf(item),
                        std::string(folder ? "its folder " : "its name ") + quoted(now->name) +
                            " and " + before->what() +
                            " beside it are one name to Windows, which does not tell case apart",
                        folder ? "folder" : "file");
    };
    // The names of a path the author typed, after its last variable, each
    // under the path before it: folders (the last too, with `toTheEnd`)
    // that are one folder with any other spelling the author typed. `last`
    // names the last in messages ("the uninstaller's program ...").
    const auto placeTyped = [&](const auto &item, std::string_view path, bool toTheEnd,
                                const std::string &last) {
        const std::vector<WholeName> whole = windowsWholeNames(path);
        for (std::size_t i = 0; i < whole.size(); ++i) {
            const bool isLast = i + 1 == whole.size();
            const bool folder = toTheEnd || !isLast;
            SideBySideNames::Placed placed;
            placed.name = std::string(whole[i].name);
            if (isLast && !last.empty()) {
                placed.subject = last;
            } else {
                placed.prefix = "the folder";
                placed.subject = std::string(whole[i].before) + std::string(whole[i].name);
            }
            placed.folder = folder;
            placed.typed = folder;
            placeName(item, whole[i].before, std::move(placed));
        }
    };

    // The install folder, whatever uses it.
    if (const CSessionVar *appFolder = copy.m_SessionVars.FindVariable("%AppFolder%");
        appFolder != nullptr && appFolder->m_type != CSessionVar::BuiltIn)
        checks.checkValues("%AppFolder%", "the install folder \"%AppFolder%\"");

    // The uninstaller's own files and folder.
    const CUninstallData &uninstall = copy.m_UninstallData;
    if (uninstall.m_CreateUninstall != 0) {
        const std::string program =
            "Uninstaller's program " + quoted(uninstall.m_UninstallEXELocation);
        checks.checkTarget(program, uninstall.m_UninstallEXELocation, "file",
                           "the uninstaller's program " + quoted(uninstall.m_UninstallEXELocation));
        placeTyped(program, uninstall.m_UninstallEXELocation, false,
                   "the uninstaller's program " + quoted(uninstall.m_UninstallEXELocation));
        const std::string folder =
            "Uninstaller's folder " + quoted(uninstall.m_UninstallFilesFolder);
        checks.checkTarget(folder, uninstall.m_UninstallFilesFolder, "folder",
                           "the uninstaller's folder " + quoted(uninstall.m_UninstallFilesFolder));
        placeTyped(folder, uninstall.m_UninstallFilesFolder, true,
                   "the uninstaller's folder " + quoted(uninstall.m_UninstallFilesFolder));
        const std::string configuration =
            "Uninstaller's configuration file " + quoted(uninstall.m_CfgFile);
        const std::string configurationPath =
            joinTarget(uninstall.m_UninstallFilesFolder, uninstall.m_CfgFile);
        checks.checkPath(configuration, uninstall.m_CfgFile, "file");
        checks.checkValues(uninstall.m_CfgFile, "the uninstaller's configuration file " +
                                                    quoted(uninstall.m_CfgFile));
        checks.checkLength(configuration, configurationPath);
        placeTyped(configuration, configurationPath, false,
                   "the uninstaller's configuration file " + quoted(configurationPath));
        if (uninstall.m_CreateAppFldSC != 0) {
            const std::string shortcut = "Uninstall shortcut " + quoted(uninstall.m_AppFldSCDesc);
            checks.checkPath(shortcut, uninstall.m_AppFldSCDesc, "shortcut");
            checks.checkValues(uninstall.m_AppFldSCDesc,
                               "the uninstall shortcut " + quoted(uninstall.m_AppFldSCDesc));
        }
        if (uninstall.m_LFCreate != 0)
            checks.checkTarget("Uninstaller's log " + quoted(uninstall.m_LFFilename),
                               uninstall.m_LFFilename, "file",
                               "the uninstaller's log " + quoted(uninstall.m_LFFilename));
    }
    const CProjectData &project = copy.m_ProjectData;
    if (project.m_LFCreate != 0)
        checks.checkTarget("Install log " + quoted(project.m_LFFilename), project.m_LFFilename,
                           "file", "the install log " + quoted(project.m_LFFilename));

    // The folder each module's support files are unpacked into (their own
    // names are checked where the configuration file records them).
    for (const auto &module : project.m_DependencyModules) {
        if (module == nullptr)
            continue;
        const std::string item = "Dependency module " + quoted(module->m_Name);
        checks.checkTarget(item, module->m_RuntimeTempFolder, "folder",
                           "the runtime folder " + quoted(module->m_RuntimeTempFolder) +
                               " of dependency module " + quoted(module->m_Name));
    }
    // A plugin finds its support files by their names in the folder the
    // header files are unpacked into.
    for (const SetupHeaderFile &file : context.outputs.names.HeaderFiles()) {
        if (file.kind != SetupFileKind::PluginSupport)
            continue;
        if (const std::string fault = windowsNameFault(file.name); !fault.empty())
            checks.tell("Support file " + quoted(shownHostPath(file.source)) + " of plugin " +
                            quoted(file.owner),
                        "its name " + fault, "file");
    }

    std::set<std::string, std::less<>> toldFolders;
    // A path too long for Windows: the folder that makes it so, once; or
    // the first file of a folder whose name makes it so.
    std::set<std::string, std::less<>> toldLongFolders;
    std::set<std::string, std::less<>> toldLongFiles;
    std::set<std::string, std::less<>> typedDestinations;
    std::set<std::string, std::less<>> customShortcutFolders;
    for (const CSetupFileDataList *list : {&copy.m_ArchiveFiles, &copy.m_ExternalFiles}) {
        // The folders the entry before placed: a folder reference's files
        // come folder by folder, so an entry looks only at the folders its
        // predecessor did not, and a deep tree costs what its entries do.
        const CSetupFileData *previous = nullptr;
        std::string previousParent;
        for (const auto &entry : *list) {
            if (entry->m_FldRef != 0)
                continue;
            // Named only when something is told.
            const auto item = [&entry] { return "File " + quoted(entry->m_FullName); };
            const std::vector<std::string> &folders = entry->m_DestSubFolders;
            // The destination ends in the folders a folder reference adds;
            // before them lies the author's own.
            const std::string destination(trimmedTarget(entry->m_Dest));
            std::string added;
            for (const std::string &folder : folders)
                added += "\\" + folder;
            const bool addsFolders =
                destination.size() >= added.size() &&
                destination.compare(destination.size() - added.size(), added.size(), added) == 0;
            const std::string parent =
                addsFolders ? destination.substr(0, destination.size() - added.size())
                            : std::string();
            std::size_t common = 0;
            if (previous != nullptr && addsFolders && parent == previousParent) {
                const std::vector<std::string> &before = previous->m_DestSubFolders;
                while (common < folders.size() && common < before.size() &&
                       folders[common] == before[common])
                    ++common;
                // The same folders on this machine too.
                if (common > 0 && hostFolderAbove(entry->m_Source, folders.size() - common) !=
                                      hostFolderAbove(previous->m_Source, before.size() - common))
                    common = 0;
            }
            previous = addsFolders ? entry.get() : nullptr;
            previousParent = parent;

            // The author's destination, once for all its files: the names it
            // holds after its last variable, the values of its variables.
            const std::string &typed = addsFolders ? parent : destination;
            if (typedDestinations.insert(typed).second) {
                checks.checkPath(item, typed, "folder");
                checks.checkValues(typed, [&] {
                    return "the destination " + quoted(typed) + " of file " +
                           quoted(entry->m_FullName);
                });
                placeTyped(item, typed, true, std::string());
            }

            // Each folder is told once, with the first file found in it; the
            // file's folder on this machine ends in these folders.
            std::vector<std::string> paths(folders.size());
            std::string path = entry->m_Source;
            while (path.size() > 1 && path.back() == '/')
                path.pop_back();
            for (std::size_t i = folders.size(); i-- > common;) {
                paths[i] = path;
                path.resize(std::min(path.size(), path.rfind('/')));
            }
            for (std::size_t i = common; i < folders.size(); ++i) {
                const std::string fault = windowsNameFault(folders[i]);
                if (!fault.empty() && toldFolders.insert(paths[i]).second)
                    checks.tell(item(), "its folder " + fault, "folder");
            }
            if (entry->m_FileName.empty()) {
                checks.fail(item() + ": it has no file name, so the setup could not create it.");
                continue;
            }
            if (const std::string fault = windowsNameFault(entry->m_FileName); !fault.empty())
                checks.tell(item(), "its name " + fault, "file");

            if (addsFolders) {
                std::string folderParent = parent;
                for (std::size_t i = 0; i < folders.size(); ++i) {
                    if (i >= common) {
                        SideBySideNames::Placed placed;
                        placed.name = folders[i];
                        placed.prefix = "the folder";
                        placed.subject = paths[i];
                        placed.folder = true;
                        placeName(item, folderParent, std::move(placed));
                    }
                    folderParent += "\\" + folders[i];
                }
            }
            SideBySideNames::Placed file;
            file.name = entry->m_FileName;
            file.prefix = "the file";
            file.subjectOf = &entry->m_FullName;
            placeName(item, destination, std::move(file));

            // A path longer than Windows opens: the first folder of it that
            // is, once, or else the file, once for each folder.
            if (destination.size() + 1 + entry->m_FileName.size() > kWindowsLongestPath) {
                const std::size_t from = afterLastSessionVariable(destination);
                std::size_t length = 0;
                std::size_t crossing = std::string::npos;
                for (std::size_t at = from; at < destination.size();) {
                    std::size_t end = at;
                    while (end < destination.size() && !isSeparator(destination[end]))
                        ++end;
                    // The name with the separator after it.
                    const std::size_t next = std::min(end + 1, destination.size());
                    length += windowsCharacterCount(
                        std::string_view(destination).substr(at, next - at));
                    if (length > kWindowsLongestPath) {
                        crossing = end;
                        break;
                    }
                    at = end + 1;
                }
                if (crossing != std::string::npos) {
                    const std::string folder = destination.substr(0, crossing);
                    if (toldLongFolders.insert(folder).second)
                        checks.tellLength(item(), "its folder", folder, length);
                } else if (const std::size_t whole =
                               length + 1 + windowsCharacterCount(entry->m_FileName);
                           whole > kWindowsLongestPath &&
                           toldLongFiles.insert(destination).second) {
                    checks.tellLength(item(), "its path",
                                      joinTarget(destination, entry->m_FileName), whole);
                }
            }

            // Its shortcuts: each a file of its name in each folder chosen.
            if (entry->HasShortcuts() && !entry->m_SCDesc.empty()) {
                checks.checkPath("Shortcut " + quoted(entry->m_SCDesc) + " of file " +
                                     quoted(entry->m_FullName),
                                 entry->m_SCDesc, "shortcut");
                checks.checkValues(entry->m_SCDesc, [&] {
                    return "the shortcut " + quoted(entry->m_SCDesc) + " of file " +
                           quoted(entry->m_FullName);
                });
            }
            if (entry->m_SCCust != 0 && customShortcutFolders.insert(entry->m_CustSCPath).second)
                checks.checkTarget("Shortcut folder " + quoted(entry->m_CustSCPath) + " of file " +
                                       quoted(entry->m_FullName),
                                   entry->m_CustSCPath, "folder",
                                   "the shortcut folder " + quoted(entry->m_CustSCPath) +
                                       " of file " + quoted(entry->m_FullName));
        }
    }
    return checks.creatable();
}

void TellSharedDestinations(const BuildContext &context, BuildReporter &reporter)
{
    const auto told = [&](const std::string &text) {
        reporter.Warning("File Destination Shared - " + text, codes::kFileDestinationShared);
    };
    // Files installed under different conditions may be meant for different
    // machines.
    const auto sameConditions = [](const CSetupFileData *a, const CSetupFileData *b) {
        return a == nullptr || b == nullptr || (a->m_OS == b->m_OS && a->m_RTCond == b->m_RTCond);
    };
    struct Placed
    {
        // None for the uninstaller's own.
        const CSetupFileData *entry;
        // The source shown, or what of the uninstaller's takes the place.
        std::string source;
        std::string foldedSource;
    };
    // Each target path, as Windows folds it, with what the setup puts there.
    std::unordered_map<std::string, std::vector<Placed>> placed;
    // Each shortcut, by its folder and its name as Windows folds them.
    std::unordered_map<std::string, std::vector<Placed>> shortcuts;
    const CUninstallData &uninstall = context.project.m_UninstallData;
    if (uninstall.m_CreateUninstall != 0) {
        placed[windowsFoldedPath(uninstall.m_UninstallEXELocation)].push_back(
            {nullptr, "program", {}});
        placed[windowsFoldedPath(
                   joinTarget(uninstall.m_UninstallFilesFolder, uninstall.m_CfgFile))]
            .push_back({nullptr, "configuration file", {}});
        if (uninstall.m_CreateAppFldSC != 0)
            shortcuts[std::string("AppFolder\n") + windowsFoldedPath(uninstall.m_AppFldSCDesc)]
                .push_back({nullptr, "uninstall shortcut", {}});
    }
    // Places `here` at `key`: told when something else with the same
    // conditions is there; the same file twice is one.
    const auto place = [&](std::vector<Placed> &before, Placed here,
                           const auto &tellClash) {
        const auto same = std::any_of(before.begin(), before.end(), [&](const Placed &p) {
            return p.entry != nullptr && p.foldedSource == here.foldedSource;
        });
        if (same)
            return;
        const auto clash = std::find_if(before.begin(), before.end(), [&](const Placed &p) {
            return sameConditions(p.entry, here.entry);
        });
        if (clash != before.end())
            tellClash(*clash);
        before.push_back(std::move(here));
    };
    // The shortcut folders a file entry may choose, as the file list names
    // them; a custom one by its path.
    struct ShortcutFolder
    {
        std::uint8_t CSetupFileData::*chosen;
        const char *name;
    };
    static constexpr ShortcutFolder kShortcutFolders[] = {
        {&CSetupFileData::m_SCStartRoot, "Start Menu"},
        {&CSetupFileData::m_SCStartProgs, "Start Menu > Programs"},
        {&CSetupFileData::m_SCAppFld, "Start Menu > AppFolder"},
        {&CSetupFileData::m_SCStartup, "Startup"},
        {&CSetupFileData::m_SCDesk, "Desktop"},
        {&CSetupFileData::m_SCQLaunch, "Quick Launch"},
    };
    // A file's target as Windows folds it; the files of one destination
    // come one after another, which is folded once for them.
    std::string lastDestination;
    std::string lastFolded;
    const auto foldedTarget = [&](const std::string &destination, std::string_view name) {
        const std::string_view folder = trimmedTarget(destination);
        std::string_view trimmed = name;
        while (!trimmed.empty() && (trimmed.back() == '.' || trimmed.back() == ' '))
            trimmed.remove_suffix(1);
        // A name that is no plain name ("..", "a\b") folds with its folder.
        if (trimmed.empty() || trimmed.find_first_of("\\/") != std::string_view::npos)
            return windowsFoldedPath(joinTarget(folder, name));
        if (folder != lastDestination) {
            lastDestination = folder;
            lastFolded = windowsFoldedPath(joinTarget(folder, "x"));
            lastFolded.pop_back();
        }
        return lastFolded + windowsFoldedPath(name);
    };
    for (const CSetupFileDataList *list :
         {&context.project.m_ArchiveFiles, &context.project.m_ExternalFiles}) {
        const bool archive = list == &context.project.m_ArchiveFiles;
        for (const auto &entry : *list) {
            if (entry == nullptr || entry->m_FldRef != 0)
                continue;
            const std::string source = EntryFile(context, *entry, archive).shown();
            Placed here{entry.get(), source, toUpperCase(source)};
            const auto tellFile = [&](const Placed &clash) {
                std::string target = joinTarget(entry->m_Dest, entry->m_FileName);
                std::replace(target.begin(), target.end(), '/', '\\');
                if (clash.entry == nullptr)
                    told("A file of the file list and the uninstaller's " + clash.source +
                         " install to the same destination: \"" + source + "\" -> \"" +
                         target + "\"");
                else
                    told("Two files of the file list install to the same destination: \"" +
                         clash.source + "\" and \"" + source + "\" -> \"" + target + "\"");
            };
            place(placed[foldedTarget(entry->m_Dest, entry->m_FileName)], here, tellFile);
            if (!entry->HasShortcuts() || entry->m_SCDesc.empty())
                continue;
            const std::string name = windowsFoldedPath(entry->m_SCDesc);
            const auto shortcut = [&](const std::string &folderKey, const std::string &shown) {
                place(shortcuts[folderKey + '\n' + name], here, [&](const Placed &clash) {
                    if (clash.entry == nullptr)
                        told("A shortcut of the file list and the uninstall shortcut take the "
                             "same name in one folder: \"" +
                             source + "\" -> \"" + entry->m_SCDesc + "\" (" + shown + ")");
                    else
                        told("Two shortcuts of the file list take the same name in one folder: "
                             "\"" +
                             clash.source + "\" and \"" + source + "\" -> \"" + entry->m_SCDesc +
                             "\" (" + shown + ")");
                });
            };
            for (const ShortcutFolder &folder : kShortcutFolders)
                if ((*entry).*folder.chosen != 0)
                    shortcut(folder.chosen == &CSetupFileData::m_SCAppFld ? "AppFolder"
                                                                           : folder.name,
                             folder.name);
            if (entry->m_SCCust != 0)
                shortcut("\\" + windowsFoldedPath(entry->m_CustSCPath), entry->m_CustSCPath);
        }
    }
}

} // namespace pm
