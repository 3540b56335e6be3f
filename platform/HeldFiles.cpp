#include "platform/HeldFiles.h"

#include "platform/HostFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pm {

namespace {

int accessFlags(FileWriting writing)
{
    switch (writing) {
    case FileWriting::Append:
        return O_WRONLY | O_APPEND;
    case FileWriting::ReadWrite:
        return O_RDWR;
    case FileWriting::Write:
        break;
    }
    return O_WRONLY;
}

// The error number of a failed change of the mode, else 0.
int changeMode(int fd, mode_t mode)
{
    if (::fchmod(fd, mode) == 0)
        return 0;
    // A file system that keeps no modes of its own (FAT) refuses the change:
    // the file has the mode it gives every file, as one made there would.
    return errno == EPERM || errno == EOPNOTSUPP ? 0 : errno;
}

} // namespace

Status createFileIn(const HeldFolder &folder, std::string_view name, FileWriting writing, int &fd)
{
    return folder.openFile(name, accessFlags(writing) | O_CREAT | O_EXCL, 0600, fd);
}

Status openFileIn(const HeldFolder &folder, std::string_view name, FileWriting writing, int &fd)
{
    return folder.openFile(name, accessFlags(writing), 0, fd);
}

unsigned currentUmask()
{
    // umask() alone cannot read it without setting it, which would change
    // it for every thread for a moment: the system's own line is read.
    constexpr unsigned kNothingForOthers = 077;
    std::string text;
    if (!readWholeFile(HostPath::fromNative("/proc/self/status"), text, kTextFileLimit).ok())
        return kNothingForOthers;
    constexpr std::string_view kLine = "\nUmask:";
    const std::size_t at = text.find(kLine);
    if (at == std::string::npos)
        return kNothingForOthers;
    std::size_t digits = at + kLine.size();
    while (digits < text.size() && (text[digits] == '\t' || text[digits] == ' '))
        ++digits;
    unsigned mask = 0;
    const auto [end, error] =
        std::from_chars(text.data() + digits, text.data() + text.size(), mask, 8);
    if (error != std::errc() || end == text.data() + digits)
        return kNothingForOthers;
    return mask & 0777;
}

int setMadeFileMode(int fd, unsigned mode)
{
    return changeMode(fd, static_cast<mode_t>(mode & 07777 & ~currentUmask()));
}

int setReplacingFileMode(int fd, const HeldFolder &folder, std::string_view name, unsigned mode)
{
    struct stat replaced{};
    if (!folder.stat(name, replaced).ok() || !S_ISREG(replaced.st_mode) ||
        replaced.st_uid != ::geteuid())
        return setMadeFileMode(fd, mode);
    if (const int error = keepGroup(fd, replaced.st_gid); error != 0)
        return error;
    // The permissions alone: a set-user-ID bit never passes to a new file.
    return changeMode(fd, replaced.st_mode & 0777);
}

bool mayGiveGroup(unsigned group)
{
    if (::geteuid() == 0 || ::getegid() == group)
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int listed = ::getgroups(count, groups.data());
    return listed > 0 &&
           std::find(groups.begin(), groups.begin() + listed, group) != groups.begin() + listed;
}

int keepGroup(int fd, unsigned group)
{
    struct stat now{};
    if (::fstat(fd, &now) != 0)
        return errno;
    if (now.st_gid == group || !mayGiveGroup(group))
        return 0;
    // The owner stays: -1 leaves it as it is.
    if (::fchown(fd, static_cast<uid_t>(-1), static_cast<gid_t>(group)) == 0)
        return 0;
    // A file system that keeps no owners of its own (FAT) refuses the change.
    return errno == EPERM || errno == EOPNOTSUPP ? 0 : errno;
}

} // namespace pm
