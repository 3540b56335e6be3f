// The names the setup creates on the installing machine, as Windows takes
// them: names Windows cannot create, and a file and a folder one folder
// cannot hold side by side, end the build; a value of a session variable
// that makes such a name and a path longer than Windows opens are told; two
// things the setup puts at one place are told.

#include "builder/BuildSteps.h"
#include "builder/BuildCodes.h"

#include "foundation/text/CaseFold.h"
#include "foundation/text/WindowsFileNames.h"
#include "project/content/CProjectData.h"
#include "project/settings/CDependencyFile.h"
#include "project/settings/CSetupDependency.h"
#include "project/settings/CUninstallData.h"
#include "project/variables/CSessionVar.h"
#include "project/variables/CSessionVariableManager.h"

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

std::string joinTarget(std::string_view folder, std::string_view name)
{
    return std::string(trimmedTarget(folder)) + "\\" + std::string(name);
}

// Whether two things of the setup may be made on one machine: each file
// entry's under its operating-system and script conditions, the setup's own
// (none given) always. Entries of other conditions may be meant for other
// machines.
bool sameConditions(const CSetupFileData *a, const CSetupFileData *b)
{
    return a == nullptr || b == nullptr || (a->m_OS == b->m_OS && a->m_RTCond == b->m_RTCond);
}

// Whether what `a` makes is made whenever what `b` makes is.
bool madeWhenever(const CSetupFileData *a, const CSetupFileData *b)
{
    return a == nullptr || (b != nullptr && a->m_OS == b->m_OS && a->m_RTCond == b->m_RTCond);
}

// Whether a target path names a file: its last name is one, or a
// variable's value gives it ("%AppFolder%\" and "%AppFolder%\." do not).
// A last name that is a folder's variable alone names that folder: the
// install folder "%AppFolder%", one the project holds as a folder (the
// program group's name), or a folder the running setup sets ("%TempFolder%").
bool namesAFile(std::string_view path, const CSessionVariableManager &variables)
{
    std::size_t begin = path.size();
    while (begin > 0 && !isSeparator(path[begin - 1]))
        --begin;
    const std::string_view last = path.substr(begin);
    if (last.empty() || last == "." || last == "..")
        return false;
    if (pm::sessionVariableEnd(last, 0) != last.size())
        return true;
    if (last == "%AppFolder%")
        return false;
    const CSessionVar *variable = variables.FindVariable(last);
    return variable == nullptr ||
           !(variable->m_type == CSessionVar::FolderDefault ||
             (variable->m_type == CSessionVar::BuiltIn &&
              last.find("Folder") != std::string_view::npos));
}

// Whether a target path begins where the setup knows: at a variable, a drive
// or a root. A relative one ("DepTmp") lies where the runtime puts it.
bool anchored(std::string_view path)
{
    return pm::holdsSessionVariable(path) || (!path.empty() && isSeparator(path[0])) ||
           (path.size() >= 2 && path[1] == ':');
}

