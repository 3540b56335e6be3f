#include "platform/HostFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <random>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pm {

std::string toNativePath(std::string_view hostPath)
{
    std::string native(hostPath);
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

std::string errorText(int errorNumber)
{
    char buffer[256];
    // GNU strerror_r may return a static string instead of filling the buffer.
    const char *text = strerror_r(errorNumber, buffer, sizeof buffer);
    std::string message = text ? text : "Unknown error";
    if (auto eol = message.find('\n'); eol != std::string::npos)
        message.resize(eol);
    return message;
}

std::string resolveLinkChain(const std::string &nativePath)
{
    std::string current = nativePath;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        std::string link(PATH_MAX, '\0');
        const ssize_t got = ::readlink(current.c_str(), link.data(), link.size());
        if (got <= 0)
            return current;
        link.resize(static_cast<std::size_t>(got));
        if (link.front() == '/') {
            current = link;
        } else {
            const auto slash = current.rfind('/');
            current = (slash == std::string::npos ? std::string() : current.substr(0, slash + 1)) + link;
        }
    }
    return current;
}

bool isFolder(const std::string &nativePath)
{
    struct stat info {};
    return ::stat(nativePath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool currentFolder(std::string &folder)
{
    std::string buffer(PATH_MAX, '\0');
    if (!::getcwd(buffer.data(), buffer.size()))
        return false;
    folder = buffer.c_str();
    return true;
}

std::string randomNameSuffix()
{
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (int i = 0; i < 10; ++i)
        suffix.push_back(digits[engine() % (sizeof digits - 1)]);
    return suffix;
}

std::string temporaryNameBeside(std::string_view name, std::string_view tag)
{
    constexpr std::size_t maxNameBytes = 255;
    const std::string suffix = "." + std::string(tag) + "-" + randomNameSuffix();
    const std::size_t room = maxNameBytes - std::min(maxNameBytes, 1 + suffix.size());
    std::size_t keep = std::min(name.size(), room);
    // Back up over continuation bytes so the cut falls between characters.
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep;
    return "." + std::string(name.substr(0, keep)) + suffix;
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

Status openRegularFile(const HostPath &path, int &fd, struct stat *info)
{
    fd = -1;
    // O_NONBLOCK: a named pipe without a writer would keep the open waiting
    // for ever; O_NOCTTY: a terminal named here never becomes ours.
    const int opened = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (opened < 0) {
        const int err = errno;
        return Status::failure(errorText(err), err);
    }
    struct stat found {};
    if (::fstat(opened, &found) != 0) {
        const int err = errno;
        ::close(opened);
        errno = err;
        return Status::failure(errorText(err), err);
    }
    if (!S_ISREG(found.st_mode)) {
        ::close(opened);
        const int err = S_ISDIR(found.st_mode) ? EISDIR : EINVAL;
        errno = err;
        return Status::failure(err == EISDIR ? errorText(err)
                                             : "Not a regular file: " + fileKindText(found.st_mode),
                               err);
    }
    // A regular file never blocks; the flag goes so that reads behave as usual.
    const int flags = ::fcntl(opened, F_GETFL);
    if (flags >= 0)
        (void)::fcntl(opened, F_SETFL, flags & ~O_NONBLOCK);
    fd = opened;
    if (info)
        *info = found;
    return Status::success();
}

Status readWholeFile(const HostPath &file, std::string &bytes)
{
    int fd = -1;
    struct stat info {};
    if (Status opened = openRegularFile(file, fd, &info); !opened.ok())
        return opened;

    // Read straight into a buffer of the file's size; a file that grows meanwhile
    // is read on in chunks.
    std::string data(static_cast<size_t>(info.st_size > 0 ? info.st_size : 0), '\0');
    size_t filled = 0;
    for (;;) {
        if (filled == data.size())
            data.resize(data.size() + 65536);
        const ssize_t got = ::read(fd, data.data() + filled, data.size() - filled);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            return Status::failure(errorText(err), err);
        }
        if (got == 0)
            break;
        filled += static_cast<size_t>(got);
    }
    data.resize(filled);
    ::close(fd);
    bytes = std::move(data);
    return Status::success();
}

bool pathExists(const HostPath &path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

bool writeAll(int fd, const void *data, std::size_t count)
{
    const auto *bytes = static_cast<const unsigned char *>(data);
    while (count > 0) {
        const ssize_t done = ::write(fd, bytes, count);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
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
        if (done < 0)
            return -1;
        if (done == 0)
            break;
        got += static_cast<std::size_t>(done);
    }
    return static_cast<long long>(got);
}

} // namespace pm
