#include "platform/ReadWalk.h"

#include "platform/HeldFolder.h"
#include "platform/HostFile.h"
#include "platform/PathContainment.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>
#include <unordered_map>
#include <string_view>
#include <utility>
#include <vector>

namespace pm {

namespace {

using Folder = std::shared_ptr<const HeldFolder>;
// The names of a path, each a view into the path's own text.
using Names = std::vector<std::string_view>;

// Looks a path up by a part of a longer text, without copying it.
struct TextHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const
    {
        return std::hash<std::string_view>{}(key);
    }
};

// Folders kept open under their paths, the least used going first once more
// than `most` are kept.
class FolderStore
{
public:
    explicit FolderStore(std::size_t most) : m_most(most) {}

    // Keeps `most` folders at the most from now on.
    void limit(std::size_t most)
    {
        m_most = most;
        trim();
    }

    // The folder kept at `key`, made the last used; null when none is.
    // `linkFree`: whether no name of its way is a link.
    Folder find(std::string_view key, bool &linkFree)
    {
        const auto found = m_folders.find(key);
        if (found == m_folders.end())
            return nullptr;
        m_order.splice(m_order.begin(), m_order, found->second.place);
        linkFree = found->second.linkFree;
        return found->second.folder;
    }
    void keep(std::string_view key, const Folder &folder, bool linkFree)
    {
        bool known = false;
        if (find(key, known))
            return;
        m_order.emplace_front(key);
        m_folders.emplace(m_order.front(), Kept{folder, linkFree, m_order.begin()});
        trim();
    }
    void clear()
    {
        m_folders.clear();
        m_order.clear();
    }

private:
    void trim()
    {
        while (m_folders.size() > m_most) {
            m_folders.erase(m_order.back());
            m_order.pop_back();
        }
    }

    struct Kept
    {
        Folder folder;
        bool linkFree = false;
        std::list<std::string>::iterator place;
    };
    std::size_t m_most;
    std::unordered_map<std::string, Kept, TextHash, std::equal_to<>> m_folders;
    // The keys, the last used first.
    std::list<std::string> m_order;
};

// A folder at a depth of a multiple of this is kept as a landmark, and the
// folder a way ends at is kept. A tree read in another order than it was
// walked (its deepest files first) is so walked again from a folder near the
// one wanted, never from the root.
constexpr std::size_t kLandmarkEvery = 16;
// The folders kept besides the landmarks: the folders of the files being
// compressed at once.
constexpr std::size_t kMostRecentFolders = 128;
constexpr std::size_t kMostLandmarks = 256;
// The share of the descriptors the process may still open that the kept
// folders take at the most: the build's own files, its encoders' and the
// programs it runs need the rest.
constexpr std::size_t kKeptShareOfFree = 4;

// How many more descriptors the process may open now: its soft limit less
// those open. None told when the limit is unknown or there is none.
std::optional<std::size_t> descriptorsLeft()
{
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    std::size_t open = 0;
    if (DIR *listing = ::opendir("/proc/self/fd")) {
        while (const dirent *entry = ::readdir(listing))
            open += entry->d_name[0] != '.';
        ::closedir(listing);
    }
    const std::size_t soft = static_cast<std::size_t>(limit.rlim_cur);
    return soft > open ? soft - open : 0;
}

// The root, held for the whole run, and, while any KeptReadFolders lives,
// the folders walked by their paths as the readers named them (whole names,
// one "/" between, no "." or "..") and where the links the user owns at
// files' names led.
class KeptFolders
{
public:
    // The kept folders stay well inside the descriptors the process may
    // open (a quarter of those left as the first scope begins): a build under
    // a low limit (ulimit -n 128) walks more, but opens every file it reads.
    void begin()
    {
        const std::optional<std::size_t> left = descriptorsLeft();
        const std::lock_guard lock(m_mutex);
        if (m_scopes++ > 0)
            return;
        std::size_t most = kMostRecentFolders + kMostLandmarks;
        if (left)
            most = std::min(most, *left / kKeptShareOfFree);
        // Half of them for the folders of the files read at once, at least
        // one of each kind.
        const std::size_t recent = std::clamp<std::size_t>(most / 2, 1, kMostRecentFolders);
        m_recent.limit(recent);
        m_landmarks.limit(std::clamp<std::size_t>(most - std::min(most, recent), 1,
                                                  kMostLandmarks));
    }
    bool active()
    {
        const std::lock_guard lock(m_mutex);
        return m_scopes > 0;
    }
    void end()
    {
        const std::lock_guard lock(m_mutex);
        if (--m_scopes == 0) {
            m_recent.clear();
            m_landmarks.clear();
            m_linkedFiles.clear();
            m_firstFiles.clear();
        }
    }

