#include "platform/HeldFolder.h"
#include "platform/WriteTarget.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using pm::HeldFolder;
using pm::HostPath;
using pm::test::TempDir;

namespace {

HostPath host(const std::string &path)
{
    return HostPath::fromNative(path);
}

bool exists(const std::string &path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace

// Another user's link is refused wherever it stands on the way, not only at
// the last name; what it leads to stays as it was, for every kind of writer.
TEST(HeldFolder, ALinkAnotherUserOwnsAnywhereOnTheWayIsRefusedNamingWhereItLeads)
{
    TempDir dir;
    const std::string secret =
        pm::test::makeSecretBesideSharedFolder(dir.file("home"), dir.file("shared"));
    ASSERT_EQ(::mkdir(dir.file("home/logs").c_str(), 0700), 0);
    pm::test::writeBytes(dir.file("home/logs/build.log"), pm::test::kAuthorsSecret);
    std::string why;
    if (!pm::test::makeOthersLink(dir.file("home/logs"), dir.file("shared/logs"), why))
        GTEST_SKIP() << why;

    struct Row
    {
        const char *path;
        const char *why;
    };
    const Row rows[] = {
        {"shared/logs", "the folder is the link"},
        {"shared/logs/.", "the link, then the folder itself"},
        {"shared/logs/sub/..", "the link before a name and a way back"},
    };
    for (const Row &row : rows) {
        HeldFolder held;
        const pm::Status opened = HeldFolder::open(host(dir.file(row.path)), held);
        EXPECT_EQ(opened.code(), pm::WriteLinkRefused) << row.why;
        EXPECT_NE(opened.message().find("\"" + dir.file("shared/logs") + "\" to \"" +
                                        dir.file("home/logs") + "\""),
                  std::string::npos)
            << row.why << ": " << opened.message();
        EXPECT_FALSE(held.isOpen()) << row.why;
    }

    // Each writer's way to the file: the author's chose it, the program's own,
    // a log appended to, a folder made below it.
    for (const pm::LinkRule rule : {pm::LinkRule::FollowOwnLinks, pm::LinkRule::AtItsName}) {
        pm::WriteTarget target;
        EXPECT_EQ(target.locate(host(dir.file("shared/logs/build.log")), rule).code(),
                  pm::WriteLinkRefused);
    }
    int fd = -1;
    EXPECT_EQ(pm::openForAppending(host(dir.file("shared/logs/build.log")),
                                   pm::LinkRule::FollowOwnLinks, 0644, fd)
                  .code(),
              pm::WriteLinkRefused);
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(pm::makeFolders(host(dir.file("shared/logs/new/deeper"))).code(),
              pm::WriteLinkRefused);
    EXPECT_EQ(pm::removeFileAt(host(dir.file("shared/logs/build.log"))).code(),
              pm::WriteLinkRefused);
    EXPECT_EQ(pm::renameAt(host(dir.file("shared/logs/build.log")), host(dir.file("shared/x")))
                  .code(),
              pm::WriteLinkRefused);

    EXPECT_EQ(pm::test::readBytes(dir.file("home/logs/build.log")), pm::test::kAuthorsSecret);
    EXPECT_EQ(pm::test::readBytes(secret), pm::test::kAuthorsSecret);
    EXPECT_FALSE(exists(dir.file("home/logs/new")));
}

TEST(HeldFolder, TheUsersOwnLinksOnTheWayAreFollowedToTheFolderTheyLeadTo)
{
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.file("real").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(dir.file("real/inner").c_str(), 0700), 0);
    ASSERT_EQ(::symlink("real", dir.file("near").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("near/inner").c_str(), dir.file("far").c_str()), 0);
    ASSERT_EQ(::symlink("../inner", dir.file("real/inner/up").c_str()), 0);

    struct Row
    {
        const char *path;
        const char *leadsTo;
    };
    const Row rows[] = {
        {"near", "real"},
        {"far", "real/inner"},
        {"far/up", "real/inner"},
        {"near/inner/../inner/./", "real/inner"},
    };
    for (const Row &row : rows) {
        HeldFolder held;
        ASSERT_TRUE(HeldFolder::open(host(dir.file(row.path)), held).ok()) << row.path;
        struct stat byHeld {}, byPath {};
        ASSERT_TRUE(held.info(byHeld).ok());
        ASSERT_EQ(::stat(dir.file(row.leadsTo).c_str(), &byPath), 0);
        EXPECT_EQ(byHeld.st_ino, byPath.st_ino) << row.path;
        EXPECT_EQ(held.path().native(), dir.file(row.leadsTo)) << row.path;
    }

    // A relative path starts at the working folder, walked as well.
    pm::test::ScopedWorkingDirectory here(dir.path());
    HeldFolder relative;
    ASSERT_TRUE(HeldFolder::open(host("far"), relative).ok());
    EXPECT_EQ(relative.path().native(), dir.file("real/inner"));

    // What is missing on the way is made through the folder above it.
    HeldFolder made;
    ASSERT_TRUE(HeldFolder::make(host(dir.file("far/a/b")), 0700, made).ok());
    EXPECT_EQ(made.path().native(), dir.file("real/inner/a/b"));
    EXPECT_TRUE(made.isOwn());
}

// The folder checked is the folder used: a swap of its name for a link after
// it was taken changes nothing of where the writes land.
TEST(HeldFolder, EverythingAfterTheCheckGoesThroughTheFolderHeld)
{
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.file("work").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(dir.file("victim").c_str(), 0700), 0);
    pm::test::writeBytes(dir.file("work/old.txt"), "old");
    pm::test::writeBytes(dir.file("victim/old.txt"), pm::test::kAuthorsSecret);

