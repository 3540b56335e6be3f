#include "foundation/files/CFileInfo.h"
#include "foundation/files/CFileInfoArray.h"
#include "foundation/files/FileSystemInfo.h"
#include "platform/HostFile.h"
#include "platform/UserInteraction.h"
#include "support/TestSupport.h"
#include "support/RecordingInteraction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <functional>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using pm::test::TempDir;
using pm::test::writeBytes;

namespace {

void makeFolder(const std::string &path)
{
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0) << path;
}

// Paths of the records relative to `root`, folders marked with a trailing "/".
std::vector<std::string> relativePaths(const CFileInfoArray &list, const std::string &root)
{
    std::vector<std::string> out;
    for (const CFileInfo &info : list) {
        std::string path = info.GetFilePath();
        EXPECT_EQ(path.rfind(root + "/", 0), 0u) << path;
        path.erase(0, root.size() + 1);
        out.push_back(path + (info.IsDirectory() ? "/" : ""));
    }
    return out;
}

} // namespace

TEST(FileScan, SubFoldersBeforeOwnFiles)
{
    TempDir dir;
    makeFolder(dir.file("sub"));
    writeBytes(dir.file("sub/inner.txt"), "12345");
    writeBytes(dir.file("own.txt"), "123");

    CFileInfoArray list;
    std::atomic<long> counter{0};
    EXPECT_EQ(list.AddDir(pm::HostPath::fromStoredText(dir.path() + "//"), "*.*", true, CFileInfoArray::SortNone, true, nullptr,
                          &counter),
              3);
    EXPECT_EQ(counter.load(), 3);
    EXPECT_EQ(relativePaths(list, dir.path()),
              (std::vector<std::string>{"sub/", "sub/inner.txt", "own.txt"}));
    EXPECT_EQ(list.GetAt(1).GetLength(), 5u);
    EXPECT_EQ(list.GetAt(0).GetLength(), 0u) << "folders report no size";
}

TEST(FileScan, FixtureTreeInNameOrderWithoutLinkLoops)
{
    TempDir dir;
    const std::string root = dir.file("root");
    makeFolder(root);
    makeFolder(root + "/sub");
    makeFolder(root + "/zdir");
    writeBytes(root + "/sub/inner.txt", "12345");
    ASSERT_EQ(::symlink("..", (root + "/sub/loop").c_str()), 0);
    ASSERT_EQ(::symlink("sub", (root + "/link_to_sub").c_str()), 0);
    ASSERT_EQ(::symlink("missing", (root + "/dangling").c_str()), 0);
    writeBytes(root + "/b.txt", "abc");
    writeBytes(root + "/a.dat", "0123456789");
    writeBytes(root + "/.hidden", "h");
    writeBytes(root + "/Zeta.txt", "");
    writeBytes(root + "/readonly.txt", "r");
    ASSERT_EQ(::chmod((root + "/readonly.txt").c_str(), 0444), 0);

    CFileInfoArray list;
    std::vector<std::string> folderTexts;
    list.SetFolderWindow([&](const std::string &text) { folderTexts.push_back(text); });
    const int count = list.AddDir(pm::HostPath::fromStoredText(root), "*", true, CFileInfoArray::SortNone, true);
    const std::vector<std::string> expected{
        "link_to_sub/", "link_to_sub/inner.txt", "sub/", "sub/inner.txt", "zdir/",
        ".hidden", "Zeta.txt", "a.dat", "b.txt", "readonly.txt",
    };
    EXPECT_EQ(relativePaths(list, root), expected)
        << "sorted by name, loop and dangling link left out";
    EXPECT_EQ(count, static_cast<int>(expected.size()));
    EXPECT_FALSE(list.WasAborted());
    ASSERT_EQ(list.GetSkippedLinks().size(), 1u) << "the dangling link is told, the loop not";
    EXPECT_EQ(list.GetSkippedLinks()[0].path, root + "/dangling");
    ASSERT_EQ(folderTexts.size(), 4u) << "root, link_to_sub, sub, zdir";
    for (const std::string &text : folderTexts) {
        EXPECT_LE(text.size(), 47u) << text;
        EXPECT_EQ(text.back(), '*') << text;
    }

    const struct
    {
        int index;
        uint32_t attributes;
        const char *why;
    } attributes[] = {
        {2, 0x10, "folder"},
        {5, 0x22, "file whose name starts with a dot"},
        {7, 0x20, "plain file"},
        {9, 0x21, "file the owner may not write"},
    };
    for (const auto &row : attributes)
        EXPECT_EQ(list.GetAt(row.index).GetAttributes(), row.attributes) << row.why;

    CFileInfoArray textFiles;
    EXPECT_EQ(
        textFiles.AddDir(pm::HostPath::fromStoredText(root), "*.TXT", true, CFileInfoArray::SortByPathAscending, false), 5);
    EXPECT_EQ(relativePaths(textFiles, root),
              (std::vector<std::string>{"Zeta.txt", "b.txt", "link_to_sub/inner.txt",
                                        "readonly.txt", "sub/inner.txt"}))
        << "pattern applies to files only; sort code 4 orders by path";

    CFileInfoArray flat;
    EXPECT_EQ(flat.AddDir(pm::HostPath::fromStoredText(root), "*.*", false, CFileInfoArray::SortNone, false), 5)
        << "without recursion only the folder's own files; *.* takes dotless names";
    CFileInfoArray missing;
    EXPECT_EQ(missing.AddDir(pm::HostPath::fromStoredText(root + "/nothing"), "*", true, 0, true), 0);
    EXPECT_EQ(missing.AddDir(pm::HostPath::fromStoredText(root + "/b.txt"), "*", true, 0, true), 0) << "a file is no folder";
    EXPECT_EQ(missing.AddDir(pm::HostPath::fromStoredText(""), "*", false, 0, true), 0) << "an empty name is not the root";
}

