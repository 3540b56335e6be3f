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
    ASSERT_TRUE(pm::readWholeFile(pm::HostPath::fromNative(dir.file("f.bin")), read).ok());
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
        ASSERT_TRUE(pm::readWholeFile(pm::HostPath::fromNative(c.path), read).ok()) << c.why;
        EXPECT_EQ(read, c.expected) << c.why;
    }
}

TEST(HostFile, ReadFailuresCarryTheSystemText)
{
    TempDir dir;
    pm::test::writeBytes(dir.file("plain"), "x");
    std::string read = "unchanged";
    // A path below a regular file fails even for root.
    const pm::Status below = pm::readWholeFile(pm::HostPath::fromNative(dir.file("plain/child")), read);
    EXPECT_EQ(below.code(), ENOTDIR);
    EXPECT_EQ(below.message(), pm::errorText(ENOTDIR));
    const pm::Status folder = pm::readWholeFile(pm::HostPath::fromNative(dir.path()), read);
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
        const pm::Status status = pm::readWholeFile(pm::HostPath::fromNative(c.path), read);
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
