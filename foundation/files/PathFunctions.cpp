/*
 * Checks, shortens and splits path texts under two sets of rules, and makes or inspects a few
 * things on disk. The path checks and the shortening decode UTF-8 into char32_t first, so lengths
 * and positions count characters; where both machines' rules share code, a Form value picks the
 * separator and the kind of root, and thin public functions fix that value. Checks answer with a
 * code or a bool and look at the disk only when existence is asked for. Folder creation ends in
 * createFolderLevels, which cleans and tests the path before makeFolders does the work.
 */
#include "foundation/files/PathFunctions.h"

#include "foundation/text/CaseFold.h"
#include "foundation/text/TextCodec.h"
#include "foundation/system/WinePrefix.h"
#include "platform/HeldFolder.h"
#include "platform/HostFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Which machine's rules a path text follows: "\" separates on the installing
// machine, "/" on this one.
enum class Form { Target, Host };

// The loop has no step of its own: it relies on decodeUtf8 to move pos past each character.
std::u32string toChars(std::string_view text)
{
    std::u32string chars;
    chars.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();)
        chars += pm::decodeUtf8(text, pos);
    return chars;
}

std::string toUtf8(std::u32string_view chars)
{
    std::string text;
    text.reserve(chars.size());
    for (char32_t c : chars)
        pm::appendUtf8(text, c);
    return text;
}

// Each form has exactly one separator. On the host "\" is an ordinary character of a name, and "/"
// does not separate levels of a target path.
bool isSeparator(char32_t c, Form form)
{
    return form == Form::Host ? c == U'/' : c == U'\\';
}

std::size_t findFirst(std::u32string_view text, Form form)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isSeparator(text[i], form))
            return i;
    }
    return std::u32string_view::npos;
}

std::size_t findLast(std::u32string_view text, Form form)
{
    // i stays one above the index looked at, so the unsigned counter can stop at 0 without
    // wrapping.
    for (std::size_t i = text.size(); i > 0; --i) {
        if (isSeparator(text[i - 1], form))
            return i - 1;
    }
    return std::u32string_view::npos;
}

// Two or more per-cent signs at different places: a "%Variable%" in front.
bool holdsVariable(std::u32string_view text)
{
    return std::count(text.begin(), text.end(), U'%') >= 2;
}

bool holdsAny(std::u32string_view text, std::u32string_view characters)
{
    return text.find_first_of(characters) != std::u32string_view::npos;
}

bool startsWithNetworkForm(std::u32string_view path)
{
    return path.size() >= 2 && path[0] == U'\\' && path[1] == U'\\';
}

// The order of the tests decides which code a text with several faults gets. "C:" is too short,
// "C:\" is valid unless rejectRoot is set, "C:\Data" is valid, and "C:\Data\" ends with a
// separator.
int validateTargetFolder(std::u32string_view path, bool allowVariables, bool rejectRoot)
{
    if (path.size() <= 2)
        return FOLDER_PATH_TOO_SHORT;
    // Starting at four characters lets the three of "C:\" through to the root test below.
    if (path.size() >= 4 && path.back() == U'\\')
        return FOLDER_PATH_ENDS_WITH_SEPARATOR;
    const std::size_t first = path.find(U'\\');
    // Without a separator the whole text is the first level, so "%Temp%" alone can pass.
    if (first == std::u32string_view::npos)
        return allowVariables && holdsVariable(path) ? FOLDER_PATH_VALID : FOLDER_PATH_INVALID;
    // Reading path[1] is in range because texts of up to two characters have already been turned
    // away.
    if (first == 0)
        return path[1] == U'\\' ? FOLDER_PATH_VALID : FOLDER_PATH_INVALID;
    if (first == 2) {
        if (path[1] != U':')
            return FOLDER_PATH_INVALID;
        return path.size() == 3 && rejectRoot ? FOLDER_PATH_INVALID : FOLDER_PATH_VALID;
    }
    // Both per-cent signs must stand before the first separator: "%A%\x" passes, "x\%A%" does not.
    return allowVariables && holdsVariable(path.substr(0, first)) ? FOLDER_PATH_VALID
                                                                  : FOLDER_PATH_INVALID;
}

