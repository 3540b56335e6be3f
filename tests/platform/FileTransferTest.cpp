/*
 * Runs file copies and moves to the trash on real files in temporary folders, then checks the
 * returned status, the bytes on disk and the number of entries left in a folder. That count
 * reveals a temporary file forgotten after a success, a refusal or an abort. The trash's place
 * follows XDG_DATA_HOME: the first two trash tests use the one already set and remove it at their
 * end, while the third points the variable at folders of its own. Tests that need a link owned by
 * another user skip that part when it cannot be made.
 */
#include "platform/FileCopy.h"
#include "platform/HeldFolder.h"
#include "platform/Trash.h"
#include "platform/WriteTarget.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>

using pm::test::readBytes;
using pm::test::TempDir;
using pm::test::writeBytes;
namespace fs = std::filesystem;

namespace {

// Counts direct entries only, hidden ones included; the iterator leaves out "." and ".." and does
// not go into subfolders.
std::size_t entriesIn(const std::string &folder)
{
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

} // namespace

TEST(FileCopy, ReplacesTheTargetWithTheSourcesBytesModeAndTimes)
{
    TempDir dir;
    const std::string source = dir.file("a.bin");
    // Three full blocks and 17 bytes more, so that the copy also has to deal with a short last
    // block.
    const std::string bytes(3 * pm::CopyBlockSize + 17, 'q');
    writeBytes(source, bytes);
    ::chmod(source.c_str(), 0751);
    // The first entry is the access time and the second the modification time; only the second is
    // looked for on the copy.
    const timespec old[2] = {{1000000000, 0}, {1100000000, 0}};
    ::utimensat(AT_FDCWD, source.c_str(), old, 0);
    writeBytes(dir.file("b.bin"), "old target");

    std::vector<std::size_t> blocks;
    ASSERT_TRUE(pm::copyFileReplacing(source, dir.file("b.bin"), [&](std::size_t n) {
        blocks.push_back(n);
        return true;
    }).ok());
    EXPECT_EQ(readBytes(dir.file("b.bin")), bytes);
    // The callback gets the size of one block per call, not a running total. The literal sizes
    // also pin CopyBlockSize to 8192.
    EXPECT_EQ(blocks, (std::vector<std::size_t>{8192, 8192, 8192, 17}));
    struct stat info {};
    ASSERT_EQ(::stat(dir.file("b.bin").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0751u);
    EXPECT_EQ(info.st_mtim.tv_sec, 1100000000);
    EXPECT_EQ(entriesIn(dir.path()), 2u) << "nothing is left beside the target";

    // A time passed in takes the place of the source's: both times of the copy become 1200000000,
    // not the 1100000000 set above.
    const timespec start{1200000000, 0};
    ASSERT_TRUE(pm::copyFileReplacing(source, dir.file("c.bin"), {}, start).ok());
    ASSERT_EQ(::stat(dir.file("c.bin").c_str(), &info), 0);
    EXPECT_EQ(info.st_mtim.tv_sec, 1200000000);
    EXPECT_EQ(info.st_atim.tv_sec, 1200000000);

    // A symbolic link is written through to its target, as every save is.
    fs::create_symlink("c.bin", dir.file("link.bin"));
    writeBytes(dir.file("small"), "small");
    ASSERT_TRUE(pm::copyFileReplacing(dir.file("small"), dir.file("link.bin")).ok());
    EXPECT_TRUE(fs::is_symlink(dir.file("link.bin")));
    EXPECT_EQ(readBytes(dir.file("c.bin")), "small");
}

// A copy follows the save's rule: a link another user planted at the target
// is refused with a message naming it, and the file it leads to stays.
TEST(FileCopy, ALinkAnotherUserPlantedAtTheTargetIsRefused)
{
    TempDir dir;
    pm::test::makeSecretBesideSharedFolder(dir.file("home"), dir.file("shared"));
    std::string why;
    if (!pm::test::makeOthersLink(dir.file("home/secret.txt"), dir.file("shared/b.bin"), why))
        GTEST_SKIP() << why;
    writeBytes(dir.file("a.bin"), "the source");
    const pm::Status copied = pm::copyFileReplacing(dir.file("a.bin"), dir.file("shared/b.bin"));
    EXPECT_EQ(copied.code(), pm::WriteLinkRefused);
    EXPECT_EQ(copied.message(), "The link \"" + dir.file("shared/b.bin") + "\" to \""
                                    + dir.file("home/secret.txt")
                                    + "\" belongs to another user and is not followed");
    EXPECT_EQ(readBytes(dir.file("home/secret.txt")), pm::test::kAuthorsSecret);
    // Only secret.txt is there: the refusal came without leaving a new file beside the link's
    // destination.
    EXPECT_EQ(entriesIn(dir.file("home")), 1u);
}

// Here the link stands for a folder in the middle of the path, not for the last name. It must be
// refused both for a file that exists behind it and for one that would be new.
TEST(FileCopy, ALinkAnotherUserPlantedOnTheWayToTheTargetIsRefused)
{
    TempDir dir;
    pm::test::makeSecretBesideSharedFolder(dir.file("home"), dir.file("shared"));
    std::string why;
    if (!pm::test::makeOthersLink(dir.file("home"), dir.file("shared/out"), why))
        GTEST_SKIP() << why;
    writeBytes(dir.file("a.bin"), "the source");
    for (const char *target : {"shared/out/secret.txt", "shared/out/new.bin"}) {
        const pm::Status copied = pm::copyFileReplacing(dir.file("a.bin"), dir.file(target));
        EXPECT_EQ(copied.code(), pm::WriteLinkRefused) << target;
    }
    EXPECT_EQ(readBytes(dir.file("home/secret.txt")), pm::test::kAuthorsSecret);
    EXPECT_EQ(entriesIn(dir.file("home")), 1u);
}

TEST(FileCopy, AnAbortOrFailureLeavesTheOldTargetAndNoPartialFile)
{
    TempDir dir;
    writeBytes(dir.file("src"), std::string(3 * pm::CopyBlockSize, 'n'));
    writeBytes(dir.file("dst"), "precious");
    int calls = 0;
    // The callback agrees to the first block (1 < 2) and refuses the second (2 < 2 is false), so
    // the copy stops when part of the data has already been handled.
    const pm::Status aborted = pm::copyFileReplacing(dir.file("src"), dir.file("dst"),
                                                     [&](std::size_t) { return ++calls < 2; });
    EXPECT_EQ(aborted.code(), pm::CopyAborted);
    EXPECT_EQ(readBytes(dir.file("dst")), "precious");
    EXPECT_EQ(entriesIn(dir.path()), 2u);

    const pm::Status missing = pm::copyFileReplacing(dir.file("nothing"), dir.file("dst"));
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.message().find("nothing"), std::string::npos) << missing.message();
    writeBytes(dir.file("plain"), "x");
    // A regular file stands where a folder is needed, so this target cannot be created. The next
    // two cases use a folder as the source and as the target.
    EXPECT_FALSE(pm::copyFileReplacing(dir.file("src"), dir.file("plain/below")).ok());
    EXPECT_FALSE(pm::copyFileReplacing(dir.path(), dir.file("folder-copy")).ok());
    fs::create_directory(dir.file("folder"));
    EXPECT_FALSE(pm::copyFileReplacing(dir.file("src"), dir.file("folder")).ok());
    // The four are src, dst, plain and folder; no folder-copy and no partial file came from the
    // failures.
    EXPECT_EQ(entriesIn(dir.path()), 4u);
}

TEST(FileCopy, TheSameFileUnderAnotherNameIsNeverTouched)
{
    TempDir dir;
    writeBytes(dir.file("one"), "only copy");
    fs::create_hard_link(dir.file("one"), dir.file("hard"));
    fs::create_symlink("one", dir.file("soft"));
    // The same file by its own name, a hard link, a symbolic link and a different spelling of the
    // path: comparing path strings would miss the last three.
    for (const char *other : {"one", "hard", "soft", "./one"}) {
        const pm::Status same = pm::copyFileReplacing(dir.file("one"), dir.file(other));
        EXPECT_EQ(same.code(), pm::CopySameFile) << other;
        EXPECT_TRUE(pm::isSameFile(dir.file("one"), dir.file(other))) << other;
    }
    EXPECT_EQ(readBytes(dir.file("one")), "only copy");
    EXPECT_FALSE(pm::isSameFile(dir.file("one"), dir.file("missing")));
}

TEST(Trash, FilesGoToTheDesktopTrashWithANoteToRestoreThem)
{
    TempDir dir;
    const std::string trash = pm::trashFolder();
    // XDG_DATA_HOME has to be set before this runs, since a std::string cannot be made from the
    // null that getenv gives otherwise.
    EXPECT_EQ(trash, std::string(std::getenv("XDG_DATA_HOME")) + "/Trash");
    fs::create_directory(dir.file("sub"));
    // The space and the percent sign have to be escaped in the note, as %20 and %25, but stay as
    // they are in the trashed file's name.
    writeBytes(dir.file("my file%.txt"), "first");
    writeBytes(dir.file("sub/my file%.txt"), "second");

    ASSERT_TRUE(pm::moveToTrash(dir.file("my file%.txt")).ok());
    // Same name from another folder: it must not replace the first, so it gets the suffix .2 on
    // both the file and its note.
    ASSERT_TRUE(pm::moveToTrash(dir.file("sub/my file%.txt")).ok());
    EXPECT_FALSE(fs::exists(dir.file("my file%.txt")));
    EXPECT_EQ(readBytes(trash + "/files/my file%.txt"), "first");
    EXPECT_EQ(readBytes(trash + "/files/my file%.txt.2"), "second");
    const std::string note = readBytes(trash + "/info/my file%.txt.2.trashinfo");
    const std::string expected =
        "[Trash Info]\nPath=" + dir.path() + "/sub/my%20file%25.txt\nDeletionDate=";
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // The folder's path is expected unescaped, which holds while it has no characters that need
    // escaping.
    EXPECT_EQ(note.rfind(expected, 0), 0u) << note;
    // 13 characters for "DeletionDate=", 19 for the time and 1 for the final newline, with nothing
    // after them.
    EXPECT_EQ(note.size(), note.find("DeletionDate=") + 13 + 19 + 1) << "YYYY-MM-DDThh:mm:ss";

    EXPECT_FALSE(pm::moveToTrash(dir.file("missing")).ok());
    fs::remove_all(trash);
}

TEST(Trash, AFileThatCannotGoThereStays)
{
    TempDir dir;
    const std::string trash = pm::trashFolder();
    // An earlier trash folder has to go first, or the regular file could not be written under its
    // name.
    fs::remove_all(trash);
    // A regular file where the trash folder should be: even root cannot use it.
    writeBytes(trash, "not a folder");
    writeBytes(dir.file("keep.txt"), "kept");
    const pm::Status status = pm::moveToTrash(dir.file("keep.txt"));
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.message().find("keep.txt"), std::string::npos) << status.message();
    EXPECT_EQ(readBytes(dir.file("keep.txt")), "kept");
    // Left in place, this file would block later moves to the same trash.
    fs::remove(trash);
}

