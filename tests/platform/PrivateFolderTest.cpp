/*
 * Checks on real folders that a place for private files is refused when other users could write to
 * it, own it or swap it for something else. The tests plant links, files and folders with chosen
 * owners and modes, call the taking function, then compare names, modes and contents with what
 * stood before. Refusal has two levels: a bad entry at the wanted name leads to a random name
 * beside it, while a bad parent leads to the system's temporary folder and from there to one in
 * the user's cache folder. The notices are compared word for word, so rewording one in the program
 * means changing the expected text here. Table rows work in fresh temporary folders, and cases
 * that need another user's files are skipped when the process cannot plant them.
 */
#include "platform/PrivateFolder.h"
#include "platform/HeldFolder.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;
using pm::HostPath;
using pm::PrivateFolder;
using pm::test::TempDir;

namespace {

// Uses lstat, so a link is reported as the link and not as its target. A failed call marks the
// test as failed but does not stop it: the caller then gets a zeroed struct and compares against
// that.
struct stat lstatOf(const std::string &path)
{
    struct stat info{};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}

// Sorted because directory iteration has no fixed order and callers compare whole lists. Links are
// listed under their own names, and a folder that cannot be opened throws, which fails the test.
std::vector<std::string> namesIn(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Accepts the prefix plus exactly six more characters, whichever they are. For the parent "/tmp/x"
// the prefix "/tmp/x/scratch-" has 15 characters, so the path must have 21. The parent has to come
// without a trailing slash, or the doubled slash would match nothing.
bool isRandomName(const std::string &path, const std::string &parent)
{
    const std::string prefix = parent + "/scratch-";
    return path.size() == prefix.size() + 6 && path.starts_with(prefix);
}

} // namespace

TEST(PrivateFolder, AFreeNameOrTheUsersOwnFolderIsTaken)
{
    TempDir dir;
    // The extra slash at the end must not show up in the path of the folder taken, which is
    // compared below with one slash.
    const HostPath parent = HostPath::fromNative(dir.path() + "/");
    PrivateFolder folder;
    ASSERT_TRUE(PrivateFolder::take(parent, "scratch", folder).ok());
    EXPECT_EQ(folder.path().native(), dir.file("scratch"));
    const struct stat made = lstatOf(dir.file("scratch"));
    EXPECT_TRUE(S_ISDIR(made.st_mode));
    // The mask 07777 covers the set-id and sticky bits too, so the mode must be 0700 exactly, with
    // nothing added.
    EXPECT_EQ(made.st_mode & 07777, 0700u);
    EXPECT_EQ(made.st_uid, ::geteuid());

    // Taken again, and so is one others may read but not write.
    pm::test::writeBytes(dir.file("scratch/kept.txt"), "x");
    ASSERT_EQ(::chmod(dir.file("scratch").c_str(), 0755), 0);
    PrivateFolder again;
    ASSERT_TRUE(PrivateFolder::take(parent, "scratch", again).ok());
    EXPECT_EQ(again.path().native(), dir.file("scratch"));
    EXPECT_EQ(pm::test::readBytes(dir.file("scratch/kept.txt")), "x");
    // A single name shows that the second take made no random-named folder beside the first, and
    // the file read above shows that it did not empty the one it found.
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"scratch"});
}

