#include "platform/SaveFile.h"

#include "platform/FileLocks.h"
#include "platform/HeldFiles.h"
#include "platform/HeldFolder.h"
#include "platform/HostFile.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pm {

namespace {

// Removes the copy `name` that a save left beside its file when no save in
// progress holds it and it is this user's own.
void removeLeftCopy(int folder, const std::string &name)
{
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    int fd = ::openat(folder, name.c_str(), O_RDONLY | kFlags);
    if (fd < 0)
        fd = ::openat(folder, name.c_str(), O_WRONLY | kFlags);
    if (fd < 0)
        return;
    struct stat info {}, there {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
        && ::flock(fd, LOCK_EX | LOCK_NB) == 0
        && ::fstatat(folder, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0
        && there.st_dev == info.st_dev && there.st_ino == info.st_ino)
        (void)::unlinkat(folder, name.c_str(), 0);
    ::close(fd);
}

// Locks the copy just made on `fd` for the save, and tells whether it is
// still the file at its name (a save that removed left copies may have taken
// it before the lock was held). The copy is this user's alone from its first
// moment: no other user can open it to hold its lock, and a save of this
// user's own takes it only for a look.
bool holdCopy(int fd, int folder, const std::string &name)
{
    while (::flock(fd, LOCK_EX) != 0) {
        // A file system without locks: no save can tell the copy is held,
        // and none removes it either.
        if (errno != EINTR)
            return true;
    }
    struct stat mine {}, there {};
    return ::fstat(fd, &mine) == 0
           && ::fstatat(folder, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0
           && mine.st_dev == there.st_dev && mine.st_ino == there.st_ino;
}

// Whether what stands there now (`now`) is another file than `known`: a
// file whose stamp alone differs is read (`open` opens it) and its bytes
// compared.
bool differsFrom(const FileSnapshot &known, const struct stat &now,
                 const std::function<int()> &open)
{
    if (!S_ISREG(now.st_mode))
        return true;
    if (fileStampOf(now) == known.stamp)
        return false;
    if (!known.content || static_cast<std::uint64_t>(now.st_size) != known.content->size)
        return true;
    // The time alone may have changed: the bytes' digest tells.
    const int fd = open();
    if (fd < 0)
        return true;
    struct stat opened {};
    ContentDigest there;
    const bool same = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)
                      && opened.st_dev == now.st_dev && opened.st_ino == now.st_ino
                      && digestFile(fd, there) && there == *known.content;
    ::close(fd);
    return !same;
}

// Whether the file `name` of the folder open on `folder` is no longer `known`
// (a name that cannot be looked at counts as changed; one that is gone holds
// nothing to lose).
bool changedAt(int folder, const std::string &name, const FileSnapshot &known)
{
    if (!known.stamp.exists)
        return false;
    struct stat now {};
    if (::fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0)
        return errno != ENOENT;
    return differsFrom(known, now, [folder, &name] {
        return ::openat(folder, name.c_str(),
                        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    });
}

std::string changedText(const std::string &path)
{
    return "\"" + path + "\" has changed on disk since it was last read or written here";
}

} // namespace

Status snapshotFile(const HostPath &path, FileSnapshot &snapshot)
{
    int fd = -1;
    struct stat info {};
    if (Status opened = openRegularFile(path, fd, &info); !opened.ok())
        return opened;
    ContentDigest content;
    if (!digestFile(fd, content)) {
        const int err = errno;
        ::close(fd);
        return Status::failure(path.native() + ": " + errorText(err), err);
    }
    ::close(fd);
    snapshot.stamp = fileStampOf(info);
    snapshot.content = content;
    return Status::success();
}

bool changedSince(const FileSnapshot &known, const HostPath &path)
{
    if (!known.stamp.exists || path.empty())
        return false;
    struct stat now {};
    if (const Status looked = lookAtFile(path, now); !looked.ok())
        return looked.code() != ENOENT;
    return differsFrom(known, now, [&path] {
        int fd = -1;
        return openRegularFile(path, fd).ok() ? fd : -1;
    });
}

FileStamp fileStampOf(const struct stat &info)
{
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    stamp.size = static_cast<std::int64_t>(info.st_size);
    stamp.seconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    stamp.nanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    return stamp;
}

FileStamp fileStampOf(const HostPath &path)
{
    struct stat info {};
    if (path.empty() || !lookAtFile(path, info).ok())
        return {};
    return fileStampOf(info);
}

SaveFile::SaveFile(const HostPath &path, unsigned newFileMode)
    : SaveFile(path, SaveOptions{.newFileMode = newFileMode})
{
}

SaveFile::SaveFile(const HostPath &path, const SaveOptions &options)
    : m_requested(path.native()), m_options(options)
{
    m_options.newFileMode &= 07777;
    if (m_options.folder != nullptr) {
        m_name = std::string(path.fileName());
        m_inStatus = m_options.folder->duplicate(m_in);
        m_options.folder = nullptr;
    }
}

SaveFile::SaveFile(const HeldFolder &folder, std::string_view name, const SaveOptions &options)
    : m_requested(folder.pathOf(name)), m_options(options), m_name(name)
{
    m_options.newFileMode &= 07777;
    m_options.folder = nullptr;
    m_inStatus = folder.duplicate(m_in);
}

SaveFile::~SaveFile()
{
    discard();
}

Status SaveFile::finish(Status status)
{
    if (m_options.outcome)
        *m_options.outcome = Status(status.code(), status.message());
    return status;
}

Status SaveFile::fail(const char *what, int err)
{
    m_failed = true;
    std::string message = std::string(what) + " \"" + m_requested + "\": " + errorText(err);
    discard();
    return finish(Status::failure(std::move(message), err ? err : -1));
}

Status SaveFile::refuse(const Status &refusal)
{
    m_failed = true;
    discard();
    return finish(Status::failure(refusal.message(), refusal.code()));
}

Status SaveFile::open()
{
    discard();
    m_failed = false;
    const bool held = m_in.isOpen() || !m_inStatus.ok();
    if (held && !m_inStatus.ok())
        return fail("Cannot create a file beside", m_inStatus.code());
    Status located = held ? m_target.locateIn(m_in, m_name, m_options.links)
                          : m_target.locate(HostPath::fromNative(m_requested), m_options.links);
    if (!located.ok()) {
        if (located.code() == WriteLinkRefused || located.code() == WriteFolderRefused)
            return refuse(located);
        if (located.code() == EISDIR)
            return fail("Cannot save over the folder", EISDIR);
        return fail("Cannot create a file beside", located.code());
    }
    // A link the rule replaces is no file whose mode is kept.
    const bool exists = m_target.exists() && !m_target.isLink();
    const struct stat existing = m_target.existing();
    if (exists && S_ISDIR(existing.st_mode))
        return fail("Cannot save over the folder", EISDIR);

    removeLeftCopies();
    const int folder = m_target.folder();
    int err = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_temporary = temporaryNameBeside(m_target.name(), "pmsave");
        // The user's alone until it is complete: its final mode comes then.
        m_fd = ::openat(folder, m_temporary.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd < 0) {
            err = errno;
            if (err == EEXIST)
                continue;
            break;
        }
        if (holdCopy(m_fd, folder, m_temporary))
            break;
        ::close(m_fd);
        m_fd = -1;
        err = EEXIST;
    }
    if (m_fd < 0) {
        m_temporary.clear();
        return fail("Cannot create a file beside", err);
    }
    m_keptMode = -1;
    m_keptGroup.reset();
    if (exists) {
        m_keptGroup = static_cast<unsigned>(existing.st_gid);
        mode_t mode = existing.st_mode & 07777;
        if (m_options.ownerWritable)
            mode |= S_IWUSR;
        m_keptMode = static_cast<int>(mode);
    }
    if (m_options.written)
        m_digester.emplace();
    return finish(Status::success());
}

void SaveFile::removeLeftCopies()
{
    const int listing = ::openat(m_target.folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return;
    DIR *dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return;
    }
    std::vector<std::string> left;
    while (const dirent *entry = ::readdir(dir)) {
        if (isTemporaryNameBeside(entry->d_name, m_target.name(), "pmsave"))
            left.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    for (const std::string &name : left)
        removeLeftCopy(m_target.folder(), name);
}

Status SaveFile::write(std::string_view bytes)
{
    if (m_fd < 0)
        return finish(
            Status::failure("The file \"" + m_requested + "\" is not open for saving", EBADF));
    while (!bytes.empty()) {
        const ssize_t put = ::write(m_fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return fail("Cannot write", errno);
        }
        if (m_digester)
            m_digester->add(bytes.substr(0, static_cast<std::size_t>(put)));
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return Status::success();
}

Status SaveFile::commit()
{
    if (m_fd < 0)
        return finish(
            Status::failure("The file \"" + m_requested + "\" is not open for saving", EBADF));
    // Complete: the file gets the mode it keeps, or the one a new file is
    // made with, less the umask.
    // Its group first: a change of group takes the set-group-ID bit away.
    if (m_keptGroup)
        if (const int err = keepGroup(m_fd, *m_keptGroup); err != 0)
            return fail("Cannot keep the group of", err);
    if (m_keptMode >= 0) {
        if (::fchmod(m_fd, static_cast<mode_t>(m_keptMode)) != 0)
            return fail("Cannot keep the permissions of", errno);
    } else if (const int err = setMadeFileMode(m_fd, m_options.newFileMode); err != 0) {
        return fail("Cannot set the permissions of", err);
    }
    if (::fsync(m_fd) != 0 && errno != EINVAL)
        return fail("Cannot write", errno);
    struct stat written {};
    if (::fstat(m_fd, &written) != 0)
        return fail("Cannot write", errno);
    // The lock stays held through a second descriptor until the copy has its
    // final name: closing the first one tells a failed write.
    const int held = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    const int fd = m_fd;
    m_fd = -1;
    const auto release = [held] {
        if (held >= 0)
            ::close(held);
    };
    if (::close(fd) != 0) {
        const int err = errno;
        release();
        return fail("Cannot write", err);
    }
    const int folder = m_target.folder();
    if (Status replaced = replaceTarget(); !replaced.ok()) {
        release();
        return replaced;
    }
    m_temporary.clear();
    release();

    // Make the rename itself durable; a failure here loses nothing.
    if (const int synced = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        synced >= 0) {
        (void)::fsync(synced);
        ::close(synced);
    }
    if (m_options.written) {
        m_options.written->stamp = fileStampOf(written);
        m_options.written->content.reset();
        if (m_digester)
            m_options.written->content = m_digester->digest();
    }
    m_digester.reset();
    return finish(Status::success());
}

Status SaveFile::replaceTarget()
{
    const int folder = m_target.folder();
    int lock = -1;
    if (m_options.expected != nullptr) {
        // Every save that expects a file takes this lock around its look and
        // its rename: one that waited for it sees what the one before wrote.
        // Any user who may read the folder can take its lock too: it is
        // tried for a short time, never waited for without limit, and a save
        // that cannot have it replaces nothing.
        lock = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (lock >= 0) {
            // A file system without locks holds none of anyone's either.
            if (const int err = lockWithinPatience(lock, LOCK_EX); err == EWOULDBLOCK) {
                ::close(lock);
                m_failed = true;
                discard();
                const std::string message =
                    "Cannot replace \"" + m_requested
                    + "\": " + heldByAnotherProgramText(m_target.heldFolder().path().native());
                return finish(Status::failure(message, err));
            }
        }
        if (changedAt(folder, m_target.name(), *m_options.expected)) {
            if (lock >= 0)
                ::close(lock);
            m_failed = true;
            discard();
            return finish(Status::failure(changedText(m_target.path()), SaveTargetChanged));
        }
    }
    const bool renamed =
        ::renameat(folder, m_temporary.c_str(), folder, m_target.name().c_str()) == 0;
    const int err = errno;
    if (lock >= 0)
        ::close(lock);
    if (!renamed)
        return fail("Cannot replace", err);
    return Status::success();
}

void SaveFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        if (m_target.folder() >= 0)
            ::unlinkat(m_target.folder(), m_temporary.c_str(), 0);
        m_temporary.clear();
    }
}

Status saveFileContents(const HostPath &path, std::string_view bytes, unsigned newFileMode)
{
    return saveFileContents(path, bytes, SaveOptions{.newFileMode = newFileMode});
}

Status saveFileContents(const HostPath &path, std::string_view bytes, const SaveOptions &options)
{
    SaveFile file(path, options);
    if (Status s = file.open(); !s.ok())
        return s;
    if (Status s = file.write(bytes); !s.ok())
        return s;
    return file.commit();
}

Status setAsideFile(const HostPath &file, std::string *aside)
{
    const std::string &path = file.native();
    HeldFolder folder;
    const HostPath above = file.folder();
    if (Status held = HeldFolder::open(above.empty() ? HostPath::fromNative(".") : above, folder);
        !held.ok())
        return Status::failure("Cannot set aside \"" + path + "\": " + held.message(),
                               held.code());
    const std::string name(file.fileName());
    constexpr int kMaxCopies = 1000;
    for (int copy = 1; copy <= kMaxCopies; ++copy) {
        const std::string kept = name + ".bad" + (copy > 1 ? std::to_string(copy) : "");
        const Status moved = folder.rename(name, kept, true);
        if (moved.ok()) {
            if (aside)
                *aside = path + kept.substr(name.size());
            return Status::success();
        }
        if (moved.code() != EEXIST)
            return Status::failure("Cannot set aside \"" + path + "\": " + errorText(moved.code()),
                                   moved.code());
    }
    return Status::failure("Cannot set aside \"" + path + "\": " + errorText(EEXIST), EEXIST);
}

} // namespace pm
