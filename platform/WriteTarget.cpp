#include "platform/WriteTarget.h"

#include "platform/HeldFiles.h"
#include "platform/HostFile.h"
#include "platform/PathContainment.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <utility>

namespace pm {

namespace {

// "/a/b" gives "/a" and "b", "/b" gives "/" and "b", a bare "b" gives "" and
// "b", and "/a/" gives "/a" and "".
void splitPath(const std::string &path, std::string &folder, std::string &name)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        folder.clear();
        name = path;
        return;
    }
    folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    name = path.substr(slash + 1);
}

std::string joined(const std::string &folder, const std::string &name)
{
    if (folder.empty())
        return name;
    return folder == "/" ? "/" + name : folder + "/" + name;
}

Status systemFailure(int err)
{
    return Status::failure(errorText(err), err);
}

} // namespace

Status checkOwnFolder(const HostPath &folder)
{
    HeldFolder held;
    return holdOwnFolder(folder, held);
}

WriteTarget::~WriteTarget()
{
    close();
}

WriteTarget::WriteTarget(WriteTarget &&other) noexcept
    : m_folder(std::move(other.m_folder)), m_folderPath(std::move(other.m_folderPath)),
      m_name(std::move(other.m_name)), m_link(std::move(other.m_link)),
      m_linkText(std::move(other.m_linkText)), m_exists(other.m_exists),
      m_existing(other.m_existing)
{
}

WriteTarget &WriteTarget::operator=(WriteTarget &&other) noexcept
{
    if (this != &other) {
        close();
        m_folder = std::move(other.m_folder);
        m_folderPath = std::move(other.m_folderPath);
        m_name = std::move(other.m_name);
        m_link = std::move(other.m_link);
        m_linkText = std::move(other.m_linkText);
        m_exists = other.m_exists;
        m_existing = other.m_existing;
    }
    return *this;
}

void WriteTarget::close()
{
    m_folder.close();
}

std::string WriteTarget::path() const
{
    return joined(m_folderPath, m_name);
}

Status WriteTarget::locate(const HostPath &path, LinkRule rule)
{
    close();
    m_link.clear();
    m_linkText.clear();
    m_exists = false;
    m_existing = {};
    std::string current = path.native();
    // A Windows drive or network path names no file here: nothing is
    // written at its stand-in below the root.
    if (current.empty() || path.isUnreachable())
        return systemFailure(ENOENT);
    for (int hops = 0; hops <= kMostLinksFollowed; ++hops) {
        splitPath(current, m_folderPath, m_name);
        if (m_name.empty() || m_name == "." || m_name == "..")
            return systemFailure(EISDIR);
        // Every name on the way is looked at, not the folder's last one only.
        const std::string folder = m_folderPath.empty() ? std::string(".") : m_folderPath;
        if (Status held = HeldFolder::open(HostPath::fromNative(folder), m_folder); !held.ok())
            return held;
        bool done = false;
        if (Status looked = atName(rule, current, done); !looked.ok() || done)
            return looked;
    }
    return systemFailure(ELOOP);
}

Status WriteTarget::locateIn(const HeldFolder &folder, std::string_view name, LinkRule rule)
{
    close();
    m_link.clear();
    m_linkText.clear();
    m_exists = false;
    m_existing = {};
    m_name = std::string(name);
    if (m_name.empty() || m_name == "." || m_name == ".." || m_name.find('/') != std::string::npos)
        return systemFailure(EISDIR);
    if (Status copied = folder.duplicate(m_folder); !copied.ok())
        return copied;
    m_folderPath = folder.path().native();
    std::string next;
    bool done = false;
    if (Status looked = atName(rule, next, done); !looked.ok() || done)
        return looked;
    // An own link at the name, followed: the file it leads to is found as
    // any path is.
    const std::string link = m_link;
    const std::string linkText = m_linkText;
    Status located = locate(HostPath::fromNative(next), rule);
    m_link = link;
    m_linkText = linkText;
    return located;
}

Status WriteTarget::atName(LinkRule rule, std::string &next, bool &done)
{
    done = true;
    if (rule == LinkRule::AtItsName && !m_folder.isOwn())
        return Status::failure(foreignFolderText(m_folder.path().native()), WriteFolderRefused);
    // What stands at the name, its owner and, for a link, its text all come
    // from the one entry looked at.
    const int entry = ::openat(m_folder.fd(), m_name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (entry < 0) {
        const int err = errno;
        m_existing = {};
        return err == ENOENT ? Status::success() : systemFailure(err);
    }
    std::string text;
    const bool looked = ::fstat(entry, &m_existing) == 0
                        && (!S_ISLNK(m_existing.st_mode) || readOpenLink(entry, text));
    const int err = errno;
    ::close(entry);
    if (!looked) {
        m_existing = {};
        return systemFailure(err);
    }
    m_exists = true;
    if (!S_ISLNK(m_existing.st_mode))
        return Status::success();
    if (rule == LinkRule::FollowOwnLinks && !ownedByUserOrRoot(m_existing.st_uid))
        return Status::failure(refusedLinkText(this->path(), text), WriteLinkRefused);
    if (m_link.empty()) {
        m_link = this->path();
        m_linkText = text;
    }
    // The program's own file, and a file that replaces links, replaces a
    // link found at its name.
    if (rule != LinkRule::FollowOwnLinks)
        return Status::success();
    next = !text.empty() && text.front() == '/' ? text : joined(m_folderPath, text);
    close();
    m_exists = false;
    m_existing = {};
    done = false;
    return Status::success();
}

Status openForAppending(const HostPath &path, LinkRule rule, unsigned newFileMode, int &fd)
{
    fd = -1;
    WriteTarget target;
    if (Status located = target.locate(path, rule); !located.ok())
        return located;
    // Appending cannot replace a link: the program's own file refuses one.
    if (target.isLink())
        return Status::failure("\"" + target.path() + "\" is a link and is not followed",
                               WriteLinkRefused);
    // O_NONBLOCK: a named pipe without a reader would keep the open waiting;
    // O_NOFOLLOW: a link put at the name since it was looked at is not taken.
    constexpr int kFlags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY;
    // A new file is the user's alone from its first moment; it gets its mode
    // at once, while it holds nothing yet.
    bool made = true;
    int opened = ::openat(target.folder(), target.name().c_str(), kFlags | O_CREAT | O_EXCL, 0600);
    if (opened < 0 && errno == EEXIST) {
        made = false;
        opened = ::openat(target.folder(), target.name().c_str(), kFlags);
    }
    if (opened < 0)
        return systemFailure(errno);
    struct stat info {};
    if (::fstat(opened, &info) != 0) {
        const int err = errno;
        ::close(opened);
        return systemFailure(err);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(opened);
        return Status::failure("not a regular file", EINVAL);
    }
    // A file another user made first at the name (in a folder every user
    // may write) would give them every line; one with a second name (a hard
    // link) would take the lines into another of the author's files.
    if (info.st_uid != ::geteuid()) {
        ::close(opened);
        return Status::failure("it belongs to another user", EPERM);
    }
    if (info.st_nlink > 1) {
        ::close(opened);
        return Status::failure("it is a file with " + std::to_string(info.st_nlink)
                                   + " names (hard links)",
                               EMLINK);
    }
    if (made) {
        if (const int err = setMadeFileMode(opened, newFileMode); err != 0) {
            ::close(opened);
            return systemFailure(err);
        }
    }
    const int flags = ::fcntl(opened, F_GETFL);
    if (flags >= 0)
        (void)::fcntl(opened, F_SETFL, flags & ~O_NONBLOCK);
    fd = opened;
    return Status::success();
}

} // namespace pm
