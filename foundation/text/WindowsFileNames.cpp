#include "foundation/text/WindowsFileNames.h"

#include "foundation/text/CaseFold.h"

#include <algorithm>
#include <utility>

namespace pm {

namespace {

bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

} // namespace

std::size_t sessionVariableEnd(std::string_view text, std::size_t at)
{
    if (at >= text.size() || text[at] != '%')
        return std::string_view::npos;
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '%')
            return i > at + 1 ? i + 1 : std::string_view::npos;
        if (isSeparator(text[i]))
            return std::string_view::npos;
    }
    return std::string_view::npos;
}

std::size_t afterLastSessionVariable(std::string_view text)
{
    std::size_t after = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t end = sessionVariableEnd(text, i); end != std::string_view::npos) {
            after = end;
            i = end;
        } else {
            ++i;
        }
    }
    return after;
}

namespace {

bool isDrive(std::string_view name)
{
    return name.size() == 2 && name[1] == ':' &&
           ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

// The names of a path with where each begins, and how many of the first are
// its root: a drive, or a network share's server and share.
struct PathNames
{
    std::vector<std::pair<std::string_view, std::size_t>> names;
    std::size_t rootNames = 0;
    bool rooted = false;
};

PathNames splitPath(std::string_view path)
{
    PathNames split;
    std::size_t at = 0;
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        split.rootNames = 2;
        split.rooted = true;
        at = 2;
    } else if (!path.empty() && isSeparator(path[0])) {
        split.rooted = true;
        at = 1;
    }
    while (at <= path.size()) {
        std::size_t end = at;
        while (end < path.size() && !isSeparator(path[end]))
            ++end;
        split.names.emplace_back(path.substr(at, end - at), at);
        at = end + 1;
    }
    if (!split.rooted && !split.names.empty() && isDrive(split.names.front().first)) {
        split.rootNames = 1;
        split.rooted = true;
    }
    return split;
}

} // namespace

bool holdsSessionVariable(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        if (sessionVariableEnd(text, i) != std::string_view::npos)
            return true;
    return false;
}

std::string windowsFoldedPath(std::string_view path)
{
    // The names are gathered as written, then upper-cased all at once but
    // for the variables' names: the case rule keeps every byte length.
    std::string folded;
    folded.reserve(path.size());
    std::size_t at = 0;
    std::size_t rootNames = 0;
    bool rooted = false;
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        folded = "\\\\";
        at = 2;
        rootNames = 2;
        rooted = true;
    } else if (!path.empty() && isSeparator(path[0])) {
        folded = "\\";
        at = 1;
        rooted = true;
    } else {
        std::size_t end = 0;
        while (end < path.size() && !isSeparator(path[end]))
            ++end;
        if (isDrive(path.substr(0, end))) {
            rootNames = 1;
            rooted = true;
        }
    }
    const std::size_t rootEnd = folded.size();
    // Where each name kept begins, and whether it holds a variable; where
    // the variables' names lie in `folded`. Kept between calls: builds fold
    // a name for each file they carry.
    thread_local std::vector<std::pair<std::size_t, bool>> names;
    thread_local std::vector<std::pair<std::size_t, std::size_t>> variables;
    names.clear();
    variables.clear();
    const auto append = [&](std::string_view name) {
        if (!names.empty())
            folded += '\\';
        const std::size_t begin = folded.size();
        bool variable = false;
        for (std::size_t i = 0; i < name.size();) {
            const std::size_t end = sessionVariableEnd(name, i);
            if (end == std::string_view::npos) {
                ++i;
                continue;
            }
            variables.emplace_back(begin + i, end - i);
            variable = true;
            i = end;
        }
        names.emplace_back(begin, variable);
        folded += name;
    };
    // The root's own names: ".." climbs no higher.
    std::size_t floor = 0;
    for (std::size_t index = 0; at <= path.size(); ++index) {
        std::size_t end = at;
        while (end < path.size() && !isSeparator(path[end]))
            ++end;
        std::string_view name = path.substr(at, end - at);
        at = end + 1;
        if (index < rootNames) {
            // A network share's server and share, or a drive.
            append(name);
            floor = names.size();
            continue;
        }
        if (name.empty() || name == ".")
            continue;
        if (name == "..") {
            const bool climbs = names.size() > floor && !names.back().second &&
                                std::string_view(folded).substr(names.back().first) != "..";
            if (climbs) {
                // The name and the separator before it go.
                const std::size_t begin = names.back().first;
                folded.resize(names.size() > 1 ? begin - 1 : std::max(begin, rootEnd));
                names.pop_back();
            } else if (!rooted || names.size() > floor) {
                append("..");
            }
            continue;
        }
        // A folder a path leads through loses one final dot; the last name,
        // what the path makes or opens, every final dot and space.
        name = end < path.size() ? windowsFolderName(name) : windowsMadeName(name);
        if (!name.empty())
            append(name);
    }
    std::string upper = toUpperCase(folded);
    for (const auto &[begin, length] : variables)
        if (begin + length <= folded.size())
            upper.replace(begin, length, folded, begin, length);
    return upper;
}

std::string windowsFoldedFolder(std::string_view path)
{
    if (path.empty())
        return windowsFoldedPath(path);
    std::string inside(path);
    inside += '\\';
    return windowsFoldedPath(inside);
}

std::vector<WholeName> windowsWholeNames(std::string_view path)
{
    const PathNames split = splitPath(path);
    std::size_t first = split.rootNames;
    for (std::size_t i = 0; i < split.names.size(); ++i)
        if (holdsSessionVariable(split.names[i].first))
            first = i + 1;
    std::vector<WholeName> whole;
    for (std::size_t i = first; i < split.names.size(); ++i) {
        const auto &[name, at] = split.names[i];
        if (name.empty() || name == "." || name == "..")
            continue;
        whole.push_back({name, path.substr(0, at)});
    }
    return whole;
}

std::size_t windowsKnownLength(std::string_view path)
{
    return windowsCharacterCount(path.substr(afterLastSessionVariable(path)));
}

} // namespace pm
