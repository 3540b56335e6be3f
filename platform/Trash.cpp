#include "platform/Trash.h"

#include "platform/HostFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pm {

namespace {

bool makeFolder(const std::string &path)
{
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// Creates every missing level of an absolute folder path.
bool makeFolders(const std::string &path)
{
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        if (!makeFolder(path.substr(0, slash)))
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

// The path as the trash note stores it: bytes outside the unreserved URL
// characters and "/" written as %XX.
std::string escapedPath(const std::string &path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')
            || (byte >= '0' && byte <= '9')
            || std::string_view("/-_.!~*'()").find(c) != std::string_view::npos) {
            escaped += c;
        } else {
            escaped += '%';
            escaped += hex[byte >> 4];
            escaped += hex[byte & 0x0F];
        }
    }
    return escaped;
}

std::string absolutePath(const std::string &path)
{
    if (!path.empty() && path.front() == '/')
        return path;
    std::string cwd;
    if (!currentFolder(cwd))
        return path;
    return cwd + "/" + path;
}

std::string localDeletionDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

Status trashFailure(const std::string &path, const std::string &why, int err)
{
    return Status::failure("Cannot move \"" + path + "\" to the trash: " + why, err);
}

} // namespace

std::string trashFolder()
{
    const char *data = std::getenv("XDG_DATA_HOME");
    if (data && *data == '/')
        return std::string(data) + "/Trash";
    const char *home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.local/share/Trash";
}

Status moveToTrash(const std::string &hostPath)
{
    const std::string path = absolutePath(hostPath);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return trashFailure(hostPath, errorText(errno), errno);

    const std::string trash = trashFolder();
    if (!makeFolders(trash + "/files") || !makeFolder(trash + "/info"))
        return trashFailure(hostPath, "cannot create " + trash + ": " + errorText(errno), errno);

    std::string name = path.substr(path.rfind('/') + 1);
    const std::string note = "[Trash Info]\nPath=" + escapedPath(path)
                             + "\nDeletionDate=" + localDeletionDate() + "\n";
    for (int number = 1; number < 10000; ++number) {
        const std::string entry = number == 1 ? name : name + "." + std::to_string(number);
        const std::string infoPath = trash + "/info/" + entry + ".trashinfo";
        // The note is created first and exclusively: it reserves the name.
        const int fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return trashFailure(hostPath, errorText(errno), errno);
        }
        const bool written =
            ::write(fd, note.data(), note.size()) == static_cast<ssize_t>(note.size());
        const bool closed = ::close(fd) == 0;
        const std::string filesPath = trash + "/files/" + entry;
        struct stat existing {};
        if (::lstat(filesPath.c_str(), &existing) == 0) {
            ::unlink(infoPath.c_str());
            continue;
        }
        if (!written || !closed) {
            const int err = errno;
            ::unlink(infoPath.c_str());
            return trashFailure(hostPath, errorText(err), err);
        }
        if (::rename(path.c_str(), filesPath.c_str()) != 0) {
            const int err = errno;
            ::unlink(infoPath.c_str());
            return trashFailure(hostPath, errorText(err), err);
        }
        return Status::success();
    }
    return trashFailure(hostPath, "too many files of that name in the trash", EEXIST);
}

} // namespace pm