int validateHostFolder(std::u32string_view path, bool allowVariables, bool rejectRoot)
{
    if (path.empty())
        return FOLDER_PATH_TOO_SHORT;
    // From two characters on, so that "/" alone is judged as the root and not as a trailing
    // separator.
    if (path.size() >= 2 && isSeparator(path.back(), Form::Host))
        return FOLDER_PATH_ENDS_WITH_SEPARATOR;
    // Needed ahead of the variable test: with variables allowed, "\\%A%\x" holds no "/" and two
    // per-cent signs, and would pass there.
    if (startsWithNetworkForm(path))
        return FOLDER_PATH_INVALID;
    if (isSeparator(path[0], Form::Host))
        return path.size() == 1 && rejectRoot ? FOLDER_PATH_INVALID : FOLDER_PATH_VALID;
    const std::size_t first = findFirst(path, Form::Host);
    // When there is no separator, first is npos and substr takes the whole text, so a variable by
    // itself is accepted.
    const std::u32string_view leading = path.substr(0, first);
    return allowVariables && holdsVariable(leading) ? FOLDER_PATH_VALID : FOLDER_PATH_INVALID;
}

// Shared by the target and host checks. Tests run from the plainest fault to the costliest, and
// the first that fails gives the code; those on length come first because the later ones read
// chars[0], chars[1] and the last character.
int validatePathName(std::string_view path, bool allowVariables, bool mustExist, Form form)
{
    const std::u32string chars = toChars(path);
    if (chars.empty())
        return PATH_NAME_EMPTY;
    if (chars.size() == 1)
        return PATH_NAME_ONE_CHARACTER;

    bool rooted;
    if (form == Form::Host)
        rooted = isSeparator(chars[0], form) && !startsWithNetworkForm(chars);
    else
        rooted = startsWithNetworkForm(chars) || chars[1] == U':';
    // A single leading "%" is enough here, while the folder checks count two signs.
    if (!rooted && !(allowVariables && chars[0] == U'%'))
        return PATH_NAME_INVALID;
    // "C:file.txt" counts as rooted but has no separator, so it stops here. A trailing slash of
    // either kind is refused in both forms, since the text has to end in a file name.
    if (findFirst(chars, form) == std::u32string::npos || chars.back() == U'\\'
        || chars.back() == U'/') {
        return PATH_NAME_INVALID;
    }
    // ":" is not in this set, because a drive path holds one.
    if (holdsAny(chars, U"*?\"<>|"))
        return PATH_NAME_FORBIDDEN_CHARACTER;
    // Kept last, so the disk is looked at only for a text that has passed every other test.
    if (mustExist) {
        // The author typed a host path on this machine: it stands as typed.
        const pm::HostPath host = form == Form::Host
                                      ? pm::HostPath::fromNative(path)
                                      : pm::HostPath::fromNative(pm::hostPathForWindowsPath(path));
        if (!pm::pathExists(host))
            return PATH_NAME_MISSING;
    }
    return PATH_NAME_VALID;
}

