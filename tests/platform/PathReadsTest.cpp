// The reads by path beside the read functions of HostFile.h: each walks its
// path from the first name, follows the user's own links, and refuses one
// another user owns anywhere on the way with the walk's words.

#include "platform/HostFile.h"
#include "platform/PathReads.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace {

using pm::test::TempDir;

pm::HostPath readsPath(const std::string &path)
{
    return pm::HostPath::fromNative(path);
}

// The author's folder `mine` with a file, a sub-folder, a link to the file,
// a link that leads nowhere and a named pipe; `theirs`, another user's link
// to it, when this process can make one (`why` otherwise).
struct Folders
{
    std::string mine;
    std::string theirs;
    bool planted = false;
    std::string why;

    explicit Folders(const TempDir &dir)
        : mine(std::filesystem::canonical(dir.path()).string() + "/mine"),
          theirs(std::filesystem::canonical(dir.path()).string() + "/theirs")
    {
        std::filesystem::create_directories(mine + "/sub");
        pm::test::writeBytes(mine + "/b.txt", "bee");
        std::filesystem::create_symlink("b.txt", mine + "/a-link.txt");
        std::filesystem::create_symlink("gone.txt", mine + "/dangling");
        ::mkfifo((mine + "/pipe").c_str(), 0600);
        planted = pm::test::makeOthersLink(mine, theirs, why);
    }
    // The refusal of `theirs`, as the walk words it.
    std::string refusal() const
    {
        return "The link \"" + theirs + "\" to \"" + mine + "\" belongs to another user (" +
               pm::ownerName(pm::test::kAnotherUser) + ") and is not followed";
    }
};

TEST(PathReads, ALookAtANameSeesWhatStandsThereItselfNeverThroughAnotherUsersLink)
{
    TempDir dir;
    const Folders folders(dir);
    const std::string &mine = folders.mine;
    const struct
    {
        std::string path;
        int code;          // 0: found
        mode_t kind;       // S_IFMT of what is found
        bool throughTheirs;
    } rows[] = {
        {mine + "/b.txt", 0, S_IFREG, false},
        {mine + "/a-link.txt", 0, S_IFLNK, false},
        {mine + "/dangling", 0, S_IFLNK, false},
        {mine + "/sub", 0, S_IFDIR, false},
        {mine + "/sub/", 0, S_IFDIR, false},
        {mine + "/sub/..", 0, S_IFDIR, false},
        {mine + "/missing", ENOENT, 0, false},
        {mine + "/missing/b.txt", ENOENT, 0, false},
        {mine + "/b.txt/x", ENOTDIR, 0, false},
        {"", ENOENT, 0, false},
        {folders.theirs + "/b.txt", EACCES, 0, true},
        {folders.theirs, 0, S_IFLNK, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.path);
        if (row.path.starts_with(folders.theirs) && !folders.planted) {
            std::printf("skipped %s: %s\n", row.path.c_str(), folders.why.c_str());
            continue;
        }
        struct stat info {};
        const pm::Status looked = pm::lookAtName(readsPath(row.path), info);
        EXPECT_EQ(looked.code(), row.code) << looked.message();
        if (row.code == 0) {
            EXPECT_EQ(info.st_mode & S_IFMT, row.kind);
        }
        if (row.throughTheirs) {
            EXPECT_TRUE(pm::isRefusedLink(looked));
            EXPECT_EQ(looked.message(), folders.refusal());
        } else if (row.code != 0) {
            EXPECT_EQ(looked.message(), pm::errorText(row.code));
        }
    }
}

TEST(PathReads, AFolderIsListedInByteOrderAndItsRegularFilesTold)
{
    TempDir dir;
    const Folders folders(dir);
    std::vector<std::string> names;
    ASSERT_TRUE(pm::listFolderNames(readsPath(folders.mine), names).ok());
    EXPECT_EQ(names, (std::vector<std::string>{"a-link.txt", "b.txt", "dangling", "pipe", "sub"}));
    ASSERT_TRUE(pm::listRegularFiles(readsPath(folders.mine), names).ok());
    EXPECT_EQ(names, (std::vector<std::string>{"a-link.txt", "b.txt"}))
        << "a link to a file is one; a dangling link, a pipe and a folder are none";

    EXPECT_EQ(pm::listFolderNames(readsPath(folders.mine + "/missing"), names).code(), ENOENT);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(pm::listFolderNames(readsPath(folders.mine + "/b.txt"), names).code(), ENOTDIR);
    if (!folders.planted)
        GTEST_SKIP() << folders.why;
    for (const auto list : {&pm::listFolderNames, &pm::listRegularFiles}) {
        const pm::Status listed = list(readsPath(folders.theirs), names);
        EXPECT_EQ(listed.code(), EACCES);
        EXPECT_EQ(listed.message(), folders.refusal());
        EXPECT_TRUE(names.empty());
    }
}