TEST(PrivateFolder, WhatOthersCouldHaveLeftAtTheNameStaysAndAnotherNameIsTaken)
{
    // A plant returns true once its entry stands at `at`. It returns false with a reason in `skip`
    // when the process lacks the rights; false with an empty reason is a real failure.
    struct Row
    {
        const char *why;
        std::function<bool(const std::string &at, const std::string &victim, std::string &skip)>
            plant;
    };
    const Row rows[] = {
        {"a link to a folder of the user's",
         [](const std::string &at, const std::string &victim, std::string &) {
             return ::symlink(victim.c_str(), at.c_str()) == 0;
         }},
        {"a link to nowhere",
         [](const std::string &at, const std::string &victim, std::string &) {
             // The target does not exist, so anything created through the link would appear as a
             // new name in the victim folder, where the listing at the end of the loop would show
             // it.
             return ::symlink((victim + "/none").c_str(), at.c_str()) == 0;
         }},
        {"a file",
         [](const std::string &at, const std::string &, std::string &) {
             pm::test::writeBytes(at, "theirs");
             return true;
         }},
        {"a folder of another user",
         [](const std::string &at, const std::string &, std::string &skip) {
             return pm::test::makeOthersFolder(at, pm::test::OthersFolder::OwnedByAnother, skip);
         }},
        {"a folder every user may write",
         [](const std::string &at, const std::string &, std::string &skip) {
             return pm::test::makeOthersFolder(at, pm::test::OthersFolder::WritableByAll, skip);
         }},
        {"a folder its group may write",
         [](const std::string &at, const std::string &, std::string &) {
             // The mode given to mkdir is cut by the umask: with 022, 0770 would become 0750 and
             // the group could not write. chmod is not cut, so it sets the bit this row is about.
             return ::mkdir(at.c_str(), 0700) == 0 && ::chmod(at.c_str(), 0770) == 0;
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        TempDir dir;
        TempDir victim;
        pm::test::writeBytes(victim.file("photo.jpg"), "the author's photo");
        const std::string at = dir.file("scratch");
        std::string skip;
        // Skips just this row with continue; GTEST_SKIP would leave the whole test and drop the
        // rows after it.
        if (!row.plant(at, victim.path(), skip)) {
            ASSERT_FALSE(skip.empty()) << "planting failed";
            std::printf("skipped %s: %s\n", row.why, skip.c_str());
            continue;
        }
        // Taken before the call under test, so that inode, owner and mode can show afterwards that
        // the same entry still stands there untouched.
        const struct stat planted = lstatOf(at);

        PrivateFolder folder;
        ASSERT_TRUE(PrivateFolder::take(HostPath::fromNative(dir.path()), "scratch", folder).ok());
        EXPECT_TRUE(isRandomName(folder.path().native(), dir.path())) << folder.path().native();
        const struct stat made = lstatOf(folder.path().native());
        EXPECT_EQ(made.st_mode & 07777, 0700u);
        // The filter accepts every name, the widest removal possible. If the folder taken were
        // really the victim's, photo.jpg would be gone in the checks below.
        folder.removeFiles([](std::string_view) { return true; });
        EXPECT_TRUE(folder.remove().ok());

        // What was planted is as it was, and so is what a link leads to.
        const struct stat after = lstatOf(at);
        EXPECT_EQ(after.st_ino, planted.st_ino);
        EXPECT_EQ(after.st_uid, planted.st_uid);
        EXPECT_EQ(after.st_mode, planted.st_mode);
        EXPECT_EQ(namesIn(victim.path()), std::vector<std::string>{"photo.jpg"});
        EXPECT_EQ(pm::test::readBytes(victim.file("photo.jpg")), "the author's photo");
    }
}

TEST(PrivateFolder, TheUsersOwnOtherNameIsTakenAgainAndFoundForRemoval)
{
    TempDir dir;
    const HostPath parent = HostPath::fromNative(dir.path());
    std::string skip;
    // With the plain name occupied by a folder that everyone may write, take has to fall back to a
    // random name, which the rest of the test depends on.
    if (!pm::test::makeOthersFolder(dir.file("scratch"), pm::test::OthersFolder::WritableByAll,
                                    skip))
        GTEST_SKIP() << skip;
    PrivateFolder first;
    ASSERT_TRUE(PrivateFolder::take(parent, "scratch", first).ok());
    PrivateFolder second;
    // The plain name is still refused here, so this call has to look for the random-named folder
    // that the first call made and accept it again.
    ASSERT_TRUE(PrivateFolder::take(parent, "scratch", second).ok());
    EXPECT_EQ(second.path(), first.path()) << "no new folder on every use";

    // Names like it that are no folder of the user's own are not counted.
    ASSERT_EQ(::symlink(first.path().c_str(), dir.file("scratch-AAAAAA").c_str()), 0);
    ASSERT_EQ(::mkdir(dir.file("scratch-toolong").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(dir.file("scratches").c_str(), 0700), 0);
    std::vector<PrivateFolder> own = PrivateFolder::ownFolders(parent, "scratch");
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].path(), first.path());

    // Once the name is free, it is the user's again: both are found.
    ASSERT_EQ(::rmdir(dir.file("scratch").c_str()), 0);
    PrivateFolder fixed;
    ASSERT_TRUE(PrivateFolder::take(parent, "scratch", fixed).ok());
    EXPECT_EQ(fixed.path().native(), dir.file("scratch"));
    own = PrivateFolder::ownFolders(parent, "scratch");
    ASSERT_EQ(own.size(), 2u);
    // The order is part of what is checked: the folder with the plain name comes first, then the
    // one with the random name.
    EXPECT_EQ(own[0].path().native(), dir.file("scratch"));
    EXPECT_EQ(own[1].path(), first.path());
}

TEST(PrivateFolder, RemovingNeverGoesThroughALink)
{
    TempDir dir;
    TempDir outside;
    pm::test::writeBytes(outside.file("keep.bmp"), "kept");
    fs::create_directories(outside.file("sub"));
    pm::test::writeBytes(outside.file("sub/keep.txt"), "kept");

    PrivateFolder folder;
    ASSERT_TRUE(PrivateFolder::take(HostPath::fromNative(dir.path()), "scratch", folder).ok());
    const std::string in = folder.path().native();
    pm::test::writeBytes(in + "/old.bmp", "old");
    pm::test::writeBytes(in + "/notes.txt", "notes");
    ASSERT_EQ(::symlink(outside.file("keep.bmp").c_str(), (in + "/link.bmp").c_str()), 0);
    // This link matches the filter and leads to a folder. It has to be judged as a link and
    // unlinked; judged by its target, it would be kept as a folder or have its contents removed.
    ASSERT_EQ(::symlink(outside.file("sub").c_str(), (in + "/folder.bmp").c_str()), 0);
    // The name matches the filter too, but this is a real folder, so removeFiles must leave it,
    // and everything below it, for remove.
    fs::create_directories(in + "/real.bmp/deeper/deepest");
    pm::test::writeBytes(in + "/real.bmp/deeper/deepest/f", "f");
    // Placed two levels down so that the recursive part of remove meets a link as well. Following
    // it would delete the contents of the outside folder.
    ASSERT_EQ(::symlink(outside.path().c_str(), (in + "/real.bmp/deeper/out").c_str()), 0);

    // The matching entries that are no folders go: a link itself, never its target.
    folder.removeFiles([](std::string_view name) { return name.ends_with(".bmp"); });
    EXPECT_EQ(namesIn(in), (std::vector<std::string>{"notes.txt", "real.bmp"}));
    EXPECT_EQ(pm::test::readBytes(outside.file("keep.bmp")), "kept");

    ASSERT_TRUE(folder.remove().ok());
    // symlink_status does not follow links, so even a dangling link left at the name would count
    // as existing and fail the check.
    EXPECT_FALSE(fs::exists(fs::symlink_status(in)));
    EXPECT_EQ(namesIn(outside.path()), (std::vector<std::string>{"keep.bmp", "sub"}));
    EXPECT_EQ(pm::test::readBytes(outside.file("sub/keep.txt")), "kept");
}

TEST(PrivateFolder, AFolderPutInItsPlaceIsNotRemoved)
{
    TempDir dir;
    PrivateFolder folder;
    ASSERT_TRUE(PrivateFolder::take(HostPath::fromNative(dir.path()), "scratch", folder).ok());
    pm::test::writeBytes(dir.file("scratch/mine.bmp"), "mine");
    // A rename changes the name but not the folder itself, so the object still holds the folder
    // now called "moved" while its stored path leads to the new one. Removal by path alone would
    // destroy other.txt.
    ASSERT_EQ(::rename(dir.file("scratch").c_str(), dir.file("moved").c_str()), 0);
    ASSERT_EQ(::mkdir(dir.file("scratch").c_str(), 0700), 0);
    pm::test::writeBytes(dir.file("scratch/other.txt"), "other");

    // The folder held is emptied; the one now at its name stays whole.
    EXPECT_TRUE(folder.remove().ok());
    EXPECT_EQ(pm::test::readBytes(dir.file("scratch/other.txt")), "other");
    EXPECT_TRUE(namesIn(dir.file("moved")).empty());
}

TEST(PrivateFolder, TheSystemTempFolderIsTmpdirElseTmp)
{
    {
        // Both trailing slashes must be dropped, since callers append "/name" to the result. The
        // inner block ends this setting before the next one is made for the same variable.
        const pm::test::ScopedEnv tmp("TMPDIR", "/var/scratch//");
        EXPECT_EQ(pm::systemTempFolder(), "/var/scratch");
    }
    const pm::test::ScopedEnv tmp("TMPDIR", "");
    EXPECT_EQ(pm::systemTempFolder(), "/tmp");
}

namespace {

// An id without an entry in the group database is given as its number, for example "gid 4321". The
// name is copied into a string at once because getgrgid may reuse its buffer on the next call.
std::string groupNameOf(gid_t gid)
{
    const struct group *found = ::getgrgid(gid);
    return found != nullptr ? found->gr_name : "gid " + std::to_string(gid);
}

std::string userNameOf(uid_t uid)
{
    const struct passwd *found = ::getpwuid(uid);
    return found != nullptr ? found->pw_name : "uid " + std::to_string(uid);
}

// The folder starts closed, then gets its owner, and last its mode. chmod comes after mkdir
// because the umask would cut the wanted bits; by then the folder may belong to someone else, so
// the caller has to be root. The first step that fails stops the rest.
bool makeFolder(const std::string &path, mode_t mode, uid_t owner, gid_t group)
{
    return ::mkdir(path.c_str(), 0700) == 0 && ::chown(path.c_str(), owner, group) == 0 &&
           ::chmod(path.c_str(), mode) == 0;
}

// `folder` is the one asked for, while `why` starts with the path at fault, which can be a folder
// above it. Callers add the sentence naming the folder used instead.
std::string notUsed(const std::string &folder, const std::string &why)
{
    return "Temporary folder not used: " + folder +
           ": other users could rename it or what it holds (" + why + ").";
}

} // namespace

// A folder another user could rename things in, or that holds one: the
// folder taken there by its path could be renamed away and another put at
// its name. Such a parent is not used, with the reason naming the folder
// that lets it happen, and the folder is taken in the system's temporary
// folder instead. A group the user is alone in gets no trust either: who
// else is in a group cannot be known here.
TEST(PrivateFolder, AParentOthersCouldRenameThingsInIsNotUsed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "planting as another user needs root";
    const uid_t other = pm::test::kAnotherUser;
    const std::string nobody = userNameOf(other);
    struct Row
    {
        const char *why;
        // Makes the parent below `dir`; gives it and why it is not used.
        std::function<std::pair<std::string, std::string>(const TempDir &dir)> plant;
    };
    const Row rows[] = {
        {"writable by every user",
         [](const TempDir &dir) {
             const std::string at = dir.file("shared");
             EXPECT_TRUE(makeFolder(at, 0777, 0, 0));
             return std::pair{at, at + " is writable by every user, without the sticky bit"};
         }},
        {"a group folder shared with another user",
         [other](const TempDir &dir) {
             const std::string at = dir.file("team");
             // Owned by root and closed to others, so the group's write bit is the only ground for
             // refusal. The other user's number serves as the group id too.
             EXPECT_TRUE(makeFolder(at, 02770, 0, other));
             return std::pair{at, at + " is writable by its group (" + groupNameOf(other) +
                                      "), without the sticky bit"};
         }},
        {"writable by the user's own group",
         [](const TempDir &dir) {
             const std::string at = dir.file("mine");
             EXPECT_TRUE(makeFolder(at, 0770, ::geteuid(), ::getegid()));
             return std::pair{at, at + " is writable by its group (" +
                                      groupNameOf(::getegid()) + "), without the sticky bit"};
         }},
        {"a sticky folder of another user",
         [other, nobody](const TempDir &dir) {
             const std::string at = dir.file("theirs");
             // The sticky bit keeps users from renaming each other's entries, but the owner of the
             // folder may still rename any of them, so the owner decides here.
             EXPECT_TRUE(makeFolder(at, 01777, other, other));
             return std::pair{at, at + " belongs to another user (" + nobody + ")"};
         }},
        {"a name another user made first",
         [other, nobody](const TempDir &dir) {
             const std::string at = dir.file("mine-to-be");
             // Mode 0755 lets only the owner write, but that owner is the other user, who could
             // rename whatever is made inside.
             EXPECT_TRUE(makeFolder(at, 0755, other, other));
             return std::pair{at, at + " belongs to another user (" + nobody + ")"};
         }},
        {"a private folder in a folder every user may write",
         [](const TempDir &dir) {
             // The inner folder is 0700 and the user's own, yet anyone who may write in "open" can
             // rename it away. The reason therefore names "open", while the notice starts with the
             // inner path.
             const std::string open = dir.file("open");
             EXPECT_TRUE(makeFolder(open, 0777, 0, 0));
             EXPECT_EQ(::mkdir((open + "/private").c_str(), 0700), 0);
             return std::pair{open + "/private",
                              open + " is writable by every user, without the sticky bit"};
         }},
        {"a link another user made",
         [other, nobody](const TempDir &dir) {
             EXPECT_EQ(::mkdir(dir.file("real").c_str(), 0700), 0);
             const std::string at = dir.file("link");
             EXPECT_EQ(::symlink(dir.file("real").c_str(), at.c_str()), 0);
             // lchown changes the link itself; chown would follow it and give away the target. The
             // target stays private, so the link's owner is all there is to refuse.
             EXPECT_EQ(::lchown(at.c_str(), other, other), 0);
             return std::pair{at, at + " is a link that belongs to another user (" + nobody +
                                      ")"};
         }},
    };
    const std::string system = pm::systemTempFolder();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        TempDir dir;
        const auto [parent, why] = row.plant(dir);
        const std::vector<std::string> before = namesIn(parent);

        PrivateFolder folder;
        std::string notice;
        ASSERT_TRUE(PrivateFolder::take(HostPath::fromNative(parent), "scratch", folder, &notice)
                        .ok());
        // Expects the plain name, so the test needs a system folder that is accepted and has no
        // foreign entry called "scratch"; otherwise a random name or another folder would be
        // taken.
        EXPECT_EQ(folder.path().native(), system + "/scratch");
        EXPECT_EQ(notice, notUsed(parent, why) + " Using " + system + " instead.");
        EXPECT_EQ(namesIn(parent), before) << "nothing is made there";
        EXPECT_EQ(lstatOf(folder.path().native()).st_mode & 07777, 0700u);
        // Unlike `dir`, the system folder is shared by all rows, so the folder made there has to
        // be removed by hand.
        EXPECT_TRUE(folder.remove().ok());
    }
}

