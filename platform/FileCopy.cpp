/*
 * Copies a regular file's bytes, permissions and times into a temporary file in the target's
 * folder, then renames that file over the target name. The copy by path and the copy from an open
 * descriptor both end in copyInto. It works through the held folder's descriptor, so the look at
 * the target, the creation, the rename and the cleanup all happen in the same folder even if its
 * path changes meanwhile.
 */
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

// Owns one file descriptor, -1 standing for none, and closes it when destroyed. It cannot be
// copied, since two owners would close the same number twice, and the second close could hit a
// file opened since.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    // An error of this close is lost, so the finished copy is closed through release() instead,
    // where the result can be checked.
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

// The error number is passed by value and used twice, for the message's text and as the status
// code.
Status failure(const char *what, const std::string &path, int err)
{
    return Status::failure(std::string(what) + " \"" + path + "\": " + errorText(err), err);
}

// Copies the open source onto `name` of the held folder; `targetPath` names
// the target in messages.
Status copyInto(int sourceFd, const struct stat &sourceInfo, const std::string &sourcePath,
                const HeldFolder &held, const std::string &name, const std::string &targetPath,
                const CopyOptions &options)
{
    struct stat targetInfo {};
    // A link at the name is looked at itself, not followed, and the rename later replaces it.
    // ENOENT is the ordinary case of a new target.
    if (::fstatat(held.fd(), name.c_str(), &targetInfo, AT_SYMLINK_NOFOLLOW) == 0) {
        if (targetInfo.st_dev == sourceInfo.st_dev && targetInfo.st_ino == sourceInfo.st_ino)
            return Status::failure("\"" + sourcePath + "\" and \"" + targetPath
                                       + "\" are the same file",
                                   CopySameFile);
        if (S_ISDIR(targetInfo.st_mode))
            return failure("Cannot copy over the folder", targetPath, EISDIR);
    } else if (errno != ENOENT) {
        return failure("Cannot create a file beside", targetPath, errno);
    }

    const int folder = held.fd();
    std::string temporary;
    Descriptor out;
    // O_EXCL makes a name already taken fail with EEXIST, and only that is worth another name.
    // Mode 0600 keeps the unfinished copy private until the source's permissions are set. In this
    // loop reset() has nothing to close, so errno is still that of openat.
    for (int attempt = 0; attempt < 100 && out.get() < 0; ++attempt) {
        temporary = temporaryNameBeside(name, "pmcopy");
        out.reset(::openat(folder, temporary.c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (out.get() < 0 && errno != EEXIST)
            break;
    }
    if (out.get() < 0)
        return failure("Cannot create a file beside", targetPath, errno);

    // The status is built before this is called, so its errno is read before the close and the
    // unlink can change it.
    const auto abandon = [&](Status status) {
        out.reset();
        ::unlinkat(folder, temporary.c_str(), 0);
        return status;
    };

    char buffer[CopyBlockSize];
    for (;;) {
        const long long filled = readUpTo(sourceFd, buffer, sizeof buffer);
        if (filled < 0)
            return abandon(failure("Cannot read", sourcePath, errno));
        const auto size = static_cast<std::size_t>(filled);
        // Called before the block is written, and also for an empty last block: a source of 16384
        // bytes gives 8192, 8192 and 0, an empty one a single 0.
        if (options.onBlock && !options.onBlock(size))
            return abandon(Status::failure("The copy of \"" + sourcePath + "\" was aborted",
                                           CopyAborted));
        if (!writeAll(out.get(), buffer, size))
            return abandon(failure("Cannot write", targetPath, errno));
        // A short block is taken as the end of the file, which relies on readUpTo filling the
        // buffer whenever more bytes remain.
        if (size < sizeof buffer)
            break;
    }

    // futimens takes the access time first, then the write time. They are set after the last
    // write, which would otherwise move the write time to now.
    const timespec times[2] = {options.stamp ? *options.stamp : sourceInfo.st_atim,
                               options.stamp ? *options.stamp : sourceInfo.st_mtim};
    // The mask drops the file type bits: 0100444 becomes 0444, and 0644 with ownerWritable. fchmod
    // sets the mode exactly, without the umask that applies at creation.
    const mode_t mode = (sourceInfo.st_mode & 07777) | (options.ownerWritable ? S_IWUSR : 0);
    if (::fchmod(out.get(), mode) != 0)
        return abandon(failure("Cannot set the permissions of", targetPath, errno));
    if (::futimens(out.get(), times) != 0)
        return abandon(failure("Cannot set the times of", targetPath, errno));
    // EINVAL means the file does not support syncing, which is no failure of the copy. Syncing
    // before the rename keeps a crash from leaving the new name on unwritten data.
    if (::fsync(out.get()) != 0 && errno != EINVAL)
        return abandon(failure("Cannot write", targetPath, errno));
    // Released first so that the destructor does not close the number again. Some file systems
    // report a failed write only here, while the old target is still in place.
    if (::close(out.release()) != 0) {
        const int err = errno;
        ::unlinkat(folder, temporary.c_str(), 0);
        return failure("Cannot write", targetPath, err);
    }
    // The rename swaps the target in one step: others see either the old file or the complete new
    // one. The error is saved because unlinkat may overwrite errno.
    if (::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) {
        const int err = errno;
        ::unlinkat(folder, temporary.c_str(), 0);
        return failure("Cannot replace", targetPath, err);
    }
    return Status::success();
}

} // namespace

bool isSameFile(const std::string &a, const std::string &b)
{
    struct stat first {}, second {};
    // Inode numbers are unique only within one device, so both must match. A path that cannot be
    // looked at gives false.
    return lookAtFile(HostPath::fromNative(a), first).ok() &&
           lookAtFile(HostPath::fromNative(b), second).ok() && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

Status copyFileReplacing(const std::string &sourcePath, const std::string &targetPath,
                         const std::function<bool(std::size_t)> &onBlock,
                         const std::optional<timespec> &stamp)
{
    return copyFileReplacing(sourcePath, targetPath, CopyOptions{onBlock, stamp, false});
}

Status copyFileReplacing(const std::string &sourcePath, const std::string &targetPath,
                         const CopyOptions &options)
{
    const std::string &source = sourcePath;
    // Only a regular file is copied, opened so that a pipe or a device with
    // no writer cannot hold the copy.
    int sourceFd = -1;
    struct stat sourceInfo {};
    if (const Status opened = openRegularFile(HostPath::fromNative(source), sourceFd, &sourceInfo);
        !opened.ok()) {
        const bool notAFile = opened.code() == EISDIR || opened.code() == EINVAL;
        // Another user's link on the way is named, not taken for the
        // system's own refusal.
        if (isRefusedLink(opened))
            return Status::failure("Cannot open \"" + sourcePath + "\": " + opened.message(),
                                   opened.code());
        return failure(notAFile ? "Cannot copy" : "Cannot open", sourcePath, opened.code());
    }
    // From here each return closes the source.
    Descriptor in(sourceFd);

    WriteTarget target;
    // Refused links keep their own message; other errors are reworded around the target path.
    // `target` must outlive copyInto, which uses the folder it holds.
    if (const Status located = target.locate(HostPath::fromNative(targetPath),
                                             LinkRule::FollowOwnLinks);
        !located.ok()) {
        if (located.code() == WriteLinkRefused)
            return located;
        return failure(located.code() == EISDIR ? "Cannot copy over the folder"
                                                : "Cannot create a file beside",
                       targetPath, located.code());
    }
    return copyInto(in.get(), sourceInfo, sourcePath, target.heldFolder(), target.name(),
                    targetPath, options);
}

Status copyOpenFileInto(int sourceFd, const struct stat &sourceInfo,
                        const std::string &sourceText, const HeldFolder &folder,
                        std::string_view name, const CopyOptions &options)
{
    // The name must be a single one: with a slash in it, the calls relative to the folder's
    // descriptor would reach into other folders. The source descriptor stays the caller's to
    // close.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos)
        return Status::failure("\"" + std::string(name) + "\" is no name of a file", EINVAL);
    return copyInto(sourceFd, sourceInfo, sourceText, folder, std::string(name),
                    folder.pathOf(name), options);
}

} // namespace pm
