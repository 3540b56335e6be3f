/*
 * Holds folders by O_PATH descriptors and works on what they contain through single names relative
 * to those descriptors, so renaming a folder above does not redirect a later step. A path becomes
 * a queue of names that Walk::go opens one by one, putting a followed link's text back at the
 * front of the queue; finish then hands over the last descriptor with its resolved path.
 * openFollowingIn drives the same Walk when the last name may be any kind of file. Walk carries
 * the rules and the count of links through a whole walk, so nested links share one limit. The
 * functions at the end that take a path hold its folder first, then act on the name in it.
 */
#include "platform/HeldFolder.h"

#include "platform/HostFile.h"
#include "platform/PathContainment.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <deque>
#include <dirent.h>
#include <atomic>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace pm {

namespace {

// With O_PATH and O_NOFOLLOW together a link at the name is itself opened, and a pipe or device is
// not. fstat and readlinkat on that descriptor then speak of one and the same object, whatever
// later happens to the name.
constexpr int kPathFlags = O_PATH | O_NOFOLLOW | O_CLOEXEC;

// Empty names are dropped: "/a//b/" gives "a" and "b". The leading slash is lost too, so the
// caller has to decide where the walk starts.
void splitNames(std::string_view path, std::deque<std::string> &parts, bool atFront)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // The bound is inclusive, and an end at the last character moves `start` past the size. For
    // "a/" the second round has start = end = 2, adds nothing, and leaves start at 3, which ends
    // the loop.
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end > start)
            pieces.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    // The pieces go in as one block so that their order holds at the front as well: "a/b" put
    // before a waiting "c" gives a, b, c, where pushing them one by one would give b, a, c.
    parts.insert(atFront ? parts.begin() : parts.end(), pieces.begin(), pieces.end());
}

// The root already ends in a slash, so "/" and "etc" give "/etc" and not "//etc".
std::string pathWithName(const std::string &folder, std::string_view name)
{
    std::string path = folder;
    if (path.empty() || path.back() != '/')
        path += '/';
    path += name;
    return path;
}

// The error number goes into the text and also becomes the status's code, which callers can
// compare.
Status failedAt(const std::string &what, int error)
{
    return Status::failure(what + ": " + errorText(error), error);
}

// Why what stands at `path` (`mode`) is no folder.
Status notAFolder(const std::string &path, unsigned mode)
{
    return Status::failure(path + ": Not a folder: " +
                               (S_ISREG(mode) ? std::string("a file") : fileKindText(mode)),
                           ENOTDIR);
}

// A name must be one real entry of the folder. "." and ".." would make openat or unlinkat act on
// the folder itself or the one above, and a slash would let the kernel resolve several names,
// following links on the way.
bool validName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

Status badName(std::string_view name)
{
    return Status::failure("\"" + std::string(name) + "\" is no name of a file", EINVAL);
}

} // namespace

// The empty path makes readlinkat read the link that `linkFd` itself stands for, so the descriptor
// must have been opened with O_PATH and O_NOFOLLOW. On failure `text` stays as it was and the
// caller takes the reason from errno.
bool readOpenLink(int linkFd, std::string &text)
{
    std::string buffer(PATH_MAX, '\0');
    const ssize_t got = ::readlinkat(linkFd, "", buffer.data(), buffer.size());
    if (got < 0)
        return false;
    // readlinkat writes no terminating zero; the count it returns is the length of the text.
    buffer.resize(static_cast<std::size_t>(got));
    text = std::move(buffer);
    return true;
}

namespace {

// The link open on `fd` judged: its owner and its text both come from the
// one link looked at; a refusal names the owner when `nameOwner`.
Status judgeLinkAs(int fd, const struct stat &info, const std::string &here, bool nameOwner,
                   std::string &target)
{
    const bool read = readOpenLink(fd, target);
    const int error = errno;
    if (!read)
        return failedAt(here, error);
    // The owner is checked after the text is read, because the refusal also tells where the link
    // leads.
    if (!ownedByUserOrRoot(info.st_uid))
        return Status::failure(nameOwner ? refusedLinkText(here, target, info.st_uid)
                                         : refusedLinkText(here, target),
                               WriteLinkRefused);
    // Walk::leadFrom looks at the first character of the text, so an empty one must stop here.
    if (target.empty())
        return failedAt(here, ENOENT);
    return Status::success();
}

} // namespace

// No links are counted here, unlike in Walk::judgeLink: a caller that follows one link after
// another needs a limit of its own.
Status judgeLinkToRead(int linkFd, const struct stat &info, const std::string &here,
                       std::string &text)
{
    return judgeLinkAs(linkFd, info, here, true, text);
}