// Where no other user can rename anything: a sticky folder of root's (as
// /tmp is), the user's own folders, and a link of the user's own, which is
// resolved; nothing is told.
TEST(PrivateFolder, AParentOnlyTheUserAndRootCanRenameInIsUsed)
{
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.file("sticky").c_str(), 0700), 0);
    ASSERT_EQ(::chmod(dir.file("sticky").c_str(), 01777), 0);
    ASSERT_EQ(::mkdir(dir.file("readable").c_str(), 0755), 0);
    // A relative target with a needless "." and extra slashes: the path reported must be the plain
    // resolved one, ending in "readable/scratch".
    ASSERT_EQ(::symlink("readable/.//", dir.file("link").c_str()), 0);
    const std::pair<std::string, std::string> rows[] = {
        {dir.file("sticky"), dir.file("sticky/scratch")},
        {dir.file("readable"), dir.file("readable/scratch")},
        {dir.file("link"), dir.file("readable/scratch")},
        {dir.file("sticky/../link/"), dir.file("readable/scratch")},
    };
    for (const auto &[parent, taken] : rows) {
        SCOPED_TRACE(parent);
        PrivateFolder folder;
        // Filled beforehand to prove that a take with nothing to tell clears the notice rather
        // than leaving the old text in place.
        std::string notice = "left from before";
        ASSERT_TRUE(PrivateFolder::take(HostPath::fromNative(parent), "scratch", folder, &notice)
                        .ok());
        EXPECT_EQ(folder.path().native(), taken);
        EXPECT_EQ(notice, "");
        EXPECT_TRUE(folder.remove().ok());
    }
}