// The trash is a folder the program writes in: walked from its first name,
// the user's own; the file moved is the one of the folder held, and nothing the
// trash holds is replaced.
TEST(Trash, TheTrashIsReachedThroughNoLinkOfAnotherUserAndNothingInItIsReplaced)
{
    TempDir dir;
    const std::string victim = dir.file("home/Documents");
    fs::create_directories(victim);
    writeBytes(victim + "/thesis.txt", "the author's thesis");
    pm::test::makeSharedFolder(dir.file("shared"));
    std::string why;
    const bool planted = pm::test::makeOthersLink(victim, dir.file("shared/data"), why);
    fs::create_directories(dir.file("kept"));
    writeBytes(dir.file("kept/thesis.txt"), "an old draft");

    // Through another user's link to the trash: refused, nothing moved or made.
    if (planted) {
        const pm::test::ScopedEnv data("XDG_DATA_HOME", dir.file("shared/data"));
        const pm::Status status = pm::moveToTrash(dir.file("kept/thesis.txt"));
        EXPECT_EQ(status.code(), pm::WriteLinkRefused) << status.message();
        EXPECT_NE(status.message().find("belongs to another user"), std::string::npos)
            << status.message();
        EXPECT_EQ(readBytes(dir.file("kept/thesis.txt")), "an old draft");
        EXPECT_EQ(entriesIn(victim), 1u) << "no Trash made where the link leads";
    } else {
        // Only root plants another user's link (as CI runs the tests).
        std::printf("skipped the link to the trash: %s\n", why.c_str());
    }

    // A file of that name in the trash (without its note) is never replaced.
    const pm::test::ScopedEnv data("XDG_DATA_HOME", dir.file("data"));
    // Asked for only after the variable is set, because the path follows it.
    const std::string trash = pm::trashFolder();
    fs::create_directories(trash + "/files");
    writeBytes(trash + "/files/thesis.txt", "trashed earlier");
    // The name is taken in files although info has no note for it, so file and note both move on
    // to .2 and keep matching names.
    ASSERT_TRUE(pm::moveToTrash(dir.file("kept/thesis.txt")).ok());
    EXPECT_EQ(readBytes(trash + "/files/thesis.txt"), "trashed earlier");
    EXPECT_EQ(readBytes(trash + "/files/thesis.txt.2"), "an old draft");
    EXPECT_TRUE(fs::exists(trash + "/info/thesis.txt.2.trashinfo"));
    EXPECT_FALSE(fs::exists(trash + "/info/thesis.txt.trashinfo"));
    struct stat info{};
    ASSERT_EQ(::stat((trash + "/info/thesis.txt.2.trashinfo").c_str(), &info), 0);
    // The mask 077 picks out the permission bits of the group and of others.
    EXPECT_EQ(info.st_mode & 077, 0u) << "the note is the user's alone";

    // The file moved is the one of the folder held, whatever its path names now.
    fs::create_directories(dir.file("work"));
    writeBytes(dir.file("work/notes.txt"), "held");
    pm::HeldFolder held;
    ASSERT_TRUE(pm::HeldFolder::open(pm::HostPath::fromNative(dir.file("work")), held).ok());
    // Renamed while held: the path work then names a new folder, with a different notes.txt, while
    // the held one is now work-moved.
    fs::rename(dir.file("work"), dir.file("work-moved"));
    fs::create_directories(dir.file("work"));
    writeBytes(dir.file("work/notes.txt"), "put in its place");
    ASSERT_TRUE(pm::moveToTrash(held, "notes.txt").ok());
    EXPECT_EQ(readBytes(trash + "/files/notes.txt"), "held");
    EXPECT_EQ(readBytes(dir.file("work/notes.txt")), "put in its place");
    EXPECT_FALSE(fs::exists(dir.file("work-moved/notes.txt")));
}

