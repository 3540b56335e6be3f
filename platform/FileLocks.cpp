/*
 * Takes flock locks with a bounded wait and finds out from /proc/locks whether a file is locked at
 * all. The bound comes from the replaceable LockPatience and is read once as each wait begins, so
 * replacing it does not alter a wait under way.
 */
#include "platform/FileLocks.h"

#include "platform/HostFile.h"

#include "platform/Replaceable.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace pm {

template <>
LockPatience &defaultService<LockPatience>()
{
    static LockPatience patience;
    return patience;
}

std::chrono::milliseconds lockPatience()
{
    return Replaceable<LockPatience>::current().wait;
}

int lockWithinPatience(int fd, int operation)
{
    using Clock = std::chrono::steady_clock;
    // The steady clock keeps the deadline right when the calendar time is changed.
    const Clock::time_point until = Clock::now() + lockPatience();
    // Short steps first: a lock another save of this machine holds is let go
    // within moments.
    std::chrono::milliseconds step(1);
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0)
            return 0;
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error != EWOULDBLOCK)
            return error;
        const Clock::time_point now = Clock::now();
        // Checked only after a try, so even a patience of zero tries the lock once.
        if (now >= until)
            return EWOULDBLOCK;
        // The pauses run 1, 2, 4, 8, 16, 32 and then 50 ms, the last cut short to end at the
        // deadline, after which the lock is tried once more.
        std::this_thread::sleep_for(std::min<Clock::duration>(step, until - now));
        step = std::min(step * 2, std::chrono::milliseconds(50));
    }
}

std::string heldByAnotherProgramText(const std::string &path)
{
    return "\"" + path + "\" is held by another program: its lock was not released in time";
}

bool isLockedByAnyProcess(const struct stat &file, bool &known)
{
    known = false;
    std::string text;
    if (!readWholeFile(HostPath::fromNative("/proc/locks"), text, kTextFileLimit).ok())
        return false;
    known = true;
    // Each line: "1: FLOCK  ADVISORY  WRITE 1234 fe:00:6103050 0 EOF", the
    // device's major and minor number in hexadecimal, the file number in
    // decimal; a waiting lock's line starts "1: -> FLOCK ...".
    char wanted[64];
    // The blanks on both sides make the match whole: inode 610 is not found in a line for 6103050.
    std::snprintf(wanted, sizeof wanted, " %02x:%02x:%llu ", ::major(file.st_dev),
                  ::minor(file.st_dev), static_cast<unsigned long long>(file.st_ino));
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line(text.data() + start, end - start);
        // A waiting lock is not held, so its line does not count.
        if (line.find(" -> ") == std::string_view::npos
            && line.find(wanted) != std::string_view::npos)
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace pm
