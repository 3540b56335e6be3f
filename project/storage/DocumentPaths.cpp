/*
 * Splits texts, compares and rewrites folder prefixes, and checks typed paths. The prefix
 * functions come in pairs: target paths lose trailing backslashes and compare without case on "\",
 * while host paths are normalised and compare exactly on "/". Both pairs share beginsWithFolder
 * and withVariable, which work on plain text and leave that preparation to their callers.
 * ValidatePathText stands apart and returns at the first check that fails, so the order of its
 * checks decides which code the author sees.
 */
#include "project/storage/DocumentPaths.h"

#include "foundation/executables/CBWGetFileVersionInfo.h"
#include "foundation/text/CaseFold.h"
#include "foundation/text/NumberTextHelpers.h"
#include "platform/HostFile.h"

#include <sys/stat.h>

void SplitString(std::string_view text, char delimiter, std::vector<std::string> &list)
{
    list.clear();
    if (text.empty())
        return;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(delimiter, start);
        const std::string_view piece =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        list.emplace_back(pm::trimChars(piece, " \t"));
        // Tested after the piece is stored, so the text behind the last delimiter counts as well.
        // For "a; b;" the pieces are "a", "b" and "": the last start equals the text's length,
        // which substr accepts.
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
}

namespace {

std::string_view withoutTrailingBackslashes(std::string_view path)
{
    // Lets a folder written as "C:\Windows\" match the path "C:\Windows". A text of backslashes
    // alone becomes empty, which beginsWithFolder refuses as a folder.
    while (!path.empty() && path.back() == '\\')
        path.remove_suffix(1);
    return path;
}

// Whether `folder` begins `path` and ends at one of its separators.
bool beginsWithFolder(std::string_view path, std::string_view folder, char separator,
                      bool ignoreCase)
{
    // An empty prefix begins any text, so without this test every path would count as inside an
    // empty folder.
    if (folder.empty())
        return false;
    const bool same = ignoreCase ? pm::startsWithNoCase(path, folder) : path.starts_with(folder);
    if (!same)
        return false;
    // The folder must end at a whole component of the path.
    return path.size() == folder.size() || path[folder.size()] == separator
           || folder.back() == separator;
}

// `variable` and what follows `folder` in `path`, one "\" between.
std::string withVariable(std::string_view path, std::string_view folder, std::string_view variable,
                         char separator)
{
    // Cuts by length without comparing, so `path` must already be known to begin with `folder`.
    // With "C:\Win\drivers\x.sys", "C:\Win" and "%W%", the rest "\drivers\x.sys" loses its
    // separator, gets one "\" back and gives "%W%\drivers\x.sys". A host path's leading "/"
    // becomes "\" the same way. When path and folder are equal, the variable stands alone.
    std::string rest;
    if (path.size() > folder.size()) {
        rest = path.substr(folder.size());
        if (!rest.empty() && rest.front() == separator)
            rest.erase(0, 1);
        if (!variable.ends_with('\\') && !rest.starts_with('\\'))
            rest.insert(0, 1, '\\');
    }
    return std::string(variable) + rest;
}

} // namespace

bool IsPathInFolder(const pm::TargetPath &path, const pm::TargetPath &folder)
{
    return beginsWithFolder(withoutTrailingBackslashes(path.text()),
                            withoutTrailingBackslashes(folder.text()), '\\', true);
}

bool IsPathInFolder(const pm::HostPath &path, const pm::HostPath &folder)
{
    return beginsWithFolder(path.normalised().native(), folder.normalised().native(), '/', false);
}

std::string ReplaceFolderWithVariable(const pm::TargetPath &path, const pm::TargetPath &folder,
                                      std::string_view variable)
{
    if (!IsPathInFolder(path, folder))
        return std::string(variable);
    // Trimmed just as IsPathInFolder trims them, so the length cut off is the length that was
    // compared.
    return withVariable(withoutTrailingBackslashes(path.text()),
                        withoutTrailingBackslashes(folder.text()), variable, '\\');
}

std::string ReplaceFolderWithVariable(const pm::HostPath &path, const pm::HostPath &folder,
                                      std::string_view variable)
{
    if (!IsPathInFolder(path, folder))
        return std::string(variable);
    return withVariable(path.normalised().native(), folder.normalised().native(), variable, '/');
}

std::string GetLowerCaseExtension(std::string_view fileName)
{
    // Only the last dot counts: "backup.tar.GZ" gives "gz", and a name ending in a dot gives "".
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos)
        return {};
    return pm::toLowerCase(fileName.substr(dot + 1));
}

std::string GetFileDescriptionFromVersionInfo(const pm::HostPath &file)
{
    const CBWGetFileVersionInfo info;
    const std::string &native = file.native();
    std::string text = info.GetVersionString(native, "FileDescription");
    if (text.empty())
        text = info.GetVersionString(native, "ProductName");
    if (text.empty())
        text = file.title();
    if (text.size() > 260)
        text.resize(260);
    return text;
}

int ValidatePathText(std::string_view path, const std::vector<std::string> &names,
                     bool mustExist, bool variables, bool fullPath, std::string &error)
{
    error.clear();
    if (path.empty()) {
        error = "The filename is empty.";
        return 1;
    }
    if (path.size() == 1) {
        error = "The filename must be at least two characters.";
        return 2;
    }
    // A known name anywhere in the text accepts it at once, skipping the form, character and
    // existence checks below. Empty names are passed over because find would report them in any
    // path.
    for (const std::string &name : names) {
        if (!name.empty() && path.find(name) != std::string_view::npos)
            return 0;
    }
    if (fullPath) {
        // Reading path[1] is within range because texts shorter than two characters have returned
        // above.
        const bool rooted = path.starts_with("\\\\") || path[1] == ':'
                            || pm::HostPath::fromNative(path).isAbsolute();
        if (!rooted) {
            // Known names were accepted earlier, so a leading "%" that gets this far is a variable
            // not in `names`; the longer text says so when variables are allowed.
            error = variables && path.front() == '%'
                        ? "The path is malformed.\r\nIt appears to contain an unknown session variable."
                        : "The path is malformed.";
            return 3;
        }
        // A typed path may be written for either side: both separators count.
        if (path.find_first_of("/\\") == std::string_view::npos
            || path.back() == '\\' || path.back() == '/') {
            error = "The path is malformed.";
            return 3;
        }
    }
    // ":" is not in this set because drive paths such as "C:\a" need it. This check runs for
    // relative paths too, and before the disk is looked at, so a bad character gives 5 even when
    // the file is also missing.
    if (path.find_first_of("*?\"<>|") != std::string_view::npos) {
        error = "The filename contains invalid characters.";
        return 5;
    }
    // Typed for either side: "\\" separates here too.
    struct stat info {};
    // Without `mustExist` the default status, which counts as success, takes the place of the
    // lookup and the disk is not touched.
    if (const pm::Status looked =
            mustExist ? pm::lookAtFile(pm::HostPath::fromStoredText(path), info) : pm::Status();
        !looked.ok()) {
        error = "The file does not exist." + pm::refusedLinkNote(looked);
        return 4;
    }
    return 0;
}
