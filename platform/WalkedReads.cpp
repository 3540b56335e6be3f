#include "platform/WalkedReads.h"

#include "platform/HeldFolder.h"
#include "platform/HostFile.h"

#include <cerrno>
#include <fcntl.h>
#include <list>
#include <memory>
#include <mutex>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pm {

namespace {

// The folders kept open while reads are walked: enough for the folders of
// the files being compressed at once and the ways down to them.
constexpr std::size_t kMostFoldersKept = 64;

// The folders walked during the builds that run, by their paths as the
// readers named them (whole names, one "/" between, no "." or ".."); the
// root always.
class KeptFolders
{
public:
    void begin()
    {
        const std::lock_guard lock(m_mutex);
        ++m_builds;
    }
    void end()
    {
        const std::lock_guard lock(m_mutex);
        if (--m_builds == 0) {
            m_folders.clear();
            m_order.clear();
            m_root.reset();
        }
    }
    bool active()
    {
        const std::lock_guard lock(m_mutex);
        return m_builds > 0;
    }

    // The folder `names` lead to from the root, walked on from the deepest
    // folder of the way kept, each folder walked to kept in turn.
    Status hold(const std::vector<std::string> &names,
                std::shared_ptr<const HeldFolder> &folder);

private:
    using Folder = std::shared_ptr<const HeldFolder>;
    struct Kept
    {
        Folder folder;
        std::list<std::string>::iterator place;
    };

    // The kept folder at `key`, made the last used; null when none is.
    Folder find(const std::string &key);
    void keep(const std::string &key, const Folder &folder);

    std::mutex m_mutex;
    int m_builds = 0;
    Folder m_root;
    std::unordered_map<std::string, Kept> m_folders;
    // The keys, the last used first.
    std::list<std::string> m_order;
};

KeptFolders &keptFolders()
{
    static KeptFolders kept;
    return kept;
}

KeptFolders::Folder KeptFolders::find(const std::string &key)
{
    const auto found = m_folders.find(key);
    if (found == m_folders.end())
        return nullptr;
    m_order.splice(m_order.begin(), m_order, found->second.place);
    return found->second.folder;
}

void KeptFolders::keep(const std::string &key, const Folder &folder)
{
    const std::lock_guard lock(m_mutex);
    if (m_builds == 0)
        return;
    if (const auto found = m_folders.find(key); found != m_folders.end()) {
        m_order.splice(m_order.begin(), m_order, found->second.place);
        return;
    }
    m_order.push_front(key);
    m_folders.emplace(key, Kept{folder, m_order.begin()});
    while (m_folders.size() > kMostFoldersKept) {
        m_folders.erase(m_order.back());
        m_order.pop_back();
    }
}

Status KeptFolders::hold(const std::vector<std::string> &names, Folder &folder)
{
    // The keys of the way's folders: "/a", "/a/b", ...
    std::vector<std::string> keys;
    keys.reserve(names.size());
    std::string key;
    for (const std::string &name : names) {
        key += '/';
        key += name;
        keys.push_back(key);
    }
    Folder start;
    std::size_t walked = 0;
    {
        const std::lock_guard lock(m_mutex);
        for (std::size_t i = keys.size(); i > 0 && !start; --i) {
            if ((start = find(keys[i - 1])))
                walked = i;
        }
        if (!start)
            start = m_root;
    }
    if (!start) {
        auto root = std::make_shared<HeldFolder>();
        if (Status opened = HeldFolder::openToRead(HostPath::fromNative("/"), *root);
            !opened.ok())
            return opened;
        start = root;
        const std::lock_guard lock(m_mutex);
        if (m_builds > 0 && !m_root)
            m_root = start;
    }
    // Each name below the folder before it, as the walk takes it.
    for (std::size_t i = walked; i < names.size(); ++i) {
        auto next = std::make_shared<HeldFolder>();
        if (Status opened = start->openBelow(names[i], *next); !opened.ok())
            return opened;
        start = next;
        keep(keys[i], start);
    }
    folder = std::move(start);
    return Status::success();
}

// The names of an absolute path with nothing the walk would read otherwise
// than a kept folder's name ("." and ".."); false for any other path.
bool plainNames(std::string_view path, std::vector<std::string> &names)
{
    if (path.empty() || path.front() != '/')
        return false;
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

WalkedReads::WalkedReads()
{
    keptFolders().begin();
}

WalkedReads::~WalkedReads()
{
    keptFolders().end();
}

bool readsAreWalked()
{
    return keptFolders().active();
}

Status openWalked(const HostPath &path, int flags, int &fd, std::string *where)
{
    fd = -1;
    if (path.empty() || path.isUnreachable())
        return Status::failure(path.shown() + ": " + errorText(ENOENT), ENOENT);
    const std::string &native = path.native();
    // The folder and the name in it; a path that ends in a folder's own
    // name ("x/", "x/.", "x/..") opens that folder.
    const std::size_t slash = native.find_last_of('/');
    std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
    std::string folder = slash == std::string::npos ? std::string(".")
                         : slash == 0               ? std::string("/")
                                                    : native.substr(0, slash);
    const bool wholeIsFolder = name.empty() || name == "." || name == "..";
    if (wholeIsFolder)
        folder = native;

    std::shared_ptr<const HeldFolder> held;
    std::vector<std::string> names;
    if (readsAreWalked() && plainNames(folder, names)) {
        if (Status walked = keptFolders().hold(names, held); !walked.ok())
            return walked;
    } else {
        auto walked = std::make_shared<HeldFolder>();
        if (Status opened = HeldFolder::openToRead(HostPath::fromNative(folder), *walked);
            !opened.ok())
            return opened;
        held = std::move(walked);
    }
    if (!wholeIsFolder)
        return held->openFollowing(name, flags, fd, where);
    fd = ::openat(held->fd(), ".", (flags & ~O_NOFOLLOW) | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return Status::failure(held->path().native() + ": " + errorText(error), error);
    }
    if (where != nullptr)
        *where = held->path().native();
    return Status::success();
}

} // namespace pm
