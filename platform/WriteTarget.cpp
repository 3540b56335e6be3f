#include "platform/WriteTarget.h"

#include "platform/HostFile.h"
#include "platform/PathContainment.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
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

// The text of the link open on `linkFd` (opened with O_PATH | O_NOFOLLOW).
bool readOpenLink(int linkFd, std::string &text)
{
    std::string buffer(PATH_MAX, '\0');
    const ssize_t got = ::readlinkat(linkFd, "", buffer.data(), buffer.size());
    if (got < 0)
        return false;
    buffer.resize(static_cast<std::size_t>(got));
    text = std::move(buffer);
    return true;
}

// A folder reached through a link another user owns is theirs to point
// anywhere: a file the program names itself never goes there.
Status checkFolderLink(const std::string &folder)
{
    struct stat entry {};
    if (::lstat(folder.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode)
        || ownedByUserOrRoot(entry.st_uid))
        return Status::success();
    std::string text(PATH_MAX, '\0');
    const ssize_t got = ::readlink(folder.c_str(), text.data(), text.size());
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return Status::failure(refusedLinkText(folder, text), WriteLinkRefused);
}

} // namespace

std::string refusedLinkText(const std::string &link, const std::string &leadsTo)
{
    return "The link \"" + link + "\" to \"" + leadsTo
           + "\" belongs to another user and is not followed";
}

std::string foreignFolderText(const std::string &folder)
{
    return "The folder \"" + folder + "\" belongs to another user: nothing is written there";
}

Status checkOwnFolder(const HostPath &folder)
{
    if (Status link = checkFolderLink(folder.native()); !link.ok())
        return link;
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return systemFailure(errno);
    if (!S_ISDIR(info.st_mode))
        return systemFailure(ENOTDIR);
    if (info.st_uid != ::geteuid())
        return Status::failure(foreignFolderText(folder.native()), WriteFolderRefused);
    return Status::success();
}

WriteTarget::~WriteTarget()
{
    close();
}

WriteTarget::WriteTarget(WriteTarget &&other) noexcept
    : m_folder(std::exchange(other.m_folder, -1)), m_folderPath(std::move(other.m_folderPath)),
      m_name(std::move(other.m_name)), m_link(std::move(other.m_link)),
      m_exists(other.m_exists), m_existing(other.m_existing)
{
}

WriteTarget &WriteTarget::operator=(WriteTarget &&other) noexcept
{
    if (this != &other) {
        close();
        m_folder = std::exchange(other.m_folder, -1);
        m_folderPath = std::move(other.m_folderPath);
        m_name = std::move(other.m_name);
        m_link = std::move(other.m_link);
        m_exists = other.m_exists;
        m_existing = other.m_existing;
    }
    return *this;
}

void WriteTarget::close()
{
    if (m_folder >= 0)
        ::close(m_folder);
    m_folder = -1;
}

std::string WriteTarget::path() const
{
    return joined(m_folderPath, m_name);
}

Status WriteTarget::locate(const HostPath &path, LinkRule rule)
{
    close();
    m_link.clear();
    m_exists = false;
    m_existing = {};
    std::string current = path.native();
    if (current.empty())
        return systemFailure(ENOENT);
    for (int hops = 0; hops <= kMostLinksFollowed; ++hops) {
        splitPath(current, m_folderPath, m_name);
        if (m_name.empty() || m_name == "." || m_name == "..")
            return systemFailure(EISDIR);
        const std::string folder = m_folderPath.empty() ? std::string(".") : m_folderPath;
        if (rule == LinkRule::AtItsName) {
            if (Status link = checkFolderLink(folder); !link.ok())
                return link;
        }
        // O_PATH: a folder the user may write in but not list is written in
        // as well.
        m_folder = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (m_folder < 0)
            return systemFailure(errno);
        if (rule == LinkRule::AtItsName) {
            struct stat info {};
            if (::fstat(m_folder, &info) != 0)
                return systemFailure(errno);
            if (info.st_uid != ::geteuid())
                return Status::failure(foreignFolderText(folder), WriteFolderRefused);
        }
        if (::fstatat(m_folder, m_name.c_str(), &m_existing, AT_SYMLINK_NOFOLLOW) != 0) {
            const int err = errno;
            m_existing = {};
            return err == ENOENT ? Status::success() : systemFailure(err);
        }
        m_exists = true;
        if (!S_ISLNK(m_existing.st_mode) || rule == LinkRule::AtItsName) {
            if (S_ISLNK(m_existing.st_mode) && m_link.empty())
                m_link = this->path();
            return Status::success();
        }
        // The owner and the text are read from the link itself, so that both
        // belong to the one link that was looked at.
        const int linkFd = ::openat(m_folder, m_name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (linkFd < 0)
            return systemFailure(errno);
        struct stat link {};
        std::string text;
        const bool read = ::fstat(linkFd, &link) == 0
                          && (!S_ISLNK(link.st_mode) || readOpenLink(linkFd, text));
        const int err = errno;
        ::close(linkFd);
        if (!read)
            return systemFailure(err);
        if (!S_ISLNK(link.st_mode)) {
            // The link was replaced by a file meanwhile: that file is written.
            m_existing = link;
            return Status::success();
        }
        if (!ownedByUserOrRoot(link.st_uid))
            return Status::failure(refusedLinkText(this->path(), text), WriteLinkRefused);
        if (m_link.empty())
            m_link = this->path();
        current = !text.empty() && text.front() == '/' ? text : joined(m_folderPath, text);
        close();
        m_exists = false;
        m_existing = {};
    }
    return systemFailure(ELOOP);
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
    const int opened = ::openat(target.folder(), target.name().c_str(),
                                O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK
                                    | O_NOFOLLOW | O_NOCTTY,
                                static_cast<mode_t>(newFileMode & 07777));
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
    const int flags = ::fcntl(opened, F_GETFL);
    if (flags >= 0)
        (void)::fcntl(opened, F_SETFL, flags & ~O_NONBLOCK);
    fd = opened;
    return Status::success();
}

} // namespace pm
