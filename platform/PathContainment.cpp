/*
 * Resolves symbolic links by walking a path one name at a time through folder descriptors, and
 * decides from the resolved texts whether one path lies below another. The public functions fill a
 * queue of names and hand it to PathWalk, which takes names from the front and puts the names of a
 * link's target back there. The walk keeps its path text and its stack of open levels in step, so
 * that ".." shortens both. A walk has to be started at a folder before it can go.
 */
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

// Cuts a path into its names; leading, trailing and repeated separators yield no empty ones, so
// "/a//b/" gives "a" and "b". The pieces are gathered first because pushing them to the front one
// by one would reverse them.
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

// The walk of resolveHostPathLinks: each name opened below the folder
// before it, held open (O_PATH), so that a name costs one look whatever the
// depth; a name that is not there, and everything after it, taken as it
// stands.
class PathWalk
{
public:
    ~PathWalk()
    {
        while (!m_levels.empty())
            pop();
        if (m_base >= 0)
            ::close(m_base);
    }
    PathWalk() = default;
    PathWalk(const PathWalk &) = delete;
    PathWalk &operator=(const PathWalk &) = delete;

    Status startAtRoot()
    {
        return startAt("/");
    }
    // Starts at the folder `folder` (its links resolved), opened by its path.
    Status startAt(const std::string &folder)
    {
        m_base = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (m_base < 0)
            return Status::failure(folder + ": " + errorText(errno), errno);
        // The root is held as empty text, so that adding '/' and a name gives "/a" and not "//a".
        m_path = folder == "/" ? std::string() : folder;
        return Status::success();
    }

    Status go(std::deque<std::string> &pending, bool mustExist, const PathStepVisitor &visit,
              std::string &resolved);

private:
    struct Level
    {
        // -1: the name is not there; what follows is taken as it stands.
        int fd;
        // How long m_path is with this name on it; popping the level after it cuts the text back
        // to here.
        std::size_t length;
    };
    // The descriptor the next name is opened in; -1 after a missing name, which makes go add names
    // without looking at the disk.
    int above() const { return m_levels.empty() ? m_base : m_levels.back().fd; }
    void pop()
    {
        if (m_levels.back().fd >= 0)
            ::close(m_levels.back().fd);
        m_levels.pop_back();
        m_path.resize(m_levels.empty() ? m_baseLength : m_levels.back().length);
    }
    // "..": the level above, also above the folder the walk started at.
    Status up();
    Status restartAtRoot()
    {
        while (!m_levels.empty())
            pop();
        // The new root is opened before the old base is closed, so a failure leaves m_base valid
        // for the destructor to close.
        const int root = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (root < 0) {
            const int error = errno;
            return Status::failure("/: " + errorText(error), error);
        }
        if (m_base >= 0)
            ::close(m_base);
        m_base = root;
        m_path.clear();
        m_baseLength = 0;
        return Status::success();
    }

    int m_base = -1;
    // How much of m_path belongs to the base; npos until go takes it from the starting path.
    std::size_t m_baseLength = std::string::npos;
    std::string m_path;
    std::vector<Level> m_levels;
};

