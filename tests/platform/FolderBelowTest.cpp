#include "platform/FolderBelow.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using pm::HeldFolder;
using pm::HostPath;
using pm::test::TempDir;

namespace {

// root/a/b/file.txt, with links inside and out of root, and a folder
// `outside` beside it.
struct Tree
{
    Tree()
    {
        EXPECT_EQ(::mkdir(root.c_str(), 0755), 0);
        EXPECT_EQ(::mkdir((root + "/a").c_str(), 0755), 0);
        EXPECT_EQ(::mkdir((root + "/a/b").c_str(), 0755), 0);
        EXPECT_EQ(::mkdir(dir.file("outside").c_str(), 0755), 0);
        pm::test::writeBytes(root + "/a/b/file.txt", "inside");
        pm::test::writeBytes(dir.file("outside/secret.txt"), "secret");
        link("a", "inside");
        link(root + "/a", "absolute");
        link("../outside", "out");
        link(dir.file("outside"), "absoluteOut");
        link("../..", "a/up");
        link("../a", "a/self");
        link("loop", "loop");
        link("a/b/file.txt", "alias.txt");
        link("../outside/secret.txt", "secret.txt");
    }
    void link(const std::string &target, const std::string &name)
    {
        EXPECT_EQ(::symlink(target.c_str(), (root + "/" + name).c_str()), 0) << name;
    }

    TempDir dir;
    std::string root = dir.file("root");
};

} // namespace

// A path below a folder held is walked name by name: a link on the way is
// followed while it stays in the folder's tree, by a relative or an absolute
// text, and one that leads out of it (or a ".." above it) ends the walk,
// naming the link and where it leads.
TEST(FolderBelow, ALinkIsFollowedOnlyWhileItStaysInTheFolder)
{
    Tree tree;
    HeldFolder root;
    ASSERT_TRUE(HeldFolder::open(HostPath::fromNative(tree.root), root).ok());
    struct Row
    {
        const char *relative;
        bool followLast;
        int code;
        std::string folder; // below root, on success
        const char *name;
        std::string told;   // a part of the message, on failure
    };
    const std::string out = "leads out of \"" + tree.root + "\"";
    const Row rows[] = {
        {"a/b/file.txt", true, 0, "/a/b", "file.txt", ""},
        {"inside/b/file.txt", true, 0, "/a/b", "file.txt", ""},
        {"absolute/b/file.txt", true, 0, "/a/b", "file.txt", ""},
        {"a/self/b/file.txt", true, 0, "/a/b", "file.txt", ""},
        {"a/../a/b/./file.txt", true, 0, "/a/b", "file.txt", ""},
        {"alias.txt", true, 0, "/a/b", "file.txt", ""},
        {"alias.txt", false, 0, "", "alias.txt", ""},
        {"absoluteOut", false, 0, "", "absoluteOut", ""},
        {"", true, 0, "", "", ""},
        {"a/b/new.txt", true, 0, "/a/b", "new.txt", ""},
        {"out/secret.txt", true, pm::LinkLeadsOut, "", "",
         "The link \"" + tree.root + "/out\" to \"../outside\" " + out},
        {"absoluteOut", true, pm::LinkLeadsOut, "", "",
         "The link \"" + tree.root + "/absoluteOut\" to \"" + tree.dir.file("outside") + "\" " +
             out},
        {"a/up/outside/secret.txt", true, pm::LinkLeadsOut, "", "", "/a/up\" to \"../..\""},
        {"secret.txt", true, pm::LinkLeadsOut, "", "", "/secret.txt\""},
        {"../outside/secret.txt", true, pm::LinkLeadsOut, "", "", out},
        {"loop/x", true, ELOOP, "", "", ""},
        {"missing/x.txt", true, ENOENT, "", "", ""},
        {"a/b/file.txt/x", true, ENOTDIR, "", "", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.relative);
        HeldFolder folder;
        std::string name;
        const pm::Status located = pm::locateBelow(root, row.relative, row.followLast, folder, name);
        EXPECT_EQ(located.code(), row.code) << located.message();
        if (row.code == 0) {
            EXPECT_EQ(folder.path().native(), tree.root + row.folder);
            EXPECT_EQ(name, row.name);
        } else {
            EXPECT_FALSE(folder.isOpen());
            EXPECT_NE(located.message().find(row.told), std::string::npos) << located.message();
        }
    }
}

// Folders below are made through the folder above each, never where a link
// that leads out of the folder goes; a file is opened only where it lies in
// the folder, and only a regular file.
TEST(FolderBelow, FoldersAreMadeAndFilesOpenedOnlyInsideTheFolder)
{
    Tree tree;
    HeldFolder root;
    ASSERT_TRUE(HeldFolder::open(HostPath::fromNative(tree.root), root).ok());

    HeldFolder made;
    ASSERT_TRUE(pm::holdFolderBelow(root, "inside/new/deeper", made, true).ok());
    EXPECT_EQ(made.path().native(), tree.root + "/a/new/deeper");
    EXPECT_EQ(pm::holdFolderBelow(root, "out/new", made, true).code(), pm::LinkLeadsOut);
    struct stat info {};
    EXPECT_NE(::lstat(tree.dir.file("outside/new").c_str(), &info), 0) << "nothing made outside";

    int fd = -1;
    ASSERT_TRUE(pm::openFileBelow(root, "inside/b/file.txt", fd, info).ok());
    char bytes[16] = {};
    EXPECT_EQ(::read(fd, bytes, sizeof bytes), 6);
    EXPECT_EQ(std::string(bytes), "inside");
    ::close(fd);
    EXPECT_EQ(pm::openFileBelow(root, "secret.txt", fd, info).code(), pm::LinkLeadsOut);
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(pm::openFileBelow(root, "a", fd, info).code(), EISDIR);
    ASSERT_EQ(::mkfifo((tree.root + "/pipe").c_str(), 0600), 0);
    const pm::Status pipe = pm::openFileBelow(root, "pipe", fd, info);
    EXPECT_EQ(pipe.code(), EINVAL) << "a pipe with no writer does not hold the open";
    EXPECT_NE(pipe.message().find("Not a regular file: a named pipe"), std::string::npos)
        << pipe.message();
}

// Another user's link in the folder is refused as on the way to it.
TEST(FolderBelow, AnotherUsersLinkBelowTheFolderIsRefused)
{
    Tree tree;
    std::string why;
    if (!pm::test::makeOthersLink("a", tree.root + "/theirs", why))
        GTEST_SKIP() << why;
    HeldFolder root;
    ASSERT_TRUE(HeldFolder::open(HostPath::fromNative(tree.root), root).ok());
    HeldFolder folder;
    std::string name;
    const pm::Status located = pm::locateBelow(root, "theirs/b/file.txt", true, folder, name);
    EXPECT_EQ(located.code(), pm::WriteLinkRefused);
    EXPECT_NE(located.message().find("\"" + tree.root + "/theirs\" to \"a\""), std::string::npos)
        << located.message();
}
