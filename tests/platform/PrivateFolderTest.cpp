#include "platform/PrivateFolder.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using pm::HostPath;
using pm::PrivateFolder;
using pm::test::TempDir;

namespace {

struct stat lstatOf(const std::string &path)
{
    struct stat info{};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}

std::vector<std::string> namesIn(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool isRandomName(const std::string &path, const std::string &parent)
{
    const std::string prefix = parent + "/scratch-";
    return path.size() == prefix.size() + 6 && path.starts_with(prefix);
}

} // namespace

TEST(PrivateFolder, AFreeNameOrTheUsersOwnFolderIsTaken)
{
    TempDir dir;
    const HostPath parent = HostPath::fromNative(dir.path() + "/");
    PrivateFolder folder;
    ASSERT_TRUE(PrivateFolder::take(parent, "scratch", folder).ok());
    EXPECT_EQ(folder.path().native(), dir.file("scratch"));
    const struct stat made = lstatOf(dir.file("scratch"));
    EXPECT_TRUE(S_ISDIR(made.st_mode));
    EXPECT_EQ(made.st_mode & 07777, 0700u);
    EXPECT_EQ(made.st_uid, ::geteuid());

    // Taken again, and so is one others may read but not write.
    pm::test::writeBytes(dir.file("scratch/kept.txt"), "x");
    ASSERT_EQ(::chmod(dir.file("scratch").c_str(), 0755), 0);
    PrivateFolder again;
    ASSERT_TRUE(PrivateFolder::take(parent, "scratch", again).ok());
    EXPECT_EQ(again.path().native(), dir.file("scratch"));
    EXPECT_EQ(pm::test::readBytes(dir.file("scratch/kept.txt")), "x");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"scratch"});
}

TEST(PrivateFolder, WhatOthersCouldHaveLeftAtTheNameStaysAndAnotherNameIsTaken)
{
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
        if (!row.plant(at, victim.path(), skip)) {
            ASSERT_FALSE(skip.empty()) << "planting failed";
            std::printf("skipped %s: %s\n", row.why, skip.c_str());
            continue;
        }
        const struct stat planted = lstatOf(at);

        PrivateFolder folder;
        ASSERT_TRUE(PrivateFolder::take(HostPath::fromNative(dir.path()), "scratch", folder).ok());
        EXPECT_TRUE(isRandomName(folder.path().native(), dir.path())) << folder.path().native();
        const struct stat made = lstatOf(folder.path().native());
        EXPECT_EQ(made.st_mode & 07777, 0700u);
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
    if (!pm::test::makeOthersFolder(dir.file("scratch"), pm::test::OthersFolder::WritableByAll,
                                    skip))
        GTEST_SKIP() << skip;
    PrivateFolder first;
    ASSERT_TRUE(PrivateFolder::take(parent, "scratch", first).ok());
    PrivateFolder second;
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
    ASSERT_EQ(::symlink(outside.file("sub").c_str(), (in + "/folder.bmp").c_str()), 0);
    fs::create_directories(in + "/real.bmp/deeper/deepest");
    pm::test::writeBytes(in + "/real.bmp/deeper/deepest/f", "f");
    ASSERT_EQ(::symlink(outside.path().c_str(), (in + "/real.bmp/deeper/out").c_str()), 0);

    // The matching entries that are no folders go: a link itself, never its target.
    folder.removeFiles([](std::string_view name) { return name.ends_with(".bmp"); });
    EXPECT_EQ(namesIn(in), (std::vector<std::string>{"notes.txt", "real.bmp"}));
    EXPECT_EQ(pm::test::readBytes(outside.file("keep.bmp")), "kept");

    ASSERT_TRUE(folder.remove().ok());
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
        const pm::test::ScopedEnv tmp("TMPDIR", "/var/scratch//");
        EXPECT_EQ(pm::systemTempFolder(), "/var/scratch");
    }
    const pm::test::ScopedEnv tmp("TMPDIR", "");
    EXPECT_EQ(pm::systemTempFolder(), "/tmp");
}