TEST(FileScan, AbortStopsEveryLevel)
{
    TempDir dir;
    makeFolder(dir.file("a_dir"));
    makeFolder(dir.file("b_dir"));
    writeBytes(dir.file("a_dir/x.txt"), "x");
    writeBytes(dir.file("b_dir/y.txt"), "y");
    writeBytes(dir.file("f.txt"), "f");

    // The flag is raised while the first sub-folder is scanned.
    std::atomic<int> abort{0};
    int folderTexts = 0;
    CFileInfoArray list;
    list.SetFolderWindow([&](const std::string &) {
        if (++folderTexts == 2)
            abort = 1;
    });
    EXPECT_EQ(list.AddDir(pm::HostPath::fromStoredText(dir.path()), "*", true, 0, true, &abort), 1);
    EXPECT_TRUE(list.WasAborted());
    EXPECT_EQ(relativePaths(list, dir.path()), (std::vector<std::string>{"a_dir/"}))
        << "the file passes of both levels are skipped";

    // The user's cancel request, when the scan listens to it.
    pm::RecordingInteraction interaction;
    pm::ScopedUserInteraction scoped(interaction);
    interaction.cancelAfterPolls = 2;
    CFileInfoArray cancelled;
    cancelled.SetAbortOnCancel(true);
    const int count = cancelled.AddDir(pm::HostPath::fromStoredText(dir.path()), "*", true, 0, true);
    EXPECT_TRUE(cancelled.WasAborted());
    EXPECT_LT(count, 5);
    EXPECT_GT(interaction.responsiveCalls, 0);

    interaction.cancelPolls = 0;
    interaction.responsiveCalls = 0;
    CFileInfoArray quiet;
    quiet.SetAbortOnCancel(true);
    quiet.SetNoPump(true);
    EXPECT_EQ(quiet.AddDir(pm::HostPath::fromStoredText(dir.path()), "*", true, 0, true), 5);
    EXPECT_EQ(interaction.responsiveCalls, 0) << "no pumping";
    EXPECT_EQ(interaction.cancelPolls, 0) << "no cancel polling away from the user's thread";

    CFileInfoArray deaf;
    EXPECT_EQ(deaf.AddDir(pm::HostPath::fromStoredText(dir.path()), "*", true, 0, true), 5) << "cancel is ignored unless asked";

    // A build's stop, asked after every entry.
    int asked = 0;
    CFileInfoArray stopped;
    stopped.SetStopQuery([&asked] { return ++asked == 2; });
    EXPECT_EQ(stopped.AddDir(pm::HostPath::fromStoredText(dir.path()), "*", true, 0, true), 1);
    EXPECT_TRUE(stopped.WasAborted());
    EXPECT_EQ(relativePaths(stopped, dir.path()), (std::vector<std::string>{"a_dir/"}));
    EXPECT_EQ(asked, 2) << "nothing is asked after the stop";
}

// Every sub-folder is entered, through every link that leads to it; only a
// link back into a folder being scanned is cut, which would never end.
TEST(FileScan, EveryLinkToAFolderIsEntered)
{
    TempDir dir;
    // Two links to one folder beside it.
    const std::string twice = dir.file("twice");
    makeFolder(twice);
    makeFolder(twice + "/real");
    writeBytes(twice + "/real/f.txt", "f");
    ASSERT_EQ(::symlink("real", (twice + "/b").c_str()), 0);
    ASSERT_EQ(::symlink("real", (twice + "/c").c_str()), 0);
    // Links that lead twice to the next level, four levels deep.
    constexpr int kLevels = 4;
    const std::string fan = dir.file("fan");
    makeFolder(fan);
    for (int level = 0; level <= kLevels; ++level) {
        const std::string folder = fan + "/level" + std::to_string(level);
        makeFolder(folder);
        writeBytes(folder + "/f.txt", "f");
        for (const char *link : {"a", "b"}) {
            if (level < kLevels) {
                ASSERT_EQ(::symlink(("../level" + std::to_string(level + 1)).c_str(),
                                    (folder + "/" + link).c_str()),
                          0);
            }
        }
    }
    // Every way down the fan, in name order: a before b, each folder's
    // sub-folders before its own file.
    std::vector<std::string> fanned;
    const std::function<void(const std::string &, int)> walk = [&](const std::string &below,
                                                                    int level) {
        if (level < kLevels)
            for (const char *link : {"a/", "b/"})
                walk(below + link, level + 1);
        fanned.push_back(below + "f.txt");
    };
    walk("", 0);
    // A link back to the folder above and one to the scan's own folder.
    const std::string loops = dir.file("loops");
    makeFolder(loops);
    makeFolder(loops + "/sub");
    writeBytes(loops + "/sub/f.txt", "f");
    ASSERT_EQ(::symlink("..", (loops + "/sub/up").c_str()), 0);
    ASSERT_EQ(::symlink(loops.c_str(), (loops + "/sub/top").c_str()), 0);

    const struct
    {
        std::string folder;
        std::vector<std::string> found;
        const char *why;
    } rows[] = {
        {twice, {"b/f.txt", "c/f.txt", "real/f.txt"}, "a second link to one folder"},
        {fan + "/level0", fanned, "links fanning out: each way entered"},
        {loops, {"sub/f.txt"}, "a loop is cut where a folder would contain itself"},
    };
    for (const auto &row : rows) {
        CFileInfoArray list;
        const int count = list.AddDir(pm::HostPath::fromNative(row.folder), "*.txt", true,
                                      CFileInfoArray::SortNone, false);
        EXPECT_EQ(relativePaths(list, row.folder), row.found) << row.why;
        EXPECT_EQ(count, static_cast<int>(row.found.size())) << row.why;
        EXPECT_FALSE(list.WasAborted()) << row.why;
        EXPECT_TRUE(list.GetUnreadFolders().empty()) << row.why;
    }
    EXPECT_EQ(fanned.size(), 31u) << "2^5 - 1 ways";
}