TEST(PathReads, AFilesRoomAndKindAreToldOnlyWhereTheWalkReaches)
{
    TempDir dir;
    const Folders folders(dir);
    struct statvfs room {};
    EXPECT_TRUE(pm::fileSystemInfo(readsPath(folders.mine + "/b.txt"), room).ok());
    EXPECT_GT(room.f_blocks, 0u);
    EXPECT_EQ(pm::fileSystemInfo(readsPath(folders.mine + "/missing"), room).code(), ENOENT);
    EXPECT_TRUE(pm::isRegularFile(readsPath(folders.mine + "/b.txt")));
    EXPECT_TRUE(pm::isRegularFile(readsPath(folders.mine + "/a-link.txt")));
    for (const char *none : {"/sub", "/pipe", "/dangling", "/missing"})
        EXPECT_FALSE(pm::isRegularFile(readsPath(folders.mine + none))) << none;
    if (!folders.planted)
        GTEST_SKIP() << folders.why;
    const pm::Status refused = pm::fileSystemInfo(readsPath(folders.theirs + "/b.txt"), room);
    EXPECT_EQ(refused.message(), folders.refusal());
    // A file is looked at as lookAtFile looks.
    EXPECT_FALSE(pm::isRegularFile(readsPath(folders.theirs + "/b.txt")));
}

// The path a file is reached at has the author's own links resolved, at the
// file's own name too, and takes a ".." after a link where the system takes
// it; another user's link on the way is refused, naming it.
TEST(PathReads, AFileIsReachedAtThePathItsOwnLinksLeadTo)
{
    TempDir dir;
    const Folders folders(dir);
    const std::string root = std::filesystem::canonical(dir.path()).string();
    std::filesystem::create_directory_symlink("mine/sub", root + "/work");
    const pm::test::ScopedWorkingDirectory there(root);
    const struct
    {
        std::string named;
        std::string reached;
    } rows[] = {
        {folders.mine + "/b.txt", folders.mine + "/b.txt"},
        {folders.mine + "/a-link.txt", folders.mine + "/b.txt"},
        {root + "/work/../b.txt", folders.mine + "/b.txt"},
        {root + "/work/../a-link.txt", folders.mine + "/b.txt"},
        {"work/../sub/./../b.txt", folders.mine + "/b.txt"},
        {root + "/work", folders.mine + "/sub"},
    };
    for (const auto &row : rows) {
        pm::HostPath reached;
        ASSERT_TRUE(pm::reachedPath(readsPath(row.named), reached).ok()) << row.named;
        EXPECT_EQ(reached.native(), row.reached) << row.named;
    }
    pm::HostPath reached;
    EXPECT_EQ(pm::reachedPath(readsPath(folders.mine + "/dangling"), reached).code(), ENOENT);
    if (!folders.planted)
        GTEST_SKIP() << folders.why;
    const pm::Status refused = pm::reachedPath(readsPath(folders.theirs + "/b.txt"), reached);
    EXPECT_EQ(refused.code(), EACCES);
    EXPECT_EQ(refused.message(), folders.refusal());
}

// A library that opens only paths reads the very file the walk opened, not
// what stands at its name later.
TEST(PathReads, TheOpenFilesPathReadsTheFileOpenedWhateverItsNameHoldsLater)
{
    TempDir dir;
    const std::string file = dir.file("dictionary.dic");
    pm::test::writeBytes(file, "the walked file");
    int fd = -1;
    ASSERT_TRUE(pm::openRegularFile(readsPath(file), fd).ok());
    ASSERT_EQ(::unlink(file.c_str()), 0);
    pm::test::writeBytes(file, "another file put in its place");
    const std::string opened = pm::openFilePath(fd);
    EXPECT_EQ(opened, "/proc/self/fd/" + std::to_string(fd));
    EXPECT_EQ(pm::test::readBytes(opened), "the walked file");
    ::close(fd);
}

} // namespace
