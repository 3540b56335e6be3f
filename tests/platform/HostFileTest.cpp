#include "platform/HostFile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>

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
    ASSERT_TRUE(pm::readWholeFile(dir.file("f.bin"), read).ok());
    EXPECT_EQ(read, bytes);
}

TEST(HostFile, ReadAcceptsWindowsSeparators)
{
    TempDir dir;
    pm::test::writeBytes(dir.file("f.txt"), "x");
    std::string read;
    std::string windowsStyle = dir.path() + "\\f.txt";
    ASSERT_TRUE(pm::readWholeFile(windowsStyle, read).ok());
    EXPECT_EQ(read, "x");
}

TEST(HostFile, ReadFailuresCarryTheSystemText)
{
    TempDir dir;
    pm::test::writeBytes(dir.file("plain"), "x");
    std::string read = "unchanged";
    // A path below a regular file fails even for root.
    const pm::Status below = pm::readWholeFile(dir.file("plain/child"), read);
    EXPECT_EQ(below.code(), ENOTDIR);
    EXPECT_EQ(below.message(), pm::errorText(ENOTDIR));
    const pm::Status folder = pm::readWholeFile(dir.path(), read);
    EXPECT_EQ(folder.code(), EISDIR);
    EXPECT_EQ(read, "unchanged");
}