// When the system's temporary folder is itself one that others could rename
// things in, the user's own folder in the cache folder takes its place,
// made as the user's alone; both folders not used are told.
TEST(PrivateFolder, WithoutASafeSystemFolderTheUsersOwnIsTaken)
{
    TempDir dir;
    TempDir cache;
    const std::string shared = dir.file("shared");
    ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    // The system folder is now the same folder that is passed as the preferred one. It must be
    // reported once, not twice, as the notice below shows.
    const pm::test::ScopedEnv tmp("TMPDIR", shared);
    // Neither "levels" nor "cache" exists yet, so the call has to make these too and not just the
    // folders below them.
    const pm::test::ScopedEnv xdg("XDG_CACHE_HOME", cache.file("levels/cache"));
    const std::string why = shared + " is writable by every user, without the sticky bit";
    const std::string own = cache.file("levels/cache/Brackwater/Pellmoor/9.0/Temp");

    pm::HostPath folder;
    std::string notice;
    ASSERT_TRUE(pm::unsharedTemporaryFolder(HostPath::fromNative(shared), folder, notice).ok());
    EXPECT_EQ(folder.native(), own);
    EXPECT_EQ(notice, notUsed(shared, why) + " Using " + own + " instead.");
    // Climbs from Temp up to "levels", six folders in all, and stops at the temporary folder,
    // which was there before. Each one must be 0700, since a looser level would let others rename
    // the one below it.
    for (std::string level = own; level != cache.path(); level = fs::path(level).parent_path())
        EXPECT_EQ(lstatOf(level).st_mode & 07777, 0700u) << level;

    // Now the preferred folder differs from the system's. Both are refused, so the notice carries
    // two reasons, in the order tried, before the one "Using" sentence.
    TempDir preferred;
    ASSERT_EQ(::chmod(preferred.path().c_str(), 0775), 0);
    ASSERT_TRUE(pm::unsharedTemporaryFolder(HostPath::fromNative(preferred.path()), folder, notice)
                    .ok());
    EXPECT_EQ(folder.native(), own);
    // The group is read from the folder itself, because a new folder can inherit its group from
    // the one above instead of getting that of the process.
    EXPECT_EQ(notice, notUsed(preferred.path(), preferred.path() + " is writable by its group (" +
                                                    groupNameOf(lstatOf(preferred.path()).st_gid) +
                                                    "), without the sticky bit") +
                          " " + notUsed(shared, why) + " Using " + own + " instead.");

    // A folder that is not there is no folder to refuse: the caller makes it.
    EXPECT_FALSE(
        pm::unsharedTemporaryFolder(HostPath::fromNative(dir.file("none")), folder, notice).ok());
}