    HeldFolder held;
    ASSERT_TRUE(HeldFolder::open(host(dir.file("work")), held).ok());
    ASSERT_EQ(::rename(dir.file("work").c_str(), dir.file("moved").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("victim").c_str(), dir.file("work").c_str()), 0);

    std::vector<std::string> names;
    ASSERT_TRUE(held.list(names).ok());
    EXPECT_EQ(names, std::vector<std::string>{"old.txt"});
    int fd = -1;
    ASSERT_TRUE(held.openFile("new.txt", O_WRONLY | O_CREAT | O_EXCL, 0600, fd).ok());
    ASSERT_TRUE(pm::writeAll(fd, "new", 3));
    ::close(fd);
    ASSERT_TRUE(held.rename("new.txt", "renamed.txt").ok());
    ASSERT_TRUE(held.makeFolder("sub", 0700).ok());
    ASSERT_TRUE(held.remove("old.txt").ok());

    EXPECT_EQ(pm::test::readBytes(dir.file("moved/renamed.txt")), "new");
    EXPECT_TRUE(exists(dir.file("moved/sub")));
    EXPECT_FALSE(exists(dir.file("moved/old.txt")));
    EXPECT_EQ(pm::test::readBytes(dir.file("victim/old.txt")), pm::test::kAuthorsSecret);
    EXPECT_FALSE(exists(dir.file("victim/renamed.txt")));
    EXPECT_FALSE(exists(dir.file("victim/sub")));

    // A link at a name the folder holds is never opened.
    ASSERT_EQ(::symlink(dir.file("victim/old.txt").c_str(), dir.file("moved/lead").c_str()), 0);
    EXPECT_EQ(held.openFile("lead", O_WRONLY | O_TRUNC, 0, fd).code(), ELOOP);
    // A tree removed through the folder takes links as they are.
    ASSERT_EQ(::mkdir(dir.file("moved/tree").c_str(), 0700), 0);
    ASSERT_EQ(::symlink(dir.file("victim").c_str(), dir.file("moved/tree/into").c_str()), 0);
    ASSERT_TRUE(held.removeTree("tree").ok());
    EXPECT_FALSE(exists(dir.file("moved/tree")));
    EXPECT_EQ(pm::test::readBytes(dir.file("victim/old.txt")), pm::test::kAuthorsSecret);
}

// The program's own folders below a folder it was given are real folders or
// nothing: a link there, the user's own too, is named and not followed, and
// what stands there otherwise is named with what it is.
TEST(HeldFolder, AFolderOfTheProgramsOwnIsNeverALinkAndIsNamedWhenItIsNoFolder)
{
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.file("project").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(dir.file("elsewhere").c_str(), 0700), 0);
    HeldFolder project;
    ASSERT_TRUE(HeldFolder::open(host(dir.file("project")), project).ok());

    ASSERT_EQ(::symlink("../elsewhere", dir.file("project/Autosave").c_str()), 0);
    HeldFolder own;
    const pm::Status link = project.child("Autosave", own, true, 0700);
    EXPECT_EQ(link.code(), pm::OwnFolderIsLink);
    EXPECT_NE(link.message().find(dir.file("project/Autosave")), std::string::npos)
        << link.message();
    EXPECT_NE(link.message().find("../elsewhere"), std::string::npos) << link.message();

    ASSERT_EQ(::mkfifo(dir.file("project/Reports").c_str(), 0600), 0);
    const pm::Status pipe = project.child("Reports", own, true, 0700);
    EXPECT_EQ(pipe.code(), ENOTDIR);
    EXPECT_EQ(pipe.message(), dir.file("project/Reports") + ": Not a folder: a named pipe");

    ASSERT_TRUE(project.child("Fresh", own, true, 0700).ok());
    EXPECT_EQ(own.path().native(), dir.file("project/Fresh"));
    std::vector<std::string> names;
    ASSERT_TRUE(project.list(names).ok());
    EXPECT_EQ(names, (std::vector<std::string>{"Autosave", "Fresh", "Reports"}));
}