    // The folder `names` lead to from the root, walked on from the deepest
    // folder of the way kept. `linkFree`: whether no name of the way is a
    // link (false when that is not known).
    Status hold(const Names &names, Folder &folder, bool &linkFree);
    // The deepest folder of the way `names` kept (the root when none is),
    // and how many of the names lead to it; null when not even the root is
    // held yet.
    Folder deepest(const Names &names, std::size_t &walked,
                   bool &linkFree);

    // Where the walk found the file `path` (a plain absolute path) that it
    // reached through a link at its name, the user's own; empty when that
    // is not known.
    std::string linkedFile(const std::string &path)
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_linkedFiles.find(path);
        return found == m_linkedFiles.end() ? std::string() : found->second;
    }
    // Whether the file `name` of the folder `folder` (its path), which is
    // not kept, is opened in one step from the deepest folder kept, leaving
    // its folder unkept: the first file read in a folder is, and that file
    // again; once another file of it is read, the folder is walked and kept.
    // A tree of one file to a folder so costs the build no hold and no close
    // of each folder for each time it reads the file.
    bool firstFileOf(std::string_view folder, std::string_view name)
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_firstFiles.find(folder);
        if (found != m_firstFiles.end())
            return found->second == name;
        // Only what it costs depends on what is remembered: a folder
        // forgotten is one whose next file is opened in one step again.
        if (m_firstFiles.size() >= kMostFirstFiles)
            m_firstFiles.clear();
        m_firstFiles.emplace(std::string(folder), std::string(name));
        return true;
    }

    // `named`: whether a reader named `path` itself, not a link on the way
    // to another file's. Those come first once many are kept: each is read
    // again, and a link of a chain only when another chain meets it.
    void keepLinkedFile(const std::string &path, const std::string &where, bool named)
    {
        const std::lock_guard lock(m_mutex);
        const std::size_t most = named ? kMostLinkedFiles : kMostLinkedFiles / 8;
        if (m_scopes > 0 && m_linkedFiles.size() < most)
            m_linkedFiles.emplace(path, where);
    }

private:
    Folder find(std::string_view key, bool &linkFree)
    {
        Folder found = m_recent.find(key, linkFree);
        return found ? found : m_landmarks.find(key, linkFree);
    }

    // The files reached through a link at their names that are remembered:
    // a project whose every file is such a link keeps a few megabytes.
    static constexpr std::size_t kMostLinkedFiles = 1u << 16;
    // The folders whose first file is remembered (a megabyte or two).
    static constexpr std::size_t kMostFirstFiles = 1u << 14;

    std::mutex m_mutex;
    int m_scopes = 0;
    Folder m_root;
    FolderStore m_recent{kMostRecentFolders};
    FolderStore m_landmarks{kMostLandmarks};
    std::unordered_map<std::string, std::string> m_linkedFiles;
    std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> m_firstFiles;
};

KeptFolders &keptFolders()
{
    static KeptFolders kept;
    return kept;
}

namespace {

// The names from `from` up to `to`, one "/" between.
std::string joinNames(const Names &names, std::size_t from, std::size_t to)
{
    std::string joined;
    for (std::size_t i = from; i < to; ++i) {
        if (i > from)
            joined += '/';
        joined += names[i];
    }
    return joined;
}

} // namespace

Folder KeptFolders::deepest(const Names &names, std::size_t &walked,
                            bool &linkFree)
{
    // The way's folders are kept under "/a", "/a/b", ...: the deepest kept
    // is looked for from the folder itself upward, each key the leading part
    // of the whole.
    std::string key;
    for (const std::string_view name : names) {
        key += '/';
        key += name;
    }
    walked = 0;
    const std::lock_guard lock(m_mutex);
    // Each shorter key ends before the last name of the one before it.
    std::string_view leading = key;
    for (std::size_t i = names.size(); i > 0; --i) {
        if (Folder found = find(leading, linkFree)) {
            walked = i;
            return found;
        }
        leading.remove_suffix(names[i - 1].size() + 1);
    }
    linkFree = true;
    return m_root;
}