std::string refusedLinkText(const std::string &link, const std::string &leadsTo)
{
    return "The link \"" + link + "\" to \"" + leadsTo +
           "\" belongs to another user and is not followed";
}

std::string refusedLinkText(const std::string &link, const std::string &leadsTo,
                            unsigned owner)
{
    return "The link \"" + link + "\" to \"" + leadsTo + "\" belongs to another user (" +
           ownerName(owner) + ") and is not followed";
}

std::string foreignFolderText(const std::string &folder)
{
    return "The folder \"" + folder + "\" belongs to another user: nothing is written there";
}

std::string ownFolderLinkText(const std::string &link, const std::string &leadsTo)
{
    return "\"" + link + "\" is a link to \"" + leadsTo +
           "\", not a folder: it is not followed";
}

// Goes depth first with a stack of open folders in place of recursion, holding one descriptor for
// each level. A failure does not stop it: the rest is still removed and the first error is
// returned. The folder `fd` itself stays, for the caller to remove.
int emptyFolder(int fd)
{
    struct Level
    {
        // Owns its descriptor: closedir closes both.
        DIR *dir;
        std::string name; // in the level above
    };
    int firstError = 0;
    // The first error is the cause, later ones are often its result. A file that fails with EACCES
    // makes the removal of its folder fail with ENOTEMPTY, and EACCES is what gets returned.
    const auto failed = [&firstError](int error) {
        if (firstError == 0)
            firstError = error;
    };
    std::vector<Level> levels;
    // Opened anew because the stream takes over its descriptor and closedir would otherwise close
    // the caller's.
    const int top = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *topDir = top >= 0 ? ::fdopendir(top) : nullptr;
    if (topDir == nullptr) {
        failed(errno);
        // A failed fdopendir leaves the descriptor with us. errno was noted before this close,
        // which could change it.
        if (top >= 0)
            ::close(top);
        return firstError;
    }
    levels.push_back({topDir, {}});
    while (!levels.empty()) {
        DIR *dir = levels.back().dir;
        const int dirFd = ::dirfd(dir);
        // readdir returns null both at the end and on failure; errno cleared beforehand tells the
        // two apart.
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (entry == nullptr) {
            if (errno != 0)
                failed(errno);
            // Copied, since the level that holds the name is popped before the name is used.
            const std::string name = levels.back().name;
            ::closedir(dir);
            // Once this level is gone, the back of the stack is the folder above, in which the
            // emptied one has its name. For the top level nothing is left, so no removal is tried.
            levels.pop_back();
            if (!levels.empty() &&
                ::unlinkat(::dirfd(levels.back().dir), name.c_str(), AT_REMOVEDIR) != 0)
                failed(errno);
            continue;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat info {};
        // Looks at the entry itself: a link to a folder counts as no folder, so the link is
        // unlinked and what it leads to is left alone.
        if (::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            failed(errno);
            continue;
        }
        if (!S_ISDIR(info.st_mode)) {
            if (::unlinkat(dirFd, name.c_str(), 0) != 0)
                failed(errno);
            continue;
        }
        // O_NOFOLLOW matters although the entry was just seen to be a folder: if a link has taken
        // its place since, the open fails and nothing is emptied elsewhere.
        const int child =
            ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        DIR *childDir = child >= 0 ? ::fdopendir(child) : nullptr;
        if (childDir == nullptr) {
            failed(errno);
            if (child >= 0)
                ::close(child);
            continue;
        }
        // The next round reads the child. The stream above keeps its position and goes on from
        // there once the child is popped.
        levels.push_back({childDir, name});
    }
    return firstError;
}

HeldFolder::~HeldFolder()
{
    close();
}

// The source is left with -1, so its destructor closes nothing and the descriptor has one owner.
HeldFolder::HeldFolder(HeldFolder &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path))
{
}

HeldFolder &HeldFolder::operator=(HeldFolder &&other) noexcept
{
    // Without this test, assigning a folder to itself would close the descriptor it is about to
    // take.
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
    }
    return *this;
}

// May be called again at no cost. Functions that fill a HeldFolder mostly call it first, so that a
// failure leaves an empty one and not the folder held before.
void HeldFolder::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_path = HostPath();
}

Status HeldFolder::open(const HostPath &path, HeldFolder &held)
{
    return walk(path, false, 0, held);
}

// Folders that are already there keep their mode; `mode` counts for the missing ones.
Status HeldFolder::make(const HostPath &path, unsigned mode, HeldFolder &held)
{
    return walk(path, true, mode, held);
}

