/*
 * Runs CBWCopyFiles and CBWDeleteFiles on real folders and compares the result code, the log, the
 * failed paths and what is left on disk. A test builds a Tree, fills the public fields of a
 * recording subclass, calls Run and then looks at the outcome. The callbacks for progress, shown
 * names and log lines run inside Run, so some tests use them to abort or to swap a folder for a
 * link at an exact moment. Trash tests share one trash folder and must empty it themselves.
 */
#include "foundation/files/CBWCopyFiles.h"
#include "foundation/files/CBWDeleteFiles.h"

#include "platform/HostFile.h"
#include "platform/Trash.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>

using pm::test::readBytes;
using pm::test::TempDir;
using pm::test::writeBytes;
namespace fs = std::filesystem;

namespace {

pm::HostPath host(const std::string &native)
{
    return pm::HostPath::fromNative(native);
}

using CopyLines = std::vector<std::string>;

// Keeps the log lines in the order they come, so a test can compare a whole run at once.
class RecordingCopy : public CBWCopyFiles
{
public:
    void OnLog(std::string line) override { log.push_back(std::move(line)); }
    CopyLines log;
};

class RecordingDelete : public CBWDeleteFiles
{
public:
    void OnLog(std::string line) override { log.push_back(std::move(line)); }
    CopyLines log;
};

// src/a.txt, src/b.dat, src/.hidden.txt, src/sub/c.txt, src/sub/deep/d.txt,
// and an empty folder dst, in the temporary folder or in a folder `base` below it.
struct Tree
{
    // The base is put straight in front of "src" and "dst", so it must end with a slash, as in
    // "a\\b/".
    explicit Tree(std::string base = {}) : base(std::move(base))
    {
        fs::create_directories(src("sub/deep"));
        fs::create_directories(dst());
        // The sizes serve the byte counts: the .txt files hold 5 + 6 + 2 + 4 = 17 bytes, and b.dat
        // adds 3 that the mask "*.txt" must leave out.
        writeBytes(src("a.txt"), "aaaaa");
        writeBytes(src("b.dat"), "bbb");
        writeBytes(src(".hidden.txt"), "hidden");
        writeBytes(src("sub/c.txt"), "cc");
        writeBytes(src("sub/deep/d.txt"), "dddd");
    }
    std::string src(const std::string &name = {}) const
    {
        return name.empty() ? dir.file(base + "src") : dir.file(base + "src/" + name);
    }
    std::string dst(const std::string &name = {}) const
    {
        return name.empty() ? dir.file(base + "dst") : dir.file(base + "dst/" + name);
    }
    TempDir dir;
    std::string base;
};

// Gives names relative to the folder, with "/" after folders, sorted because the order of a
// directory scan is not fixed. A link to a folder also gets the "/", but its content is not
// listed, since the iterator does not enter linked folders.
std::vector<std::string> filesBelow(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        names.push_back(name + (entry.is_directory() ? "/" : ""));
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// Each row breaks one rule, and the log must name it between the start and end lines. The failed
// path is the destination when its folder is missing (code 4) and the source otherwise.
TEST(CopyFiles, ChecksComeInOrderWithTheirCodesAndTexts)
{
    Tree tree;
    // This folder has to exist: the check for a missing destination folder comes before the one
    // for characters, so without it the row would end with code 4 instead of 2.
    fs::create_directory(tree.dir.file("d|x"));
    const struct
    {
        std::string source;
        std::string destination;
        int code;
        CopyLines lines;
        std::string failed;
    } rows[] = {
        {"", tree.dst(), 1, {"Source was empty", "Invalid source"}, ""},
        {"/ab", tree.dst(), 1, {"Source was less than 4 characters", "Invalid source"}, "/ab"},
        {"src/a.txt", tree.dst(), 1, {"Source did not have drive specifier", "Invalid source"},
         "src/a.txt"},
        {tree.src("sub/"), tree.dst(), 1, {"Source ends with a slash", "Invalid source"},
         tree.src("sub/")},
        {tree.src("a|b.txt"), tree.dst(), 1,
         {"Source contains invalid character", "Invalid source"},
         tree.src("a|b.txt")},
        {tree.src("a.txt"), tree.dst("nowhere/"), 4, {"The destination directory doesn't exist"},
         tree.dst("nowhere/")},
        {tree.src("a.txt"), tree.dst("nowhere/x.txt"), 4,
         {"The destination directory doesn't exist"}, tree.dst("nowhere/x.txt")},
        {tree.src("a.txt"), "", 4, {"The destination directory doesn't exist"}, ""},
        {tree.src("a.txt"), tree.dir.file("d|x"), 2,
         {"Destination contains invalid character", "Invalid destination"}, tree.src("a.txt")},
        {tree.src("*.txt"), tree.dst("one.txt"), 2,
         {"Source includes wildcards but destination has a file name at the end",
          "Invalid destination"},
         tree.src("*.txt")},
        {tree.src("sub"), tree.dst(), 3, {"The source file(s) doesn't exist"}, tree.src("sub")},
        {tree.src("none.txt"), tree.dst(), 3, {"The source file(s) doesn't exist"},
         tree.src("none.txt")},
        {tree.src("*.none"), tree.dst(), 3, {"The source file(s) doesn't exist"},
         tree.src("*.none")},
    };
    for (const auto &row : rows) {
        RecordingCopy copy;
        const pm::HostPath source = host(row.source);
        const bool pattern = source.fileName().find_first_of("*?") != std::string_view::npos;
        copy.m_source = pattern ? source.folder() : source;
        copy.m_mask = pattern ? std::string(source.fileName()) : std::string();
        copy.m_destination = host(row.destination);
        EXPECT_EQ(copy.Run(), row.code) << row.source << " -> " << row.destination;
        CopyLines expected{"Start copying files"};
        expected.insert(expected.end(), row.lines.begin(), row.lines.end());
        expected.push_back("End copying files");
        EXPECT_EQ(copy.log, expected) << row.source << " -> " << row.destination;
        EXPECT_EQ(copy.m_failedPaths, row.failed) << row.source;
    }
    EXPECT_EQ(filesBelow(tree.dst()), CopyLines{}) << "no check touches the disk";
}

TEST(CopyFiles, PatternWithSubFoldersRecreatesTheTree)
{
    Tree tree;
    RecordingCopy copy;
    copy.m_source = host(tree.src());
    copy.m_mask = "*.txt";
    copy.m_destination = host(tree.dst() + "/");
    copy.m_recurse = true;
    std::vector<int> positions;
    std::vector<std::string> shown;
    copy.m_progressBar = [&](int p) { positions.push_back(p); };
    copy.m_sourceWindow = [&](const std::string &text) { shown.push_back(text); };
    // Wide enough for the path to be shown whole, as the check on the first shown text expects.
    copy.m_displayLength = 200;
    ASSERT_EQ(copy.Run(), 0);
    EXPECT_EQ(filesBelow(tree.dst()), (CopyLines{".hidden.txt", "a.txt", "sub/", "sub/c.txt",
                                            "sub/deep/", "sub/deep/d.txt"}));
    EXPECT_EQ(readBytes(tree.dst("sub/deep/d.txt")), "dddd");
    // Sub-folders come before the files of the folder that holds them, so the deepest file is
    // copied first. The failure tests below depend on this order.
    EXPECT_EQ(copy.log, (CopyLines{"Start copying files",
                               "Copying \"" + tree.src("sub/deep/d.txt") + "\"", "Copy successful",
                               "Copying \"" + tree.src("sub/c.txt") + "\"", "Copy successful",
                               "Copying \"" + tree.src(".hidden.txt") + "\"", "Copy successful",
                               "Copying \"" + tree.src("a.txt") + "\"", "Copy successful",
                               "End copying files"}));
    // The 17 bytes are those of the four .txt files; b.dat does not match and is not counted.
    EXPECT_EQ(copy.m_totalBytes, 17u);
    EXPECT_EQ(copy.m_doneBytes, 17u);
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(positions.front(), 0);
    EXPECT_EQ(positions.back(), 100);
    // The bar starts at 0, ends at 100 and may stand still but must not go back.
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_EQ(shown.front(), tree.src("sub/deep/d.txt"));
    EXPECT_EQ(copy.m_failedPaths, "");
}

TEST(CopyFiles, HiddenFilesExclusionsAndExistingTargets)
{
    Tree tree;
    writeBytes(tree.dst("a.txt"), "old a");
    RecordingCopy copy;
    copy.m_source = host(tree.src());
    copy.m_mask = "*.txt";
    copy.m_destination = host(tree.dst());
    copy.m_recurse = true;
    copy.m_includeHiddenSystem = false;
    copy.SetExcludeList({tree.src("sub/c.txt"), "*/DEEP/*"});
    ASSERT_EQ(copy.Run(), 0);
    // Leaving an existing target alone is no failure, and no sub-folder is made when all its files
    // are left out.
    EXPECT_EQ(filesBelow(tree.dst()), CopyLines{"a.txt"});
    EXPECT_EQ(readBytes(tree.dst("a.txt")), "old a") << "overwrite is off: left alone";

    RecordingCopy replace;
    replace.m_source = host(tree.src("a.txt"));
    replace.m_destination = host(tree.dst());
    replace.m_overwrite = true;
    ::chmod(tree.dst("a.txt").c_str(), 0444);
    ASSERT_EQ(replace.Run(), 0);
    EXPECT_EQ(readBytes(tree.dst("a.txt")), "aaaaa") << "a read-only target is replaced too";

    RecordingCopy rename;
    rename.m_source = host(tree.src("b.dat"));
    // The folder dst exists but renamed.dat does not, and the path has no slash at its end, so Run
    // takes the last part as the new file name and sets m_destinationIsFile.
    rename.m_destination = host(tree.dst("renamed.dat"));
    ASSERT_EQ(rename.Run(), 0);
    EXPECT_TRUE(rename.m_destinationIsFile);
    EXPECT_EQ(readBytes(tree.dst("renamed.dat")), "bbb");
    EXPECT_EQ(rename.log, (CopyLines{"Start copying files", "Copying \"" + tree.src("b.dat") + "\"",
                                 "Copy successful", "End copying files"}));
}

// Without stamping the copy keeps the modification time of its source. The source gets a time far
// in the past so that it cannot be mistaken for the time of the run.
TEST(CopyFiles, StampingGivesCopiesTheStartTime)
{
    Tree tree;
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ::utimensat(AT_FDCWD, tree.src("a.txt").c_str(), old, 0);
    for (const bool stamp : {false, true}) {
        RecordingCopy copy;
        copy.m_source = host(tree.src("a.txt"));
        copy.m_destination = host(tree.dst());
        // The second round writes over the copy made by the first, so overwriting must be on.
        copy.m_overwrite = true;
        copy.m_stampWithStartTime = stamp;
        ASSERT_EQ(copy.Run(), 0);
        struct stat info {};
        ASSERT_EQ(::stat(tree.dst("a.txt").c_str(), &info), 0);
        if (stamp)
            EXPECT_EQ(info.st_mtim.tv_sec, copy.m_startTime.tv_sec);
        else
            EXPECT_EQ(info.st_mtim.tv_sec, 1000000000);
    }
}

// The result code is the same in both modes; what differs is how far the run gets. Going on, it
// lists the two files below "sub", joined with a comma, and still copies the others. Stopping, it
// ends at sub/deep/d.txt, the first in order, so a.txt is not copied either.
TEST(CopyFiles, FailuresAreCollectedOrStopTheRun)
{
    for (const bool goOn : {true, false}) {
        Tree tree;
        // A regular file where the sub-folder should go: no copy can land below it.
        writeBytes(tree.dst("sub"), "in the way");
        RecordingCopy copy;
        copy.m_source = host(tree.src());
        copy.m_mask = "*.txt";
        copy.m_destination = host(tree.dst());
        copy.m_recurse = true;
        copy.m_continueOnError = goOn;
        EXPECT_EQ(copy.Run(), 5);
        if (goOn) {
            EXPECT_EQ(copy.m_failedPaths,
                      tree.src("sub/deep/d.txt") + "," + tree.src("sub/c.txt"));
            EXPECT_EQ(filesBelow(tree.dst()), (CopyLines{".hidden.txt", "a.txt", "sub"}));
        } else {
            EXPECT_EQ(copy.m_failedPaths, tree.src("sub/deep/d.txt"));
            EXPECT_EQ(copy.log, (CopyLines{"Start copying files",
                                       "Copying \"" + tree.src("sub/deep/d.txt") + "\"",
                                       "Copy failed", "End copying files"}));
            EXPECT_EQ(filesBelow(tree.dst()), CopyLines{"sub"});
        }
    }
}

// A folder's scan finds regular files only: a named pipe the mask matches is
// no file to copy, and the copy never waits on it.
TEST(CopyFiles, APipeMatchedByTheMaskIsNoFileToCopy)
{
    Tree tree;
    // Opening a named pipe for reading waits until something writes to it, so a copy that tried
    // would hang here.
    ASSERT_EQ(::mkfifo(tree.src("pipe.txt").c_str(), 0600), 0);
    RecordingCopy copy;
    copy.m_source = host(tree.src());
    copy.m_mask = "*.txt";
    copy.m_destination = host(tree.dst());
    copy.m_continueOnError = true;
    EXPECT_EQ(copy.Run(), 0);
    EXPECT_EQ(copy.m_failedPaths, "");
    EXPECT_EQ(std::find(copy.log.begin(), copy.log.end(), "Copy failed"), copy.log.end());
    EXPECT_EQ(filesBelow(tree.dst()), (CopyLines{".hidden.txt", "a.txt"}));
}

TEST(CopyFiles, AnAbortLeavesNoPartialFile)
{
    Tree tree;
    // Large enough for progress to be reported inside the file. The two files before it hold 11 of
    // the 40974 bytes, still 0 percent, so the first figure above 0 comes from this one.
    writeBytes(tree.src("big.txt"), std::string(5 * 8192, 'B'));
    writeBytes(tree.src("z.txt"), "zzz");
    writeBytes(tree.dst("big.txt"), "previous");
    std::atomic<int> abort{0};
    RecordingCopy copy;
    copy.m_source = host(tree.src());
    copy.m_mask = "*.txt";
    copy.m_destination = host(tree.dst());
    copy.m_overwrite = true;
    copy.m_abort = &abort;
    // The user stops the run while the big file is being copied.
    copy.m_progressBar = [&](int percent) {
        if (percent > 0)
            abort = 1;
    };
    EXPECT_EQ(copy.Run(), 5);
    EXPECT_EQ(copy.m_failedPaths, tree.src("big.txt"));
    EXPECT_EQ(filesBelow(tree.dst()), (CopyLines{".hidden.txt", "a.txt", "big.txt"}))
        << "nothing is copied after the abort";
    // The target keeps its old content, so the new bytes must not go into it before the copy is
    // complete.
    EXPECT_EQ(readBytes(tree.dst("big.txt")), "previous");
}

// A move is a copy followed by the delete of the source. The cases after the plain move make sure
// that the delete is left out when source and target are the same file or when the copy failed.
TEST(CopyFiles, MovesDeleteSourcesOnlyAfterTheirCopy)
{
    Tree tree;
    RecordingCopy move;
    move.m_source = host(tree.src());
    move.m_mask = "*.txt";
    move.m_destination = host(tree.dst());
    move.m_recurse = true;
    move.m_move = true;
    ASSERT_EQ(move.Run(), 0);
    EXPECT_EQ(move.log.front(), "Start moving files");
    EXPECT_EQ(move.log.back(), "End moving files");
    EXPECT_EQ(filesBelow(tree.src()), CopyLines{"b.dat"})
        << "emptied sub-folders go, the source folder stays";
    EXPECT_EQ(filesBelow(tree.dst()), (CopyLines{".hidden.txt", "a.txt", "sub/", "sub/c.txt",
                                            "sub/deep/", "sub/deep/d.txt"}));

    // Onto itself: the same file is never deleted, whatever the flags say.
    for (const bool overwrite : {false, true}) {
        RecordingCopy self;
        self.m_source = host(tree.src("b.dat"));
        self.m_destination = host(tree.src("b.dat"));
        self.m_move = true;
        self.m_overwrite = overwrite;
        EXPECT_EQ(self.Run(), 5);
        EXPECT_EQ(self.log, (CopyLines{"Start moving files", "Copying \"" + tree.src("b.dat") + "\"",
                                   "Copy failed", "End moving files"}));
        EXPECT_EQ(readBytes(tree.src("b.dat")), "bbb");
    }
    // The same rule holds for a mask, where the target path is put together from the folder and
    // the name found. The files used are those the move above brought to dst/sub.
    RecordingCopy intoOwnFolder;
    intoOwnFolder.m_source = host(tree.dst("sub"));
    intoOwnFolder.m_mask = "*.txt";
    intoOwnFolder.m_destination = host(tree.dst("sub"));
    intoOwnFolder.m_move = true;
    intoOwnFolder.m_overwrite = true;
    EXPECT_EQ(intoOwnFolder.Run(), 5);
    EXPECT_EQ(readBytes(tree.dst("sub/c.txt")), "cc");

    // A copy that fails keeps its source.
    Tree other;
    writeBytes(other.dst("sub"), "in the way");
    RecordingCopy failing;
    failing.m_source = host(other.src());
    failing.m_mask = "*.txt";
    failing.m_destination = host(other.dst());
    failing.m_recurse = true;
    failing.m_move = true;
    failing.m_continueOnError = true;
    EXPECT_EQ(failing.Run(), 5);
    // The two files that could be moved are gone from the source, while those below the blocked
    // folder stay together with their folders.
    EXPECT_EQ(filesBelow(other.src()), (CopyLines{"b.dat", "sub/", "sub/c.txt", "sub/deep/",
                                             "sub/deep/d.txt"}));
    EXPECT_EQ(readBytes(other.dst("a.txt")), "aaaaa");
}

// Each source breaks one rule: "/ab" has three characters, while "/abc/" is long enough and fails
// for its last slash. The failed path is the source as given, even when it is empty.
TEST(DeleteFiles, ChecksComeInOrderWithTheirTexts)
{
    const struct
    {
        const char *source;
        const char *line;
    } rows[] = {
        {"", "Source was empty"},
        {"/ab", "Source was less than 4 characters"},
        {"/abc/", "Source ends with a slash"},
        {"rel/x.txt", "Source did not have drive specifier"},
        {"/tmp/a<b", "Source contains invalid character"},
    };
    for (const auto &row : rows) {
        RecordingDelete del;
        del.m_source = host(row.source);
        EXPECT_EQ(del.Run(0), 1) << row.source;
        EXPECT_EQ(del.log, (CopyLines{"Start deleting files", row.line, "Invalid source",
                                  "End deleting files"}));
        EXPECT_EQ(del.m_failedPaths, row.source);
    }
}

TEST(DeleteFiles, RecursiveDeleteRemovesFilesAndEmptiedFoldersButNotTheSource)
{
    Tree tree;
    // A linked folder that leads out of the source folder is not followed.
    fs::create_directories(tree.dir.file("outside"));
    writeBytes(tree.dir.file("outside/keep.txt"), "keep");
    fs::create_directory_symlink(tree.dir.file("outside"), tree.src("link"));
    // Nor one whose name holds a backslash, an ordinary character here.
    fs::create_directories(tree.dir.file("elsewhere"));
    writeBytes(tree.dir.file("elsewhere/precious.txt"), "precious");
    fs::create_directory_symlink(tree.dir.file("elsewhere"), tree.src("x\\y"));

    RecordingDelete del;
    del.m_source = host(tree.src());
    del.m_mask = "*.txt";
    del.m_recurse = true;
    // Hidden files are passed over, so .hidden.txt must still be there afterwards.
    del.m_includeHiddenSystem = false;
    std::vector<std::string> shown;
    del.m_fileWindow = [&](const std::string &text) { shown.push_back(text); };
    del.m_displayLength = 200;
    ASSERT_EQ(del.Run(1), 0);
    // "sub" is gone because its files were deleted and it became empty; the two links remain as
    // links.
    EXPECT_EQ(filesBelow(tree.src()), (CopyLines{".hidden.txt", "b.dat", "link/", "x\\y/"}));
    EXPECT_EQ(readBytes(tree.dir.file("outside/keep.txt")), "keep");
    EXPECT_EQ(readBytes(tree.dir.file("elsewhere/precious.txt")), "precious");
    // A path with no result line after it was looked at but left alone. That holds for the files
    // behind the two links and for the hidden file, and none of them makes the run fail.
    EXPECT_EQ(del.log, (CopyLines{"Start deleting files", tree.src("link/keep.txt"),
                              tree.src("sub/deep/d.txt"), "Delete successful",
                              tree.src("sub/c.txt"), "Delete successful",
                              tree.src("x\\y/precious.txt"), tree.src(".hidden.txt"),
                              tree.src("a.txt"), "Delete successful",
                              "End deleting files"}));
    EXPECT_EQ(shown.back(), "Done");
}

TEST(CopyFiles, NamesWithABackslashAreCopiedAndTrashedUnderTheirOwnNames)
{
    // "sub\\c.txt" is one name here, and "sub/c.txt" another file.
    Tree tree;
    // The tree already has sub/c.txt with the content "cc", so the two files can be told apart by
    // what they hold.
    writeBytes(tree.src("sub\\c.txt"), "backslash");
    RecordingCopy copy;
    copy.m_source = host(tree.src());
    copy.m_mask = "*.txt";
    copy.m_destination = host(tree.dst());
    // Sub-folders are not included in this run, so a "sub" in the destination could only come from
    // splitting the name at its backslash.
    EXPECT_EQ(copy.Run(), 0) << copy.m_failedPaths;
    EXPECT_EQ(readBytes(tree.dst("sub\\c.txt")), "backslash");
    EXPECT_FALSE(fs::exists(tree.dst("sub"))) << "no folder made from the name";

    // A project's own path is taken as written on Windows; what the scan
    // finds is taken as the disk names it.
    RecordingDelete toTrash;
    toTrash.m_source = host(tree.src());
    toTrash.m_mask = "*.txt";
    toTrash.m_recycleBin = true;
    ASSERT_EQ(toTrash.Run(0), 0);
    EXPECT_FALSE(fs::exists(tree.src("sub\\c.txt")));
    EXPECT_EQ(readBytes(pm::trashFolder() + "/files/sub\\c.txt"), "backslash");
    EXPECT_EQ(readBytes(tree.src("sub/c.txt")), "cc") << "the other file stays";
    // The trash folder is shared with other tests, which expect to find it without these files.
    fs::remove_all(pm::trashFolder());
}

// Goes through three runs: one that moves files to the trash, one where the trash cannot be used,
// and one stopped by the user.
TEST(DeleteFiles, TrashFailuresAndAbort)
{
    Tree tree;
    RecordingDelete toTrash;
    toTrash.m_source = host(tree.src());
    toTrash.m_mask = "*.txt";
    toTrash.m_recycleBin = true;
    ASSERT_EQ(toTrash.Run(0), 0);
    EXPECT_EQ(filesBelow(tree.src()), (CopyLines{"b.dat", "sub/", "sub/c.txt", "sub/deep/",
                                            "sub/deep/d.txt"}));
    EXPECT_EQ(readBytes(pm::trashFolder() + "/files/a.txt"), "aaaaa");
    // A trashed file has two parts: its content under "files" and a record of the same name under
    // "info".
    EXPECT_TRUE(fs::exists(pm::trashFolder() + "/info/a.txt.trashinfo"));
    fs::remove_all(pm::trashFolder());

    // Where the trash cannot be used, files stay: they are never deleted for good instead.
    writeBytes(pm::trashFolder(), "not a folder");
    RecordingDelete blocked;
    blocked.m_source = host(tree.src("sub"));
    blocked.m_mask = "*.txt";
    blocked.m_recycleBin = true;
    blocked.m_recurse = true;
    blocked.m_continueOnError = true;
    std::string last;
    blocked.m_fileWindow = [&](const std::string &text) { last = text; };
    EXPECT_EQ(blocked.Run(0), 2);
    // Both files are tried because going on after errors is set; the first failure would end the
    // run otherwise.
    EXPECT_EQ(blocked.m_failedPaths, tree.src("sub/deep/d.txt") + "," + tree.src("sub/c.txt"));
    EXPECT_EQ(blocked.log, (CopyLines{"Start deleting files", tree.src("sub/deep/d.txt"),
                                  "Delete failed", tree.src("sub/c.txt"), "Delete failed",
                                  "Failed to delete one or more files", "End deleting files"}));
    EXPECT_EQ(last, "Error");
    EXPECT_EQ(readBytes(tree.src("sub/deep/d.txt")), "dddd");
    fs::remove(pm::trashFolder());

    std::atomic<int> abort{0};
    RecordingDelete stopped;
    stopped.m_source = host(tree.src("sub/c.txt"));
    stopped.m_abort = &abort;
    // The name is shown before the file is deleted, so an abort set here must still save the file.
    // The run then counts as failed.
    stopped.m_fileWindow = [&](const std::string &) { abort = 1; };
    EXPECT_EQ(stopped.Run(0), 2);
    EXPECT_EQ(readBytes(tree.src("sub/c.txt")), "cc") << "an abort comes before the delete";
}

TEST(CopyFiles, FoldersWhoseNamesHoldABackslashAreCopiedAndDeletedInPlace)
{
    // "a\b" is one folder here: nothing is read, written or deleted in "a/b".
    const struct
    {
        const char *what;
        bool remove;
        bool move;
        const char *source; // below the tree, "src/..."
        const char *mask;
        const char *destination;
        // An empty list here means that the source must be unchanged; the destination list is
        // taken literally.
        CopyLines sourceAfter;
        CopyLines destinationAfter;
    } rows[] = {
        {"one file", false, false, "src/a.txt", "", "dst", {}, {"a.txt"}},
        {"a pattern in every sub-folder", false, false, "src", "*.txt", "dst/", {},
         {".hidden.txt", "a.txt", "sub/", "sub/c.txt", "sub/deep/", "sub/deep/d.txt"}},
        {"onto a new name", false, false, "src/b.dat", "", "dst/renamed.dat", {}, {"renamed.dat"}},
        {"a move", false, true, "src", "*.dat", "dst", {".hidden.txt", "a.txt", "sub/",
                                                       "sub/c.txt", "sub/deep/", "sub/deep/d.txt"},
         {"b.dat"}},
        {"one deleted file", true, false, "src/a.txt", "", "", {".hidden.txt", "b.dat", "sub/",
                                                              "sub/c.txt", "sub/deep/",
                                                              "sub/deep/d.txt"},
         {}},
        {"a deleted pattern", true, false, "src", "*.txt", "", {"b.dat"}, {}},
    };
    const CopyLines whole{".hidden.txt", "a.txt", "b.dat", "sub/", "sub/c.txt", "sub/deep/",
                          "sub/deep/d.txt"};
    for (const auto &row : rows) {
        Tree tree("a\\b/");
        const pm::HostPath source = host(tree.dir.file(std::string("a\\b/") + row.source));
        // Not a result the runs are expected to give, and replaced in both branches below.
        int result = -1;
        if (row.remove) {
            RecordingDelete del;
            del.m_source = source;
            del.m_mask = row.mask;
            del.m_recurse = true;
            result = del.Run(0);
        } else {
            RecordingCopy copy;
            copy.m_source = source;
            copy.m_mask = row.mask;
            copy.m_destination = host(tree.dir.file(std::string("a\\b/") + row.destination));
            copy.m_recurse = true;
            copy.m_move = row.move;
            result = copy.Run();
        }
        EXPECT_EQ(result, 0) << row.what;
        EXPECT_EQ(filesBelow(tree.src()), row.sourceAfter.empty() ? whole : row.sourceAfter)
            << row.what;
        EXPECT_EQ(filesBelow(tree.dst()), row.destinationAfter) << row.what;
        // Treating the backslash as a separator while writing would make a folder "a", which must
        // not exist.
        EXPECT_FALSE(fs::exists(tree.dir.file("a"))) << row.what;
    }
}

// A folder of the source that cannot be read (here a path deeper than the
// system opens) leaves its files out: a copy or a delete by a mask fails,
// naming it and the reason; without going on after errors it touches nothing.
TEST(CopyFiles, AFolderThatCannotBeReadFailsTheCopyAndTheDelete)
{
    for (const bool goOn : {false, true}) {
        SCOPED_TRACE(goOn ? "going on after errors" : "stopping at the first error");
        Tree tree;
        // With its slash a level adds 254 characters, so 17 levels come to 4318, more than the
        // 4096 of PATH_MAX on Linux.
        const std::string name(253, 'd');
        ASSERT_FALSE(pm::test::makeDeepFolders(tree.src(), 17, name.size(), "x.txt", "x").empty());
        std::string unread = tree.src();
        // Finds the first folder whose path is too long to open. With a source path of 40
        // characters, 15 levels give 3850 and the loop goes on; the 16th gives 4104 and ends it.
        while (unread.size() + 1 < PATH_MAX)
            unread += "/" + name;
        const std::string told = "Could not read folder: " + unread + " (File name too long)";

        RecordingCopy copy;
        copy.m_source = host(tree.src());
        copy.m_mask = "*.txt";
        copy.m_destination = host(tree.dst());
        copy.m_recurse = true;
        copy.m_continueOnError = goOn;
        EXPECT_EQ(copy.Run(), CBWCopyFiles::CopyFailed);
        ASSERT_GE(copy.log.size(), 3u);
        EXPECT_EQ(copy.log[1], told);
        EXPECT_EQ(copy.m_failedPaths, unread);
        // Going on, the run copies all it could read and still reports failure. Otherwise it stops
        // before the first copy, as the unread folder is found while scanning.
        const CopyLines copied = goOn ? CopyLines{".hidden.txt", "a.txt", "sub/", "sub/c.txt",
                                                  "sub/deep/", "sub/deep/d.txt"}
                                      : CopyLines{};
        EXPECT_EQ(filesBelow(tree.dst()), copied);

        // The copy left the source whole, so the delete starts from the same tree.
        RecordingDelete del;
        del.m_source = host(tree.src());
        del.m_mask = "*.txt";
        del.m_recurse = true;
        del.m_continueOnError = goOn;
        std::string last;
        del.m_fileWindow = [&](const std::string &text) { last = text; };
        EXPECT_EQ(del.Run(0), CBWDeleteFiles::DeleteFailed);
        ASSERT_GE(del.log.size(), 4u);
        EXPECT_EQ(del.log[1], told);
        EXPECT_EQ(del.log[del.log.size() - 2], "Failed to delete one or more files");
        EXPECT_EQ(del.m_failedPaths, unread);
        // The files are gone when the run goes on after the error and untouched when it does not.
        EXPECT_EQ(fs::exists(tree.src("a.txt")), !goOn);
        EXPECT_EQ(fs::exists(tree.src("sub/deep/d.txt")), !goOn);
        EXPECT_EQ(last, "Error");
    }
}

// A copy by a pattern takes only what lies in the source folder: a link that
// leads out of it (to a folder or to a file) is neither entered nor copied,
// and is told; a link that stays inside is followed as before.
TEST(CopyFiles, ACopyByAPatternTakesNothingALinkLeadsToOutsideTheSource)
{
    Tree tree;
    fs::create_directories(tree.dir.file("outside/deeper"));
    writeBytes(tree.dir.file("outside/secret.txt"), "secret");
    writeBytes(tree.dir.file("outside/deeper/more.txt"), "more");
    fs::create_directory_symlink(tree.dir.file("outside"), tree.src("docs"));
    // Counted from src/sub, "../.." is the folder above src, which holds both the source and the
    // destination.
    fs::create_directory_symlink("../..", tree.src("sub/up"));
    fs::create_symlink("../outside/secret.txt", tree.src("note.txt"));
    // Two links that stay inside the source, one to a folder and one to a file; both are to be
    // copied.
    fs::create_directory_symlink("sub/deep", tree.src("near"));
    fs::create_symlink("a.txt", tree.src("alias.txt"));
    // A link out to a device or a named pipe has no file to copy, and is told.
    ASSERT_EQ(::mkfifo(tree.dir.file("outside/fifo").c_str(), 0600), 0);
    fs::create_symlink(tree.dir.file("outside/fifo"), tree.src("pipe.txt"));
    // Reading this device never comes to an end, so an attempt to copy it would not finish.
    fs::create_symlink("/dev/zero", tree.src("sub/zero.txt"));

    RecordingCopy copy;
    copy.m_source = host(tree.src());
    copy.m_mask = "*.txt";
    copy.m_destination = host(tree.dst());
    copy.m_recurse = true;
    ASSERT_EQ(copy.Run(), CBWCopyFiles::CopyDone) << copy.m_failedPaths;
    // "near" arrives as a real folder with its own copy of d.txt: filesBelow does not list the
    // content of linked folders, so "near/d.txt" could not appear for a link.
    EXPECT_EQ(filesBelow(tree.dst()),
              (CopyLines{".hidden.txt", "a.txt", "alias.txt", "near/", "near/d.txt", "sub/",
                         "sub/c.txt", "sub/deep/", "sub/deep/d.txt"}))
        << "links that stay inside are followed";
    // The text in brackets is the link's target as it is stored, so a relative link is told with
    // its relative path.
    for (const std::string &told :
         {"Skipped a link that leads out of the folder: " + tree.src("docs") + " (to " +
              tree.dir.file("outside") + ")",
          "Skipped a link that leads out of the folder: " + tree.src("note.txt") +
              " (to ../outside/secret.txt)",
          "Skipped a link that leads out of the folder: " + tree.src("sub/up") + " (to ../..)",
          "Skipped a link that leads out of the folder: " + tree.src("pipe.txt") + " (to " +
              tree.dir.file("outside/fifo") + ")",
          "Skipped a link that leads out of the folder: " + tree.src("sub/zero.txt") +
              " (to /dev/zero)"})
        EXPECT_NE(std::find(copy.log.begin(), copy.log.end(), told), copy.log.end()) << told;
    EXPECT_EQ(filesBelow(tree.dir.file("outside")),
              (CopyLines{"deeper/", "deeper/more.txt", "fifo", "secret.txt"}));
}

// The copies land only inside the destination folder: a folder there that is
// a link leading out of it is not followed, and the copy below it fails,
// naming the link; the folder it leads to stays as it was.
TEST(CopyFiles, ACopyByAPatternWritesNothingThroughALinkLeadingOutOfTheDestination)
{
    Tree tree;
    fs::create_directories(tree.dir.file("elsewhere"));
    fs::create_directory_symlink(tree.dir.file("elsewhere"), tree.dst("sub"));
    // A linked file in the destination is the second way out. Overwriting is on below, so writing
    // to this name could change the file the link leads to.
    fs::create_symlink(tree.dir.file("elsewhere/a.txt"), tree.dst("a.txt"));
    writeBytes(tree.dir.file("elsewhere/a.txt"), "the author's own");
    RecordingCopy copy;
    copy.m_source = host(tree.src());
    copy.m_mask = "*.txt";
    copy.m_destination = host(tree.dst());
    copy.m_recurse = true;
    copy.m_overwrite = true;
    copy.m_continueOnError = true;
    EXPECT_EQ(copy.Run(), CBWCopyFiles::CopyFailed);
    // Both files below the linked "sub" fail, and so does a.txt, but .hidden.txt has no link in
    // its way and is still copied.
    EXPECT_EQ(copy.m_failedPaths, tree.src("sub/deep/d.txt") + "," + tree.src("sub/c.txt") +
                                      "," + tree.src("a.txt"));
    const std::string told = "The link \"" + tree.dst("sub") + "\" to \"" +
                             tree.dir.file("elsewhere") + "\" leads out of \"" + tree.dst() +
                             "\" and is not followed";
    EXPECT_NE(std::find(copy.log.begin(), copy.log.end(), told), copy.log.end());
    EXPECT_EQ(filesBelow(tree.dir.file("elsewhere")), CopyLines{"a.txt"});
    EXPECT_EQ(readBytes(tree.dir.file("elsewhere/a.txt")), "the author's own");
    EXPECT_EQ(readBytes(tree.dst(".hidden.txt")), "hidden");
}

// A copy by a pattern reads nothing through a link another user put in
// place of what it scanned, a file of the folder or the folder itself: the
// refusal names the link and its owner, once.
TEST(CopyFiles, ACopyByAPatternTellsWhoseLinkItRefused)
{
    for (const bool wholeFolder : {false, true}) {
        SCOPED_TRACE(wholeFolder ? "the folder itself" : "a file of the folder");
        Tree tree;
        fs::create_directories(tree.dir.file("private"));
        writeBytes(tree.dir.file("private/a.txt"), "the author's private data");
        std::string why;
        // Another user's link in the folder that the scan passes over and tells.
        if (!pm::test::makeOthersLink(tree.dir.file("private/a.txt"), tree.src("theirs.txt"),
                                      why))
            GTEST_SKIP() << why;
        const std::string link = wholeFolder ? tree.src() : tree.src("a.txt");
        const std::string target =
            wholeFolder ? tree.dir.file("moved") : tree.dir.file("private/a.txt");
        // At the line `when` of the log, the folder moves away (or the file
        // goes) and another user's link takes its place.
        struct SwappingCopy : RecordingCopy
        {
            void OnLog(std::string line) override
            {
                // The flag is set before the swap so that it takes place once, even if more lines
                // start the same way. The line is recorded after the swap, and Run goes on when
                // this returns.
                if (!swapped && line.starts_with(when)) {
                    swapped = true;
                    if (wholeFolder)
                        fs::rename(link, target);
                    else
                        fs::remove(link);
                    EXPECT_TRUE(pm::test::makeOthersLink(target, link, why)) << why;
                }
                RecordingCopy::OnLog(std::move(line));
            }
            std::string when, link, target, why;
            bool wholeFolder = false;
            bool swapped = false;
        } copy;
        // The first text is logged for theirs.txt while the folder is scanned, the second just
        // before a.txt is copied. The second has no closing quote because the log line is compared
        // by its start.
        copy.when = wholeFolder ? "Skipped a link: " : "Copying \"" + tree.src("a.txt");
        copy.wholeFolder = wholeFolder;
        copy.link = link;
        copy.target = target;
        copy.m_source = host(tree.src());
        copy.m_mask = "*.txt";
        copy.m_destination = host(tree.dst());
        copy.m_continueOnError = true;
        EXPECT_EQ(copy.Run(), CBWCopyFiles::CopyFailed);
        ASSERT_TRUE(copy.swapped);
        const std::string told = "The link \"" + link + "\" to \"" + target +
                                 "\" belongs to another user (" +
                                 pm::ownerName(pm::test::kAnotherUser) + ") and is not followed";
        // When the folder itself is swapped, more than one file lies behind the link, yet the
        // refusal must be told a single time.
        EXPECT_EQ(std::count(copy.log.begin(), copy.log.end(), told), 1)
            << ::testing::PrintToString(copy.log);
        EXPECT_FALSE(fs::exists(tree.dst("a.txt")));
    }
}

// The folder scanned is the folder files are deleted from: a source folder
// replaced by a link meanwhile (here while the first file is shown) sends no
// delete to where the link leads.
TEST(DeleteFiles, ADeleteByAPatternDeletesOnlyInTheFolderItScanned)
{
    for (const bool recurse : {false, true}) {
        SCOPED_TRACE(recurse ? "with sub-folders" : "one folder");
        Tree tree;
        // A second tree with the same file names in a temporary folder of its own, so a delete
        // that followed the link would find files to remove.
        Tree victim("victim/");
        RecordingDelete del;
        del.m_source = host(tree.src());
        del.m_mask = "*.txt";
        del.m_recurse = recurse;
        bool swapped = false;
        // The first file to be shown triggers the swap: the scanned folder moves to "moved" and a
        // link to the other tree takes its name. Later calls do nothing, as the link must not be
        // moved in turn.
        del.m_fileWindow = [&](const std::string &) {
            if (swapped)
                return;
            swapped = true;
            fs::rename(tree.src(), tree.dir.file("moved"));
            fs::create_directory_symlink(victim.src(), tree.src());
        };
        // The run succeeds, because the files it scanned still exist in the folder that was moved.
        // Looking the source path up again would lead into the other tree.
        ASSERT_EQ(del.Run(0), CBWDeleteFiles::DeleteDone);
        EXPECT_EQ(filesBelow(victim.src()),
                  (CopyLines{".hidden.txt", "a.txt", "b.dat", "sub/", "sub/c.txt", "sub/deep/",
                             "sub/deep/d.txt"}))
            << "what the link leads to stays as it was";
        // With sub-folders the emptied "sub" goes too and b.dat alone remains; without them "sub"
        // is not entered and keeps its files.
        const CopyLines left = recurse ? CopyLines{"b.dat"}
                                       : CopyLines{"b.dat", "sub/", "sub/c.txt", "sub/deep/",
                                                   "sub/deep/d.txt"};
        EXPECT_EQ(filesBelow(tree.dir.file("moved")), left);
    }
}