Status KeptFolders::hold(const Names &names, Folder &folder,
                         bool &linkFree)
{
    std::size_t walked = 0;
    Folder start = deepest(names, walked, linkFree);
    if (start && walked == names.size()) {
        folder = std::move(start);
        return Status::success();
    }
    if (!start) {
        auto root = std::make_shared<HeldFolder>();
        if (Status opened = HeldFolder::openToRead(HostPath::fromNative("/"), *root);
            !opened.ok())
            return opened;
        const std::lock_guard lock(m_mutex);
        if (!m_root)
            m_root = root;
        start = m_root;
    }
    std::string key;
    for (std::size_t i = 0; i < walked; ++i)
        (key += '/') += names[i];
    // From landmark to landmark: each stretch is opened in one step where no
    // name on it is a link, else walked name by name as the walk takes it
    // (a link judged, another user's refused).
    for (std::size_t i = walked; i < names.size();) {
        const std::size_t stop =
            std::min(names.size(), (i / kLandmarkEvery + 1) * kLandmarkEvery);
        auto next = std::make_shared<HeldFolder>();
        if (!start->openBelowWithoutLinks(joinNames(names, i, stop), *next)) {
            // Walked name by name: whether a name was a link is not kept.
            linkFree = false;
            for (std::size_t j = i; j < stop; ++j) {
                auto below = std::make_shared<HeldFolder>();
                if (Status opened = start->openBelow(names[j], *below); !opened.ok())
                    return opened;
                start = below;
            }
        } else {
            start = next;
        }
        for (; i < stop; ++i)
            (key += '/') += names[i];
        const bool landmark = stop % kLandmarkEvery == 0;
        if (!landmark && stop < names.size())
            continue;
        const std::lock_guard lock(m_mutex);
        if (m_scopes > 0)
            (landmark ? m_landmarks : m_recent).keep(key, start, linkFree);
    }
    folder = std::move(start);
    return Status::success();
}

} // namespace

namespace {

// The names of an absolute path with nothing the walk would read otherwise
// than a kept folder's name ("." and ".."); false for any other path.
bool plainNames(std::string_view path, Names &names)
{
    if (path.empty() || path.front() != '/')
        return false;
    names.reserve(16);
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start) {
            const std::string_view name = path.substr(start, end - start);
            if (name == "." || name == "..")
                return false;
            names.emplace_back(name);
        }
        start = end + 1;
    }
    return true;
}

} // namespace

KeptReadFolders::KeptReadFolders()
{
    keptFolders().begin();
}

KeptReadFolders::~KeptReadFolders()
{
    keptFolders().end();
}