// Links that fan out twenty levels deep lead to 2^20 folders: the scan goes
// through them all unless stopped, and a stop ends it at once.
TEST(FileScan, AStopEndsAScanOfLinksFanningOut)
{
    TempDir dir;
    constexpr int kLevels = 20;
    for (int level = 0; level <= kLevels; ++level) {
        const std::string folder = dir.file("level" + std::to_string(level));
        makeFolder(folder);
        writeBytes(folder + "/f.txt", "f");
        for (const char *link : {"a", "b"}) {
            if (level < kLevels) {
                ASSERT_EQ(::symlink(dir.file("level" + std::to_string(level + 1)).c_str(),
                                    (folder + "/" + link).c_str()),
                          0);
            }
        }
    }
    int asked = 0;
    CFileInfoArray list;
    list.SetStopQuery([&asked] { return ++asked == 1000; });
    list.AddDir(pm::HostPath::fromNative(dir.file("level0")), "*.txt", true,
                CFileInfoArray::SortNone, true);
    EXPECT_TRUE(list.WasAborted());
    EXPECT_EQ(asked, 1000) << "nothing is asked after the stop";
    EXPECT_LT(list.GetSize(), 1 << kLevels);
    // The last level is reached through the second link as well as the first.
    std::string second = dir.file("level0");
    for (int level = 1; level < kLevels; ++level)
        second += "/a";
    second += "/b/f.txt";
    EXPECT_TRUE(std::any_of(list.begin(), list.end(),
                            [&](const CFileInfo &info) { return info.GetFilePath() == second; }))
        << second;
}

// A folder the scan cannot open or read leaves its files out: it is kept
// with its path and the reason, for the caller to tell, and shown to the user
// when asked. A named folder that is not there is only an empty scan.
TEST(FileScan, AFolderThatCannotBeReadIsKeptWithTheReason)
{
    TempDir dir;
    const std::string top = dir.file("deep");
    makeFolder(top);
    writeBytes(top + "/top.txt", "t");
    // Seventeen names of 253 bytes: deeper than a path the system opens.
    const std::string name(253, 'd');
    const std::string deepest = pm::test::makeDeepFolders(top, 17, name.size(), "f.txt", "f");
    ASSERT_FALSE(deepest.empty());
    // The first folder of the chain whose path, with its separator, is too long.
    std::string tooLong = top;
    while (tooLong.size() + 1 < PATH_MAX)
        tooLong += "/" + name;
    ASSERT_LE(tooLong.size(), deepest.size());
    writeBytes(dir.file("file.txt"), "x");

    using Unread = std::vector<std::pair<std::string, std::string>>;
    const struct
    {
        std::string folder;
        std::vector<std::string> found;
        Unread unread;
        const char *why;
    } rows[] = {
        {top, {"top.txt"}, {{tooLong, "File name too long"}}, "a sub-folder too deep to open"},
        {deepest, {}, {{deepest, "File name too long"}}, "the named folder too deep to open"},
        {dir.file("missing"), {}, {}, "a named folder that is not there"},
        {dir.file("file.txt"), {}, {}, "a file named as the folder"},
        {dir.file("file.txt/below"), {}, {}, "a name below a file"},
    };
    for (const auto &row : rows) {
        CFileInfoArray list;
        list.AddDir(pm::HostPath::fromNative(row.folder), "*.txt", true,
                    CFileInfoArray::SortNone, false);
        if (row.folder == top)
            EXPECT_EQ(relativePaths(list, top), row.found) << row.why;
        else
            EXPECT_EQ(list.GetSize(), 0) << row.why;
        Unread unread;
        for (const CFileInfoArray::UnreadFolder &folder : list.GetUnreadFolders())
            unread.emplace_back(folder.path, folder.reason);
        EXPECT_EQ(unread, row.unread) << row.why;
        EXPECT_FALSE(list.WasAborted()) << row.why;
    }

    // The next scan of the same list starts afresh; the user is told once,
    // each folder on a line of its own.
    pm::RecordingInteraction interaction;
    pm::ScopedUserInteraction scoped(interaction);
    CFileInfoArray list;
    list.AddDir(pm::HostPath::fromNative(top), "*", true, CFileInfoArray::SortNone, true);
    list.TellUnreadFolders();
    ASSERT_EQ(interaction.messages.size(), 1u);
    EXPECT_EQ(interaction.messages[0].text,
              "Could not read folder: " + tooLong + " (File name too long)");
    EXPECT_EQ(interaction.messages[0].icon, pm::MessageIcon::Warning);
    list.AddDir(pm::HostPath::fromNative(dir.file("missing")), "*", true, 0, true);
    EXPECT_TRUE(list.GetUnreadFolders().empty());
    list.TellUnreadFolders();
    EXPECT_EQ(interaction.messages.size(), 1u) << "nothing to tell";
}

TEST(FileScan, InsertionBySortCode)
{
    TempDir dir;
    writeBytes(dir.file("first"), "55555");
    writeBytes(dir.file("small"), "333");
    writeBytes(dir.file("second"), "22222");
    const std::vector<std::string> names{"first", "small", "second"};

    const struct
    {
        int sortCode;
        std::vector<std::string> order;
        const char *why;
    } rows[] = {
        {CFileInfoArray::SortBySizeAscending, {"small", "second", "first"},
         "equal sizes: newer first"},
        {CFileInfoArray::SortBySizeDescending, {"second", "first", "small"}, "descending"},
        {CFileInfoArray::SortByPathAscending, {"first", "second", "small"}, "by path"},
        {CFileInfoArray::SortByPathDescending, {"small", "second", "first"}, "by path descending"},
        {CFileInfoArray::SortNone, {"first", "small", "second"}, "appended"},
        {1, {"first", "small", "second"}, "code 1 appends"},
    };
    for (const auto &row : rows) {
        CFileInfoArray list;
        for (const std::string &name : names)
            list.AddFile(pm::HostPath::fromNative(dir.file(name)), row.sortCode);
        EXPECT_EQ(relativePaths(list, dir.path()), row.order) << row.why;
    }

    CFileInfoArray list;
    EXPECT_EQ(list.AddFile(pm::HostPath::fromNative(dir.file("absent")), 0), 0);
    EXPECT_EQ(list.GetAt(0).GetAttributes(), 0xFFFFFFFFu) << "a missing file adds an empty record";
    EXPECT_EQ(list.GetAt(0).GetFilePath(), "");
}

