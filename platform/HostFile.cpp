/*
 * Opens, inspects and reads host files, and builds the names of temporary files kept beside them.
 * Paths are reached through openWalked and lookWalked, and readFailure turns a failed walk into a
 * Status whose code is an errno value. A whole read runs from readWholeFile through
 * openRegularFile to readWholeOpenFile, which takes the descriptor over and closes it on each
 * return. The temporary name functions share one prefix builder, so a name made here can be
 * recognised here later. The only state kept between calls is a random engine per thread.
 */
#include "platform/HostFile.h"

#include "platform/HeldFolder.h"
#include "platform/ReadWalk.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <new>
#include <random>
#include <vector>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pm {

std::string toNativePath(std::string_view hostPath)
{
    return HostPath::fromStoredText(hostPath).native();
}

std::string errorText(int errorNumber)
{
    char buffer[256];
    // GNU strerror_r may return a static string instead of filling the buffer.
    const char *text = strerror_r(errorNumber, buffer, sizeof buffer);
    // Copied at once, since the text may lie in the local buffer. isRefusedLink compares messages
    // with this function's result, so any change to the wording made here must apply to every
    // caller alike.
    std::string message = text ? text : "Unknown error";
    if (auto eol = message.find('\n'); eol != std::string::npos)
        message.resize(eol);
    return message;
}

bool ownedByUserOrRoot(unsigned owner)
{
    // The effective user is what counts, not the real one: under a changed effective id, files of
    // the user who started the program do not pass.
    return owner == ::geteuid() || owner == 0;
}

std::string ownerName(unsigned uid)
{
    struct passwd entry {};
    struct passwd *found = nullptr;
    std::vector<char> buffer(16384);
    // getpwuid_r returns 0 with a null result when the id has no entry, so both are tested; an id
    // 1234 without an entry gives "uid 1234". The name points into the local buffer and is copied
    // by the return.
    if (::getpwuid_r(static_cast<uid_t>(uid), &entry, buffer.data(), buffer.size(), &found) ==
            0 &&
        found != nullptr)
        return found->pw_name;
    return "uid " + std::to_string(uid);
}

bool isFolder(const std::string &nativePath)
{
    struct stat info {};
    // Any failure to look, a refused link included, answers false, so false does not prove that
    // something other than a folder stands there.
    return lookAtFile(HostPath::fromNative(nativePath), info).ok() && S_ISDIR(info.st_mode);
}

bool currentFolder(std::string &folder)
{
    std::string buffer(PATH_MAX, '\0');
    if (!::getcwd(buffer.data(), buffer.size()))
        return false;
    // Assigning from c_str() stops at the terminator; moving the buffer instead would keep its
    // PATH_MAX length with trailing zeros. On failure `folder` is left as it was.
    folder = buffer.c_str();
    return true;
}

std::string randomNameSuffix()
{
    // One engine per thread, seeded on first use, needs no lock. Nothing checks whether the
    // resulting name is taken, so whoever creates the file has to.
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    // The count must equal kRandomSuffixLength, or isTemporaryNameBeside rejects the names made
    // here and the length reckoning is off. `sizeof digits - 1` leaves out the terminating zero,
    // giving 36 characters.
    for (int i = 0; i < 10; ++i)
        suffix.push_back(digits[engine() % (sizeof digits - 1)]);
    return suffix;
}

namespace {

constexpr std::size_t kRandomSuffixLength = 10;

// "." + the name, cut short when needed, + "." + tag + "-": what every
// temporary name beside the file `name` starts with.
std::string temporaryNamePrefix(std::string_view name, std::string_view tag)
{
    constexpr std::size_t maxNameBytes = 255;
    const std::size_t suffix = 1 + tag.size() + 1 + kRandomSuffixLength;
    // The 1 added is the leading dot. With the tag "tmp" the suffix takes 15 bytes, so room is 255
    // - 16 = 239 and the longest full name is exactly 255 bytes. The inner min keeps the unsigned
    // subtraction from wrapping when the tag alone is too long; room is then 0.
    const std::size_t room = maxNameBytes - std::min(maxNameBytes, 1 + suffix);
    return "." + std::string(namePrefixWithin(name, room)) + "." + std::string(tag) + "-";
}

} // namespace

std::string_view namePrefixWithin(std::string_view name, std::size_t room)
{
    // For "aé" (3 bytes) and room 2, name[2] is a continuation byte, so keep drops to 1 and "a" is
    // returned. A name that fits skips the loop, which would otherwise index past its end. The
    // result is a view into `name` and lives no longer than it.
    std::size_t keep = std::min(name.size(), room);
    // Back up over continuation bytes so the cut falls between characters.
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep;
    return name.substr(0, keep);
}

