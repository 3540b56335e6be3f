#include "platform/HostFile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using pm::test::TempDir;

TEST(HostFile, BackslashesBecomeNativeSeparators)
{
    EXPECT_EQ(pm::toNativePath(R"(sub\dir/file.txt)"), "sub/dir/file.txt");
    EXPECT_EQ(pm::toNativePath("/already/native"), "/already/native");
}

TEST(HostFile, ReadsWholeFileWithEmbeddedNul)
{
    TempDir dir;
    const std::string bytes("a\0b\r\nc", 6);
    pm::test::writeBytes(dir.file("f.bin"), bytes);
    std::string read;
    ASSERT_TRUE(
        pm::readWholeFile(pm::HostPath::fromNative(dir.file("f.bin")), read, pm::kTextFileLimit)
            .ok());
    EXPECT_EQ(read, bytes);
}

TEST(HostFile, BackslashBelongsToTheNameUnlessConvertedAtTheEdge)
{
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0755), 0);
    pm::test::writeBytes(dir.file("sub/f.txt"), "in the folder");
    pm::test::writeBytes(dir.file("sub\\f.txt"), "named with a backslash");
    const struct {
        std::string path;
        std::string expected;
        const char *why;
    } cases[] = {
        {dir.file("sub\\f.txt"), "named with a backslash", "a path found on disk is read as it is"},
        {pm::toNativePath(dir.path() + "\\sub\\f.txt"), "in the folder",
         "a Windows form converted once where it comes in"},
    };
    for (const auto &c : cases) {
        std::string read;
        ASSERT_TRUE(
            pm::readWholeFile(pm::HostPath::fromNative(c.path), read, pm::kTextFileLimit).ok())
            << c.why;
        EXPECT_EQ(read, c.expected) << c.why;
    }
}

TEST(HostFile, ReadFailuresCarryTheSystemText)
{
    TempDir dir;
    pm::test::writeBytes(dir.file("plain"), "x");
    std::string read = "unchanged";
    // A path below a regular file fails even for root.
    const pm::Status below = pm::readWholeFile(pm::HostPath::fromNative(dir.file("plain/child")),
                                               read, pm::kTextFileLimit);
    EXPECT_EQ(below.code(), ENOTDIR);
    EXPECT_EQ(below.message(), pm::errorText(ENOTDIR));
    const pm::Status folder =
        pm::readWholeFile(pm::HostPath::fromNative(dir.path()), read, pm::kTextFileLimit);
    EXPECT_EQ(folder.code(), EISDIR);
    EXPECT_EQ(read, "unchanged");
}