// The names one target folder of the setup is given, each with what it is
// and the file entry it is made for: Windows takes names as it folds them,
// so a file "data" and a folder "Data" made on one machine cannot stand
// side by side there. Two folders of one name are one folder, which takes
// the files of both; two files at one name are the file lists' warning
// (TellSharedDestinations), not a fault of this kind.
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
        // The file entry whose conditions make it; none for the setup's own.
        const CSetupFileData *entry = nullptr;

        std::string what() const
        {
            const std::string &text = subjectOf != nullptr ? *subjectOf : subject;
            return prefix != nullptr ? std::string(prefix) + " " + quoted(text) : text;
        }
    };
    // Places `placed` in the target folder `parent`: what was placed there
    // before under the same name to Windows that it cannot stand beside on
    // one machine; none otherwise. `now` is then what was placed.
    const Placed *place(std::string_view parent, Placed placed, const Placed *&now)
    {
        // The files of one folder come one after another: the folder's
        // names are found once for them all.
        if (m_lastNames == nullptr || parent != m_lastParent) {
            m_lastParent = parent;
            m_lastNames = &m_folders[pm::windowsFoldedFolder(parent)];
        }
        std::vector<Placed> &same = (*m_lastNames)[pm::windowsFoldedPath(placed.name)];
        for (const Placed &before : same)
            if (before.name == placed.name && before.folder == placed.folder &&
                madeWhenever(before.entry, placed.entry))
                return nullptr;
        same.push_back(std::move(placed));
        now = &same.back();
        for (const Placed &before : same) {
            if (&before == now || before.folder == now->folder)
                continue;
            if (sameConditions(before.entry, now->entry))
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

// Why Windows takes the names `a` and `b` for one.
std::string oneNameReason(std::string_view a, std::string_view b)
{
    if (pm::equalsNoCase(a, b))
        return "which does not tell case apart";
    return std::string(pm::windowsMadeName(a) == pm::windowsMadeName(b)
                           ? "which"
                           : "which does not tell case apart and") +
           " takes the dots and spaces that end a name off it";
}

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

// Whether the ":" at `at` of a path's first name of a folder makes a drive:
// it ends the name, after one letter or a variable ("%Drive%:").
bool isDriveColon(std::string_view name, std::size_t at)
{
    if (name[at] != ':' || at + 1 != name.size())
        return false;
    const bool letter = at == 1 && ((name[0] >= 'A' && name[0] <= 'Z') ||
                                    (name[0] >= 'a' && name[0] <= 'z'));
    return letter || (at > 0 && pm::sessionVariableEnd(name, 0) == at);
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

    // The names of a path the author typed that the build knows whole: every
    // one a folder, but the last a `lastKind` ("file", "shortcut"; "folder"
    // for a folder's path). Windows makes a name that ends in dots or spaces
    // without them; a path through a folder loses only one final dot, so a
    // folder's name ending in a space or in more dots is told, with what
    // Windows refuses. A file's path must name one. `item` may be a function
    // that makes the text only when it is told.
    template <class Item>
    void checkPath(const Item &item, std::string_view path, const char *lastKind)
    {
        const std::string_view kindOfLast(lastKind);
        if (kindOfLast == "file" && !namesAFile(path, m_context.project.m_SessionVars)) {
            fail(textOf(item) + ": it has no file name, so the setup could not create it.");
            return;
        }
        const std::vector<pm::WholeName> names = pm::windowsWholeNames(path);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string_view name = names[i].name;
            const std::string_view kind = i + 1 == names.size() ? kindOfLast : "folder";
            if (kind == "shortcut") {
                if (const std::string fault = pm::windowsShortcutNameFault(name); !fault.empty())
                    tell(textOf(item), "its name " + fault, "shortcut");
            } else if (const std::string fault = kind == "folder"
                                                     ? pm::windowsFolderNameFault(name)
                                                     : pm::windowsMadeNameFault(name);
                       !fault.empty()) {
                tell(textOf(item),
                     std::string(kind == "folder" ? "its folder " : "its name ") + fault,
                     kind == "folder" ? "folder" : "file");
            }
        }
        checkTypedBesideVariable(item, path, lastKind);
    }

    // A character Windows refuses that the author typed beside the path's
    // last variable ("Uninstall: %ProductName%"): whatever the value, the
    // name holds it. So does a folder's name of the author's that ends in a
    // space or in more than one dot after the variable ("%ProductName% \x"),
    // which a path through the folder keeps. A drive's ":" after a variable
    // ("%Drive%:") and a network share's names are no names the setup makes.
    template <class Item>
    void checkTypedBesideVariable(const Item &item, std::string_view path, const char *lastKind)
    {
        const std::size_t after = pm::afterLastSessionVariable(path);
        if (after == 0)
            return;
        std::size_t begin = after;
        while (begin > 0 && !isSeparator(path[begin - 1]))
            --begin;
        std::size_t end = after;
        while (end < path.size() && !isSeparator(path[end]))
            ++end;
        if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
            std::size_t separators = 0;
            for (std::size_t i = 2; i < begin; ++i)
                separators += isSeparator(path[i]) ? 1 : 0;
            if (separators < 2)
                return;
        }
        const std::string_view name = path.substr(begin, end - begin);
        const bool folder = end < path.size() || std::string_view(lastKind) == "folder";
        for (std::size_t i = 0; i < name.size();) {
            if (const std::size_t variable = pm::sessionVariableEnd(name, i);
                variable != std::string_view::npos) {
                i = variable;
                continue;
            }
            if (pm::isRefusedInWindowsNames(name[i]) &&
                !(begin == 0 && folder && isDriveColon(name, i))) {
                const char *kind = folder ? "folder" : lastKind;
                tell(textOf(item),
                     std::string(folder ? "its folder " : "its name ") + quoted(name) + " " +
                         pm::windowsRefusedCharacter(name.substr(i, 1)),
                     kind);
                return;
            }
            ++i;
        }
        // Judged after a character of the value's: whatever the value, the
        // folder's name ends so.
        if (folder)
            if (const std::string fault = pm::windowsFolderEndFault(
                    "_" + std::string(path.substr(after, end - after)), name);
                !fault.empty())
                tell(textOf(item), "its folder " + fault, "folder");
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
    // where they make a name Windows cannot create (its last name a
    // `lastKind`, as checkPath takes it): each variable told once. What the
    // author typed beside a variable is checkPath's. `where` names the text
    // ("the destination \"%AppFolder%\" of file ...") and may be a function
    // that makes the text only when it is told.
    template <class Where>
    void checkValues(std::string_view whole, const Where &where, const char *lastKind)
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
        const std::string_view kindOfLast = end == whole.size() ? lastKind : "folder";
        std::string key = std::string(text) + '\n' + std::string(kindOfLast);
        if (m_checkedValues.contains(key))
            return;
        m_checkedValues.emplace(std::move(key));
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
                // The author's own characters are told where they are typed:
                // only what the values bring is judged here.
                std::string judged(name);
                for (std::size_t i = 0; i < judged.size(); ++i)
                    if (from[at + i] == nullptr && pm::isRefusedInWindowsNames(judged[i]))
                        judged[i] = '_';
                const bool folder = end < expanded.size() || kindOfLast == "folder";
                if (folder && end == expanded.size()) {
                    // The name of the last variable: the dots and spaces the
                    // author typed after it that a path through the folder
                    // keeps are told where typed (checkTypedBesideVariable).
                    std::size_t typed = judged.size();
                    while (typed > 0 && from[at + typed - 1] == nullptr)
                        --typed;
                    if (!pm::windowsFolderEndFault("_" + judged.substr(typed)).empty())
                        while (judged.size() > typed &&
                               (judged.back() == '.' || judged.back() == ' '))
                            judged.pop_back();
                }
                const std::string fault = end == expanded.size() && kindOfLast == "shortcut"
                                              ? pm::windowsShortcutNameFault(judged, name)
                                          : folder ? pm::windowsFolderNameFault(judged, name)
                                                   : pm::windowsMadeNameFault(judged, name);
                // The value that holds the character refused, else the first
                // of the name.
                for (std::size_t i = 0; i < judged.size(); ++i)
                    if (pm::isRefusedInWindowsNames(judged[i])) {
                        variable = from[at + i];
                        break;
                    }
                if (!fault.empty() && m_toldValues.insert(variable).second)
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
        checkValues(path, where, lastKind);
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
                            " and " + before->what() + " beside it are one name to Windows, " +
                            oneNameReason(now->name, before->name),
                        folder ? "folder" : "file");
    };
    // The names of a path the author typed, after its last variable, each
    // under the path before it, made for `entry` (none: the setup's own):
    // folders, but the last a file unless `toTheEnd`. `last` names the last
    // in messages ("the uninstaller's program ...").
    const auto placeTyped = [&](const auto &item, std::string_view path, bool toTheEnd,
                                const std::string &last, const CSetupFileData *entry) {
        const std::vector<WholeName> whole = windowsWholeNames(path);
        for (std::size_t i = 0; i < whole.size(); ++i) {
            const bool isLast = i + 1 == whole.size();
            SideBySideNames::Placed placed;
            placed.name = std::string(whole[i].name);
            if (isLast && !last.empty()) {
                placed.subject = last;
            } else {
                placed.prefix = "the folder";
                placed.subject = std::string(whole[i].before) + std::string(whole[i].name);
            }
            placed.folder = toTheEnd || !isLast;
            placed.entry = entry;
            placeName(item, whole[i].before, std::move(placed));
        }
    };
    // A file the setup makes at a path of its own, and its checks. A log
    // without a name is none.
    const auto ownFile = [&](const std::string &item, std::string_view path,
                             const std::string &what, bool log) {
        if (log && path.empty())
            return;
        checks.checkTarget(item, path, "file", what);
        if (namesAFile(path, copy.m_SessionVars))
            placeTyped(item, path, false, what, nullptr);
    };

    // The install folder, whatever uses it, and the program group, when a
    // shortcut goes there.
    const auto checkFolderValue = [&](const char *variable, const std::string &what) {
        if (const CSessionVar *value = copy.m_SessionVars.FindVariable(variable);
            value != nullptr && value->m_type != CSessionVar::BuiltIn)
            checks.checkValues(variable, what, "folder");
    };
    checkFolderValue("%AppFolder%", "the install folder \"%AppFolder%\"");
    bool programGroup =
        copy.m_UninstallData.m_CreateUninstall != 0 && copy.m_UninstallData.m_CreateAppFldSC != 0;
    for (const CSetupFileDataList *list : {&copy.m_ArchiveFiles, &copy.m_ExternalFiles})
        for (const auto &entry : *list)
            programGroup = programGroup || (entry->m_FldRef == 0 && entry->m_SCAppFld != 0 &&
                                            !entry->m_SCDesc.empty());
    if (programGroup)
        checkFolderValue("%AppShortcutFolderName%",
                         "the program group \"%AppShortcutFolderName%\"");

    // The uninstaller's own files and folder.
    const CUninstallData &uninstall = copy.m_UninstallData;
    if (uninstall.m_CreateUninstall != 0) {
        ownFile("Uninstaller's program " + quoted(uninstall.m_UninstallEXELocation),
                uninstall.m_UninstallEXELocation,
                "the uninstaller's program " + quoted(uninstall.m_UninstallEXELocation), false);
        const std::string folder =
            "Uninstaller's folder " + quoted(uninstall.m_UninstallFilesFolder);
        checks.checkTarget(folder, uninstall.m_UninstallFilesFolder, "folder",
                           "the uninstaller's folder " + quoted(uninstall.m_UninstallFilesFolder));
        placeTyped(folder, uninstall.m_UninstallFilesFolder, true,
                   "the uninstaller's folder " + quoted(uninstall.m_UninstallFilesFolder),
                   nullptr);
        const std::string configuration =
            "Uninstaller's configuration file " + quoted(uninstall.m_CfgFile);
        const std::string configurationPath =
            joinTarget(uninstall.m_UninstallFilesFolder, uninstall.m_CfgFile);
        checks.checkPath(configuration, uninstall.m_CfgFile, "file");
        checks.checkValues(uninstall.m_CfgFile,
                           "the uninstaller's configuration file " + quoted(uninstall.m_CfgFile),
                           "file");
        checks.checkLength(configuration, configurationPath);
        if (namesAFile(uninstall.m_CfgFile, copy.m_SessionVars))
            placeTyped(configuration, configurationPath, false,
                       "the uninstaller's configuration file " + quoted(configurationPath),
                       nullptr);
        if (uninstall.m_CreateAppFldSC != 0) {
            const std::string shortcut = "Uninstall shortcut " + quoted(uninstall.m_AppFldSCDesc);
            checks.checkPath(shortcut, uninstall.m_AppFldSCDesc, "shortcut");
            checks.checkValues(uninstall.m_AppFldSCDesc,
                               "the uninstall shortcut " + quoted(uninstall.m_AppFldSCDesc),
                               "shortcut");
        }
        if (uninstall.m_LFCreate != 0)
            ownFile("Uninstaller's log " + quoted(uninstall.m_LFFilename), uninstall.m_LFFilename,
                    "the uninstaller's log " + quoted(uninstall.m_LFFilename), true);
    }
    const CProjectData &project = copy.m_ProjectData;
    if (project.m_LFCreate != 0)
        ownFile("Install log " + quoted(project.m_LFFilename), project.m_LFFilename,
                "the install log " + quoted(project.m_LFFilename), true);

    // The folder each module's support files are unpacked into (their own
    // names are checked where the configuration file records them), and
    // the paths they take there.
    for (const auto &module : project.m_DependencyModules) {
        if (module == nullptr)
            continue;
        const std::string item = "Dependency module " + quoted(module->m_Name);
        const std::string &folder = module->m_RuntimeTempFolder;
        const std::string what =
            "the runtime folder " + quoted(folder) + " of dependency module " +
            quoted(module->m_Name);
        checks.checkTarget(item, folder, "folder", what);
        if (anchored(folder))
            placeTyped(item, folder, true, what, nullptr);
        for (const auto &support : module->m_SupportFiles)
            if (support != nullptr)
                checks.checkLength("Dependency file " +
                                       quoted(support->m_DataPath.empty()
                                                  ? support->m_File
                                                  : shownHostPath(support->m_DataPath)),
                                   joinTarget(folder, setupFileName(support->m_File)));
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
    // The destinations and custom shortcut folders checked, each once; and
    // placed, once for each set of conditions they are made under.
    std::set<std::string, std::less<>> checkedDestinations;
    std::set<std::string, std::less<>> checkedShortcutFolders;
    std::set<std::string, std::less<>> placedFolders;
    const auto placedOnce = [&](const CSetupFileData &entry, std::string_view path) {
        std::string key(path);
        key += '\n' + entry.m_RTCond + '\n';
        for (const std::uint16_t word : entry.m_OS)
            key += std::to_string(word) + ' ';
        return placedFolders.insert(std::move(key)).second;
    };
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
            if (previous != nullptr && addsFolders && parent == previousParent &&
                madeWhenever(previous, entry.get()) && madeWhenever(entry.get(), previous)) {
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
            if (checkedDestinations.insert(typed).second) {
                checks.checkPath(item, typed, "folder");
                checks.checkValues(
                    typed,
                    [&] {
                        return "the destination " + quoted(typed) + " of file " +
                               quoted(entry->m_FullName);
                    },
                    "folder");
            }
            if (placedOnce(*entry, typed))
                placeTyped(item, typed, true, std::string(), entry.get());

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
                        placed.entry = entry.get();
                        placeName(item, folderParent, std::move(placed));
                    }
                    folderParent += "\\" + folders[i];
                }
            }
            SideBySideNames::Placed file;
            file.name = entry->m_FileName;
            file.prefix = "the file";
            file.subjectOf = &entry->m_FullName;
            file.entry = entry.get();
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

            // Its shortcuts: each the file of its name and ".lnk" in each
            // folder chosen.
            if (!entry->HasShortcuts() || entry->m_SCDesc.empty())
                continue;
            const auto shortcut = [&] {
                return "Shortcut " + quoted(entry->m_SCDesc) + " of file " +
                       quoted(entry->m_FullName);
            };
            checks.checkPath(shortcut, entry->m_SCDesc, "shortcut");
            checks.checkValues(
                entry->m_SCDesc,
                [&] {
                    return "the shortcut " + quoted(entry->m_SCDesc) + " of file " +
                           quoted(entry->m_FullName);
                },
                "shortcut");
            if (entry->m_SCCust == 0)
                continue;
            const std::string &custom = entry->m_CustSCPath;
            if (checkedShortcutFolders.insert(custom).second)
                checks.checkTarget("Shortcut folder " + quoted(custom) + " of file " +
                                       quoted(entry->m_FullName),
                                   custom, "folder",
                                   "the shortcut folder " + quoted(custom) + " of file " +
                                       quoted(entry->m_FullName));
            const std::string link = joinTarget(custom, entry->m_SCDesc + ".lnk");
            checks.checkLength(shortcut(), link);
            if (placedOnce(*entry, custom))
                placeTyped(shortcut, custom, true, std::string(), entry.get());
            placeTyped(shortcut, link, false,
                       "the shortcut " + quoted(entry->m_SCDesc) + " of file " +
                           quoted(entry->m_FullName),
                       entry.get());
        }
    }
    return checks.creatable();
}