std::string temporaryNameBeside(std::string_view name, std::string_view tag)
{
    return temporaryNamePrefix(name, tag) + randomNameSuffix();
}

bool isTemporaryNameBeside(std::string_view candidate, std::string_view name,
                           std::string_view tag)
{
    const std::string prefix = temporaryNamePrefix(name, tag);
    // The exact length is required first, so the loop below sees just the ten random characters.
    if (candidate.size() != prefix.size() + kRandomSuffixLength
        || candidate.substr(0, prefix.size()) != prefix)
        return false;
    for (const char c : candidate.substr(prefix.size())) {
        // Must accept the same characters that randomNameSuffix draws from.
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

std::string fileKindText(unsigned int mode)
{
    const mode_t kind = static_cast<mode_t>(mode);
    return S_ISDIR(kind)    ? "a folder"
           : S_ISFIFO(kind) ? "a named pipe"
           : S_ISCHR(kind)  ? "a character device"
           : S_ISBLK(kind)  ? "a block device"
           : S_ISSOCK(kind) ? "a socket"
                            : "no file";
}

namespace {

// A failure of a walked open as the readers' own opens tell theirs: the
// system's text; a link refused on the way with the walk's text (EACCES).
Status readFailure(const Status &walked)
{
    // WriteLinkRefused is negative and no system error number, so it becomes EACCES; the walk's
    // message is kept, and that message is what isRefusedLink later goes by.
    const int err = walked.code() == WriteLinkRefused ? EACCES : walked.code();
    errno = err;
    return Status::failure(walked.code() == WriteLinkRefused ? walked.message() : errorText(err),
                           err);
}

} // namespace

namespace {

// Closes `fd`, open on what is no regular file (of `mode`), and says so.
Status notRegularFile(int fd, mode_t mode)
{
    ::close(fd);
    const int err = S_ISDIR(mode) ? EISDIR : EINVAL;
    errno = err;
    return Status::failure(err == EISDIR ? errorText(err)
                                         : "Not a regular file: " + fileKindText(mode),
                           err);
}

} // namespace

// On success the caller owns `fd` and must close it; on failure it is -1 and `info` is untouched.
Status openRegularFile(const HostPath &path, int &fd, struct stat *info)
{
    fd = -1;
    // O_NONBLOCK: a named pipe without a writer would keep the open waiting
    // for ever; O_NOCTTY: a terminal named here never becomes ours.
    constexpr int openFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    int opened = -1;
    if (const Status walked = openWalked(path, openFlags, opened); !walked.ok())
        return readFailure(walked);
    // The kind is judged on the open descriptor, not the path, so a file swapped in meanwhile
    // cannot change the answer.
    struct stat found {};
    if (::fstat(opened, &found) != 0) {
        // Saved because close may overwrite errno.
        const int err = errno;
        ::close(opened);
        errno = err;
        return Status::failure(errorText(err), err);
    }
    if (!S_ISREG(found.st_mode))
        return notRegularFile(opened, found.st_mode);
    // A regular file never blocks; the flag goes so that reads behave as usual.
    const int flags = ::fcntl(opened, F_GETFL);
    if (flags >= 0)
        (void)::fcntl(opened, F_SETFL, flags & ~O_NONBLOCK);
    fd = opened;
    if (info)
        *info = found;
    return Status::success();
}

std::string fileTooLargeText(std::uint64_t size, const ReadLimit &limit)
{
    // A size of 0 stands for "not known", used when the limit is passed while reading. With a
    // limit of 1000 bytes, size 1500 is told as "1500 bytes, more than ...", size 0 only as "more
    // than ...".
    const std::string most = " (" + std::to_string(limit.bytes) + " bytes)";
    return "File too large: " +
           (size == 0 ? "more than " + std::string(limit.kind) + " may hold" + most
                      : std::to_string(size) + " bytes, more than " + std::string(limit.kind) +
                            " may hold" + most);
}

Status readWholeFile(const HostPath &file, std::string &bytes, const ReadLimit &limit,
                     const std::function<bool()> &stopRequested)
{
    int fd = -1;
    struct stat info {};
    if (Status opened = openRegularFile(file, fd, &info); !opened.ok())
        return opened;
    return readWholeOpenFile(fd, info, bytes, limit, stopRequested);
}

// Takes ownership of `fd`, closing it on success and failure alike. `info` must be the fstat of
// that same descriptor, and reading starts at its current offset. `bytes` changes only on success.
Status readWholeOpenFile(int fd, const struct stat &info, std::string &bytes,
                         const ReadLimit &limit, const std::function<bool()> &stopRequested)
{
    // Blocks between which a stop is looked at; a read of this size is quick.
    constexpr std::size_t kBlock = 4u << 20;
    if (!S_ISREG(info.st_mode))
        return notRegularFile(fd, info.st_mode);
    // Closes first and sets errno afterwards, so that close cannot disturb the error reported.
    const auto failed = [&fd](Status status) {
        ::close(fd);
        errno = status.code();
        return status;
    };
    const auto size = static_cast<std::uint64_t>(info.st_size > 0 ? info.st_size : 0);
    // Checked before any memory is taken; a file of exactly the limit passes.
    if (size > limit.bytes)
        return failed(Status::failure(fileTooLargeText(size, limit), EFBIG));

    // The buffer has the file's size from the start: a file near its limit is
    // never held twice while a growing buffer moves.
    std::string data;
    try {
        data.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc &) {
        return failed(Status::failure(
            "Not enough memory to read " + std::to_string(size) + " bytes", ENOMEM));
    }
    std::size_t filled = 0;
    // A 10 MiB file is read as 4, 4 and 2 MiB if no read falls short, then one small read
    // returning 0 confirms the end. A stop is looked at before each read, so it can still cancel
    // once all the expected bytes are in.
    for (;;) {
        if (stopRequested && stopRequested())
            return failed(Status::failure(errorText(ECANCELED), ECANCELED));
        if (filled == data.size()) {
            // Bytes beyond the size first seen (a file that grows, or one of
            // /proc that tells no size) are taken in small pieces.
            char more[4096];
            const ssize_t got = ::read(fd, more, sizeof more);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return failed(Status::failure(errorText(errno), errno));
            if (got == 0)
                break;
            // Tested before appending, so the data never grows past the limit even when the file
            // keeps growing.
            if (data.size() + static_cast<std::size_t>(got) > limit.bytes)
                return failed(Status::failure(fileTooLargeText(0, limit), EFBIG));
            try {
                data.append(more, static_cast<std::size_t>(got));
            } catch (const std::bad_alloc &) {
                return failed(Status::failure("Not enough memory to read " +
                                                  std::to_string(data.size() + std::size_t(got)) +
                                                  " bytes",
                                              ENOMEM));
            }
            // Keeps filled equal to the size, so the loop stays in this branch until the end of
            // the file.
            filled = data.size();
            continue;
        }
        const std::size_t want = std::min(kBlock, data.size() - filled);
        const ssize_t got = ::read(fd, data.data() + filled, want);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return failed(Status::failure(errorText(errno), errno));
        }
        if (got == 0) {
            // The file shrank meanwhile: what it holds now is the file.
            data.resize(filled);
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    bytes = std::move(data);
    return Status::success();
}

Status lookAtFile(const HostPath &path, struct stat &info, bool *noLink)
{
    if (noLink != nullptr)
        *noLink = false;
    if (path.empty())
        return Status::failure(errorText(ENOENT), ENOENT);
    if (const Status walked = lookWalked(path, info, noLink); !walked.ok())
        return readFailure(walked);
    return Status::success();
}

bool isRefusedLink(const Status &status)
{
    // A plain permission failure carries the system's own text for EACCES, while a refused link
    // carries the walk's text under the same code; the message alone tells them apart.
    return status.code() == EACCES && status.message() != errorText(EACCES);
}

std::string refusedLinkNote(const Status &status)
{
    return isRefusedLink(status) ? " (" + status.message() + ")" : std::string();
}

bool pathExists(const HostPath &path)
{
    struct stat info {};
    // False covers every failed look, such as a refused link or a folder that may not be searched,
    // so it does not mean the name is free.
    return lookAtFile(path, info).ok();
}

bool writeAll(int fd, const void *data, std::size_t count)
{
    const auto *bytes = static_cast<const unsigned char *>(data);
    // write may take fewer bytes than asked, so the rest is offered again. On failure, what was
    // already written stays written.
    while (count > 0) {
        const ssize_t done = ::write(fd, bytes, count);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            // A write of 0 bytes sets no errno; EIO gives the caller a real error and the loop an
            // end.
            if (done == 0)
                errno = EIO;
            return false;
        }
        bytes += done;
        count -= static_cast<std::size_t>(done);
    }
    return true;
}

long long readUpTo(int fd, void *data, std::size_t count)
{
    auto *bytes = static_cast<unsigned char *>(data);
    std::size_t got = 0;
    while (got < count) {
        const ssize_t done = ::read(fd, bytes + got, count - got);
        if (done < 0 && errno == EINTR)
            continue;
        // An error gives -1 even when earlier reads filled part of `data`; the file offset has
        // moved by then.
        if (done < 0)
            return -1;
        if (done == 0)
            break;
        got += static_cast<std::size_t>(done);
    }
    // A count below the one asked for means the end of the file was reached, not a short read.
    return static_cast<long long>(got);
}

} // namespace pm
