#include "platform/HostFile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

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