// A source that never ends, or never starts, is refused before a byte is
// read: a named pipe with no writer does not hold the reader in open, and a
// device does not feed it without end.
TEST(HostFile, WhatIsNoRegularFileIsRefusedWithoutWaiting)
{
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    struct Case
    {
        std::string path;
        int code;
        std::string message;
    };
    const Case cases[] = {
        {dir.file("pipe"), EINVAL, "Not a regular file: a named pipe"},
        {"/dev/zero", EINVAL, "Not a regular file: a character device"},
        {dir.path(), EISDIR, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        std::string read = "unchanged";
        const pm::Status status =
            pm::readWholeFile(pm::HostPath::fromNative(c.path), read, pm::kTextFileLimit);
        EXPECT_EQ(status.code(), c.code);
        if (!c.message.empty()) {
            EXPECT_EQ(status.message(), c.message);
        }
        EXPECT_EQ(read, "unchanged");
        int fd = 7;
        EXPECT_FALSE(pm::openRegularFile(pm::HostPath::fromNative(c.path), fd).ok());
        EXPECT_EQ(fd, -1);
    }
    // A regular file opens with blocking reads and its facts.
    pm::test::writeBytes(dir.file("plain"), "four");
    int fd = -1;
    struct stat info {};
    ASSERT_TRUE(pm::openRegularFile(pm::HostPath::fromNative(dir.file("plain")), fd, &info).ok());
    EXPECT_EQ(info.st_size, 4);
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    ::close(fd);
}

// No file asks for more memory than its kind needs: a 15 TB sparse file is
// refused with its size and the kind's limit, before a buffer is made.
TEST(HostFile, AFileLargerThanItsKindMayHoldIsRefusedBeforeItIsHeld)
{
    TempDir dir;
    const std::string huge = dir.file("huge");
    std::string why;
    if (!pm::test::makeSparseFile(huge, pm::test::kHugeFileSize, why))
        GTEST_SKIP() << why;
    const pm::ReadLimit limits[] = {
        pm::kImageFileLimit, pm::kIconFileLimit,     pm::kExecutableFileLimit,
        pm::kManifestFileLimit, pm::kFontFileLimit,  pm::kSettingsFileLimit,
        pm::kTextFileLimit,  pm::kRegistryFileLimit,
    };
    for (const pm::ReadLimit &limit : limits) {
        SCOPED_TRACE(std::string(limit.kind));
        std::string read = "unchanged";
        const pm::Status status = pm::readWholeFile(pm::HostPath::fromNative(huge), read, limit);
        EXPECT_EQ(status.code(), EFBIG);
        EXPECT_EQ(status.message(), "File too large: 16492674416640 bytes, more than " +
                                        std::string(limit.kind) + " may hold (" +
                                        std::to_string(limit.bytes) + " bytes)");
        EXPECT_EQ(read, "unchanged");
    }
    // The limit itself is read; one byte more is not.
    const pm::ReadLimit eight{8, "a test file"};
    pm::test::writeBytes(dir.file("eight"), "12345678");
    pm::test::writeBytes(dir.file("nine"), "123456789");
    std::string read;
    ASSERT_TRUE(pm::readWholeFile(pm::HostPath::fromNative(dir.file("eight")), read, eight).ok());
    EXPECT_EQ(read, "12345678");
    const pm::Status nine =
        pm::readWholeFile(pm::HostPath::fromNative(dir.file("nine")), read, eight);
    EXPECT_EQ(nine.code(), EFBIG);
    EXPECT_EQ(nine.message(), "File too large: 9 bytes, more than a test file may hold (8 bytes)");
    EXPECT_EQ(read, "12345678");
}

// A large file is held once, in a buffer of its size, and read in blocks
// between which a stop is looked at; a file of /proc, which tells no size,
// is read all the same.
TEST(HostFile, AWholeFileIsHeldOnceAndReadInBlocksThatLookAtTheStop)
{
    TempDir dir;
    const std::size_t size = (9u << 20) + 5;
    std::string bytes(size, 'x');
    bytes.replace(size - 5, 5, "ended");
    pm::test::writeBytes(dir.file("large"), bytes);
    const pm::HostPath large = pm::HostPath::fromNative(dir.file("large"));

    int asked = 0;
    std::string read;
    ASSERT_TRUE(pm::readWholeFile(large, read, pm::kTextFileLimit, [&asked] {
                    ++asked;
                    return false;
                }).ok());
    EXPECT_TRUE(read == bytes);
    EXPECT_LT(read.capacity(), size + size / 4);
    EXPECT_GE(asked, 3);

    int blocks = 0;
    std::string stopped = "unchanged";
    const pm::Status status = pm::readWholeFile(large, stopped, pm::kTextFileLimit, [&blocks] {
        return ++blocks == 2;
    });
    EXPECT_EQ(status.code(), ECANCELED);
    EXPECT_EQ(blocks, 2);
    EXPECT_TRUE(stopped == "unchanged") << "the bytes change only on success";

    std::string stat;
    ASSERT_TRUE(pm::readWholeFile(pm::HostPath::fromNative("/proc/self/stat"), stat,
                                  pm::kTextFileLimit)
                    .ok());
    EXPECT_NE(stat.find(')'), std::string::npos) << stat;
}
