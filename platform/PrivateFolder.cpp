#include "platform/PrivateFolder.h"

#include "platform/AccessList.h"
#include "platform/HeldFolder.h"
#include "platform/HostFile.h"
#include "platform/PathContainment.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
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

std::string groupName(gid_t gid)
{
    struct group entry{};
    struct group *found = nullptr;
    std::vector<char> buffer(16384);
    if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
        return found->gr_name;
    return "gid " + std::to_string(gid);
}

// Who besides the owner may write the folder at `path`, whose mode lets its
// group write: with an access list those bits are the list's mask, and the
// list names whom it lets write.
std::string whyGroupWritable(const std::string &path, const struct stat &info)
{
    const std::string sticky = ", without the sticky bit";
    std::vector<AccessListWriter> writers;
    if (!readAccessListWriters(path, info.st_gid, writers))
        return path + " is writable by its group (" + groupName(info.st_gid) + ")" + sticky;
    for (const AccessListWriter &writer : writers) {
        switch (writer.kind) {
        case AccessListWriter::User:
            // A grant to this user or to root lets no one else in.
            if (ownedByUserOrRoot(static_cast<uid_t>(writer.id)))
                break;
            return path + " is writable by user " + ownerName(static_cast<unsigned>(writer.id)) +
                   " through its access list" + sticky;
        case AccessListWriter::OwningGroup:
            return path + " is writable by its group (" + groupName(info.st_gid) + ")" + sticky;
        case AccessListWriter::Group:
            return path + " is writable by group " + groupName(static_cast<gid_t>(writer.id)) +
                   " through its access list" + sticky;
        }
    }
    return {};
}

// Why another user could rename what the folder at `path` holds, and put
// something of their own in its place: "" when only this user and root can.
std::string whyShared(const std::string &path, const struct stat &info)
{
    if (!ownedByUserOrRoot(info.st_uid))
        return path + " belongs to another user (" + ownerName(info.st_uid) + ")";
    // In a sticky folder only an entry's owner renames it.
    if ((info.st_mode & S_ISVTX) != 0)
        return {};
    if ((info.st_mode & S_IWOTH) != 0)
        return path + " is writable by every user, without the sticky bit";
    if ((info.st_mode & S_IWGRP) != 0)
        return whyGroupWritable(path, info);
    return {};
}

std::deque<std::string> pathParts(std::string_view path)
{
    std::deque<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end > start)
            parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string withPart(const std::string &folder, std::string_view part)
{
    return (folder == "/" ? folder : folder + "/") + std::string(part);
}

// Why `path` cannot serve as a folder: what stands there when it is none,
// else the system's text of `error`.
std::string whyNoFolder(const std::string &path, int error)
{
    struct stat info{};
    if (error != ENOENT && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
        return "Not a folder: " +
               (S_ISREG(info.st_mode) ? std::string("a file") : fileKindText(info.st_mode));
    return errorText(error);
}

// One line of a notice: the folder not used, and why.
std::string notUsedText(const std::string &folder, const std::string &why)
{
    return "Temporary folder not used: " + folder +
           ": other users could rename it or what it holds (" + why + ").";
}

// This user's own folder for temporary files, in the user's cache folder.
std::string ownTemporaryFolder()
{
    std::string cache;
    if (const char *xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && xdg[0] == '/') {
        cache = xdg;
    } else {
        std::string home;
        if (const char *env = std::getenv("HOME"); env != nullptr && env[0] == '/') {
            home = env;
        } else {
            struct passwd entry{};
            struct passwd *found = nullptr;
            std::vector<char> buffer(16384);
            if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
                found != nullptr && found->pw_dir != nullptr)
                home = found->pw_dir;
        }
        if (home.empty())
            return {};
        cache = withoutTrailingSlashes(home) + "/.cache";
    }
    return withoutTrailingSlashes(cache) + "/Brackwater/Pellmoor/9.0/Temp";
}

// Makes the missing levels of `path`, each this user's alone (0700).
void makeOwnFolderLevels(const std::string &path)
{
    std::string level;
    for (const std::string &part : pathParts(path)) {
        level = withPart(level.empty() ? "/" : level, part);
        (void)::mkdir(level.c_str(), 0700);
    }
}

} // namespace

