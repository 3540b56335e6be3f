#include "platform/HostFile.h"
#include "platform/ReadWalk.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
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

namespace {

// The author's files and a team folder other users may write in: home holds
// "secret.txt" and "keys/id_rsa" (the author's alone), team holds
// "assets/readme.txt". Paths with every link resolved.
struct TeamFolder
{
    explicit TeamFolder(const TempDir &dir)
        : home(std::filesystem::canonical(dir.path()).string() + "/home"),
          team(std::filesystem::canonical(dir.path()).string() + "/team")
    {
        std::filesystem::create_directories(home + "/keys");
        std::filesystem::create_directories(team + "/assets");
        pm::test::writeBytes(home + "/secret.txt", pm::test::kAuthorsSecret);
        pm::test::writeBytes(home + "/keys/id_rsa", "the author's key");
        ::chmod((home + "/secret.txt").c_str(), 0600);
        ::chmod((home + "/keys/id_rsa").c_str(), 0600);
        pm::test::writeBytes(team + "/assets/readme.txt", "the team's readme");
        ::chmod(team.c_str(), 02770);
    }
    std::string home;
    std::string team;
};

std::string readThrough(const std::string &path, pm::Status &status)
{
    std::string bytes;
    status = pm::readWholeFile(pm::HostPath::fromNative(path), bytes, pm::kTextFileLimit);
    return bytes;
}

} // namespace

// A file reached through a link another user owns anywhere on its way is
// not read, nor looked at, whoever reads it: in a build (folders kept) and
// outside one (the project file, an import), by an absolute path or one
// relative to the working folder. The reader's failure names the link,
// where it leads and its owner. The author's own links are followed, also
// where one leads to another.
TEST(HostFile, AFileReachedThroughAnotherUsersLinkIsNotReadWhoeverReadsIt)
{
    TempDir dir;
    const TeamFolder folders(dir);
    const std::string &team = folders.team;
    const std::string &home = folders.home;
    std::string why;
    if (!pm::test::makeOthersLink(home + "/keys", team + "/keys", why) ||
        !pm::test::makeOthersLink(home + "/secret.txt", team + "/assets/notes.txt", why))
        GTEST_SKIP() << why;
    std::filesystem::create_symlink(home + "/secret.txt", team + "/mine.txt");
    std::filesystem::create_symlink("assets/notes.txt", team + "/mine-to-theirs.txt");
    std::filesystem::create_symlink(team + "/keys", team + "/mine-to-keys");
    const std::string nobody = pm::ownerName(pm::test::kAnotherUser);
    const std::string notes = "\"" + team + "/assets/notes.txt\" to \"" + home +
                              "/secret.txt\" belongs to another user (" + nobody + ")";
    const std::string keys = "\"" + team + "/keys\" to \"" + home +
                             "/keys\" belongs to another user (" + nobody + ")";

    struct Row
    {
        std::string path;
        // The refusal's words; none: the file is read.
        std::string refused;
        std::string bytes;
        const char *why;
    };
    const Row rows[] = {
        {team + "/assets/notes.txt", notes, "", "another user's link at the last name"},
        {team + "/keys/id_rsa", keys, "", "another user's link at a middle name"},
        {team + "/keys/../secret.txt", keys, "", "another user's link, then a way back"},
        {team + "/mine-to-theirs.txt", notes, "", "the author's link to another user's"},
        {team + "/mine-to-keys/id_rsa", keys, "", "the author's link through another user's"},
        {team + "/mine.txt", "", pm::test::kAuthorsSecret, "the author's own link"},
        {team + "/assets/readme.txt", "", "the team's readme", "no link"},
    };
    for (const bool building : {false, true}) {
        std::optional<pm::KeptReadFolders> build;
        if (building)
            build.emplace();
        for (const bool relative : {false, true}) {
            const pm::test::ScopedWorkingDirectory working(relative ? team : "/");
            for (const Row &row : rows) {
                SCOPED_TRACE(std::string(row.why) + (building ? ", in a build" : "") +
                             (relative ? ", relative" : ""));
                const std::string named =
                    relative ? row.path.substr(team.size() + 1) : row.path;
                const pm::HostPath path = pm::HostPath::fromNative(named);
                pm::Status status;
                const std::string bytes = readThrough(named, status);
                struct stat info {};
                const pm::Status looked = pm::lookAtFile(path, info);
                int fd = -1;
                const pm::Status opened = pm::openRegularFile(path, fd);
                if (fd >= 0)
                    ::close(fd);
                if (row.refused.empty()) {
                    ASSERT_TRUE(status.ok()) << status.message();
                    EXPECT_EQ(bytes, row.bytes);
                    EXPECT_TRUE(looked.ok()) << looked.message();
                    EXPECT_TRUE(pm::pathExists(path));
                    continue;
                }
                EXPECT_EQ(status.code(), EACCES);
                EXPECT_EQ(status.message(), "The link " + row.refused + " and is not followed");
                EXPECT_EQ(bytes, "");
                EXPECT_EQ(looked.message(), status.message());
                EXPECT_EQ(opened.message(), status.message());
                EXPECT_EQ(fd, -1);
                EXPECT_FALSE(pm::pathExists(path));
            }
        }
    }
    // A folder reached through another user's link is no folder to a reader.
    EXPECT_FALSE(pm::isFolder(team + "/keys"));
    EXPECT_FALSE(pm::isFolder(team + "/mine-to-keys"));
    EXPECT_TRUE(pm::isFolder(team + "/assets/.."));
}

