#include "platform/FileLocks.h"
#include "platform/HeldFiles.h"
#include "platform/Replaceable.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using pm::test::TempDir;

// A lock another program holds is tried for the patience's time and then
// given up (EWOULDBLOCK), never waited for without limit; a lock no one
// holds is taken at once. The system's list of locks tells whether anyone
// holds the lock of a file this user could not open.
TEST(FileLocks, ALockAnotherUserHoldsIsTriedForAMomentAndThenGivenUp)
{
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const std::string file = dir.file("shared.txt");
    pm::test::writeBytes(file, "a file every user may read");
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    pm::LockPatience brief{std::chrono::milliseconds(50)};
    const pm::ScopedOverride<pm::LockPatience> impatient(brief);
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct stat info {};
    ASSERT_EQ(::fstat(fd, &info), 0);
    bool known = false;
    {
        const pm::test::LockOfAnotherUser theirs(dir.path(), "shared.txt", true);
        if (!theirs.held())
            GTEST_SKIP() << theirs.why();
        EXPECT_EQ(pm::lockWithinPatience(fd, LOCK_EX), EWOULDBLOCK);
        EXPECT_TRUE(pm::isLockedByAnyProcess(info, known));
        EXPECT_TRUE(known);
        EXPECT_EQ(pm::lockWithinPatience(fd, LOCK_SH), 0) << "a shared lock beside theirs";
        ASSERT_EQ(::flock(fd, LOCK_UN), 0);
    }
    EXPECT_FALSE(pm::isLockedByAnyProcess(info, known));
    EXPECT_TRUE(known);
    EXPECT_EQ(pm::lockWithinPatience(fd, LOCK_EX), 0);
    EXPECT_TRUE(pm::isLockedByAnyProcess(info, known)) << "this program's own lock";
    ::close(fd);
    EXPECT_EQ(pm::heldByAnotherProgramText(dir.path()),
              "\"" + dir.path() + "\" is held by another program: its lock was not released in "
                                  "time");
}

// A file made in a held folder is its user's alone from its first moment;
// complete, it gets the mode asked for less the umask, as a file made with
// that mode would have.
TEST(FileLocks, AFileMadeIsTheUsersAloneUntilItGetsItsMode)
{
    TempDir dir;
    pm::HeldFolder folder;
    ASSERT_TRUE(pm::HeldFolder::open(pm::HostPath::fromNative(dir.path()), folder).ok());
    const mode_t previous = ::umask(027);
    EXPECT_EQ(pm::currentUmask(), 027u);
    int fd = -1;
    ASSERT_TRUE(pm::createFileIn(folder, "made.bin", pm::FileWriting::Write, fd).ok());
    struct stat info {};
    ASSERT_EQ(::fstat(fd, &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(pm::setMadeFileMode(fd, 0666), 0);
    ASSERT_EQ(::fstat(fd, &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    ::close(fd);
    ::umask(previous);
}