void TellSharedDestinations(const BuildContext &context, BuildReporter &reporter)
{
    const auto told = [&](const std::string &text) {
        reporter.Warning("File Destination Shared - " + text, codes::kFileDestinationShared);
    };
    // One thing the setup makes at a target path.
    struct Placed
    {
        // The file entry it is made for; none for the setup's own.
        const CSetupFileData *entry = nullptr;
        // The source of the entry's file as this machine names it, or what
        // of the setup's own it is ("the uninstaller's program").
        std::string source;
        // A shortcut: its name, and its folder as the file list names it.
        const std::string *shortcut = nullptr;
        std::string folder;
        // The path as written, for messages.
        std::string target;
        bool log = false;
        std::size_t id = 0;
        // Whether the entry is of the archive list.
        bool archive = false;

        std::string described() const
        {
            if (entry == nullptr)
                return source;
            if (shortcut != nullptr)
                return "the shortcut \"" + *shortcut + "\" of \"" + source + "\" (" + folder + ")";
            return "the file \"" + source + "\"";
        }
    };
    // Each target path, as Windows folds it, with what the setup puts there.
    std::unordered_map<std::string, std::vector<Placed>> placed;
    std::set<std::pair<std::size_t, std::size_t>> toldPairs;
    std::size_t placements = 0;
    const auto tell = [&](const Placed &earlier, const Placed &later) {
        if (!toldPairs.emplace(earlier.id, later.id).second)
            return;
        const bool laterFile = later.entry != nullptr && later.shortcut == nullptr;
        const bool earlierFile = earlier.entry != nullptr && earlier.shortcut == nullptr;
        if (laterFile && earlierFile) {
            told("Two files of the file list install to the same destination: \"" +
                 earlier.source + "\" and \"" + later.source + "\" -> \"" + later.target + "\"");
        } else if (laterFile && earlier.entry == nullptr && earlier.shortcut == nullptr) {
            told("A file of the file list and " + earlier.source +
                 " install to the same destination: \"" + later.source + "\" -> \"" +
                 later.target + "\"");
        } else if (later.shortcut != nullptr && earlier.shortcut != nullptr &&
                   later.entry != nullptr) {
            told(earlier.entry == nullptr
                     ? "A shortcut of the file list and the uninstall shortcut take the same "
                       "name in one folder: \"" +
                           later.source + "\" -> \"" + *later.shortcut + "\" (" + later.folder +
                           ")"
                     : "Two shortcuts of the file list take the same name in one folder: \"" +
                           earlier.source + "\" and \"" + later.source + "\" -> \"" +
                           *later.shortcut + "\" (" + later.folder + ")");
        } else {
            std::string first = earlier.described();
            if (!first.empty() && first[0] >= 'a' && first[0] <= 'z')
                first[0] = static_cast<char>(first[0] - 'a' + 'A');
            told(first + " and " + later.described() + " take the same place: \"" +
                 later.target + "\"");
        }
    };
    // The file each entry's source is on this machine, as the walk reaches
    // it, looked at only when two sources meet at one place. A source that
    // cannot be looked at is its path.
    std::unordered_map<const CSetupFileData *, FileStamp> reached;
    const auto reachedOf = [&](const Placed &p) {
        const auto [at, added] = reached.try_emplace(p.entry);
        if (added)
            at->second = fileStampOf(EntryFile(context, *p.entry, p.archive));
        return at->second;
    };
    const auto sameSource = [&](const Placed &a, const Placed &b) {
        return a.source == b.source || isSameFile(reachedOf(a), reachedOf(b));
    };
    // Places `here` at the target path `key` folds from: told when something
    // else made under the same conditions is there; the same source twice is
    // one file, and two logs are written one after the other.
    const auto place = [&](const std::string &key, Placed &here) {
        std::vector<Placed> &before = placed[key];
        for (const Placed &other : before) {
            const bool one = other.entry != nullptr && here.entry != nullptr &&
                             (other.shortcut == nullptr) == (here.shortcut == nullptr) &&
                             sameSource(other, here);
            if (one || (other.log && here.log))
                return;
        }
        const auto clash = std::find_if(before.begin(), before.end(), [&](const Placed &p) {
            return sameConditions(p.entry, here.entry);
        });
        if (clash != before.end())
            tell(*clash, here);
        before.push_back(here);
    };
    // The shortcut folders a file entry may choose, as the file list names
    // them, with the folders each is on the installing machine: the current
    // user's or every user's, as the end user chooses. Only the running
    // setup knows Quick Launch.
    struct ShortcutFolder
    {
        std::uint8_t CSetupFileData::*chosen;
        const char *name;
        const char *folders[2];
    };
    static constexpr ShortcutFolder kShortcutFolders[] = {
        {&CSetupFileData::m_SCStartRoot, "Start Menu", {"%StartFolder%", "%StartFolderCommon%"}},
        {&CSetupFileData::m_SCStartProgs,
         "Start Menu > Programs",
         {"%StartProgramsFolder%", "%StartProgramsFolderCommon%"}},
        {&CSetupFileData::m_SCAppFld,
         "Start Menu > AppFolder",
         {"%StartProgramsFolder%\\%AppShortcutFolderName%",
          "%StartProgramsFolderCommon%\\%AppShortcutFolderName%"}},
        {&CSetupFileData::m_SCStartup, "Startup", {"%StartupFolder%", "%StartupFolderCommon%"}},
        {&CSetupFileData::m_SCDesk, "Desktop", {"%DesktopFolder%", "%DesktopFolderCommon%"}},
        {&CSetupFileData::m_SCQLaunch, "Quick Launch", {nullptr, nullptr}},
    };
    const ShortcutFolder &programGroup = kShortcutFolders[2];
    // A shortcut placed in each folder of `folder`.
    const auto placeShortcut = [&](const ShortcutFolder &folder, Placed &here) {
        const std::string file = *here.shortcut + ".lnk";
        if (folder.folders[0] == nullptr) {
            here.target = std::string(folder.name) + "\\" + file;
            place("\n" + here.target + '\n' + windowsFoldedPath(file), here);
            return;
        }
        for (const char *target : folder.folders) {
            here.target = joinTarget(target, file);
            place(windowsFoldedPath(here.target), here);
        }
    };

    // The setup's own files, first.
    const auto own = [&](const std::string &path, const char *what, bool log) {
        if (!namesAFile(path, context.project.m_SessionVars))
            return;
        Placed here;
        here.source = what;
        here.target = path;
        here.log = log;
        here.id = placements++;
        place(windowsFoldedPath(path), here);
    };
    const CUninstallData &uninstall = context.project.m_UninstallData;
    if (uninstall.m_CreateUninstall != 0) {
        own(uninstall.m_UninstallEXELocation, "the uninstaller's program", false);
        own(joinTarget(uninstall.m_UninstallFilesFolder, uninstall.m_CfgFile),
            "the uninstaller's configuration file", false);
        if (uninstall.m_CreateAppFldSC != 0) {
            Placed here;
            here.source = "the uninstall shortcut";
            here.shortcut = &uninstall.m_AppFldSCDesc;
            here.folder = programGroup.name;
            here.id = placements++;
            placeShortcut(programGroup, here);
        }
        if (uninstall.m_LFCreate != 0)
            own(uninstall.m_LFFilename, "the uninstaller's log", true);
    }
    if (context.project.m_ProjectData.m_LFCreate != 0)
        own(context.project.m_ProjectData.m_LFFilename, "the install log", true);

    // A file's target as Windows folds it; the files of one destination
    // come one after another, which is folded once for them.
    std::string lastDestination;
    std::string lastFolded;
    const auto foldedTarget = [&](const std::string &destination, std::string_view name) {
        const std::string_view folder = trimmedTarget(destination);
        const std::string_view trimmed = windowsMadeName(name);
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
            // Two sources whose paths differ only in case are two files here.
            Placed file;
            file.entry = entry.get();
            file.archive = archive;
            file.source = EntryFile(context, *entry, archive).shown();
            file.target = joinTarget(entry->m_Dest, entry->m_FileName);
            std::replace(file.target.begin(), file.target.end(), '/', '\\');
            file.id = placements++;
            place(foldedTarget(entry->m_Dest, entry->m_FileName), file);
            if (!entry->HasShortcuts() || entry->m_SCDesc.empty())
                continue;
            for (const ShortcutFolder &folder : kShortcutFolders) {
                if ((*entry).*folder.chosen == 0)
                    continue;
                Placed here = file;
                here.shortcut = &entry->m_SCDesc;
                here.folder = folder.name;
                here.id = placements++;
                placeShortcut(folder, here);
            }
            if (entry->m_SCCust != 0) {
                Placed here = file;
                here.shortcut = &entry->m_SCDesc;
                here.folder = entry->m_CustSCPath;
                here.target = joinTarget(entry->m_CustSCPath, entry->m_SCDesc + ".lnk");
                here.id = placements++;
                place(windowsFoldedPath(here.target), here);
            }
        }
    }
}

} // namespace pm