// The folders a build walked are kept while it runs: a folder of the way
// swapped for another user's link meanwhile sends no later read there.
TEST(HostFile, AFolderSwappedForAnotherUsersLinkDuringABuildSendsNoReadThere)
{
    TempDir dir;
    const TeamFolder folders(dir);
    const std::string &team = folders.team;
    pm::test::writeBytes(team + "/assets/secret.txt", "the team's own secret");
    const pm::KeptReadFolders build;
    pm::Status status;
    EXPECT_EQ(readThrough(team + "/assets/readme.txt", status), "the team's readme");
    std::filesystem::rename(team + "/assets", team + "/assets.old");
    std::string why;
    if (!pm::test::makeOthersLink(folders.home, team + "/assets", why))
        GTEST_SKIP() << why;
    const std::string read = readThrough(team + "/assets/secret.txt", status);
    EXPECT_NE(read, pm::test::kAuthorsSecret);
    EXPECT_EQ(read, status.ok() ? "the team's own secret" : "");
}

// A look tells a way it found without any link, the last name included (no
// link on it can lead out of the project's folder); a way through a link,
// the author's own too, says nothing of the kind, also when the build has
// judged that link before. What is read is the same either way, in a build
// and outside one.
TEST(HostFile, ALookTellsAWayWithoutLinksOnlyWhereItFoundNone)
{
    TempDir dir;
    std::filesystem::create_directories(dir.file("project/sub/deeper"));
    pm::test::writeBytes(dir.file("project/sub/deeper/file.txt"), "the file");
    std::filesystem::create_symlink("sub", dir.file("project/way"));
    std::filesystem::create_symlink("deeper/file.txt", dir.file("project/sub/named.txt"));
    const struct
    {
        const char *path;
        bool noLink;
    } rows[] = {
        {"project/sub/deeper/file.txt", true},
        {"project/way/deeper/file.txt", false},
        {"project/sub/named.txt", false},
        // Looked at again, from the folders and links kept.
        {"project/sub/deeper/file.txt", true},
        {"project/way/deeper/file.txt", false},
        {"project/sub/named.txt", false},
    };
    for (const bool building : {true, false}) {
        std::optional<pm::KeptReadFolders> build;
        if (building)
            build.emplace();
        for (const auto &row : rows) {
            SCOPED_TRACE(std::string(row.path) + (building ? " in a build" : " outside one"));
            const pm::HostPath path = pm::HostPath::fromNative(dir.file(row.path));
            struct stat info {};
            bool noLink = !row.noLink;
            ASSERT_TRUE(pm::lookAtFile(path, info, &noLink).ok());
            EXPECT_EQ(info.st_size, 8);
            EXPECT_EQ(noLink, row.noLink);
            int fd = -1;
            std::string where;
            ASSERT_TRUE(pm::openWalked(path, O_RDONLY, fd, &where).ok());
            ::close(fd);
            EXPECT_EQ(where, dir.file("project/sub/deeper/file.txt"));
        }
    }
}