// Popping a level needs no look at the disk, and for a missing name it folds ".." by text alone.
// At the base, the parent is opened through the held descriptor and the last name is cut from the
// text, "/a/b" becoming "/a"; m_baseLength follows so that later pops cut back to the new base.
// Empty text is the root, where ".." stays put.
Status PathWalk::up()
{
    if (!m_levels.empty()) {
        pop();
        return Status::success();
    }
    if (m_path.empty())
        return Status::success();
    const int parent = ::openat(m_base, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return Status::failure(m_path + "/..: " + errorText(errno), errno);
    ::close(m_base);
    m_base = parent;
    m_path.resize(m_path.rfind('/'));
    m_baseLength = m_path.size();
    return Status::success();
}

// Works until the queue is empty. For "/a/l/x" with "l" a link to "../b", the text reaches "/a/l",
// is cut back to "/a", and the queue becomes "..", "b", "x", so the walk ends at "/b/x" if those
// are no links.
Status PathWalk::go(std::deque<std::string> &pending, bool mustExist,
                    const PathStepVisitor &visit, std::string &resolved)
{
    if (m_baseLength == std::string::npos)
        m_baseLength = m_path.size();
    int links = 0;
    while (!pending.empty()) {
        std::string part = std::move(pending.front());
        pending.pop_front();
        if (part == ".")
            continue;
        if (part == "..") {
            if (Status climbed = up(); !climbed.ok())
                return climbed;
            continue;
        }
        const int folder = above();
        m_path += '/';
        m_path += part;
        if (folder < 0) {
            m_levels.push_back({-1, m_path.size()});
            continue;
        }
        // What stands there and, for a link, where it leads are read from the
        // one entry looked at: a link put in its place meanwhile is not the
        // one shown to `visit`, and is not followed.
        const int entry = ::openat(folder, part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat info {};
        if (entry < 0 || ::fstat(entry, &info) != 0) {
            // Kept before close, which may change errno.
            const int error = errno;
            if (entry >= 0)
                ::close(entry);
            // What does not exist yet is taken as it stands.
            if (!mustExist && (error == ENOENT || error == ENOTDIR)) {
                // A level without a descriptor still counts as one, so a later ".." removes just
                // this name: "/a/new/.." is back at "/a".
                m_levels.push_back({-1, m_path.size()});
                continue;
            }
            return Status::failure(m_path + ": " + errorText(error), error);
        }
        const bool isLink = S_ISLNK(info.st_mode);
        std::string target;
        const bool read = !isLink || readOpenLink(entry, target);
        // Taken before the visitor runs, since its own calls may change errno; it matters only
        // when the link could not be read.
        const int readError = errno;
        // Stopping here is a success, with `resolved` naming the entry itself, so a link stays
        // unfollowed. A link whose text could not be read is still shown before the walk fails on
        // it.
        if (visit && !visit(m_path, info)) {
            ::close(entry);
            resolved = m_path;
            return Status::success();
        }
        if (!isLink) {
            // The level now owns the descriptor, and pop closes it.
            m_levels.push_back({entry, m_path.size()});
            continue;
        }
        ::close(entry);
        // The fortieth link is still followed and the forty-first gives ELOOP, which is also how a
        // loop of links ends.
        if (++links > kMostLinksFollowed)
            return Status::failure(m_path + ": " + errorText(ELOOP), ELOOP);
        if (!read)
            return Status::failure(m_path + ": " + errorText(readError), readError);
        // The link's own name leaves the text, since a relative target counts from the folder that
        // holds the link.
        m_path.resize(m_levels.empty() ? m_baseLength : m_levels.back().length);
        if (!target.empty() && target[0] == '/')
            if (Status restarted = restartAtRoot(); !restarted.ok())
                return restarted;
        splitInto(target, pending, true);
    }
    resolved = m_path.empty() ? std::string("/") : m_path;
    return Status::success();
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
        // The current folder's names are queued first and walked like the others, so links among
        // them are followed too.
        splitInto(cwd, pending, false);
    }
    splitInto(path, pending, false);
    PathWalk walk;
    if (Status started = walk.startAtRoot(); !started.ok())
        return started;
    return walk.go(pending, mustExist, visit, resolved);
}

// The walk starts partway down, so `folder` must be absolute and free of links: up cuts a name
// from the text while it opens "..", and the two agree only then. An absolute target leaves this
// folder and starts again at the root.
Status resolveLinkIn(const std::string &folder, std::string_view name, std::string &resolved)
{
    std::deque<std::string> pending;
    pending.emplace_back(name);
    PathWalk walk;
    if (Status started = walk.startAt(folder); !started.ok())
        return started;
    return walk.go(pending, true, {}, resolved);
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
    // The root needs its own case because its text already ends in the separator: for "/a" in "/",
    // index 1 holds 'a', not a slash.
    return resolvedFolder == "/" || resolvedPath[resolvedFolder.size()] == '/';
}

} // namespace pm
