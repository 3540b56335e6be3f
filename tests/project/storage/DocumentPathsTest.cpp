/*
 * Checks the text and path helpers behind document handling: splitting lists, testing whether a
 * path lies in a folder, putting a variable in place of a folder, validating typed paths, and
 * naming and purging autosave copies. Most tests walk a table of inputs and expected results and
 * print the row's text or reason on failure, so a new case is usually one more row. Target paths
 * and host paths go through separate overloads with different rules for case and backslashes.
 * Tests that need real files build them in a temporary folder of their own.
 */
#include "project/storage/AutosaveCopies.h"
#include "project/storage/DocumentPaths.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using pm::test::TempDir;
using pm::test::writeBytes;
namespace fs = std::filesystem;

TEST(DocumentPaths, SplitStringTrimsEveryPiece)
{
    // A separator yields a piece on both of its sides even when a side is empty, so "a;" gives two
    // pieces and ";;" gives three. The empty text is the exception: it gives no piece at all, not
    // one empty piece.
    const struct
    {
        const char *text;
        std::vector<std::string> pieces;
    } rows[] = {
        {"exe; lnk ;url", {"exe", "lnk", "url"}},
        {"a;", {"a", ""}},
        {"", {}},
        {" single ", {"single"}},
        {";;", {"", "", ""}},
    };
    for (const auto &row : rows) {
        // Starts with an entry in it to prove that SplitString replaces the list's content instead
        // of appending; for the empty text the old entry must vanish too.
        std::vector<std::string> list{"left over"};
        SplitString(row.text, ';', list);
        EXPECT_EQ(list, row.pieces) << row.text;
    }
}

// A plain prefix comparison would put C:\Windows2\x inside C:\Windows, so the match has to end at
// a separator. A separator at the end of either path makes no difference, and a folder counts as
// inside itself, as the first row shows.
TEST(DocumentPaths, AFolderContainsWholeComponentsOnly)
{
    const struct
    {
        const char *path;
        const char *folder;
        // Chooses the overload: a TargetPath ignores case and is split at backslashes, while a
        // HostPath is compared exactly and split at slashes.
        bool target; // else a host path
        bool inside;
        const char *why;
    } rows[] = {
        {"C:\\Windows\\", "c:\\windows", true, true, "target paths ignore case"},
        {"C:\\Windows2\\x", "C:\\Windows", true, false, "whole components only"},
        {"C:\\ab", "C:\\a", true, false, "whole components only"},
        {"C:\\Windows\\System32\\x.dll", "C:\\Windows", true, true, "a parent folder"},
        {"C:\\Windows", "C:\\Windows\\System32", true, false, "a child is no parent"},
        {"/w/drive_c/windows/x.dll", "/w/drive_c/windows/", false, true, "host parent"},
        {"/w/drive_c/Windows/x.dll", "/w/drive_c/windows", false, false,
         "host paths compare exactly"},
        {"/w/drive_c/windowsx", "/w/drive_c/windows", false, false, "whole components"},
        {"/anything", "", false, false, "an empty folder holds nothing"},
        {"/p/a\\b/x.dll", "/p/a\\b", false, true, "a backslash is part of a host folder's name"},
        {"/p/a\\bc/x.dll", "/p/a\\b", false, false, "whole names with a backslash in them"},
    };
    for (const auto &row : rows) {
        const bool inside =
            row.target
                ? IsPathInFolder(pm::TargetPath(row.path), pm::TargetPath(row.folder))
                : IsPathInFolder(pm::HostPath::fromNative(row.path), pm::HostPath::fromNative(row.folder));
        EXPECT_EQ(inside, row.inside) << row.why;
    }
}

