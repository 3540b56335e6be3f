#include "platform/FileCopy.h"

#include "platform/HostFile.h"
#include "platform/WriteTarget.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace pm {

namespace {

class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

Status failure(const char *what, const std::string &path, int err)
{
    return Status::failure(std::string(what) + " \"" + path + "\": " + errorText(err), err);
}

} // namespace

bool isSameFile(const std::string &a, const std::string &b)
{
    struct stat first {}, second {};
    return ::stat(a.c_str(), &first) == 0
           && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev
           && first.st_ino == second.st_ino;
}

Status copyFileReplacing(const std::string &sourcePath, const std::string &targetPath,
                         const std::function<bool(std::size_t)> &onBlock,
                         const std::optional<timespec> &stamp)
{
    const std::string &source = sourcePath;
    // Only a regular file is copied, opened so that a pipe or a device with
    // no writer cannot hold the copy.
    int sourceFd = -1;
    struct stat sourceInfo {};
    if (const Status opened = openRegularFile(HostPath::fromNative(source), sourceFd, &sourceInfo);
        !opened.ok()) {
        const bool notAFile = opened.code() == EISDIR || opened.code() == EINVAL;
        return failure(notAFile ? "Cannot copy" : "Cannot open", sourcePath, opened.code());
    }
    Descriptor in(sourceFd);

    WriteTarget target;
    if (const Status located = target.locate(HostPath::fromNative(targetPath),
                                             LinkRule::FollowOwnLinks);
        !located.ok()) {
        if (located.code() == WriteLinkRefused)
            return located;
        return failure(located.code() == EISDIR ? "Cannot copy over the folder"
                                                : "Cannot create a file beside",
                       targetPath, located.code());
    }

    if (target.exists()) {
        const struct stat &targetInfo = target.existing();
        if (targetInfo.st_dev == sourceInfo.st_dev && targetInfo.st_ino == sourceInfo.st_ino)
            return Status::failure("\"" + sourcePath + "\" and \"" + targetPath
                                       + "\" are the same file",
                                   CopySameFile);
        if (S_ISDIR(targetInfo.st_mode))
            return failure("Cannot copy over the folder", targetPath, EISDIR);
    }

    const int folder = target.folder();
    std::string temporary;
    Descriptor out;
    for (int attempt = 0; attempt < 100 && out.get() < 0; ++attempt) {
        temporary = temporaryNameBeside(target.name(), "pmcopy");
        out.reset(::openat(folder, temporary.c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (out.get() < 0 && errno != EEXIST)
            break;
    }
    if (out.get() < 0)
        return failure("Cannot create a file beside", targetPath, errno);

    const auto abandon = [&](Status status) {
        out.reset();
        ::unlinkat(folder, temporary.c_str(), 0);
        return status;
    };

    char buffer[CopyBlockSize];
    for (;;) {
        const long long filled = readUpTo(in.get(), buffer, sizeof buffer);
        if (filled < 0)
            return abandon(failure("Cannot read", sourcePath, errno));
        const auto size = static_cast<std::size_t>(filled);
        if (onBlock && !onBlock(size))
            return abandon(Status::failure("The copy of \"" + sourcePath + "\" was aborted",
                                           CopyAborted));
        if (!writeAll(out.get(), buffer, size))
            return abandon(failure("Cannot write", targetPath, errno));
        if (size < sizeof buffer)
            break;
    }

    const timespec times[2] = {stamp ? *stamp : sourceInfo.st_atim,
                               stamp ? *stamp : sourceInfo.st_mtim};
    if (::fchmod(out.get(), sourceInfo.st_mode & 07777) != 0)
        return abandon(failure("Cannot set the permissions of", targetPath, errno));
    if (::futimens(out.get(), times) != 0)
        return abandon(failure("Cannot set the times of", targetPath, errno));
    if (::fsync(out.get()) != 0 && errno != EINVAL)
        return abandon(failure("Cannot write", targetPath, errno));
    if (::close(out.release()) != 0) {
        const int err = errno;
        ::unlinkat(folder, temporary.c_str(), 0);
        return failure("Cannot write", targetPath, err);
    }
    if (::renameat(folder, temporary.c_str(), folder, target.name().c_str()) != 0) {
        const int err = errno;
        ::unlinkat(folder, temporary.c_str(), 0);
        return failure("Cannot replace", targetPath, err);
    }
    return Status::success();
}

} // namespace pm