// Splits the path into root, middle folders and file name, then drops folders from the end of the
// middle until the result fits. With a limit of 22, "C:\docs\work\old\file.txt" (25 characters)
// first gives "C:\docs\work\...\file.txt", still 25, then "C:\docs\...\file.txt" with 20, which is
// returned.
std::string compactPath(std::string_view path, int maxLength, Form form)
{
    const std::u32string chars = toChars(path);
    // A negative limit must not reach the cast, where it would become a huge number and count as
    // long enough.
    if (maxLength >= 0 && static_cast<std::size_t>(maxLength) >= chars.size())
        return std::string(path);

    const std::u32string separator = form == Form::Host ? U"/" : U"\\";
    std::u32string_view root;
    std::u32string_view rest;
    const std::u32string_view all = chars;
    const bool target = form == Form::Target;
    const bool network = target && startsWithNetworkForm(all);
    const bool drive = target && all.size() >= 2 && all[1] == U':';
    if (drive) {
        root = all.substr(0, 2);
        // Skips "C:" and the separator after it; a path of three characters or fewer has nothing
        // left to split.
        rest = all.size() > 3 ? all.substr(3) : std::u32string_view();
    } else if (!network) {
        // Host paths, and target paths that begin with a variable, keep their
        // first level as the root ("" for an absolute host path).
        const std::size_t first = findFirst(all, form);
        if (first == std::u32string_view::npos)
            return std::string(path);
        root = all.substr(0, first);
        rest = all.substr(first + 1);
    } else {
        const std::u32string_view afterSlashes = all.substr(2);
        const std::size_t server = findFirst(afterSlashes, form);
        if (server == std::u32string_view::npos)
            return std::string(path);
        // The root is "\\server" alone, so the share name is part of the middle and can be dropped
        // like a folder.
        root = all.substr(0, 2 + server);
        rest = afterSlashes.substr(server + 1);
    }

    const std::size_t last = findLast(rest, form);
    // No folder stands between root and file, so nothing can be dropped and the path is returned
    // as it is, even when it is over the limit.
    if (last == std::u32string_view::npos)
        return std::string(path);
    const std::u32string_view file = rest.substr(last + 1);
    std::u32string_view middle = rest.substr(0, last);

    const std::u32string shortest =
        std::u32string(root) + separator + U"..." + separator + std::u32string(file);
    // Signed and wide, so that a negative limit compares as negative with the sizes below.
    const long long limit = maxLength;
    // The 5 is the three dots and two separators of the shortest form. If that form already
    // reaches or passes the limit, no longer one can do better, and it is returned even when too
    // long.
    if (static_cast<long long>(root.size() + file.size() + 5) >= limit)
        return toUtf8(shortest);
    // The last folder is cut before the first try, because the full middle plus the dots would be
    // longer than the original path. Each round removes one more folder, and a candidate exactly
    // at the limit is accepted. When one folder is left, the loop ends and the shortest form is
    // used.
    for (std::size_t cut = findLast(middle, form); cut != std::u32string_view::npos;
         cut = findLast(middle, form)) {
        middle = middle.substr(0, cut);
        const std::u32string candidate = std::u32string(root) + separator + std::u32string(middle)
                                         + separator + U"..." + separator + std::u32string(file);
        if (static_cast<long long>(candidate.size()) <= limit)
            return toUtf8(candidate);
    }
    return toUtf8(shortest);
}

} // namespace

int ValidateFolderPath(std::string_view path, bool allowVariables, bool rejectRoot)
{
    // The decoded temporary lives until the call returns, so the view taken of it stays valid.
    return validateTargetFolder(toChars(path), allowVariables, rejectRoot);
}

int ValidateHostFolderPath(std::string_view path, bool allowVariables, bool rejectRoot)
{
    return validateHostFolder(toChars(path), allowVariables, rejectRoot);
}

int ValidatePathName(std::string_view path, bool allowVariables, bool mustExist)
{
    return validatePathName(path, allowVariables, mustExist, Form::Target);
}

int ValidateHostPathName(std::string_view path, bool allowVariables, bool mustExist)
{
    return validatePathName(path, allowVariables, mustExist, Form::Host);
}

bool IsValidFileName(std::string_view name)
{
    // Searching bytes is enough: these characters are ASCII, and no byte of a longer UTF-8
    // sequence equals one. An empty name passes.
    return name.find_first_of("\\/:*?\"<>|") == std::string_view::npos;
}