namespace {

// `path` as an absolute path: a relative one after the working folder's
// path, which the system gives with every link resolved. Empty when the
// working folder cannot be told.
std::string absoluteText(const HostPath &path)
{
    const std::string &native = path.native();
    if (!native.empty() && native.front() == '/')
        return native;
    std::string folder;
    if (!currentFolder(folder))
        return {};
    return folder == "/" ? "/" + native : folder + "/" + native;
}

// The folder of `path` held as openWalked holds it, and the name in it; an
// empty name when the path ends in a folder's own name ("x/", "x/.",
// "x/.."): the folder held is then the whole path's. `absolute`: the path
// as absoluteText gives it.
Status holdFolderOf(const HostPath &path, const std::string &absolute,
                    std::shared_ptr<const HeldFolder> &held, std::string &name, bool &linkFree)
{
    linkFree = false;
    if (path.empty() || path.isUnreachable())
        return Status::failure(path.shown() + ": " + errorText(ENOENT), ENOENT);
    const std::string &native = absolute.empty() ? path.native() : absolute;
    const std::size_t slash = native.find_last_of('/');
    name = slash == std::string::npos ? native : native.substr(slash + 1);
    std::string_view folder = slash == std::string::npos ? std::string_view(".")
                              : slash == 0               ? std::string_view("/")
                                                         : std::string_view(native).substr(0, slash);
    if (name.empty() || name == "." || name == "..") {
        folder = native;
        name.clear();
    }
    Names names;
    if (plainNames(folder, names))
        return keptFolders().hold(names, held, linkFree);
    auto walked = std::make_shared<HeldFolder>();
    if (Status opened = HeldFolder::openToRead(HostPath::fromNative(folder), *walked);
        !opened.ok())
        return opened;
    held = std::move(walked);
    return Status::success();
}

// The folder a file lies in, when it is kept, and the file's name there.
struct KeptFolderOf
{
    Folder folder;
    bool linkFree = false;
    std::string name;
};

// The file `path` opened in one step below the deepest folder of its way
// kept (the root when none is), when no name below that folder is a link
// (what the walk would look at); -1 when that cannot be, the walk then
// taking the way name by name. A file of a folder kept is opened in it as
// the walk opens it: `kept` gets that folder and -1 is returned. While a
// build runs (`building`), only a folder's first file is opened so
// (KeptFolders::firstFileOf); for any other -1 is returned and the walk
// keeps its folder.
int openKeptWayWithoutLinks(const std::string &absolute, int flags, std::string *where,
                            bool building, KeptFolderOf *kept)
{
    Names names;
    if (absolute.ends_with('/') || !plainNames(absolute, names) || names.empty())
        return -1;
    const std::string_view last = names.back();
    names.pop_back();
    std::size_t walked = 0;
    bool linkFree = false;
    const Folder start = keptFolders().deepest(names, walked, linkFree);
    if (start && walked == names.size() && kept != nullptr) {
        kept->folder = start;
        kept->linkFree = linkFree;
        kept->name = last;
        return -1;
    }
    if (!start || walked == names.size())
        return -1;
    const std::string name(last);
    if (building &&
        !keptFolders().firstFileOf(std::string_view(absolute).substr(
                                       0, absolute.size() - name.size() - 1),
                                   name))
        return -1;
    std::string rest = joinNames(names, walked, names.size());
    rest += rest.empty() ? name : '/' + name;
    const int fd = openWithoutLinks(start->fd(), rest, flags);
    if (fd >= 0 && where != nullptr)
        *where = start->path().native() == "/" ? "/" + rest : start->path().native() + "/" + rest;
    return fd;
}

// The absolute path a link's text names from the folder `folder` (its path,
// links resolved), when that path holds nothing the kept folders would take
// otherwise than by its names: a "." or ".." only at the start of a relative
// text, taken against the folder's own path, which is that of a real folder.
// Empty for any other text (a folder, a "..", after a name that may be a
// link): the walk follows such a link name by name.
std::string plainTarget(const std::string &folder, std::string_view text)
{
    Names names;
    const bool relative = !text.empty() && text.front() != '/';
    if (text.empty() || text.back() == '/' || (relative && !plainNames(folder, names)))
        return {};
    bool leading = relative;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('/', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view part = text.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        if (part == "." || part == "..") {
            if (!leading)
                return {};
            if (part == ".." && !names.empty())
                names.pop_back();
            continue;
        }
        leading = false;
        names.emplace_back(part);
    }
    if (names.empty())
        return {};
    return "/" + joinNames(names, 0, names.size());
}

// What a read wants at the end of its way: a descriptor opened with
// `flags`, or, with `info`, only a look at what stands there.
struct Want
{
    int flags;
    int *fd;
    struct stat *info;
};

Status reach(const HostPath &path, const Want &want, std::string *where, bool &noLink,
             int hops = 0);

Status failedAt(const std::string &what, int error)
{
    return Status::failure(what + ": " + errorText(error), error);
}

// Reaches `name` of the folder `held` as HeldFolder::openFollowing does, a
// link at the name judged once and the file it leads to reached through the
// kept folders, as any path is; `found` gets where the file was found, links
// resolved. `hops`: the links followed on the way so far.
Status reachName(const HeldFolder &held, const std::string &name, const Want &want,
                 std::string &found, int hops)
{
    const bool look = want.info != nullptr;
    const std::string here = held.pathOf(name);
    // What stands at the name is all a look needs, unless a link. Where a
    // link led to another, the way is a chain, and the next name most likely
    // a link again: it is opened as it stands at once.
    if (look && hops < 2) {
        if (::fstatat(held.fd(), name.c_str(), want.info, AT_SYMLINK_NOFOLLOW) != 0)
            return failedAt(here, errno);
        if (!S_ISLNK(want.info->st_mode)) {
            found = here;
            return Status::success();
        }
    }
    int fd = -1;
    int link = -1;
    struct stat info {};
    if (Status opened = openNameAsItStands(held.fd(), name, here, look ? O_PATH : want.flags, fd,
                                           link, info);
        !opened.ok())
        return opened;
    if (fd >= 0) {
        // No link there (any more): what was opened is the file.
        found = here;
        if (!look) {
            *want.fd = fd;
            return Status::success();
        }
        const bool seen = ::fstat(fd, want.info) == 0;
        const int error = errno;
        ::close(fd);
        return seen ? Status::success() : failedAt(here, error);
    }
    std::string text;
    const Status judged = judgeLinkToRead(link, info, here, text);
    ::close(link);
    if (!judged.ok())
        return judged;
    const std::string target = plainTarget(held.path().native(), text);
    if (!target.empty() && hops < kMostLinksFollowed) {
        bool noLink = false;
        return reach(HostPath::fromNative(target), want, &found, noLink, hops + 1);
    }
    // A way the kept folders cannot take: walked name by name.
    if (!look)
        return held.openFollowing(name, want.flags, *want.fd, &found);
    if (Status opened = held.openFollowing(name, O_PATH, fd, &found); !opened.ok())
        return opened;
    const bool seen = ::fstat(fd, want.info) == 0;
    const int error = errno;
    ::close(fd);
    return seen ? Status::success() : failedAt(found, error);
}

// Reaches `path` as openWalked and lookWalked do; `noLink` tells whether no
// name of its way was a link. While folders are kept, the folder of each
// file is kept too, and a file reached through the user's own link at its
// name is remembered and read again where it was found; otherwise a way
// without links is opened in one step from the root.
Status reach(const HostPath &path, const Want &want, std::string *where, bool &noLink, int hops)
{
    noLink = false;
    const std::string absolute =
        path.isUnreachable() || path.empty() ? std::string() : absoluteText(path);
    // A link judged before is not read again: the file it led to is.
    const std::string linked = absolute.empty() ? std::string()
                                                : keptFolders().linkedFile(absolute);
    KeptFolderOf kept;
    if (!absolute.empty() && linked.empty()) {
        const bool building = keptFolders().active();
        const int fd = openKeptWayWithoutLinks(absolute, want.info ? O_PATH : want.flags, where,
                                               building, building ? &kept : nullptr);
        if (fd >= 0) {
            noLink = true;
            if (!want.info) {
                *want.fd = fd;
                return Status::success();
            }
            const bool seen = ::fstat(fd, want.info) == 0;
            const int error = errno;
            ::close(fd);
            return seen ? Status::success() : failedAt(absolute, error);
        }
    }
    const HostPath reached = linked.empty() ? path : HostPath::fromNative(linked);
    std::shared_ptr<const HeldFolder> held = std::move(kept.folder);
    std::string name = std::move(kept.name);
    bool linkFree = kept.linkFree;
    if (!held) {
        if (Status walked = holdFolderOf(reached, linked.empty() ? absolute : linked, held,
                                         name, linkFree);
            !walked.ok())
            return walked;
    }
    if (name.empty()) {
        const bool seen = want.info ? held->info(*want.info).ok()
                                    : (*want.fd = ::openat(held->fd(), ".",
                                                           (want.flags & ~O_NOFOLLOW) |
                                                               O_CLOEXEC)) >= 0;
        if (!seen)
            return failedAt(held->path().native(), errno);
        if (where != nullptr)
            *where = held->path().native();
        noLink = linkFree && linked.empty();
        return Status::success();
    }
    std::string found;
    if (Status got = reachName(*held, name, want, found, hops); !got.ok())
        return got;
    const bool linkAtName = found != held->pathOf(name);
    noLink = linkFree && !linkAtName && linked.empty();
    if (linkAtName && linked.empty() && !absolute.empty())
        keptFolders().keepLinkedFile(absolute, found, hops == 0);
    if (where != nullptr)
        *where = std::move(found);
    return Status::success();
}

} // namespace

Status openWalked(const HostPath &path, int flags, int &fd, std::string *where)
{
    fd = -1;
    bool noLink = false;
    return reach(path, Want{flags, &fd, nullptr}, where, noLink);
}

std::string keptLinkedFile(const std::string &path)
{
    return keptFolders().linkedFile(path);
}

Status lookWalked(const HostPath &path, struct stat &info, bool *noLink)
{
    if (noLink != nullptr)
        *noLink = false;
    bool linkFree = false;
    if (Status looked = reach(path, Want{O_PATH, nullptr, &info}, nullptr, linkFree);
        !looked.ok())
        return looked;
    if (noLink != nullptr)
        *noLink = linkFree;
    return Status::success();
}

} // namespace pm