TEST(FileCopy, OnlyRegularFilesAreCopiedAndNothingWaitsForAWriter)
{
    TempDir dir;
    // Opening a pipe for reading normally waits until someone opens it for writing, and no one
    // does here, so a plain open would hang the test.
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    writeBytes(dir.file("dst"), "precious");
    const struct
    {
        std::string source;
        const char *why;
    } rows[] = {
        {dir.file("pipe"), "a pipe with no writer would block the copy forever"},
        {"/dev/null", "a device"},
    };
    for (const auto &row : rows) {
        const pm::Status status = pm::copyFileReplacing(row.source, dir.file("dst"));
        EXPECT_FALSE(status.ok()) << row.why;
        EXPECT_NE(status.message().find(row.source), std::string::npos) << status.message();
        EXPECT_EQ(readBytes(dir.file("dst")), "precious") << row.why;
    }
    EXPECT_EQ(entriesIn(dir.path()), 2u) << "nothing is left beside the target";
}

TEST(FileCopy, NamesUpToTheLimitAreCopied)
{
    for (const auto &row : pm::test::namesAtTheLengthLimit()) {
        // A fresh folder for each name keeps the expected count at two: the source and its copy.
        TempDir dir;
        writeBytes(dir.file("a"), "bytes");
        ASSERT_TRUE(pm::copyFileReplacing(dir.file("a"), dir.file(row.name)).ok()) << row.why;
        EXPECT_EQ(readBytes(dir.file(row.name)), "bytes") << row.why;
        EXPECT_EQ(entriesIn(dir.path()), 2u) << row.why;
    }
}
