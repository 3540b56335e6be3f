#include "platform/PathContainment.h"

#include "platform/HeldFolder.h"
#include "platform/HostFile.h"
#include "platform/PathNames.h"

#include <cerrno>
#include <climits>
#include <deque>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pm {

namespace {

void splitInto(std::string_view path, std::deque<std::string> &parts, bool atFront)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !isPathSeparator(path[end], PathStyle::Host))
            ++end;
        if (end > start)
            pieces.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    if (atFront)
        parts.insert(parts.begin(), pieces.begin(), pieces.end());
    else
        parts.insert(parts.end(), pieces.begin(), pieces.end());
}

std::string joinParts(const std::vector<std::string> &parts)
{
    if (parts.empty())
        return "/";
    std::string path;
    for (const std::string &part : parts) {
        path += '/';
        path += part;
    }
    return path;
}

} // namespace

Status resolveHostPathLinks(std::string_view path, std::string &resolved)
{
    return walkHostPath(path, resolved, false, {});
}

Status walkHostPath(std::string_view path, std::string &resolved, bool mustExist,
                    const PathStepVisitor &visit)
{
    if (path.empty())
        return Status::failure("The path is empty.", EINVAL);

    std::deque<std::string> pending;
    if (!isAbsolutePath(path, PathStyle::Host)) {
        std::string cwd;
        if (!currentFolder(cwd))
            return Status::failure(errorText(errno), errno);
        splitInto(cwd, pending, false);
    }
    splitInto(path, pending, false);

    std::vector<std::string> done;
    int links = 0;
    while (!pending.empty()) {
        std::string part = std::move(pending.front());
        pending.pop_front();
        if (part == ".")
            continue;
        if (part == "..") {
            if (!done.empty())
                done.pop_back();
            continue;
        }
        done.push_back(std::move(part));
        const std::string candidate = joinParts(done);
        // What stands there and, for a link, where it leads are read from the
        // one entry looked at: a link put in its place meanwhile is not the
        // one shown to `visit`, and is not followed.
        const int entry = ::open(candidate.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat info {};
        if (entry < 0 || ::fstat(entry, &info) != 0) {
            const int error = errno;
            if (entry >= 0)
                ::close(entry);
            // What does not exist yet is taken as it stands.
            if (!mustExist && (error == ENOENT || error == ENOTDIR))
                continue;
            return Status::failure(candidate + ": " + errorText(error), error);
        }
        std::string target;
        const bool isLink = S_ISLNK(info.st_mode);
        const bool read = !isLink || readOpenLink(entry, target);
        const int readError = errno;
        ::close(entry);
        if (visit && !visit(candidate, info)) {
            resolved = candidate;
            return Status::success();
        }
        if (!isLink)
            continue;
        if (++links > kMostLinksFollowed)
            return Status::failure(candidate + ": " + errorText(ELOOP), ELOOP);
        if (!read)
            return Status::failure(candidate + ": " + errorText(readError), readError);
        done.pop_back();
        if (!target.empty() && target[0] == '/')
            done.clear();
        splitInto(target, pending, true);
    }
    resolved = joinParts(done);
    return Status::success();
}

bool isPathInside(std::string_view path, std::string_view folder)
{
    if (path.empty() || folder.empty())
        return false;
    const std::string full = isAbsolutePath(path, PathStyle::Host)
                                 ? std::string(path)
                                 : joinPath(folder, path, PathStyle::Host);
    std::string resolvedPath;
    std::string resolvedFolder;
    if (!resolveHostPathLinks(full, resolvedPath).ok()
        || !resolveHostPathLinks(folder, resolvedFolder).ok()) {
        return false;
    }
    if (resolvedPath.size() <= resolvedFolder.size()
        || resolvedPath.compare(0, resolvedFolder.size(), resolvedFolder) != 0) {
        return false;
    }
    return resolvedFolder == "/" || resolvedPath[resolvedFolder.size()] == '/';
}

} // namespace pm