// The files the program makes in its private folders: new, never over what
// is at the name, never through a link, the user's alone whatever the umask.
TEST(PrivateFolder, PrivateFilesAreNewAndTheUsersAlone)
{
    TempDir dir;
    // With no umask, the mode asked for at creation shows unchanged: a file requested as 0666
    // would appear as such and fail the 0600 check. The old value is put back before any assertion
    // can leave the test.
    const mode_t umask = ::umask(0);
    const int fd = pm::createPrivateFile(dir.file("new.tmp"));
    ::umask(umask);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(lstatOf(dir.file("new.tmp")).st_mode & 07777, 0600u);

    TempDir victim;
    pm::test::writeBytes(victim.file("photo.jpg"), "the author's photo");
    ASSERT_EQ(::symlink(victim.file("photo.jpg").c_str(), dir.file("link.tmp").c_str()), 0);
    ASSERT_EQ(::symlink(victim.file("none.jpg").c_str(), dir.file("dangling.tmp").c_str()), 0);
    // An existing file, a link to a file and a link to nothing must all be refused alike. Creating
    // through the dangling link would add none.jpg to the victim folder, which the listing below
    // would show.
    for (const char *name : {"new.tmp", "link.tmp", "dangling.tmp"}) {
        // Cleared so that an EEXIST left from the previous name cannot satisfy the check.
        errno = 0;
        EXPECT_EQ(pm::createPrivateFile(dir.file(name)), -1) << name;
        EXPECT_EQ(errno, EEXIST) << name;
    }
    EXPECT_EQ(namesIn(victim.path()), std::vector<std::string>{"photo.jpg"});
    EXPECT_EQ(pm::test::readBytes(victim.file("photo.jpg")), "the author's photo");
}