// Goes through the levels from last to first and stops at the first that is too long for 8.3. A
// space anywhere in the path settles it at once.
bool IsLongFileNamePath(std::string_view path)
{
    std::u32string chars = toChars(path);
    if (chars.find(U' ') != std::u32string::npos)
        return true;
    // The drive is taken off so that its two characters do not count towards the first level's
    // length.
    if (chars.size() >= 2 && chars[1] == U':')
        chars.erase(0, 2);
    std::u32string_view rest = chars;
    while (!rest.empty()) {
        const std::size_t last = rest.rfind(U'\\');
        const std::u32string_view part =
            last == std::u32string_view::npos ? rest : rest.substr(last + 1);
        rest = last == std::u32string_view::npos ? std::u32string_view() : rest.substr(0, last);
        // A level with a per-cent sign is passed over, as its length here is not that of the
        // expanded name.
        if (part.find(U'%') != std::u32string_view::npos)
            continue;
        const std::size_t dot = part.rfind(U'.');
        if (part.size() > 12)
            return true;
        if (part.size() > 8 && dot == std::u32string_view::npos)
            return true;
        // For "index.html" the dot is at 5 and 10 - 5 - 1 = 4 characters follow it, so it is long;
        // "setup.exe" has three and stays short.
        if (dot != std::u32string_view::npos && (dot > 8 || part.size() - dot - 1 > 3))
            return true;
    }
    return false;
}

bool IsValidShortPath(std::string_view path, bool allowLongNames)
{
    std::u32string chars = toChars(path);
    const bool rooted = startsWithNetworkForm(chars) || (chars.size() >= 2 && chars[1] == U':');
    if (!rooted || holdsAny(chars, U"*?;"))
        return false;
    // After this "C:" and "C:\" are both three characters, which the next test takes as a drive
    // root. The text cannot be empty here, because a rooted path has at least two characters.
    if (chars.back() != U'\\')
        chars += U'\\';
    if (allowLongNames || chars.size() == 3)
        return true;
    if (chars.find(U' ') != std::u32string::npos)
        return false;
    std::u32string_view rest = std::u32string_view(chars).substr(3);
    while (!rest.empty()) {
        const std::size_t sep = rest.find(U'\\');
        const std::u32string_view part = rest.substr(0, sep);
        rest = sep == std::u32string_view::npos ? std::u32string_view() : rest.substr(sep + 1);
        if (part.size() > 12)
            return false;
        // Levels of nine to twelve characters need a dot with at most eight characters before it
        // and three after. "README.TXT" has its dot at 6 and 6 + 4 = 10 is not below its size, so
        // it passes; "setup.html" has 5 + 4 = 9 below 10 and fails.
        if (part.size() > 8) {
            const std::size_t dot = part.find(U'.');
            if (dot == std::u32string_view::npos || dot > 8 || dot + 4 < part.size())
                return false;
        }
    }
    return true;
}

std::string CompactPath(const pm::TargetPath &path, int maxLength)
{
    return compactPath(path.text(), maxLength, Form::Target);
}

std::string CompactPath(const pm::HostPath &path, int maxLength)
{
    return compactPath(path.native(), maxLength, Form::Host);
}

// The separator is left out even for a drive root: "C:\file.txt" gives "C:", where
// GetPathFolderWithSlash gives "C:\".
std::string GetPathFolder(const pm::TargetPath &path)
{
    const std::string &text = path.text();
    const std::size_t last = text.rfind('\\');
    return last == std::string::npos ? std::string() : text.substr(0, last);
}

std::string GetPathFolder(const pm::HostPath &path)
{
    return path.folder().native();
}

std::string GetPathFolderWithSlash(const pm::TargetPath &path)
{
    const std::string &text = path.text();
    const std::size_t last = text.rfind('\\');
    return last == std::string::npos ? text : text.substr(0, last + 1);
}

std::string GetPathFolderWithSlash(const pm::HostPath &path)
{
    const std::string &text = path.native();
    const std::size_t last = text.rfind('/');
    return last == std::string::npos ? text : text.substr(0, last + 1);
}

bool CreateDriveFolderPath(std::string_view path)
{
    // A Windows network path names no folder here, whatever its separators become.
    if (path.starts_with("\\\\"))
        return false;
    // Drive paths are turned away inside createFolderLevels, by its test for unreachable paths.
    // Only success or failure gets out; the reason in the status is dropped.
    return pm::createFolderLevels(pm::HostPath::fromStoredText(path)).ok();
}