// One backslash joins the variable and the rest, whether or not the variable already ends in one.
// The bare variable comes back both for a path equal to the folder and for one outside it, such as
// D:\elsewhere, so the result alone does not tell the two apart.
TEST(DocumentPaths, AFolderIsReplacedByItsVariable)
{
    const struct
    {
        const char *path;
        const char *folder;
        const char *variable;
        const char *result;
    } rows[] = {
        {"C:\\Windows\\System32\\drivers\\x.sys", "C:\\Windows\\System32", "%SystemFolder%",
         "%SystemFolder%\\drivers\\x.sys"},
        {"C:\\Windows\\System32\\", "c:\\windows\\system32", "%SystemFolder%", "%SystemFolder%"},
        {"C:\\Windows\\x.ini", "C:\\Windows", "%WindowsFolder%\\", "%WindowsFolder%\\x.ini"},
        {"D:\\elsewhere", "C:\\Windows", "%WindowsFolder%", "%WindowsFolder%"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(ReplaceFolderWithVariable(pm::TargetPath(row.path), pm::TargetPath(row.folder),
                                            row.variable),
                  row.result)
            << row.path;
}

TEST(DocumentPaths, AHostFolderIsReplacedByItsVariable)
{
    using pm::HostPath;
    // Just the joint after the variable becomes a backslash; the rest of the host path keeps its
    // slashes, so the result mixes both kinds.
    EXPECT_EQ(ReplaceFolderWithVariable(HostPath::fromNative("/w/windows/system32/drivers/x.sys"),
                                        HostPath::fromNative("/w/windows/system32/"), "%SystemFolder%"),
              "%SystemFolder%\\drivers/x.sys");
    EXPECT_EQ(ReplaceFolderWithVariable(HostPath::fromNative("/src/a\\b/x.txt"),
                                        HostPath::fromNative("/src/a\\b"), "%AppFolder%"),
              "%AppFolder%\\x.txt");
    EXPECT_EQ(ReplaceFolderWithVariable(HostPath::fromNative("/elsewhere/x.txt"),
                                        HostPath::fromNative("/src"), "%AppFolder%"),
              "%AppFolder%");
}

TEST(DocumentPaths, ExtensionsAndDescriptions)
{
    // The extension is what follows the last dot, without the dot itself; a name with no dot gives
    // an empty string.
    EXPECT_EQ(GetLowerCaseExtension("Setup.EXE"), "exe");
    EXPECT_EQ(GetLowerCaseExtension("a.b.Txt"), "txt");
    EXPECT_EQ(GetLowerCaseExtension("README"), "");
    TempDir dir;
    writeBytes(dir.file("My Tool.v2.exe"), "not a program");
    EXPECT_EQ(GetFileDescriptionFromVersionInfo(pm::HostPath::fromNative(dir.file("My Tool.v2.exe"))), "My Tool.v2")
        << "without a version resource: the name without its last extension";
}

TEST(DocumentPaths, ValidatingTypedPaths)
{
    TempDir dir;
    writeBytes(dir.file("there.lua"), "");
    // The variables the validator is told about. %Unknown% is not among them, so that row fails
    // with code 3 and the extra hint.
    const std::vector<std::string> names{"%AppFolder%", "#BUILDDIR#"};
    const struct
    {
        std::string path;
        // The existence check is skipped for a path that starts with a known variable:
        // %AppFolder%\missing.lua passes with mustExist set. Characters are judged before
        // existence, so the absent what?.lua gives 5 and not 4.
        bool mustExist, variables, fullPath;
        int code;
        const char *error;
    } rows[] = {
        {"", false, false, false, 1, "The filename is empty."},
        {"a", false, false, false, 2, "The filename must be at least two characters."},
        {"%AppFolder%\\missing.lua", true, true, true, 0, ""},
        {"relative\\x.lua", false, false, true, 3, "The path is malformed."},
        {"%Unknown%\\x.lua", false, true, true, 3,
         "The path is malformed.\r\nIt appears to contain an unknown session variable."},
        {"C:\\folder\\", false, true, true, 3, "The path is malformed."},
        {"C:x.lua", false, false, true, 3, "The path is malformed."},
        {"\\\\server\\share\\x.lua", false, false, true, 0, ""},
        {dir.file("there.lua"), true, false, true, 0, ""},
        {dir.file("missing.lua"), true, false, true, 4, "The file does not exist."},
        {dir.file("what?.lua"), true, false, true, 5, "The filename contains invalid characters."},
        {"C:\\a|b.lua", false, false, true, 5, "The filename contains invalid characters."},
    };
    for (const auto &row : rows) {
        // The stale text shows that error is written on success as well: rows with code 0 expect
        // it to be empty.
        std::string error = "old";
        EXPECT_EQ(ValidatePathText(row.path, names, row.mustExist, row.variables, row.fullPath, error),
                  row.code)
            << row.path;
        EXPECT_EQ(error, row.error) << row.path;
    }
}

TEST(Autosave, CopiesAreNamedByTheClockAndTheOldestArePurged)
{
    // The expected name is written in UTC, so the zone is pinned to keep the result independent of
    // the machine's setting.
    const pm::test::ScopedTimeZone utc("UTC");
    pm::FixedClock clock(1700000000); // 2023-11-14 22:13:20 UTC
    EXPECT_EQ(pm::autosaveFileName(clock), "autosave_2023-11-14_22-13-20.pmr");
    EXPECT_EQ(pm::autosaveFolderFor(pm::HostPath::fromNative("/p/x/Setup.pmr")).native(), "/p/x/Autosave");
    EXPECT_EQ(pm::autosaveFolderFor(pm::HostPath::fromNative("/p/a\\b/Setup.pmr")).native(), "/p/a\\b/Autosave")
        << "a \"\\\" in the folder's name is part of it";
    EXPECT_EQ(pm::autosaveFolderFor(pm::HostPath::fromNative("Setup.pmr")).native(), "") << "a project without a folder";

    const struct
    {
        int level;
        int existing;
        // At most level minus one copies stay, which makes room for the copy about to be written:
        // at level 3 two of five remain.
        int left;
        const char *why;
    } rows[] = {
        {3, 5, 2, "five copies at level 3: the three oldest go"},
        {1, 4, 0, "level 1: every copy goes before the new one"},
        {0, 4, 0, "a level below 1 counts as 1"},
        {-7, 2, 0, "a level below 1 counts as 1"},
        {10, 4, 4, "fewer copies than the level: nothing goes"},
    };
    for (const auto &row : rows) {
        TempDir dir;
        std::vector<std::string> names;
        for (int i = 0; i < row.existing; ++i) {
            names.push_back(pm::autosaveFileName(clock));
            writeBytes(dir.file(names.back()), "copy");
            // Names resolve to one second, so without this step the copies would share one name
            // and overwrite each other. The first two become 22-13-20 and 22-14-21.
            clock.advance(61);
        }
        // Has the extension of a copy but not the "autosave_" prefix, so it must survive even
        // level 1.
        writeBytes(dir.file("notes.pmr"), "not a copy");
        pm::HeldFolder held;
        ASSERT_TRUE(pm::HeldFolder::open(pm::HostPath::fromNative(dir.path()), held).ok());
        ASSERT_TRUE(pm::purgeAutosaveCopies(held, row.level).ok());
        std::vector<std::string> left;
        for (const auto &entry : fs::directory_iterator(dir.path()))
            left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        // The names were added oldest first, so the survivors are the last ones. row.left must not
        // exceed row.existing, or the range would begin before the vector. "notes.pmr" sorts after
        // "autosave_", so appending it keeps the order.
        std::vector<std::string> expected(names.end() - row.left, names.end());
        expected.push_back("notes.pmr");
        EXPECT_EQ(left, expected) << row.why;
    }

    // A copy named with a backslash goes under its own name; the file its
    // name would give as a path (a folder and a file in it) stays.
    TempDir dir;
    fs::create_directory(dir.file("autosave_x"));
    writeBytes(dir.file("autosave_x/y.pmr"), "precious");
    // On the host a backslash is an ordinary character, so this is a single file beside the folder
    // autosave_x.
    writeBytes(dir.file("autosave_x\\y.pmr"), "copy");
    pm::HeldFolder held;
    ASSERT_TRUE(pm::HeldFolder::open(pm::HostPath::fromNative(dir.path()), held).ok());
    ASSERT_TRUE(pm::purgeAutosaveCopies(held, 1).ok());
    EXPECT_FALSE(fs::exists(dir.file("autosave_x\\y.pmr")));
    EXPECT_TRUE(fs::exists(dir.file("autosave_x/y.pmr")));
}

} // namespace
