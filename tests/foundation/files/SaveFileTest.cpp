/*
 * Exercises saving through a temporary file that takes the target's place only once the data is
 * complete. Most tests go through pm::saveFileContents; two drive pm::SaveFile directly, through
 * open() and write(), to stop short of a commit. The checks look at the disk afterwards: the
 * target's bytes and mode, and the number of entries left in its folder. The last test covers
 * pm::setAsideFile, which moves a file to a spare name beside it.
 */
#include "foundation/files/SaveFile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using pm::test::TempDir;
namespace fs = std::filesystem;

namespace {

// Counts names in the folder, hidden ones included; the iterator itself skips "." and "..". A
// result of 1 after a save therefore means the target alone, while a leftover temporary file would
// make it 2.
std::size_t entriesIn(const std::string &folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

} // namespace

TEST(SaveFile, ReplacesTheTargetAndKeepsItsMode)
{
    TempDir dir;
    const std::string target = dir.file("project.pmr");
    pm::test::writeBytes(target, "old");
    ::chmod(target.c_str(), 0640);
    ASSERT_TRUE(pm::saveFileContents(pm::HostPath::fromStoredText(target), "new contents").ok());
    EXPECT_EQ(pm::test::readBytes(target), "new contents");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries and keeps the permission,
    // setuid, setgid and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(entriesIn(dir.path()), 1u) << "no temporary file left behind";
}

TEST(SaveFile, ANewFileGetsTheModeAskedForAndAnExistingOneKeepsItsOwn)
{
    struct Row
    {
        unsigned newFileMode;
        int existingMode;  // -1: no file before
        unsigned expected;
        const char *why;
    };
    // The umask belongs to the whole process, so it is pinned here to make the expected modes
    // independent of the environment. The first row gives 0666 & ~022 = 0644; 0600 has no bits in
    // common with 022 and stays as it is.
    const mode_t mask = ::umask(022);
    const Row rows[] = {
        {0666, -1, 0644, "the usual new file, less the umask"},
        {0600, -1, 0600, "a file that may hold secrets is the user's alone"},
        {0600, 0644, 0644, "an existing file keeps the mode its owner gave it"},
    };
    for (const Row &row : rows) {
        TempDir dir;
        const std::string target = dir.file("Preferences.xml");
        if (row.existingMode >= 0) {
            pm::test::writeBytes(target, "old");
            ::chmod(target.c_str(), static_cast<mode_t>(row.existingMode));
        }
        ASSERT_TRUE(pm::saveFileContents(pm::HostPath::fromStoredText(target), "<Preferences/>", row.newFileMode).ok());
        struct stat info {};
        ASSERT_EQ(::stat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, row.expected) << row.why;
    }
    ::umask(mask);
}

TEST(SaveFile, WritesThroughASymbolicLinkToItsTarget)
{
    TempDir dir;
    fs::create_directory(dir.file("real"));
    pm::test::writeBytes(dir.file("real/p.pmr"), "old");
    // A relative link is resolved from the folder that holds it, so this one reaches real/p.pmr
    // whatever the working directory is.
    fs::create_symlink("real/p.pmr", dir.file("link.pmr"));
    ASSERT_TRUE(pm::saveFileContents(pm::HostPath::fromStoredText(dir.file("link.pmr")), "new").ok());
    // is_symlink does not follow the link. A save that renamed its temporary file over the link
    // would leave a regular file here and the old bytes in real/p.pmr.
    EXPECT_TRUE(fs::is_symlink(dir.file("link.pmr")));
    EXPECT_EQ(pm::test::readBytes(dir.file("real/p.pmr")), "new");
}

TEST(SaveFile, DiscardedSaveLeavesTheOldFile)
{
    TempDir dir;
    const std::string target = dir.file("p.pmr");
    pm::test::writeBytes(target, "precious");
    {
        // The inner block ends this object's life before the checks, so the entry count is taken
        // after its destructor has run.
        pm::SaveFile file(pm::HostPath::fromStoredText(target));
        ASSERT_TRUE(file.open().ok());
        ASSERT_TRUE(file.write("half").ok());
        // Going out of scope without commit, as an error path would.
    }
    EXPECT_EQ(pm::test::readBytes(target), "precious");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(SaveFile, FailuresNameTheFileAndKeepTheOldOne)
{
    TempDir dir;
    pm::test::writeBytes(dir.file("plain"), "x");
    // A folder below a regular file cannot be created, even by root.
    const pm::Status below = pm::saveFileContents(pm::HostPath::fromStoredText(dir.file("plain/child.pmr")), "data");
    EXPECT_FALSE(below.ok());
    EXPECT_NE(below.message().find("plain/child.pmr"), std::string::npos) << below.message();

    fs::create_directory(dir.file("folder"));
    // The target's parent exists here, unlike in the case above; it is the target itself, being a
    // folder, that cannot be replaced.
    const pm::Status folder = pm::saveFileContents(pm::HostPath::fromStoredText(dir.file("folder")), "data");
    EXPECT_FALSE(folder.ok());
    EXPECT_TRUE(fs::is_directory(dir.file("folder")));
}

TEST(SaveFile, RenameFailureLeavesTargetIntact)
{
    TempDir dir;
    // A non-empty folder where the file should go: rename must fail.
    fs::create_directories(dir.file("target/inner"));
    pm::SaveFile file(pm::HostPath::fromStoredText(dir.file("target")));
    // The refusal is expected from open(), before any data is written or committed.
    const pm::Status opened = file.open();
    EXPECT_FALSE(opened.ok()) << "saving over a folder is refused at once";
    EXPECT_TRUE(fs::is_directory(dir.file("target/inner")));
}

TEST(SaveFile, NamesUpToTheLimitAreSaved)
{
    // A name already at the limit has no room for a suffix, so building the temporary name by
    // appending to the target's would fail here. Each row gets a fresh folder, which keeps the
    // expected entry count at 1.
    for (const auto &row : pm::test::namesAtTheLengthLimit()) {
        TempDir dir;
        const std::string target = dir.file(row.name);
        pm::test::writeBytes(target, "old");
        ASSERT_TRUE(pm::saveFileContents(pm::HostPath::fromStoredText(target), "new").ok()) << row.why;
        EXPECT_EQ(pm::test::readBytes(target), "new") << row.why;
        EXPECT_EQ(entriesIn(dir.path()), 1u) << row.why;
    }
}

TEST(SaveFile, EveryFileSetAsideKeepsACopyOfItsOwn)
{
    TempDir dir;
    const std::string target = dir.file("Preferences.xml");
    const char *versions[] = {"first damage", "second damage", "third damage"};
    // The first copy takes the plain suffix, and numbering starts at 2 once that name is taken.
    const char *names[] = {"Preferences.xml.bad", "Preferences.xml.bad2", "Preferences.xml.bad3"};
    for (int i = 0; i < 3; ++i) {
        pm::test::writeBytes(target, versions[i]);
        std::string aside;
        ASSERT_TRUE(pm::setAsideFile(pm::HostPath::fromNative(target), &aside).ok()) << versions[i];
        EXPECT_EQ(aside, dir.file(names[i]));
        EXPECT_FALSE(fs::exists(target)) << "the name is free for a sound file";
    }
    // Read back only after all three moves, so that a later move overwriting an earlier copy would
    // show.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pm::test::readBytes(dir.file(names[i])), versions[i]) << "never replaced";

    const pm::Status missing = pm::setAsideFile(pm::HostPath::fromNative(dir.file("none.xml")));
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.message().find(dir.file("none.xml")), std::string::npos);
}