FolderChain examineFolderChain(std::string_view folder)
{
    FolderChain chain;
    if (folder.empty()) {
        chain.error = ENOENT;
        return chain;
    }
    // Looked at as the system resolves the path, from the root down: each
    // folder before anything in it is trusted, so a link is followed only
    // from a folder no one else can change.
    struct stat last{};
    if (::lstat("/", &last) != 0) {
        chain.error = errno;
        return chain;
    }
    chain.resolved = "/";
    chain.shared = whyShared(chain.resolved, last);
    if (!chain.shared.empty())
        return chain;
    const Status walked = walkHostPath(
        folder, chain.resolved, true, [&](const std::string &path, const struct stat &info) {
            if (S_ISLNK(info.st_mode)) {
                if (!ownedByUserOrRoot(info.st_uid))
                    chain.shared = path + " is a link that belongs to another user (" +
                                   ownerName(info.st_uid) + ")";
                return chain.shared.empty();
            }
            last = info;
            // A file on the way ends the walk at the next name (ENOTDIR).
            if (S_ISDIR(info.st_mode))
                chain.shared = whyShared(path, info);
            return chain.shared.empty();
        });
    if (!walked.ok())
        chain.error = walked.code();
    else if (chain.shared.empty() && !S_ISDIR(last.st_mode))
        chain.error = ENOTDIR;
    return chain;
}

Status unsharedTemporaryFolder(const HostPath &preferred, HostPath &folder, std::string &notice,
                               bool preferredTold)
{
    notice.clear();
    const std::string wanted = withoutTrailingSlashes(preferred.native());
    const FolderChain first = examineFolderChain(wanted);
    if (first.error != 0)
        return Status::failure(wanted + " (" + whyNoFolder(wanted, first.error) + ")",
                               first.error);
    if (first.shared.empty()) {
        folder = HostPath::fromNative(first.resolved);
        return Status::success();
    }
    // What the caller told already is not told again.
    std::string refused = preferredTold ? std::string() : notUsedText(wanted, first.shared);
    const auto use = [&](const std::string &resolved) {
        folder = HostPath::fromNative(resolved);
        notice = (refused.empty() ? "" : refused + " ") + "Using " + resolved + " instead.";
        return Status::success();
    };
    const std::string system = systemTempFolder();
    if (system != wanted) {
        const FolderChain chain = examineFolderChain(system);
        if (chain.error == 0 && chain.shared.empty())
            return use(chain.resolved);
        if (chain.error == 0)
            refused += (refused.empty() ? "" : " ") + notUsedText(system, chain.shared);
    }
    const std::string own = ownTemporaryFolder();
    if (own.empty())
        return Status::failure(wanted + " (" + first.shared + ")", EPERM);
    makeOwnFolderLevels(own);
    const FolderChain chain = examineFolderChain(own);
    if (chain.error != 0)
        return Status::failure(own + " (" + whyNoFolder(own, chain.error) + ")", chain.error);
    if (!chain.shared.empty())
        return Status::failure(own + " (other users could rename it or what it holds: " +
                                   chain.shared + ")",
                               EPERM);
    return use(chain.resolved);
}

int createPrivateFile(const std::string &path)
{
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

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

Status PrivateFolder::take(const HostPath &parent, std::string_view name, PrivateFolder &taken,
                           std::string *notice)
{
    taken.close();
    if (notice != nullptr)
        notice->clear();
    // Where others could rename this folder away and put their own in its
    // place, every file reached by its path later could be theirs.
    HostPath unshared;
    std::string told;
    if (Status chosen = unsharedTemporaryFolder(parent, unshared, told); !chosen.ok())
        return chosen;
    if (notice != nullptr)
        *notice = told;
    const std::string base = unshared.native();
    const std::string fixed = (HostPath::fromNative(base) / name).native();
    // mkdir decides whether the name is free: a look before it would leave a
    // moment in which someone else takes it.
    if (::mkdir(fixed.c_str(), 0700) != 0 && errno != EEXIST)
        return Status::failure(fixed + ": " + errorText(errno), errno);
    if (openOwn(fixed, taken))
        return Status::success();

    // The name is someone else's: one of this user's own names beside it.
    for (PrivateFolder &own : ownFolders(unshared, name)) {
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
    int error = emptyFolder(m_fd);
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

Status holdOwnPrivateFolder(const HostPath &folder, HeldFolder &held)
{
    if (Status made = HeldFolder::make(folder, 0700, held); !made.ok())
        return made;
    struct stat info{};
    if (Status looked = held.info(info); !looked.ok()) {
        held.close();
        return looked;
    }
    const std::string path = held.path().native();
    std::string why;
    if (info.st_uid != ::geteuid())
        why = path + " belongs to another user (" + ownerName(info.st_uid) + ")";
    else if ((info.st_mode & S_IWOTH) != 0)
        why = path + " is writable by every user";
    else if ((info.st_mode & S_IWGRP) != 0)
        why = path + " is writable by its group (" + groupName(info.st_gid) + ")";
    if (why.empty())
        return Status::success();
    held.close();
    return Status::failure(why, WriteFolderRefused);
}

} // namespace pm
