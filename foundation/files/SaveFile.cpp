/*
 * Replaces files as a whole and moves unusable ones aside. The calls on an object run open(),
 * write() any number of times, then commit(); the open descriptor and the temporary name are the
 * state they share, and write() and commit() answer EBADF without a descriptor. Errors met during
 * the work go through fail(), which ends in discard(), and the destructor discards too, so an
 * abandoned save drops its temporary file. Setting a file aside is separate: it tries numbered
 * names until an exclusive rename succeeds.
 */
#include "foundation/files/SaveFile.h"

#include "platform/HostFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pm {

namespace {

// Renames `from` to `to` unless something is there already (EEXIST then).
bool renameExclusively(const std::string &from, const std::string &to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Only these two errors lead to the fallbacks. Any other, EEXIST included, is the final answer
    // and stays in errno for setAsideFile() to read.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the exclusive rename: a second name, then the first
    // goes (should that fail, a later save replaces the name, not the kept bytes).
    if (::link(from.c_str(), to.c_str()) == 0) {
        (void)::unlink(from.c_str());
        return true;
    }
    if (errno != EPERM && errno != ENOTSUP)
        return false;
    struct stat there {};
    // lstat() does not follow links, so even a dangling symbolic link counts as a taken name.
    if (::lstat(to.c_str(), &there) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// "a.ini" gives ".", "/a.ini" gives "/" and "/etc/a.ini" gives "/etc".
std::string folderOf(const std::string &path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

SaveFile::SaveFile(const HostPath &path, unsigned newFileMode)
    : m_requested(path.native()), m_newFileMode(newFileMode & 07777)
{
}

SaveFile::~SaveFile()
{
    discard();
}

Status SaveFile::fail(const char *what, int err)
{
    m_failed = true;
    std::string message = std::string(what) + " \"" + m_requested + "\": " + errorText(err);
    discard();
    return Status::failure(std::move(message), err ? err : -1);
}

Status SaveFile::open()
{
    discard();
    m_failed = false;
    m_target = resolveLinkChain(m_requested);

    struct stat existing {};
    const bool exists = ::stat(m_target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return fail("Cannot save over the folder", EISDIR);

    // Without a slash rfind() gives npos, and adding 1 wraps to 0, so the whole path is the base
    // name.
    const std::string base = m_target.substr(m_target.rfind('/') + 1);
    const std::string folder = folderOf(m_target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_temporary = folder + "/" + temporaryNameBeside(base, "pmsave");
        // The new file never has more rights than the finished one will have.
        const mode_t mode = exists ? 0600 : static_cast<mode_t>(m_newFileMode);
        m_fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (m_fd >= 0 || errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        const int err = errno;
        // No file was created here, so the name is forgotten before fail() discards; otherwise a
        // file of someone else under that name would be deleted.
        m_temporary.clear();
        return fail("Cannot create a file beside", err);
    }
    // The umask does not apply to fchmod(), so the old permission bits are carried over exactly;
    // the mask strips the file type.
    if (exists && ::fchmod(m_fd, existing.st_mode & 07777) != 0)
        return fail("Cannot keep the permissions of", errno);
    return Status::success();
}

Status SaveFile::write(std::string_view bytes)
{
    if (m_fd < 0)
        return Status::failure("The file \"" + m_requested + "\" is not open for saving", EBADF);
    while (!bytes.empty()) {
        const ssize_t put = ::write(m_fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return fail("Cannot write", errno);
        }
        // A write may take only part: if 4 of 10 bytes went out, the loop goes on with the other
        // 6.
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return Status::success();
}

Status SaveFile::commit()
{
    if (m_fd < 0)
        return Status::failure("The file \"" + m_requested + "\" is not open for saving", EBADF);
    if (::fsync(m_fd) != 0 && errno != EINVAL)
        return fail("Cannot write", errno);
    // The member is cleared before close(), so that the discard() inside fail() cannot close the
    // same descriptor number twice.
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return fail("Cannot write", errno);
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        return fail("Cannot replace", errno);
    m_temporary.clear();

    // Make the rename itself durable; a failure here loses nothing.
    const int dir = ::open(folderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return Status::success();
}

void SaveFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

Status saveFileContents(const HostPath &path, std::string_view bytes, unsigned newFileMode)
{
    SaveFile file(path, newFileMode);
    if (Status s = file.open(); !s.ok())
        return s;
    if (Status s = file.write(bytes); !s.ok())
        return s;
    return file.commit();
}

Status setAsideFile(const HostPath &file, std::string *aside)
{
    const std::string &path = file.native();
    constexpr int kMaxCopies = 1000;
    for (int copy = 1; copy <= kMaxCopies; ++copy) {
        const std::string name = path + ".bad" + (copy > 1 ? std::to_string(copy) : "");
        if (renameExclusively(path, name)) {
            if (aside)
                *aside = name;
            return Status::success();
        }
        // Only a taken name is worth another try; other errors end the search at once.
        if (errno != EEXIST)
            return Status::failure("Cannot set aside \"" + path + "\": " + errorText(errno),
                                   errno);
    }
    return Status::failure("Cannot set aside \"" + path + "\": " + errorText(EEXIST), EEXIST);
}

} // namespace pm
