#include "platform/PrivateFolder.h"

#include "platform/HostFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pm {

namespace {

// mkdtemp's six letters and digits after the name and a dash.
constexpr std::string_view kRandomPart = "XXXXXX";

std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool isDotEntry(std::string_view name)
{
    return name == "." || name == "..";
}

// True when `entry` is "<name>-" and six letters or digits: a folder
// PrivateFolder::take made when "<name>" was not this user's to take.
bool isRandomNameOf(std::string_view entry, std::string_view name)
{
    if (entry.size() != name.size() + 1 + kRandomPart.size() || !entry.starts_with(name) ||
        entry[name.size()] != '-')
        return false;
    return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(name.size() + 1), entry.end(),
                       [](char c) {
                           return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                                  (c >= 'a' && c <= 'z');
                       });
}

// The names of the entries of a folder open on `fd`, read through a
// descriptor of its own so that `fd` stays as it is.
bool entryNames(int fd, std::vector<std::string> &names)
{
    const int own = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0)
        return false;
    DIR *dir = ::fdopendir(own);
    if (dir == nullptr) {
        ::close(own);
        return false;
    }
    while (const dirent *entry = ::readdir(dir)) {
        if (!isDotEntry(entry->d_name))
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return true;
}

// Empties the folder open on `fd`, sub-folders and all, without following a
// link and without recursion: each level is opened below the one before.
// The first error number met, 0 when everything went.
int removeContents(int fd)
{
    struct Level
    {
        DIR *dir;
        std::string name; // in the level above
    };
    int firstError = 0;
    const auto failed = [&firstError](int error) {
        if (firstError == 0)
            firstError = error;
    };
    std::vector<Level> levels;
    const int top = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *topDir = top >= 0 ? ::fdopendir(top) : nullptr;
    if (topDir == nullptr) {
        failed(errno);
        if (top >= 0)
            ::close(top);
        return firstError;
    }
    levels.push_back({topDir, {}});
    while (!levels.empty()) {
        DIR *dir = levels.back().dir;
        const int dirFd = ::dirfd(dir);
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (entry == nullptr) {
            if (errno != 0)
                failed(errno);
            const std::string name = levels.back().name;
            ::closedir(dir);
            levels.pop_back();
            if (!levels.empty() &&
                ::unlinkat(::dirfd(levels.back().dir), name.c_str(), AT_REMOVEDIR) != 0)
                failed(errno);
            continue;
        }
        const std::string name = entry->d_name;
        if (isDotEntry(name))
            continue;
        struct stat info{};
        if (::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            failed(errno);
            continue;
        }
        if (!S_ISDIR(info.st_mode)) {
            if (::unlinkat(dirFd, name.c_str(), 0) != 0)
                failed(errno);
            continue;
        }
        const int child =
            ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        DIR *childDir = child >= 0 ? ::fdopendir(child) : nullptr;
        if (childDir == nullptr) {
            failed(errno);
            if (child >= 0)
                ::close(child);
            continue;
        }
        levels.push_back({childDir, name});
    }
    return firstError;
}

} // namespace

std::string systemTempFolder()
{
    const char *tmp = std::getenv("TMPDIR");
    return withoutTrailingSlashes(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp");
}

bool isFolderAt(int fd, const std::string &path)
{
    struct stat held{};
    struct stat named{};
    return fd >= 0 && ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           S_ISDIR(named.st_mode) && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

PrivateFolder::~PrivateFolder()
{
    close();
}

PrivateFolder::PrivateFolder(PrivateFolder &&other) noexcept
    : m_path(std::move(other.m_path)), m_fd(other.m_fd)
{
    other.m_fd = -1;
}

PrivateFolder &PrivateFolder::operator=(PrivateFolder &&other) noexcept
{
    if (this != &other) {
        close();
        m_path = std::move(other.m_path);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

void PrivateFolder::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool PrivateFolder::openOwn(const std::string &path, PrivateFolder &opened)
{
    // O_NOFOLLOW: a link at the name is refused, not followed; what is
    // checked is then the folder held open, not whatever the name becomes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info{};
    if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
        (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        ::close(fd);
        return false;
    }
    opened.close();
    opened.m_path = HostPath::fromNative(path);
    opened.m_fd = fd;
    return true;
}

Status PrivateFolder::take(const HostPath &parent, std::string_view name, PrivateFolder &taken)
{
    taken.close();
    const std::string base = withoutTrailingSlashes(parent.native());
    const std::string fixed = (HostPath::fromNative(base) / name).native();
    // mkdir decides whether the name is free: a look before it would leave a
    // moment in which someone else takes it.
    if (::mkdir(fixed.c_str(), 0700) != 0 && errno != EEXIST)
        return Status::failure(fixed + ": " + errorText(errno), errno);
    if (openOwn(fixed, taken))
        return Status::success();

    // The name is someone else's: one of this user's own names beside it.
    for (PrivateFolder &own : ownFolders(parent, name)) {
        if (isRandomNameOf(own.path().fileName(), name)) {
            taken = std::move(own);
            return Status::success();
        }
    }
    std::string made = fixed + "-" + std::string(kRandomPart);
    if (::mkdtemp(made.data()) == nullptr) {
        const int error = errno;
        return Status::failure(made + ": " + errorText(error), error);
    }
    if (!openOwn(made, taken))
        return Status::failure(made + ": " + errorText(EPERM), EPERM);
    return Status::success();
}

std::vector<PrivateFolder> PrivateFolder::ownFolders(const HostPath &parent, std::string_view name)
{
    std::vector<PrivateFolder> own;
    const std::string base = withoutTrailingSlashes(parent.native());
    const int fd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return own;
    std::vector<std::string> names;
    const bool listed = entryNames(fd, names);
    ::close(fd);
    if (!listed)
        return own;
    for (const std::string &entry : names) {
        if (entry != name && !isRandomNameOf(entry, name))
            continue;
        PrivateFolder folder;
        if (openOwn((HostPath::fromNative(base) / entry).native(), folder))
            own.push_back(std::move(folder));
    }
    return own;
}

void PrivateFolder::removeFiles(const std::function<bool(std::string_view name)> &matches)
{
    std::vector<std::string> names;
    if (m_fd < 0 || !entryNames(m_fd, names))
        return;
    for (const std::string &name : names) {
        struct stat info{};
        if (!matches(name) || ::fstatat(m_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            S_ISDIR(info.st_mode))
            continue;
        (void)::unlinkat(m_fd, name.c_str(), 0);
    }
}

Status PrivateFolder::remove()
{
    if (m_fd < 0)
        return Status::success();
    int error = removeContents(m_fd);
    // The folder goes from its parent only while it is the one held here.
    const std::string path = m_path.native();
    const std::string name(m_path.fileName());
    const int parent =
        ::open(m_path.folder().native().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat held{};
    struct stat named{};
    if (parent < 0) {
        if (error == 0)
            error = errno;
    } else {
        if (::fstat(m_fd, &held) == 0 &&
            ::fstatat(parent, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(named.st_mode) && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            if (::unlinkat(parent, name.c_str(), AT_REMOVEDIR) != 0 && error == 0)
                error = errno;
        }
        ::close(parent);
    }
    close();
    if (error != 0)
        return Status::failure(path + ": " + errorText(error), error);
    return Status::success();
}

} // namespace pm