namespace {

// A folder on the walk's way, held open below the one before it. A folder
// the walk started at is borrowed: its holder closes it.
struct Step
{
    int fd;
    // Holds no link: a followed link adds no step of its own, only the folders its text leads
    // through.
    std::string path;
    bool borrowed = false;
};

// What a walk makes of the names it meets.
struct WalkRules
{
    // Missing folders are made with `mode`.
    bool create = false;
    unsigned mode = 0;
    // A refusal names the link's owner, as a read's does.
    bool nameOwner = false;
};

// The steps are the folders from the start to where the walk stands, each held open. ".." thus
// goes back to the folder the walk came through, without looking up a name again. The walk owns
// the descriptors that are not borrowed and closes them when it ends.
class Walk
{
public:
    explicit Walk(const WalkRules &rules) : m_rules(rules) {}
    ~Walk() { closeFrom(0); }
    Walk(const Walk &) = delete;
    Walk &operator=(const Walk &) = delete;

    // Starts at the root.
    Status startAtRoot()
    {
        // O_PATH needs no right to read the folder, so a walk can pass through folders that may be
        // searched but not listed.
        const int root = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (root < 0)
            return failedAt("/", errno);
        m_steps.push_back({root, "/"});
        return Status::success();
    }
    // Starts at a folder held elsewhere, whose path (links resolved) is `path`.
    void startAt(int fd, const std::string &path) { m_steps.push_back({fd, path, true}); }

    // Walks `pending` from where the walk stands.
    Status go(std::deque<std::string> &pending);

    // The folder the walk ended at, handed to `held`.
    void finish(int &fd, std::string &path)
    {
        // A borrowed descriptor still belongs to its holder, so it is duplicated; if that fails
        // `fd` is -1 and errno tells why. The step is popped so that the destructor does not close
        // what was handed out. This has to be the last call on a walk.
        Step &last = m_steps.back();
        fd = last.borrowed ? ::fcntl(last.fd, F_DUPFD_CLOEXEC, 0) : last.fd;
        path = last.path;
        m_steps.pop_back();
    }

    // The link met on the way that the walk follows: looked at and judged
    // (another user's is refused); on success `target` is its text.
    Status judgeLink(int fd, const struct stat &info, const std::string &here,
                     std::string &target)
    {
        if (Status judged = judgeLinkAs(fd, info, here, m_rules.nameOwner, target);
            !judged.ok())
            return judged;
        // Counted over the whole walk, so a link that leads to itself ends here with ELOOP instead
        // of running forever. As many links as the limit says are followed; the next one fails.
        if (++m_links > kMostLinksFollowed)
            return failedAt(here, ELOOP);
        return Status::success();
    }
    // Where a link's text leads from: the root for an absolute one, else the
    // folder the link is in (where the walk stands).
    Status leadFrom(const std::string &target)
    {
        // Nothing needs to move for a relative text: the link was not added as a step, so the last
        // step is still the folder that holds it.
        if (target.front() != '/')
            return Status::success();
        // The old steps go before the root is opened. If that open fails the walk has no step
        // left, and fd() and path() must not be called; callers return at once.
        closeFrom(0);
        return startAtRoot();
    }

    int fd() const { return m_steps.back().fd; }
    const std::string &path() const { return m_steps.back().path; }

private:
    void closeFrom(std::size_t keep)
    {
        while (m_steps.size() > keep) {
            if (!m_steps.back().borrowed)
                ::close(m_steps.back().fd);
            m_steps.pop_back();
        }
    }
    // "..": the folder above, also above a folder the walk started at.
    Status up();