namespace {

// The bytes the kernel keeps in "system.posix_acl_access": the version, then
// each entry's tag, permissions and id.
std::string accessListBytes(const std::vector<std::array<std::uint32_t, 3>> &entries)
{
    std::string bytes;
    // Writes the low byte first, whatever the byte order of the machine: put(2, 4) gives 02 00 00
    // 00. An entry takes 2 + 2 + 4 = 8 bytes, so a list of five entries comes to 4 + 5 * 8 = 44
    // bytes.
    const auto put = [&bytes](std::uint32_t value, int width) {
        for (int i = 0; i < width; ++i)
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    put(2, 4);
    for (const auto &[tag, permissions, id] : entries) {
        put(tag, 2);
        put(permissions, 2);
        put(id, 4);
    }
    return bytes;
}

} // namespace

// A folder whose access list lets someone besides its owner write: the
// group's bits of its mode are then the list's mask, so the reason it is not
// used names whom the list lets write, not the folder's group. A list that
// lets only the user write shares nothing.
TEST(PrivateFolder, AFolderWritableThroughItsAccessListIsNamedWithWhomItLetsWrite)
{
    // kNoId fills the id of entries that name no particular user or group. The rows list their
    // entries as owner, named users, owning group, named groups, mask, others; the kernel rejects
    // a list in another order.
    constexpr std::uint32_t kUserObject = 0x01, kUser = 0x02, kGroupObject = 0x04,
                            kGroup = 0x08, kMask = 0x10, kOther = 0x20, kNoId = 0xFFFFFFFF;
    const std::uint32_t other = pm::test::kAnotherUser;
    const std::uint32_t self = ::geteuid();
    const std::string sticky = ", without the sticky bit";
    struct Row
    {
        const char *why;
        std::vector<std::array<std::uint32_t, 3>> entries;
        std::string shared; // after the folder's path; "" when nothing is shared
    };
    // Permission 7 includes writing and 5 does not. The mask is 7 throughout, so it takes nothing
    // away, and whoever has a 7 besides the owner is the one to be named. In the third row the
    // named user has only 5, so the reason must give the owning group.
    const Row rows[] = {
        {"another user granted writing",
         {{kUserObject, 7, kNoId}, {kUser, 7, other}, {kGroupObject, 5, kNoId},
          {kMask, 7, kNoId}, {kOther, 5, kNoId}},
         " is writable by user " + userNameOf(other) + " through its access list" + sticky},
        {"a group granted writing",
         {{kUserObject, 7, kNoId}, {kGroupObject, 5, kNoId}, {kGroup, 7, other},
          {kMask, 7, kNoId}, {kOther, 5, kNoId}},
         " is writable by group " + groupNameOf(other) + " through its access list" + sticky},
        {"the owning group granted writing in the list",
         {{kUserObject, 7, kNoId}, {kUser, 5, other}, {kGroupObject, 7, kNoId},
          {kMask, 7, kNoId}, {kOther, 5, kNoId}},
         " is writable by its group (" + groupNameOf(::getegid()) + ")" + sticky},
        {"the user alone granted writing",
         {{kUserObject, 7, kNoId}, {kUser, 7, self}, {kGroupObject, 5, kNoId},
          {kMask, 7, kNoId}, {kOther, 5, kNoId}},
         ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        TempDir dir;
        const std::string at = dir.file("granted");
        ASSERT_EQ(::mkdir(at.c_str(), 0755), 0);
        // Sets the group explicitly, since a set-group-id folder above would pass on its own and
        // the group name expected in the third row would be wrong.
        ASSERT_EQ(::chown(at.c_str(), ::geteuid(), ::getegid()), 0);
        const std::string bytes = accessListBytes(row.entries);
        if (::setxattr(at.c_str(), "system.posix_acl_access", bytes.data(), bytes.size(), 0)
            != 0) {
            // The rows all use the same kind of temporary folder, so a file system without access
            // lists ends the whole test, not just this row.
            if (errno == EOPNOTSUPP)
                GTEST_SKIP() << "the file system of the tests' folder keeps no access lists";
            FAIL() << "setting the access list: " << std::strerror(errno);
        }
        // Confirms the situation under test: with owner 7, mask 7 and others 5 the mode reads
        // 0775, even where the owning group has only 5. The mode alone would blame the group, and
        // in the last row it would report sharing where there is none.
        ASSERT_NE(lstatOf(at).st_mode & S_IWGRP, 0u) << "the mask shows as the group's bits";
        const pm::FolderChain chain = pm::examineFolderChain(at);
        EXPECT_EQ(chain.error, 0);
        EXPECT_EQ(chain.shared, row.shared.empty() ? std::string() : at + row.shared);
    }
}

// A folder of the user's own to keep files in: walked, the user's, writable by
// no one else; made 0700 when missing; anything else refused, saying why.
TEST(PrivateFolder, AnOwnPrivateFolderIsTheUsersAloneOrRefusedSayingWhy)
{
    struct Row
    {
        const char *why;
        // Makes what stands at `at` (the folder asked for); false with `skip`
        // when this process cannot.
        std::function<bool(const std::string &at, const std::string &victim, std::string &skip)>
            plant;
        const char *refused; // a part of the refusal; null: the folder is taken
    };
    const Row rows[] = {
        {"the user's own folder",
         [](const std::string &at, const std::string &, std::string &) {
             return ::mkdir(at.c_str(), 0755) == 0;
         },
         nullptr},
        {"missing, with a missing folder above it",
         [](const std::string &, const std::string &, std::string &) { return true; }, nullptr},
        {"a folder its group may write",
         [](const std::string &at, const std::string &, std::string &) {
             return ::mkdir(at.c_str(), 0700) == 0 && ::chmod(at.c_str(), 0770) == 0;
         },
         "is writable by its group"},
        {"a folder every user may write",
         [](const std::string &at, const std::string &, std::string &skip) {
             return pm::test::makeOthersFolder(at, pm::test::OthersFolder::WritableByAll, skip);
         },
         "is writable by every user"},
        {"a folder of another user",
         [](const std::string &at, const std::string &, std::string &skip) {
             return pm::test::makeOthersFolder(at, pm::test::OthersFolder::OwnedByAnother, skip);
         },
         "belongs to another user"},
        {"another user's link to a folder of the user's",
         [](const std::string &at, const std::string &victim, std::string &skip) {
             return pm::test::makeOthersLink(victim, at, skip);
         },
         "belongs to another user and is not followed"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        TempDir dir;
        TempDir victim;
        ::chmod(victim.path().c_str(), 0700);
        // Chosen by the text of the row's label: rewording a label that starts with "missing" also
        // changes the path asked for and the checks made below.
        const bool missing = std::string_view(row.why).starts_with("missing");
        const std::string at = missing ? dir.file("above/settings") : dir.file("settings");
        std::string skip;
        if (!row.plant(at, victim.path(), skip)) {
            ASSERT_FALSE(skip.empty()) << "planting failed";
            std::printf("skipped %s: %s\n", row.why, skip.c_str());
            continue;
        }
        pm::HeldFolder held;
        const pm::Status taken = pm::holdOwnPrivateFolder(HostPath::fromNative(at), held);
        if (row.refused == nullptr) {
            ASSERT_TRUE(taken.ok()) << taken.message();
            EXPECT_TRUE(held.isOpen());
            EXPECT_EQ(held.path().native(), at);
            // 022 is the write bit of the group and of others. The user's own 0755 folder passes,
            // as 0755 & 022 is 0, and does not have to be narrowed to 0700.
            EXPECT_EQ(lstatOf(at).st_mode & 022, 0u);
            if (missing) {
                EXPECT_EQ(lstatOf(at).st_mode & 07777, 0700u);
                // The folder above was missing too, so it must be made just as closed as the one
                // asked for.
                EXPECT_EQ(lstatOf(dir.file("above")).st_mode & 07777, 0700u);
            }
        } else {
            EXPECT_FALSE(taken.ok());
            EXPECT_FALSE(held.isOpen());
            // Looks for a part of the message only, since the full text also depends on paths and
            // on user or group names.
            EXPECT_NE(taken.message().find(row.refused), std::string::npos) << taken.message();
        }
        EXPECT_TRUE(namesIn(victim.path()).empty()) << "nothing made where a link leads";
    }
}
