/*
 * Splits, joins and folds path text by scanning for the one separator that the given style names.
 * The part-taking functions rest on findLastSeparator and hand back views into the caller's text,
 * so that text must outlive them; the functions that build a new path return their own string.
 * Folding and the containment test know host paths alone. combineHostPath runs a join and then a
 * fold, and the containment test relies on both its arguments having been folded before.
 */
#include "platform/PathNames.h"

#include <vector>

namespace pm {

std::size_t findFirstSeparator(std::string_view path, PathStyle style)
{
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (isPathSeparator(path[i], style))
            return i;
    }
    return std::string_view::npos;
}

std::size_t findLastSeparator(std::string_view path, PathStyle style)
{
    // i stays one above the offset it looks at: an unsigned counter running down to offset 0 would
    // wrap round instead of ending the loop. An empty path skips the loop.
    for (std::size_t i = path.size(); i > 0; --i) {
        if (isPathSeparator(path[i - 1], style))
            return i - 1;
    }
    return std::string_view::npos;
}

std::string_view fileNamePart(std::string_view path, PathStyle style)
{
    const std::size_t last = findLastSeparator(path, style);
    // A path that ends in a separator gives an empty name: last + 1 is then the size, which substr
    // accepts.
    return last == std::string_view::npos ? path : path.substr(last + 1);
}

std::string_view fileExtensionPart(std::string_view path, PathStyle style)
{
    const std::string_view name = fileNamePart(path, style);
    // The dot is sought in the name alone, so "/a.b/c" has no extension. A name such as ".profile"
    // is all extension.
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

std::string_view fileTitlePart(std::string_view path, PathStyle style)
{
    const std::string_view name = fileNamePart(path, style);
    const std::size_t dot = name.rfind('.');
    // Cuts at the same dot as fileExtensionPart, so title plus extension gives the file name back;
    // ".profile" has an empty title.
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

std::string_view folderPart(std::string_view path, PathStyle style)
{
    const std::size_t last = findLastSeparator(path, style);
    if (last == std::string_view::npos)
        return {};
    // Without this case "/x" would give "", the same answer as the bare name "x". A target path
    // gets no such care: "\x" gives "".
    if (last == 0 && style == PathStyle::Host)
        return path.substr(0, 1);
    return path.substr(0, last);
}

std::string_view folderPartWithSeparator(std::string_view path, PathStyle style)
{
    const std::size_t last = findLastSeparator(path, style);
    return last == std::string_view::npos ? path : path.substr(0, last + 1);
}

std::string_view pathRoot(std::string_view path, PathStyle style)
{
    if (style == PathStyle::Host) {
        const bool absolute = !path.empty() && isPathSeparator(path[0], style);
        return absolute ? path.substr(0, 1) : std::string_view();
    }

    // "C:\x" gives "C:\" and "C:x" gives "C:". The character before the colon is not checked for
    // being a letter.
    if (path.size() >= 2 && path[1] == ':')
        return path.substr(0, path.size() >= 3 && path[2] == '\\' ? 3 : 2);
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
        // "\\server\share\": the root takes the server and the share.
        const std::size_t server = path.find('\\', 2);
        if (server == std::string_view::npos)
            return path;
        // For "\\srv\shr\x" the backslashes found are at 5 and 9, so the root is the first ten
        // characters. Without the one after the share, the whole path is the root.
        const std::size_t share = path.find('\\', server + 1);
        return share == std::string_view::npos ? path : path.substr(0, share + 1);
    }
    return {};
}

bool isAbsolutePath(std::string_view path, PathStyle style)
{
    if (style == PathStyle::Host)
        return !path.empty() && isPathSeparator(path[0], style);
    // "C:" and "C:x" are not absolute, although pathRoot finds the root "C:" in them.
    if (path.size() >= 3 && path[1] == ':' && path[2] == '\\')
        return true;
    return path.size() >= 2 && path[0] == '\\' && path[1] == '\\';
}

std::string joinPath(std::string_view folder, std::string_view name, PathStyle style)
{
    // Both empty cases must leave before back() and front() are called, which need at least one
    // character.
    if (folder.empty())
        return std::string(name);
    std::string joined(folder);
    if (name.empty())
        return joined;
    const bool folderEnds = isPathSeparator(joined.back(), style);
    const bool nameStarts = isPathSeparator(name.front(), style);
    // "a/" and "/b" give "a/b" by dropping the name's separator, "a" and "b" by adding one; when
    // just one side has it, the texts are simply put together.
    if (folderEnds && nameStarts)
        name.remove_prefix(1);
    else if (!folderEnds && !nameStarts)
        joined += style == PathStyle::Host ? '/' : '\\';
    joined += name;
    return joined;
}

std::string withoutTrailingSeparators(std::string_view path, PathStyle style)
{
    std::size_t end = path.size();
    while (end > 0 && isPathSeparator(path[end - 1], style))
        --end;
    // "///" has been cut down to nothing here and becomes "/". A target path made of separators
    // alone becomes "".
    if (end == 0 && !path.empty() && style == PathStyle::Host)
        return "/";
    return std::string(path.substr(0, end));
}

// No empty, "." or ".." name and no separator at its end, "/" alone aside.
bool isNormalHostPath(std::string_view path)
{
    if (path.empty())
        return false;
    if (path == "/")
        return true;
    // The leading separator is stepped over, or the empty text before it would count as an empty
    // name.
    std::size_t start = isPathSeparator(path[0], PathStyle::Host) ? 1 : 0;
    for (;;) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(start, end - start);
        // A separator at the end is caught here too: for "a/" the second round starts at offset 2,
        // the size, and finds an empty part.
        if (part.empty() || part == "." || part == "..")
            return false;
        if (end == path.size())
            return true;
        start = end + 1;
    }
}

bool isWithinNormalHostPath(std::string_view path, std::string_view folder)
{
    if (folder.empty() || !path.starts_with(folder))
        return false;
    // The next character decides, so that "/ab" is not within "/a". The root needs its own case
    // because it already ends in the separator: in "/a" the character after it is "a".
    return path.size() == folder.size() || folder == "/" || path[folder.size()] == '/';
}

std::string normaliseHostPath(std::string_view path)
{
    // Most paths are normal already: one copy, no list of their names.
    if (path.empty() || isNormalHostPath(path))
        return std::string(path);
    // Remembered apart, since the empty part before a leading "/" is dropped like any other empty
    // part.
    const bool absolute = isPathSeparator(path[0], PathStyle::Host);
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !isPathSeparator(path[end], PathStyle::Host))
            ++end;
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == ".") {
            // nothing to keep
        } else if (part == "..") {
            // A kept ".." cannot be taken back by the next one: "a/../../b" drops "a", keeps the
            // second ".." and gives "../b". At the root there is nothing above, so "/../a" gives
            // "/a".
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
        } else {
            parts.push_back(part);
        }
        start = end + 1;
    }
    // "a/.." comes out as "." and "/.." as "/", so a path that was not empty never turns into "".
    if (parts.empty())
        return std::string(absolute ? "/" : ".");
    std::string result;
    result.reserve(path.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0 || absolute)
            result += '/';
        result += parts[i];
    }
    return result;
}

std::string combineHostPath(std::string_view baseFolder, std::string_view path)
{
    // An empty base leaves a relative path relative. Otherwise "/a/b" with "../c" is joined to
    // "/a/b/../c" and folded to "/a/c".
    if (isAbsolutePath(path, PathStyle::Host) || baseFolder.empty())
        return normaliseHostPath(path);
    return normaliseHostPath(joinPath(baseFolder, path, PathStyle::Host));
}

} // namespace pm