void TrimRightChar(std::string &text, char c)
{
    const std::size_t end = text.find_last_not_of(c);
    // A text made up only of c has no last other character and is emptied.
    text.erase(end == std::string::npos ? 0 : end + 1);
}

void TrimLeftChar(std::string &text, char c)
{
    // When nothing but c is found, npos serves as the count and the whole text is erased.
    text.erase(0, text.find_first_not_of(c));
}

void TrimSlashes(std::string &text)
{
    const std::size_t begin = text.find_first_not_of("\\/");
    if (begin == std::string::npos) {
        text.clear();
        return;
    }
    // For "\a\b/" begin is 1 and the last other character is at 3, so 3 - 1 + 1 = 3 characters
    // stay: "a\b". The second search cannot fail, because the first has found a character.
    text = text.substr(begin, text.find_last_not_of("\\/") - begin + 1);
}

bool IsFileReadOnly(const pm::HostPath &path)
{
    struct stat info {};
    if (!pm::lookAtFile(path, info).ok())
        return false;
    // Looks at the owner's write bit alone, so it does not tell whether this process may write the
    // file.
    return (info.st_mode & S_IWUSR) == 0;
}

pm::HostPath GetModuleFolder()
{
    return pm::HostPath::fromNative(pm::executablePath()).folder().normalised();
}

// Compares prefixes only, which is how "http" also covers "https".
bool IsUrl(std::string_view text)
{
    return pm::startsWithNoCase(text, "http") || pm::startsWithNoCase(text, "ftp")
           || pm::startsWithNoCase(text, "mailto");
}

namespace pm {

// Trims and tests the path, then leaves the making to makeFolders. An empty or relative path fails
// with EINVAL and an unreachable Windows path with ENOENT, all before anything is created. Of
// mode, only the permission, set-id and sticky bits are passed on.
Status createFolderLevels(const HostPath &folder, unsigned mode)
{
    std::string_view path = folder.native();
    constexpr std::string_view blanks = " \t\r\n";
    const std::size_t begin = path.find_first_not_of(blanks);
    if (begin == std::string_view::npos)
        return Status::failure("The folder path is empty.", EINVAL);
    // At least one character is not blank, so the result is never empty and path.front() below can
    // be read.
    path = path.substr(begin, path.find_last_not_of(blanks) - begin + 1);
    // A Windows drive or network path names no folder here, whatever its
    // separators became: nothing is made at its stand-in below the root.
    if (isUnreachableHostPath(path))
        return Status::failure(shownHostPath(path) + ": " + errorText(ENOENT), ENOENT);
    if (path.starts_with("\\\\") || path.starts_with("//") || path.front() != '/') {
        return Status::failure("\"" + std::string(path) + "\" is not a full folder path.",
                               EINVAL);
    }
    std::string native(path);
    // Stops at one character so that "/" and "///" do not shrink to nothing.
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    // Dropping the slashes can bring blanks to the end again: "/a /" becomes "/a " above and "/a"
    // here.
    while (native.size() > 1 && blanks.find(native.back()) != std::string_view::npos)
        native.pop_back();

    // Walked from the first name and each missing level made through the
    // folder above it, held: another user's link on the way is refused.
    return makeFolders(HostPath::fromNative(native), mode & 07777);
}

// Opens the process's folder first and reads the link through it; if the open fails, readLink is
// not called. Either failure gives an empty string.
std::string executablePath()
{
    // The kernel's own link to the program running, in the process's folder.
    HeldFolder self;
    std::string path;
    if (!HeldFolder::openToRead(HostPath::fromNative("/proc/self"), self).ok() ||
        !self.readLink("exe", path).ok())
        return {};
    return path;
}

// Call it only after a read has failed, since it looks at the path afresh and reports on what it
// meets now. An empty path gives no note and is not looked up.
std::string refusedReadNote(const HostPath &path)
{
    // Looked at again only after the read failed: the look walks the way
    // as the read did and meets the same link.
    struct stat info {};
    return path.empty() ? std::string() : refusedLinkNote(lookAtFile(path, info));
}

} // namespace pm