// The author's own links are followed however they are written: a chain of
// them (relative, with ".." at its start or after a name, absolute) leads to
// its file; a loop ends with the system's error. While a build runs, a link
// at a file's name is judged once: the build reads on where it first led,
// whatever the link is made to say meanwhile; outside a build every read
// follows it afresh.
TEST(HostFile, TheAuthorsLinksAreFollowedAndJudgedOnceWhileABuildRuns)
{
    TempDir dir;
    const std::string base = std::filesystem::canonical(dir.path()).string();
    std::filesystem::create_directories(base + "/files/deep");
    std::filesystem::create_directories(base + "/links/sub");
    pm::test::writeBytes(base + "/files/deep/target.txt", "the target");
    pm::test::writeBytes(base + "/files/other.txt", "another file");
    // links/l0 -> sub/../l1 -> ../links/l2 -> ... -> l29 -> /files/deep/target.txt
    constexpr int kLinks = 30;
    for (int n = 0; n < kLinks; ++n) {
        const std::string next = n + 1 < kLinks ? "l" + std::to_string(n + 1)
                                                : base + "/files/deep/target.txt";
        const std::string text = n == 0     ? "sub/../" + next
                                 : n % 2 == 0 ? "../links/" + next
                                              : next;
        std::filesystem::create_symlink(text, base + "/links/l" + std::to_string(n));
    }
    std::filesystem::create_symlink("loop-b", base + "/links/loop-a");
    std::filesystem::create_symlink("loop-a", base + "/links/loop-b");
    for (const bool building : {false, true}) {
        SCOPED_TRACE(building ? "in a build" : "outside one");
        std::optional<pm::KeptReadFolders> build;
        if (building)
            build.emplace();
        for (int n = 0; n < kLinks; ++n) {
            pm::Status status;
            EXPECT_EQ(readThrough(base + "/links/l" + std::to_string(n), status), "the target")
                << status.message();
        }
        int fd = -1;
        std::string where;
        ASSERT_TRUE(pm::openWalked(pm::HostPath::fromNative(base + "/links/l0"), O_RDONLY, fd,
                                   &where)
                        .ok());
        ::close(fd);
        EXPECT_EQ(where, base + "/files/deep/target.txt");
        pm::Status status;
        EXPECT_EQ(readThrough(base + "/links/loop-a", status), "");
        EXPECT_EQ(status.code(), ELOOP);

        // The author points the first link elsewhere.
        std::filesystem::remove(base + "/links/l1");
        std::filesystem::create_symlink("../files/other.txt", base + "/links/l1");
        EXPECT_EQ(readThrough(base + "/links/l1", status), building ? "the target" : "another file");
        std::filesystem::remove(base + "/links/l1");
        std::filesystem::create_symlink("l2", base + "/links/l1");
    }
}

// Where a file's own link led is remembered for the whole build however
// many long chains of links the build went through before: the links of
// chains give way to the links files are named by.
TEST(HostFile, WhereAFilesLinkLedIsRememberedAfterManyChains)
{
    TempDir dir;
    const std::string base = std::filesystem::canonical(dir.path()).string();
    std::filesystem::create_directories(base + "/chains");
    pm::test::writeBytes(base + "/target.txt", "the target");
    pm::test::writeBytes(base + "/other.txt", "another file");
    // 2 100 chains of 33 links: more links on the way to other files than
    // the build remembers in all.
    constexpr int kChains = 2100;
    constexpr int kChainLinks = 33;
    for (int c = 0; c < kChains; ++c) {
        const std::string chain = base + "/chains/c" + std::to_string(c) + ".";
        for (int n = 0; n < kChainLinks; ++n)
            std::filesystem::create_symlink(
                n + 1 < kChainLinks ? chain + std::to_string(n + 1) : base + "/target.txt",
                chain + std::to_string(n));
    }
    std::filesystem::create_symlink("target.txt", base + "/named.txt");
    pm::KeptReadFolders build;
    for (int c = 0; c < kChains; ++c) {
        struct stat info {};
        ASSERT_TRUE(pm::lookAtFile(
                        pm::HostPath::fromNative(base + "/chains/c" + std::to_string(c) + ".0"),
                        info)
                        .ok());
    }
    pm::Status status;
    EXPECT_EQ(readThrough(base + "/named.txt", status), "the target") << status.message();
    // The author points it elsewhere while the build runs: the build reads
    // on where it first led.
    std::filesystem::remove(base + "/named.txt");
    std::filesystem::create_symlink("other.txt", base + "/named.txt");
    EXPECT_EQ(readThrough(base + "/named.txt", status), "the target") << status.message();
}