TEST(FileScan, RecordPartsTimesAndStatus)
{
    TempDir dir;
    const std::string path = dir.file("report.final.txt");
    writeBytes(path, "abc");
    const struct timespec times[2] = {{1000000000, 0}, {1200000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

    CFileInfo info;
    ASSERT_TRUE(info.Create(pm::HostPath::fromNative(path), 7));
    EXPECT_EQ(info.GetUserValue(), 7);
    EXPECT_EQ(info.GetFileDrive(), "");
    EXPECT_EQ(info.GetFileDir(), dir.path() + "/");
    EXPECT_EQ(info.GetFolderPath(), dir.path() + "/");
    EXPECT_EQ(info.GetFileTitle(), "report.final");
    EXPECT_EQ(info.GetFileExt(), ".txt");
    EXPECT_EQ(info.GetFileName(), "report.final.txt");
    EXPECT_EQ(info.GetLastAccessTime(), 1000000000);
    EXPECT_EQ(info.GetLastWriteTime(), 1200000000);
    EXPECT_EQ(info.GetCreationTime(), 1200000000) << "creation time is the last write time";

    const CFileInfo before = info;
    EXPECT_FALSE(info.Create(pm::HostPath::fromNative(dir.file("absent")), 1));
    EXPECT_EQ(info.GetFilePath(), before.GetFilePath()) << "a missing file leaves the record";

    // A time before 1970 is 0, not the day the scan runs.
    const struct timespec old[2] = {{-86400 * 365, 0}, {-5, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
    ASSERT_TRUE(info.Create(pm::HostPath::fromNative(path)));
    EXPECT_EQ(info.GetLastWriteTime(), 0);
    EXPECT_EQ(info.GetCreationTime(), 0);
    EXPECT_EQ(info.GetLastAccessTime(), 0);

    // A record of a Windows-style path splits the same way.
    struct stat fake {};
    fake.st_mode = S_IFREG | 0644;
    CFileInfo windows;
    windows.CreateFromFindData(fake, "setup.exe", "C:\\Output\\Disk1\\");
    EXPECT_EQ(windows.GetFileDrive(), "C:");
    EXPECT_EQ(windows.GetFileDir(), "\\Output\\Disk1\\");
    EXPECT_EQ(windows.GetFolderPath(), "C:\\Output\\Disk1\\");
    EXPECT_EQ(windows.GetFileExt(), ".exe");

    pm::FileStatus status;
    ASSERT_TRUE(GetFileStatus(path, status));
    EXPECT_EQ(status.name, path);
    EXPECT_EQ(status.size, 3u);
    EXPECT_EQ(status.attributes, 0x20);
    EXPECT_EQ(status.lastWriteTime, 0);
    ASSERT_TRUE(GetFileStatus(dir.path(), status));
    EXPECT_EQ(status.attributes, 0x10);
    EXPECT_FALSE(GetFileStatus(dir.file("absent"), status));
    EXPECT_EQ(status.name, "");

    std::string full;
    ASSERT_TRUE(GetFullFilePath(full, dir.path() + "/x/../y"));
    EXPECT_EQ(full, dir.path() + "/y");
    ASSERT_TRUE(GetFullFilePath(full, "rel"));
    EXPECT_EQ(full, std::filesystem::current_path().string() + "/rel");
}

// A file's time is held in the years the setup's runtime takes: one in a
// year after 2037 keeps its month, day and time of day in 2037; one before
// 1970 is 0.
TEST(FileScan, FileTimesAfter2037AreHeldIn2037)
{
    const struct
    {
        int64_t seconds;
        int64_t recorded;
        const char *why;
    } rows[] = {
        {0, 0, "1970-01-01 00:00:00, the first moment"},
        {-1, 0, "1969-12-31 23:59:59, before 1970"},
        {1, 1, "1970-01-01 00:00:01"},
        {2145916799, 2145916799, "2037-12-31 23:59:59, the last moment kept as it is"},
        {2147483648, 2115947648, "2038-01-19 03:14:08 becomes 2037-01-19 03:14:08"},
        {2160210030, 2128674030, "2038-06-15 10:20:30 becomes 2037-06-15 10:20:30"},
        {4337576430, 2128674030, "2107-06-15 10:20:30 becomes 2037-06-15 10:20:30"},
        {4359960000, 2119521600, "2108-02-29 12:00:00 becomes 2037-03-01 12:00:00"},
        {32503680000, 2114380800, "3000-01-01 00:00:00 becomes 2037-01-01 00:00:00"},
        {INT64_MAX, 2145916799, "beyond any calendar: the last moment of 2037"},
    };
    for (const auto &row : rows) {
        const struct timespec time = {static_cast<time_t>(row.seconds), 500000000};
        EXPECT_EQ(ConvertFileTime(time), row.recorded) << row.why;
    }

    // A file's record and its status hold the same.
    TempDir dir;
    const std::string path = dir.file("future.txt");
    writeBytes(path, "abc");
    const struct timespec times[2] = {{4359960000, 0}, {4337576430, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    CFileInfo info;
    ASSERT_TRUE(info.Create(pm::HostPath::fromNative(path)));
    EXPECT_EQ(info.GetLastAccessTime(), 2119521600);
    EXPECT_EQ(info.GetLastWriteTime(), 2128674030);
    pm::FileStatus status;
    ASSERT_TRUE(GetFileStatus(path, status));
    EXPECT_EQ(status.lastWriteTime, 2128674030);
    EXPECT_EQ(status.creationTime, 2128674030);
}

TEST(FileScan, ChecksumAndCrcWorkers)
{
    TempDir dir;
    const std::string path = dir.file("abc");
    writeBytes(path, "abc");
    CFileInfo info;
    ASSERT_TRUE(info.Create(pm::HostPath::fromNative(path)));
    EXPECT_EQ(info.GetCRC(0, true), 0x352441C2u) << "the standard CRC-32 of abc";
    ::unlink(path.c_str());
    EXPECT_EQ(info.GetCRC(0, false), 0x352441C2u) << "asked again: no reading";
    EXPECT_EQ(info.GetChecksum(0, true), 0u) << "the file is gone: nothing read";

    const std::string eight = dir.file("eight");
    writeBytes(eight, "abcdefgh");
    ASSERT_TRUE(info.Create(pm::HostPath::fromNative(eight)));
    std::atomic<int64_t> progress{0};
    EXPECT_EQ(info.GetChecksum(3, true, nullptr, &progress), 0x64636261u) << "rounded up to 4";
    EXPECT_EQ(progress.load(), 4);
    EXPECT_EQ(info.GetChecksum(8, false, nullptr, &progress), 0x64636261u + 0x68676665u);
    EXPECT_EQ(progress.load(), 8);

    const std::string five = dir.file("five");
    writeBytes(five, "abcde");
    ASSERT_TRUE(info.Create(pm::HostPath::fromNative(five)));
    EXPECT_EQ(info.GetChecksum(0, true), 0x64636261u + 0x65u) << "a short last word";

    std::atomic<int> abort{1};
    EXPECT_EQ(info.GetCRC(0, true, &abort), 0xFFFFFFFFu) << "an aborted block is not used";
    EXPECT_EQ(info.GetCRC(0, false), 0x8587D865u) << "continues later; CRC-32 of abcde";

    const std::string empty = dir.file("empty");
    writeBytes(empty, "");
    ASSERT_TRUE(info.Create(pm::HostPath::fromNative(empty)));
    EXPECT_EQ(info.GetCRC(0, true), 0u);
}

TEST(FileScan, PathRootsAndCompactDisplay)
{
    const struct
    {
        const char *path;
        const char *root;
    } roots[] = {
        {"C:\\dir\\file.txt", "C:\\"},
        {"/home/user/file", "/"},
        {"\\\\server\\share\\dir\\x", "\\\\server\\share\\"},
        {"//server/share/dir", "//server/share/"},
        {"\\\\server\\share", "\\\\server\\share"},
        {"file.txt", "file.txt"},
        {"C:", "C:"},
    };
    for (const auto &row : roots)
        EXPECT_EQ(GetPathRoot(row.path), row.root) << row.path;

    const std::string exact47 = "C:\\" + std::string(38, 'a') + "\\x.txt";
    ASSERT_EQ(exact47.size(), 47u);
    const struct
    {
        std::string path;
        int max;
        const char *shown;
        const char *why;
    } rows[] = {
        {exact47, 47, exact47.c_str(), "not longer than the maximum"},
        {"C:\\Program Files\\Brackwater\\Pellmoor\\Data\\Themes\\Default\\theme.xml", 47,
         "C:\\Program Files\\Brackwater\\...\\theme.xml", "drive, leading folders that fit, name"},
        {"/home/user/projects/pellmoor/data/screens/welcome_screen.xml", 30,
         "/home/.../welcome_screen.xml", "host path"},
        {"/home/user/projects/pellmoor/data/screens/welcome_screen.xml", 20,
         "/.../welcome_screen.xml", "the name alone is too long"},
        {"\\\\fileserver\\installers\\product\\release\\setup.exe", 40,
         "\\\\fileserver\\installers\\...\\setup.exe", "share"},
        {"\\\\fileserver_with_a_long_name_and_nothing_else", 10,
         "\\\\fileserver_with_a_long_name_and_nothing_else", "no separator after the server"},
        {"C:\\a_file_name_that_is_long.txt", 10, "C:\\a_file_name_that_is_long.txt",
         "no folder to drop"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(CompactDisplayPath(row.path, row.max), row.shown) << row.why;
}

// A scan on this host may find "a\b.txt" beside a folder "a" holding "b.txt":
// each record is read from its own file, never from the other one.
TEST(FileScan, NamesWithBackslashReadTheirOwnFile)
{
    TempDir dir;
    makeFolder(dir.file("a"));
    writeBytes(dir.file("a\\b.txt"), "abc");
    writeBytes(dir.file("a/b.txt"), "abcde");

    CFileInfoArray list;
    list.AddDir(pm::HostPath::fromStoredText(dir.path()), "*.txt", true, CFileInfoArray::SortByPathAscending, false);
    struct Row {
        std::string relative;
        uint64_t size;
        uint32_t crc;
        uint32_t checksum;
    };
    const std::vector<Row> rows = {
        {"a/b.txt", 5, 0x8587D865u, 0x64636261u + 0x65u},
        {"a\\b.txt", 3, 0x352441C2u, 0x00636261u},
    };
    ASSERT_EQ(relativePaths(list, dir.path()), (std::vector<std::string>{"a/b.txt", "a\\b.txt"}));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        CFileInfo info = list[static_cast<int>(i)];
        EXPECT_EQ(info.GetLength(), rows[i].size) << rows[i].relative;
        EXPECT_EQ(info.GetCRC(0, true), rows[i].crc) << rows[i].relative;
        EXPECT_EQ(info.GetChecksum(0, true), rows[i].checksum) << rows[i].relative;
        pm::FileStatus status;
        ASSERT_TRUE(GetFileStatus(info.GetFilePath(), status)) << rows[i].relative;
        EXPECT_EQ(status.size, rows[i].size) << rows[i].relative;
    }
}

TEST(FileScan, OneFileBelowAFolderWhoseNameHoldsABackslashIsItself)
{
    // "x\y" is one folder here; "x/y/f.txt" is another file.
    TempDir dir;
    makeFolder(dir.file("x"));
    makeFolder(dir.file("x\\y"));
    makeFolder(dir.file("x/y"));
    writeBytes(dir.file("x\\y/f.txt"), "abc");
    writeBytes(dir.file("x/y/f.txt"), "abcde");
    const pm::HostPath path = pm::HostPath::fromNative(dir.file("x\\y/f.txt"));

    const struct
    {
        const char *how;
        std::function<CFileInfo()> record;
    } rows[] = {
        {"a record of its own",
         [&] {
             CFileInfo info;
             EXPECT_TRUE(info.Create(path));
             return info;
         }},
        {"a record added to a list",
         [&] {
             CFileInfoArray list;
             list.AddFile(path, CFileInfoArray::SortNone);
             return list.GetAt(0);
         }},
    };
    for (const auto &row : rows) {
        const CFileInfo info = row.record();
        EXPECT_EQ(info.GetFilePath(), path.native()) << row.how;
        EXPECT_EQ(info.GetLength(), 3u) << row.how;
        EXPECT_EQ(info.GetFileName(), "f.txt") << row.how;
    }
}

// A scan takes regular files only: a named pipe (which no writer may ever
// feed) and a link to a device are not files a build could read.
TEST(FileScan, OnlyRegularFilesAndFoldersAreFound)
{
    TempDir dir;
    makeFolder(dir.file("sub"));
    writeBytes(dir.file("sub/inner.txt"), "12345");
    writeBytes(dir.file("own.txt"), "123");
    ASSERT_EQ(::mkfifo(dir.file("pipe.txt").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(dir.file("sub/pipe.txt").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", dir.file("zero.txt").c_str()), 0);

    CFileInfoArray list;
    list.AddDir(pm::HostPath::fromNative(dir.path()), "*.*", true, CFileInfoArray::SortNone, true);
    EXPECT_EQ(relativePaths(list, dir.path()),
              (std::vector<std::string>{"sub/", "sub/inner.txt", "own.txt"}));
}

// A link that leads nowhere (to nothing, through a file, round a loop of
// links) has nothing to take, but is never passed over without a word: the
// scan keeps it with the reason, where it could have been taken, and goes on.
TEST(FileScan, ALinkThatLeadsNowhereIsKeptWithTheReason)
{
    TempDir dir;
    const std::string root = dir.file("root");
    makeFolder(root);
    makeFolder(root + "/sub");
    writeBytes(root + "/a.txt", "a");
    writeBytes(root + "/sub/b.txt", "b");
    ASSERT_EQ(::symlink("missing.txt", (root + "/gone.txt").c_str()), 0);
    ASSERT_EQ(::symlink("a.txt/below", (root + "/through.txt").c_str()), 0);
    ASSERT_EQ(::symlink("round2.txt", (root + "/round1.txt").c_str()), 0);
    ASSERT_EQ(::symlink("round1.txt", (root + "/round2.txt").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", (root + "/sub/folder").c_str()), 0);
    ASSERT_EQ(::symlink("missing.dat", (root + "/gone.dat").c_str()), 0);
    const std::string nothing = pm::errorText(ENOENT);
    const std::string loop = pm::errorText(ELOOP);
    const std::string notFolder = pm::errorText(ENOTDIR);

    using Skipped = std::vector<std::pair<std::string, std::string>>;
    const struct
    {
        std::string pattern;
        bool recurse;
        std::vector<std::string> found;
        Skipped skipped;
        const char *why;
    } rows[] = {
        {"*.txt", true, {"sub/b.txt", "a.txt"},
         {{"gone.dat", nothing}, {"gone.txt", nothing}, {"round1.txt", loop},
          {"round2.txt", loop}, {"through.txt", notFolder}, {"sub/folder", nothing}},
         "entering sub-folders, any link could have been a folder"},
        {"*.txt", false, {"a.txt"},
         {{"gone.txt", nothing}, {"round1.txt", loop}, {"round2.txt", loop},
          {"through.txt", notFolder}},
         "in one folder, those the pattern fits"},
        {"*.ini", false, {}, {}, "none the pattern fits"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        CFileInfoArray list;
        list.AddDir(pm::HostPath::fromNative(root), row.pattern, row.recurse,
                    CFileInfoArray::SortNone, false);
        EXPECT_EQ(relativePaths(list, root), row.found);
        Skipped skipped;
        for (const CFileInfoArray::SkippedLink &link : list.GetSkippedLinks())
            skipped.emplace_back(link.path.substr(root.size() + 1), link.reason);
        EXPECT_EQ(skipped, row.skipped);
        EXPECT_TRUE(list.GetUnreadFolders().empty());
        EXPECT_FALSE(list.WasAborted());
    }

    // The user is told of them with the folders that could not be read.
    pm::RecordingInteraction interaction;
    pm::ScopedUserInteraction scoped(interaction);
    CFileInfoArray list;
    list.AddDir(pm::HostPath::fromNative(root), "gone.*", false, CFileInfoArray::SortNone, false);
    list.TellUnreadFolders();
    ASSERT_EQ(interaction.messages.size(), 1u);
    EXPECT_EQ(interaction.messages[0].text,
              "Skipped a link that leads nowhere: " + root + "/gone.dat (" + nothing + ")\n"
              "Skipped a link that leads nowhere: " + root + "/gone.txt (" + nothing + ")");
    EXPECT_EQ(interaction.messages[0].icon, pm::MessageIcon::Warning);
}

// A folder that may be listed but not entered (mode 0444) names its files
// but lets no one look at them: the scan cannot take them, and says so as it
// does for a folder that cannot be listed (mode 0000), whether it lies below
// the scanned folder or is that folder. A link that leads into such a folder
// cannot be followed, and is told too. Root enters any folder, so the scans
// run as an ordinary user.
TEST(FileScan, AFolderThatCanBeListedButNotEnteredIsUnread)
{
    TempDir dir;
    const std::string root = dir.file("root");
    makeFolder(root);
    writeBytes(root + "/top.txt", "t");
    makeFolder(root + "/open");
    writeBytes(root + "/open/ok.txt", "o");
    makeFolder(root + "/listed");
    writeBytes(root + "/listed/inner.txt", "i");
    makeFolder(root + "/closed");
    writeBytes(root + "/closed/inner.txt", "c");
    ASSERT_EQ(::symlink("listed/inner.txt", (root + "/via.txt").c_str()), 0);
    const std::string listedTop = dir.file("listed-top");
    makeFolder(listedTop);
    writeBytes(listedTop + "/a.txt", "a");
    for (const std::string &folder : {root + "/listed", listedTop})
        ASSERT_EQ(::chmod(folder.c_str(), 0444), 0);
    ASSERT_EQ(::chmod((root + "/closed").c_str(), 0000), 0);

    // Each scan as lines: "found <path>" and "unread <text>".
    const auto scan = [](const std::string &folder) {
        CFileInfoArray list;
        list.AddDir(pm::HostPath::fromNative(folder), "*.txt", true, CFileInfoArray::SortNone,
                    false);
        std::string lines;
        for (const CFileInfo &info : list)
            lines += "found " + info.GetFilePath() + "\n";
        for (const CFileInfoArray::UnreadFolder &unread : list.GetUnreadFolders())
            lines += "unread " + CFileInfoArray::UnreadFolderText(unread) + "\n";
        return lines;
    };
    const std::string denied = pm::errorText(EACCES);
    const struct
    {
        std::string folder;
        std::string told;
        const char *why;
    } rows[] = {
        {root,
         "found " + root + "/open/ok.txt\nfound " + root + "/top.txt\n"
         "unread Could not follow link: " + root + "/via.txt (" + denied + ")\n"
         "unread Could not read folder: " + root + "/closed (" + denied + ")\n"
         "unread Could not read folder: " + root + "/listed (" + denied + ")\n",
         "sub-folders listed but not entered, or not listed"},
        {listedTop, "unread Could not read folder: " + listedTop + " (" + denied + ")\n",
         "the scanned folder listed but not entered"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        std::string told;
        std::string why;
        if (!pm::test::runAsOrdinaryUser({row.folder}, [&] { return scan(row.folder); }, told,
                                         why))
            GTEST_SKIP() << why;
        EXPECT_EQ(told, row.told);
    }
}

// A build's scan of a folder reference leaves out its own output folder,
// wherever links lead: the files in it and below it (and, where folders are
// taken, its folders), reached by their own names or through a link to a
// folder or a file there; counted, and nothing else is left out.
TEST(FileScan, TheLeftOutFolderIsLeftOutWhereverLinksLead)
{
    TempDir dir;
    const std::string tree = dir.file("tree");
    makeFolder(tree);
    writeBytes(tree + "/a.txt", "a");
    makeFolder(tree + "/out");
    writeBytes(tree + "/out/setup.exe", "s");
    makeFolder(tree + "/out/old");
    writeBytes(tree + "/out/old/setup.exe", "o");
    makeFolder(tree + "/outside");
    writeBytes(tree + "/outside/b.txt", "b");
    // Links from elsewhere in the tree into the output folder.
    ASSERT_EQ(::symlink("../out", (tree + "/outside/to-out").c_str()), 0);
    ASSERT_EQ(::symlink("../out/setup.exe", (tree + "/outside/setup-link.exe").c_str()), 0);
    ASSERT_EQ(::symlink((tree + "/outside/b.txt").c_str(), (tree + "/out/b-link.txt").c_str()),
              0);
    // The output folder reached through a link above the scanned folder.
    ASSERT_EQ(::symlink("tree", dir.file("tree-link").c_str()), 0);

    const std::vector<std::string> all{"out/old/setup.exe",
                                       "out/b-link.txt",
                                       "out/setup.exe",
                                       "outside/to-out/old/setup.exe",
                                       "outside/to-out/b-link.txt",
                                       "outside/to-out/setup.exe",
                                       "outside/b.txt",
                                       "outside/setup-link.exe",
                                       "a.txt"};
    const std::vector<std::string> withoutOut{"out/b-link.txt", "outside/to-out/b-link.txt",
                                              "outside/b.txt", "a.txt"};
    const struct
    {
        std::string scanned;
        std::string leftOut;
        bool folders;
        std::vector<std::string> found;
        int leftOutCount;
        const char *why;
    } rows[] = {
        {tree, "", false, all, 0, "nothing left out"},
        {tree, dir.file("missing"), false, all, 0, "a left-out folder that is not there"},
        {tree, tree + "/out", false, withoutOut, 5,
         "its files, by name and through links; a link there that leads out is taken"},
        {tree, dir.file("tree-link/out/"), false, withoutOut, 5,
         "the left-out folder named through a link"},
        {dir.file("tree-link"), tree + "/out", false, withoutOut, 5,
         "the scanned folder named through a link"},
        {tree, tree + "/out", true,
         {"out/b-link.txt", "outside/", "outside/to-out/b-link.txt", "outside/b.txt", "a.txt"},
         9, "and its folders, where folders are taken"},
        {tree + "/out", tree, false, {}, 3, "the scanned folder lies in it"},
        {tree + "/out", tree + "/out", false, {"b-link.txt"}, 2, "the scanned folder is it"},
        {tree, tree + "/outside", false,
         {"out/old/setup.exe", "out/setup.exe", "outside/to-out/old/setup.exe",
          "outside/to-out/setup.exe", "outside/setup-link.exe", "a.txt"},
         3, "a link in it that leads out is taken"},
    };
    for (const auto &row : rows) {
        CFileInfoArray list;
        list.SetLeftOutFolder(pm::HostPath::fromNative(row.leftOut));
        const int count = list.AddDir(pm::HostPath::fromNative(row.scanned), "*", true,
                                      CFileInfoArray::SortNone, row.folders);
        EXPECT_EQ(relativePaths(list, row.scanned), row.found) << row.why;
        EXPECT_EQ(count, static_cast<int>(row.found.size())) << row.why;
        EXPECT_EQ(list.GetLeftOutCount(), row.leftOutCount) << row.why;
    }
}

// A scan that tells the links it follows out of its folder takes what they
// lead to and keeps the first link of each way out with where it leads:
// never one back into the folder, nor a second link met beyond the first.
TEST(FileScan, TheLinksFollowedOutOfTheFolderAreKeptWithWhereTheyLead)
{
    TempDir dir;
    const std::string tree = dir.file("tree");
    const std::string home = dir.file("home");
    makeFolder(tree);
    makeFolder(tree + "/inner");
    writeBytes(tree + "/inner/a.txt", "a");
    makeFolder(home);
    makeFolder(home + "/docs");
    writeBytes(home + "/docs/secret.txt", "s");
    writeBytes(home + "/key.txt", "k");
    ASSERT_EQ(::symlink("../home", (tree + "/up").c_str()), 0);
    ASSERT_EQ(::symlink("../../home/key.txt", (tree + "/inner/key-link.txt").c_str()), 0);
    ASSERT_EQ(::symlink("inner", (tree + "/same").c_str()), 0);
    ASSERT_EQ(::symlink("docs", (home + "/again").c_str()), 0);
    ASSERT_EQ(::symlink("tree", dir.file("tree-link").c_str()), 0);

    for (const std::string &scanned : {tree, dir.file("tree-link")}) {
        CFileInfoArray list;
        list.SetTellLinksFollowedOut(true);
        list.AddDir(pm::HostPath::fromNative(scanned), "*.txt", true, CFileInfoArray::SortNone,
                    false);
        EXPECT_EQ(relativePaths(list, scanned),
                  (std::vector<std::string>{"inner/a.txt", "inner/key-link.txt", "same/a.txt",
                                            "same/key-link.txt", "up/again/secret.txt",
                                            "up/docs/secret.txt", "up/key.txt"}))
            << "everything a link leads to is taken";
        std::vector<std::string> told;
        for (const CFileInfoArray::LinkLeadingOut &out : list.GetLinksFollowedOut())
            told.push_back(out.path + " -> " + out.leadsTo);
        EXPECT_EQ(told, (std::vector<std::string>{
                            scanned + "/inner/key-link.txt -> " + home + "/key.txt",
                            scanned + "/same/key-link.txt -> " + home + "/key.txt",
                            scanned + "/up -> " + home}))
            << scanned;
    }

    CFileInfoArray quiet;
    quiet.AddDir(pm::HostPath::fromNative(tree), "*.txt", true, CFileInfoArray::SortNone, false);
    EXPECT_TRUE(quiet.GetLinksFollowedOut().empty()) << "kept only when asked";
}

// A scan holds the folders on its way down and opens each sub-folder by its
// name in the one above it; past as many as it holds, by its path. A tree
// deeper than that is found whole, in order, and a folder whose path is too
// long to open is still one that cannot be read.
TEST(FileScan, ATreeDeeperThanTheFoldersHeldIsFoundWhole)
{
    TempDir dir;
    constexpr int kLevels = 300;
    std::string folder = dir.file("deep");
    makeFolder(folder);
    std::vector<std::string> expected;
    std::string below;
    for (int level = 0; level < kLevels; ++level) {
        writeBytes(folder + "/f.txt", "f");
        expected.insert(expected.begin(), below + "f.txt");
        folder += "/d";
        below += "d/";
        makeFolder(folder);
    }
    CFileInfoArray list;
    EXPECT_EQ(list.AddDir(pm::HostPath::fromNative(dir.file("deep")), "*.txt", true,
                          CFileInfoArray::SortNone, false),
              kLevels);
    EXPECT_EQ(relativePaths(list, dir.file("deep")), expected);
    EXPECT_TRUE(list.GetUnreadFolders().empty());
}

// A scan takes nothing through a link of another user's, whoever scans (the
// build's folder references, the designer's themes, languages, plugins and
// slide shows): such a link among the entries, at a file's or a folder's
// name, or on the way of the author's own link, is neither entered nor
// listed and is kept with the refusal, which names it, where it leads and
// its owner, and told with what the scan could not read; the folder given,
// reached through one, is a folder that cannot be read. The author's own
// links are followed.
TEST(FileScan, AScanTakesNothingThroughAnotherUsersLink)
{
    TempDir dir;
    const std::string base = std::filesystem::canonical(dir.path()).string();
    const std::string tree = base + "/tree";
    const std::string home = base + "/home";
    makeFolder(tree);
    makeFolder(home);
    makeFolder(home + "/keys");
    makeFolder(home + "/docs");
    writeBytes(tree + "/a.txt", "the team's");
    writeBytes(home + "/secret.txt", "the author's secret");
    writeBytes(home + "/keys/id_rsa", "the author's key");
    writeBytes(home + "/docs/notes.txt", "the author's notes");
    std::string why;
    if (!pm::test::makeOthersLink(home + "/secret.txt", tree + "/theirs.txt", why) ||
        !pm::test::makeOthersLink(home + "/keys", tree + "/keys", why) ||
        !pm::test::makeOthersLink(tree, base + "/shared", why))
        GTEST_SKIP() << why;
    ASSERT_EQ(::symlink((home + "/docs").c_str(), (tree + "/mine").c_str()), 0);
    ASSERT_EQ(::symlink("keys/id_rsa", (tree + "/mine-to-theirs").c_str()), 0);
    const std::string owner = pm::ownerName(pm::test::kAnotherUser);
    const auto refusal = [&](const std::string &link, const std::string &target) {
        return "The link \"" + link + "\" to \"" + target + "\" belongs to another user (" +
               owner + ") and is not followed";
    };

    CFileInfoArray list;
    list.AddDir(pm::HostPath::fromNative(tree), "*", true, CFileInfoArray::SortNone, false);
    EXPECT_EQ(relativePaths(list, tree), (std::vector<std::string>{"mine/notes.txt", "a.txt"}));
    std::vector<std::string> refused;
    for (const CFileInfoArray::SkippedLink &link : list.GetRefusedLinks())
        refused.push_back(CFileInfoArray::RefusedLinkText(link));
    EXPECT_EQ(refused,
              (std::vector<std::string>{
                  "Skipped a link: " + tree + "/keys (" + refusal(tree + "/keys", home + "/keys") +
                      ")",
                  "Skipped a link: " + tree + "/mine-to-theirs (" +
                      refusal(tree + "/keys", home + "/keys") + ")",
                  "Skipped a link: " + tree + "/theirs.txt (" +
                      refusal(tree + "/theirs.txt", home + "/secret.txt") + ")"}));
    EXPECT_TRUE(list.GetUnreadFolders().empty());
    EXPECT_TRUE(list.GetSkippedLinks().empty());
    // A scan whose caller keeps no report of its own tells the user of them.
    pm::RecordingInteraction interaction;
    pm::ScopedUserInteraction scoped(interaction);
    list.TellUnreadFolders();
    ASSERT_EQ(interaction.messages.size(), 1u);
    EXPECT_EQ(interaction.messages[0].text, refused[0] + "\n" + refused[1] + "\n" + refused[2]);

    CFileInfoArray through;
    EXPECT_EQ(through.AddDir(pm::HostPath::fromNative(base + "/shared"), "*", true,
                             CFileInfoArray::SortNone, false),
              0);
    ASSERT_EQ(through.GetUnreadFolders().size(), 1u);
    EXPECT_EQ(CFileInfoArray::UnreadFolderText(through.GetUnreadFolders().front()),
              "Could not read folder: " + base + "/shared (" + refusal(base + "/shared", tree) +
                  ")");

    // A scan whose caller has no report of its own tells the links it
    // refused with the folders it could not read.
    pm::RecordingInteraction told;
    {
        const pm::ScopedUserInteraction scope(told);
        list.TellUnreadFolders();
    }
    ASSERT_EQ(told.messages.size(), 1u);
    EXPECT_EQ(told.messages[0].text, refused[0] + "\n" + refused[1] + "\n" + refused[2]);
}
