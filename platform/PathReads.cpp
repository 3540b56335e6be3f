/*
 * Answers questions about files and folders by walking to them once and then asking the held
 * folder or open descriptor, not the path a second time. The functions that walk here turn a
 * failure into a reader's error through readFailure, while isRegularFile hands on what lookAtFile
 * reports. Both listings share listHeld, whose caller owns the held folder, so that names can be
 * examined in the very folder they were read from.
 */
#include "platform/PathReads.h"

#include "platform/HeldFolder.h"
#include "platform/HostFile.h"
#include "platform/ReadWalk.h"

#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace pm {

namespace {

// A walk's failure as a reader's: a link refused keeps the walk's text
// under EACCES, any other failure is the system's text for its number.
Status readFailure(const Status &walked)
{
    // Tested first, since errorText would replace the walk's own message, and callers expect a
    // system error number as the code.
    if (walked.code() == WriteLinkRefused)
        return Status::failure(walked.message(), EACCES);
    return Status::failure(errorText(walked.code()), walked.code());
}

} // namespace

bool isRegularFile(const HostPath &path, Status *looked)
{
    struct stat info {};
    const Status found = lookAtFile(path, info);
    // Set on success as well: a false result with a success here means that something other than a
    // regular file stands at the path.
    if (looked != nullptr)
        *looked = found;
    return found.ok() && S_ISREG(info.st_mode);
}

Status lookAtName(const HostPath &path, struct stat &info)
{
    const std::string &native = path.native();
    if (native.empty())
        return Status::failure(errorText(ENOENT), ENOENT);
    const std::size_t slash = native.rfind('/');
    // A view into the text that `path` owns, so it stays good for the whole call.
    const std::string_view name =
        slash == std::string::npos ? std::string_view(native)
                                   : std::string_view(native).substr(slash + 1);
    HeldFolder held;
    if (name.empty() || name == "." || name == "..") {
        // Nothing to leave unfollowed: what the walk reaches is the answer.
        if (const Status walked = HeldFolder::openToRead(path, held); !walked.ok())
            return readFailure(walked);
        if (const Status looked = held.info(info); !looked.ok())
            return readFailure(looked);
        return Status::success();
    }
    // "x" is looked up in ".", "/x" in "/" and "/a/x" in "/a". The cut for "/x" would leave an
    // empty folder, hence its own case.
    const HostPath folder = HostPath::fromNative(
        slash == std::string::npos ? "." : slash == 0 ? "/" : native.substr(0, slash));
    if (const Status walked = HeldFolder::openToRead(folder, held); !walked.ok())
        return readFailure(walked);
    // The name is asked of the folder already held, which keeps a link at the name itself from
    // being followed by the walk.
    if (const Status looked = held.stat(name, info); !looked.ok())
        return readFailure(looked);
    return Status::success();
}

namespace {

Status listHeld(const HostPath &folder, HeldFolder &held, std::vector<std::string> &names)
{
    // Emptied before anything can fail, so a caller that reuses its list does not keep the names
    // of an earlier folder.
    names.clear();
    if (folder.empty())
        return Status::failure(errorText(ENOENT), ENOENT);
    if (const Status walked = HeldFolder::openToRead(folder, held); !walked.ok())
        return readFailure(walked);
    if (const Status listed = held.list(names); !listed.ok())
        return readFailure(listed);
    return Status::success();
}

} // namespace

Status listFolderNames(const HostPath &folder, std::vector<std::string> &names)
{
    HeldFolder held;
    return listHeld(folder, held, names);
}

Status listRegularFiles(const HostPath &folder, std::vector<std::string> &names)
{
    // Has to live past the listing, because the filter below looks up each name in it.
    HeldFolder held;
    if (const Status listed = listHeld(folder, held, names); !listed.ok())
        return listed;
    // A name whose look fails, such as a link that leads nowhere, is dropped without failing the
    // whole listing. `info` is read only after a look that succeeded.
    std::erase_if(names, [&](const std::string &name) {
        struct stat info {};
        return !held.lookFollowing(name, info).ok() || !S_ISREG(info.st_mode);
    });
    return Status::success();
}

Status reachedPath(const HostPath &path, HostPath &reached)
{
    if (path.empty())
        return Status::failure(errorText(ENOENT), ENOENT);
    int fd = -1;
    std::string where;
    // O_PATH gives a descriptor that stands for the file without opening its contents, so the file
    // itself need not be readable. Here just the place reached is wanted, and the descriptor is
    // closed at once.
    if (const Status walked = openWalked(path, O_PATH, fd, &where); !walked.ok())
        return readFailure(walked);
    ::close(fd);
    // When the walk reports no place, the path stands as given. `reached` is left untouched on
    // failure.
    reached = where.empty() ? path : HostPath::fromNative(where);
    return Status::success();
}

Status fileSystemInfo(const HostPath &path, struct statvfs &info)
{
    if (path.empty())
        return Status::failure(errorText(ENOENT), ENOENT);
    int fd = -1;
    if (const Status walked = openWalked(path, O_PATH, fd); !walked.ok())
        return readFailure(walked);
    const bool looked = ::fstatvfs(fd, &info) == 0;
    // Saved before close, which may set errno itself.
    const int error = errno;
    ::close(fd);
    if (!looked)
        return Status::failure(errorText(error), error);
    return Status::success();
}

std::string openFilePath(int fd)
{
    // Builds text alone: the descriptor is neither checked nor duplicated. "self" is whichever
    // process opens the path, so a child process would look among its own descriptors.
    return "/proc/self/fd/" + std::to_string(fd);
}

} // namespace pm