    WalkRules m_rules;
    std::vector<Step> m_steps;
    int m_links = 0;
};

// Works on the text alone: "/a/b" gives "/a", and "/a" gives "/". That is right just for a path
// with its links resolved, since the folder above a link's target may be another one.
std::string parentPath(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

Status Walk::up()
{
    // With the steps "/", "/a" and "/a/b", dropping the last leaves the walk standing in "/a".
    if (m_steps.size() > 1) {
        closeFrom(m_steps.size() - 1);
        return Status::success();
    }
    Step &only = m_steps.back();
    // ".." at the root stays at the root, as it does for the kernel.
    if (only.path == "/")
        return Status::success();
    // A walk that started below the root goes on to the folder above its
    // start, which is the one above the start's path: that path has every
    // link resolved.
    const int above = ::openat(only.fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (above < 0)
        return failedAt(pathWithName(only.path, ".."), errno);
    // Worked out before closeFrom, because `only` refers to the step that it destroys. The new
    // step was opened here, so it is owned even when the start was borrowed.
    const std::string path = parentPath(only.path);
    closeFrom(0);
    m_steps.push_back({above, path});
    return Status::success();
}

// Takes names off the front until none is left. Whatever the queue held, each name must turn out
// to be a folder or a link to follow; anything else ends the walk with ENOTDIR. On failure
// `pending` is partly used up.
Status Walk::go(std::deque<std::string> &pending)
{
    while (!pending.empty()) {
        const std::string part = std::move(pending.front());
        pending.pop_front();
        if (part == ".")
            continue;
        if (part == "..") {
            if (Status climbed = up(); !climbed.ok())
                return climbed;
            continue;
        }
        const int above = m_steps.back().fd;
        const std::string here = pathWithName(m_steps.back().path, part);
        int fd = ::openat(above, part.c_str(), kPathFlags);
        // The names of a followed link pass through here as well, so with `create` the missing
        // folders that a link leads to are made too.
        if (fd < 0 && errno == ENOENT && m_rules.create) {
            if (::mkdirat(above, part.c_str(), static_cast<mode_t>(m_rules.mode & 07777)) != 0 &&
                errno != EEXIST)
                return failedAt(here, errno);
            // Another process may have made the name first, which is why EEXIST is no failure.
            // Whatever stands there now is opened and checked like a name that was found at once.
            fd = ::openat(above, part.c_str(), kPathFlags);
        }
        if (fd < 0)
            return failedAt(here, errno);
        struct stat info {};
        if (::fstat(fd, &info) != 0) {
            const int error = errno;
            ::close(fd);
            return failedAt(here, error);
        }
        if (S_ISDIR(info.st_mode)) {
            // The step takes over `fd`, which is therefore not closed here.
            m_steps.push_back({fd, here});
            continue;
        }
        if (!S_ISLNK(info.st_mode)) {
            ::close(fd);
            return notAFolder(here, info.st_mode);
        }
        std::string target;
        const Status judged = judgeLink(fd, info, here, target);
        ::close(fd);
        if (!judged.ok())
            return judged;
        if (Status led = leadFrom(target); !led.ok())
            return led;
        // In "/a", with "b" still waiting, a link to "../x" makes the queue "..", "x", "b": the
        // link's own way is walked first, then the rest of the path.
        splitNames(target, pending, true);
    }
    return Status::success();
}

// The names of `path`, a relative one after those of the working folder.
Status namesOf(const HostPath &path, std::deque<std::string> &pending)
{
    // The walk starts at "/", so a relative path needs the working folder's names in front: "docs"
    // in "/home/me" becomes home, me, docs.
    if (!path.isAbsolute()) {
        std::string cwd;
        if (!currentFolder(cwd))
            return failedAt(".", errno);
        splitNames(cwd, pending, false);
    }
    splitNames(path.native(), pending, false);
    return Status::success();
}

} // namespace

Status HeldFolder::walk(const HostPath &path, bool create, unsigned mode, HeldFolder &held)
{
    return walkWith(path, create, mode, false, held);
}

Status HeldFolder::walkWith(const HostPath &path, bool create, unsigned mode, bool nameOwner,
                            HeldFolder &held)
{
    held.close();
    // An empty path names nothing, and without this test the walk would end at a folder that
    // nobody asked for.
    if (path.empty())
        return Status::failure("The path is empty.", ENOENT);
    // A Windows drive or network path names no folder here: nothing is
    // looked for or made at its stand-in below the root.
    if (path.isUnreachable())
        return failedAt(path.shown(), ENOENT);
    std::deque<std::string> pending;
    if (Status named = namesOf(path, pending); !named.ok())
        return named;
    Walk walk(WalkRules{create, mode, nameOwner});
    if (Status started = walk.startAtRoot(); !started.ok())
        return started;
    if (Status walked = walk.go(pending); !walked.ok())
        return walked;
    std::string found;
    // This walk began at the root, so its last step is owned and handed over as it is. No
    // duplicate is made that could fail, unlike in openBelow.
    walk.finish(held.m_fd, found);
    held.m_path = HostPath::fromNative(found);
    return Status::success();
}

Status HeldFolder::openToRead(const HostPath &path, HeldFolder &held)
{
    return walkWith(path, false, 0, true, held);
}

// Links and ".." are followed wherever they lead, also above this folder, and an absolute path
// starts at the root. An empty `relative` gives a second hold on this folder. `held` must be
// another object, since it is closed before `m_fd` is used.
Status HeldFolder::openBelow(std::string_view relative, HeldFolder &held) const
{
    held.close();
    std::deque<std::string> pending;
    splitNames(relative, pending, false);
    Walk walk(WalkRules{false, 0, true});
    if (!relative.empty() && relative.front() == '/') {
        if (Status started = walk.startAtRoot(); !started.ok())
            return started;
    } else {
        walk.startAt(m_fd, m_path.native());
    }
    if (Status walked = walk.go(pending); !walked.ok())
        return walked;
    std::string found;
    walk.finish(held.m_fd, found);
    // With no step taken the folder is still the borrowed one, and duplicating its descriptor can
    // fail.
    if (held.m_fd < 0)
        return failedAt(found, errno);
    held.m_path = HostPath::fromNative(found);
    return Status::success();
}

// Lets the kernel resolve the whole way in one call, refusing a link anywhere on it. Returns -1
// with errno set on failure.
int openWithoutLinks(int folderFd, const std::string &relative, int flags)
{
    // A kernel without openat2 (before 5.6), or a filter that hides it,
    // says so once: every way is walked name by name after.
    static std::atomic<bool> unavailable{false};
    // Relaxed order is enough because the flag guards no other data: a thread that sees it late
    // makes one more call that fails.
    if (unavailable.load(std::memory_order_relaxed)) {
        errno = ENOSYS;
        return -1;
    }
    open_how how{};
    // Without O_NOFOLLOW an O_PATH open refuses a link at the last name as
    // it refuses one on the way (ELOOP); with it, it would open the link.
    const int noFollow = (flags & O_PATH) != 0 ? 0 : O_NOFOLLOW;
    how.flags = static_cast<std::uint64_t>(flags | noFollow | O_CLOEXEC);
    how.resolve = RESOLVE_NO_SYMLINKS;
    const long fd = ::syscall(SYS_openat2, folderFd, relative.c_str(), &how, sizeof how);
    if (fd < 0) {
        // E2BIG means that the kernel does not take this form of the structure, which another try
        // would not change. Other errors concern this one path and leave the flag alone.
        if (errno == ENOSYS || errno == E2BIG)
            unavailable.store(true, std::memory_order_relaxed);
        return -1;
    }
    return static_cast<int>(fd);
}

// False says no more than that this quick way did not work, whether through a link, a missing name
// or an old kernel. `held` is then unchanged, and the caller can still walk name by name.
bool HeldFolder::openBelowWithoutLinks(std::string_view relative, HeldFolder &held) const
{
    // An absolute path would make the kernel ignore `m_fd` and start at the root.
    if (m_fd < 0 || relative.empty() || relative.front() == '/')
        return false;
    const std::string names(relative);
    const int fd = openWithoutLinks(m_fd, names, O_PATH | O_DIRECTORY);
    if (fd < 0)
        return false;
    held.close();
    held.m_fd = fd;
    held.m_path = HostPath::fromNative(pathWithName(m_path.native(), names));
    return true;
}

Status HeldFolder::openFollowing(std::string_view name, int flags, int &fd,
                                 std::string *where) const
{
    return openFollowingIn(m_fd, m_path.native(), name, flags, fd, where);
}

Status HeldFolder::lookFollowing(std::string_view name, struct stat &info) const
{
    if (!validName(name))
        return badName(name);
    // What stands at the name itself is all a look needs, unless it is a link.
    if (::fstatat(m_fd, std::string(name).c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return failedAt(pathOf(name), errno);
    if (!S_ISLNK(info.st_mode))
        return Status::success();
    // O_PATH is enough for fstat, needs no right to read the file, and does not wait on a pipe
    // that the link leads to.
    int fd = -1;
    if (Status opened = openFollowing(name, O_PATH, fd); !opened.ok())
        return opened;
    const bool looked = ::fstat(fd, &info) == 0;
    const int error = errno;
    ::close(fd);
    if (!looked)
        return failedAt(pathOf(name), error);
    return Status::success();
}

// On success one of `fd` and `link` is open and the other is -1; the caller closes the open one.
// `info` can be relied on when `link` is set, but a file opened at the first try leaves it
// unfilled.
Status openNameAsItStands(int folderFd, const std::string &name, const std::string &here,
                          int flags, int &fd, int &link, struct stat &info)
{
    fd = -1;
    link = -1;
    // A name swapped between a link and a file again and again ends as a
    // loop of links would.
    for (int looks = 0; looks <= kMostLinksFollowed; ++looks) {
        int failed = 0;
        // An ordinary open is tried straight away, so a plain file costs one call. With O_PATH
        // that would tell nothing, since the open succeeds on a link too; such a name goes
        // directly to the look below.
        if ((flags & O_PATH) == 0) {
            fd = ::openat(folderFd, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0)
                return Status::success();
            // Only a link at the name is looked at further (a link opened
            // as a folder fails as no folder).
            failed = errno;
            if (failed != ELOOP && !(failed == ENOTDIR && (flags & O_DIRECTORY) != 0))
                return failedAt(here, failed);
        }
        const int found = ::openat(folderFd, name.c_str(), kPathFlags);
        if (found < 0)
            return failedAt(here, errno);
        if (::fstat(found, &info) != 0) {
            const int error = errno;
            ::close(found);
            return failedAt(here, error);
        }
        // The descriptor is handed on, not the name, so owner and text are later read from this
        // very link.
        if (S_ISLNK(info.st_mode)) {
            link = found;
            return Status::success();
        }
        if ((flags & O_PATH) != 0) {
            fd = found;
            return Status::success();
        }
        ::close(found);
        // What remains after ENOTDIR is a name that is no link and no folder, so the error stands.
        // After ELOOP the name was a link a moment ago and is tried again.
        if (failed != ELOOP)
            return failedAt(here, failed);
        // The link was replaced by a file meanwhile: that file is opened as
        // any other.
    }
    return failedAt(here, ELOOP);
}

// Follows links at the last name one at a time until something else stands there. `folderFd` is
// borrowed and stays open for the caller. `where`, when given, receives the path of what was
// opened, with the links resolved.
Status openFollowingIn(int folderFd, const std::string &folderPath, std::string_view name,
                       int flags, int &fd, std::string *where)
{
    fd = -1;
    if (!validName(name))
        return badName(name);
    // The folder the name is looked for in, and the name: a link at the name
    // moves both to where its text leads.
    Walk walk(WalkRules{false, 0, true});
    walk.startAt(folderFd, folderPath);
    std::string part(name);
    for (;;) {
        const std::string here = pathWithName(walk.path(), part);
        int link = -1;
        struct stat info {};
        if (Status opened = openNameAsItStands(walk.fd(), part, here, flags, fd, link, info);
            !opened.ok())
            return opened;
        if (fd >= 0) {
            if (where != nullptr)
                *where = here;
            return Status::success();
        }
        std::string target;
        const Status judged = walk.judgeLink(link, info, here, target);
        ::close(link);
        if (!judged.ok())
            return judged;
        if (Status led = walk.leadFrom(target); !led.ok())
            return led;
        // The link's text is a way from the folder it is in: its folders
        // are walked, its last name is opened as this one was.
        std::deque<std::string> pending;
        splitNames(target, pending, false);
        std::string last;
        // The last name is held back because Walk::go accepts folders alone, while this may be a
        // file of any kind. A link to "../var/log" walks ".." and "var", then opens "log". "." and
        // ".." are folders and are walked with the rest; a link to "/" leaves no name at all.
        if (!pending.empty() && pending.back() != "." && pending.back() != "..") {
            last = std::move(pending.back());
            pending.pop_back();
        }
        if (Status walked = walk.go(pending); !walked.ok())
            return walked;
        if (last.empty()) {
            // The link leads to a folder: that folder is what is opened.
            const int opened = ::openat(walk.fd(), ".", (flags & ~O_NOFOLLOW) | O_CLOEXEC);
            if (opened < 0)
                return failedAt(walk.path(), errno);
            fd = opened;
            if (where != nullptr)
                *where = walk.path();
            return Status::success();
        }
        // The next round looks at this name in the folder now reached. The link count in the walk
        // keeps a circle of links from going on forever.
        part = std::move(last);
    }
}

Status HeldFolder::info(struct stat &info) const
{
    if (::fstat(m_fd, &info) != 0)
        return failedAt(m_path.native(), errno);
    return Status::success();
}

// Compared with the effective user, whose rights the kernel applies to files. A folder that is not
// held, or that cannot be looked at, counts as not own.
bool HeldFolder::isOwn() const
{
    struct stat about {};
    return m_fd >= 0 && ::fstat(m_fd, &about) == 0 && about.st_uid == ::geteuid();
}

std::string HeldFolder::pathOf(std::string_view name) const
{
    return pathWithName(m_path.native(), name);
}

// Stricter than a walk: a link at the name is not followed even when it is the user's own. `held`
// must not be this folder itself, as it is closed first.
Status HeldFolder::child(std::string_view name, HeldFolder &held, bool create,
                         unsigned mode) const
{
    held.close();
    if (!validName(name))
        return badName(name);
    const std::string text(name);
    int fd = ::openat(m_fd, text.c_str(), kPathFlags);
    if (fd < 0 && errno == ENOENT && create) {
        if (::mkdirat(m_fd, text.c_str(), static_cast<mode_t>(mode & 07777)) != 0 &&
            errno != EEXIST)
            return failedAt(pathOf(name), errno);
        fd = ::openat(m_fd, text.c_str(), kPathFlags);
    }
    if (fd < 0)
        return failedAt(pathOf(name), errno);
    struct stat about {};
    if (::fstat(fd, &about) != 0) {
        const int error = errno;
        ::close(fd);
        return failedAt(pathOf(name), error);
    }
    if (S_ISLNK(about.st_mode)) {
        // The owner and the text come from the one link looked at.
        std::string target;
        (void)readOpenLink(fd, target);
        ::close(fd);
        // Two codes let the caller tell another user's link from one of the user's own or root's,
        // which is refused just for not being a folder.
        if (!ownedByUserOrRoot(about.st_uid))
            return Status::failure(refusedLinkText(pathOf(name), target), WriteLinkRefused);
        return Status::failure(ownFolderLinkText(pathOf(name), target), OwnFolderIsLink);
    }
    if (!S_ISDIR(about.st_mode)) {
        ::close(fd);
        return notAFolder(pathOf(name), about.st_mode);
    }
    held.m_fd = fd;
    held.m_path = HostPath::fromNative(pathOf(name));
    return Status::success();
}

// `mode` has an effect when `flags` make a file, and the umask is then taken off it. A link at the
// name fails with ELOOP.
Status HeldFolder::openFile(std::string_view name, int flags, unsigned mode, int &fd) const
{
    fd = -1;
    if (!validName(name))
        return badName(name);
    fd = ::openat(m_fd, std::string(name).c_str(), flags | O_NOFOLLOW | O_CLOEXEC,
                  static_cast<mode_t>(mode & 07777));
    if (fd < 0)
        return failedAt(pathOf(name), errno);
    return Status::success();
}

Status HeldFolder::stat(std::string_view name, struct stat &info) const
{
    if (!validName(name))
        return badName(name);
    if (::fstatat(m_fd, std::string(name).c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return failedAt(pathOf(name), errno);
    return Status::success();
}

Status HeldFolder::readLink(std::string_view name, std::string &text) const
{
    if (!validName(name))
        return badName(name);
    const int fd = ::openat(m_fd, std::string(name).c_str(), kPathFlags);
    if (fd < 0)
        return failedAt(pathOf(name), errno);
    const bool read = readOpenLink(fd, text);
    // Saved before the close, which may set errno itself.
    const int error = errno;
    ::close(fd);
    if (!read)
        return failedAt(pathOf(name), error);
    return Status::success();
}

// Without AT_REMOVEDIR unlinkat refuses a folder, and a link is removed itself, not what it leads
// to.
Status HeldFolder::remove(std::string_view name) const
{
    if (!validName(name))
        return badName(name);
    if (::unlinkat(m_fd, std::string(name).c_str(), 0) != 0)
        return failedAt(pathOf(name), errno);
    return Status::success();
}

Status HeldFolder::removeFolder(std::string_view name) const
{
    if (!validName(name))
        return badName(name);
    if (::unlinkat(m_fd, std::string(name).c_str(), AT_REMOVEDIR) != 0)
        return failedAt(pathOf(name), errno);
    return Status::success();
}

Status HeldFolder::removeTree(std::string_view name) const
{
    if (!validName(name))
        return badName(name);
    const std::string text(name);
    struct stat about {};
    if (::fstatat(m_fd, text.c_str(), &about, AT_SYMLINK_NOFOLLOW) != 0)
        return failedAt(pathOf(name), errno);
    // A file or a link has nothing below it and goes in one call.
    if (!S_ISDIR(about.st_mode))
        return remove(name);
    const int fd = ::openat(m_fd, text.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return failedAt(pathOf(name), errno);
    int error = emptyFolder(fd);
    ::close(fd);
    // Tried even when something below could not be removed. An earlier error is kept, since the
    // failure here would merely follow from it.
    if (::unlinkat(m_fd, text.c_str(), AT_REMOVEDIR) != 0 && error == 0)
        error = errno;
    if (error != 0)
        return failedAt(pathOf(name), error);
    return Status::success();
}

Status HeldFolder::rename(std::string_view from, std::string_view to, bool noReplace) const
{
    return renameTo(from, *this, to, noReplace);
}

Status HeldFolder::renameTo(std::string_view from, const HeldFolder &target, std::string_view to,
                            bool noReplace) const
{
    if (!validName(from))
        return badName(from);
    if (!validName(to))
        return badName(to);
    const std::string source(from);
    const std::string destination(to);
    // The plain rename replaces a file that stands at `to` in a single step, so the name is at no
    // moment missing.
    if (!noReplace) {
        if (::renameat(m_fd, source.c_str(), target.m_fd, destination.c_str()) != 0)
            return failedAt(pathOf(from), errno);
        return Status::success();
    }
    if (::renameat2(m_fd, source.c_str(), target.m_fd, destination.c_str(), RENAME_NOREPLACE) ==
        0)
        return Status::success();
    // Both codes can mean that the exclusive rename is not supported. linkat keeps the promise of
    // noReplace, as it fails with EEXIST when the name is taken. For a moment the file has both
    // names. Folders cannot be given a second name this way, so for them the call fails.
    if (errno != EINVAL && errno != ENOSYS)
        return failedAt(pathOf(from), errno);
    // A file system without the exclusive rename: a second name, then the
    // first goes.
    if (::linkat(m_fd, source.c_str(), target.m_fd, destination.c_str(), 0) != 0)
        return failedAt(pathOf(from), errno);
    (void)::unlinkat(m_fd, source.c_str(), 0);
    return Status::success();
}

// The names come back sorted by their bytes, without "." and "..". If reading breaks off midway
// the status fails, and `names` may hold the part read so far.
Status HeldFolder::list(std::vector<std::string> &names) const
{
    names.clear();
    // A held folder's O_PATH descriptor cannot be read. A fresh open also gives this listing a
    // position of its own, starting at the first entry.
    const int fd = ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return failedAt(m_path.native(), errno);
    DIR *dir = ::fdopendir(fd);
    if (dir == nullptr) {
        const int error = errno;
        ::close(fd);
        return failedAt(m_path.native(), error);
    }
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (entry == nullptr)
            break;
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    const int error = errno;
    ::closedir(dir);
    if (error != 0)
        return failedAt(m_path.native(), error);
    std::sort(names.begin(), names.end());
    return Status::success();
}

// Unlike child() with `create`, a name that is already taken is a failure here (EEXIST).
Status HeldFolder::makeFolder(std::string_view name, unsigned mode) const
{
    if (!validName(name))
        return badName(name);
    if (::mkdirat(m_fd, std::string(name).c_str(), static_cast<mode_t>(mode & 07777)) != 0)
        return failedAt(pathOf(name), errno);
    return Status::success();
}

// fsync refuses an O_PATH descriptor, so the folder is opened for reading first. This makes new
// and renamed entries last through a crash where the file system allows it; failures are ignored,
// so a caller cannot learn of them.
void HeldFolder::sync() const
{
    if (const int fd = ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

// Each of the two holds has its own descriptor and may be closed without touching the other.
// `copy` must not be this folder, because it is closed first.
Status HeldFolder::duplicate(HeldFolder &copy) const
{
    copy.close();
    const int fd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return failedAt(m_path.native(), errno);
    copy.m_fd = fd;
    copy.m_path = m_path;
    return Status::success();
}

Status holdOwnFolder(const HostPath &folder, HeldFolder &held)
{
    if (Status opened = HeldFolder::open(folder, held); !opened.ok())
        return opened;
    // The check is made on the folder reached after links were followed, through the descriptor
    // that the caller will go on using.
    if (!held.isOwn()) {
        // Copied first, because close() also clears the path.
        const std::string path = held.path().native();
        held.close();
        return Status::failure(foreignFolderText(path), WriteFolderRefused);
    }
    return Status::success();
}

namespace {

// The folder of `path` held, and the name in it.
Status holdFolderOf(const HostPath &path, HeldFolder &held, std::string &name)
{
    const HostPath folder = path.folder();
    name = std::string(path.fileName());
    if (!validName(name))
        return badName(name);
    // A bare name such as "a.txt" has no folder part, and open() refuses an empty path; "." stands
    // for the working folder instead.
    return HeldFolder::open(folder.empty() ? HostPath::fromNative(".") : folder, held);
}

// Does `act` to the name of `path` in its folder, held.
Status atFolderOf(const HostPath &path, Status (HeldFolder::*act)(std::string_view) const)
{
    // Held until `act` has returned, then closed by its destructor.
    HeldFolder held;
    std::string name;
    if (Status opened = holdFolderOf(path, held, name); !opened.ok())
        return opened;
    return (held.*act)(name);
}

} // namespace

Status removeFileAt(const HostPath &path)
{
    return atFolderOf(path, &HeldFolder::remove);
}

Status removeTreeAt(const HostPath &path)
{
    return atFolderOf(path, &HeldFolder::removeTree);
}

Status removeEmptyFolderAt(const HostPath &path)
{
    return atFolderOf(path, &HeldFolder::removeFolder);
}

// Both folders are held before anything is renamed, so a missing or refused one leaves the file
// where it was.
Status renameAt(const HostPath &from, const HostPath &to, bool noReplace)
{
    HeldFolder source;
    HeldFolder target;
    std::string fromName;
    std::string toName;
    if (Status opened = holdFolderOf(from, source, fromName); !opened.ok())
        return opened;
    if (Status opened = holdFolderOf(to, target, toName); !opened.ok())
        return opened;
    return source.renameTo(fromName, target, toName, noReplace);
}

// The hold is dropped on return; what stays are the folders. A path that is already a folder
// succeeds with nothing changed.
Status makeFolders(const HostPath &path, unsigned mode)
{
    HeldFolder held;
    return HeldFolder::make(path, mode, held);
}

} // namespace pm
