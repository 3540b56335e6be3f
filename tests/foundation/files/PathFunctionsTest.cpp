/*
 * Checks the path helpers for two kinds of path: target paths in Windows form, separated by
 * backslashes, and host paths of this machine, where a backslash is an ordinary character of a
 * name. Most tests run a table of rows, and a form column picks the target or the host variant of
 * the function. Many cases are pure text work; those on existence, read-only files, links and
 * folder creation use a temporary folder.
 */
#include "foundation/files/CDirectoryManager.h"
#include "foundation/files/PathFunctions.h"
#include "platform/HeldFolder.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Which machine's path a row holds: the installing one's or this one's.
enum class Form { Target, Host };
// Short names keep the table rows below on one line.
constexpr Form T = Form::Target;
constexpr Form H = Form::Host;

} // namespace

// The result is a code, not a yes or no: 0 accepts the path, 1 reports a trailing separator, 2 a
// text that is too short, and 3 a form that is not allowed. A root ends with its separator too,
// yet it gives 0 or, when roots are rejected, 3, and not 1.
TEST(PathFunctions, ValidateFolderPathRows)
{
    struct Row
    {
        const char *path;
        Form style;
        // The first flag lets a path begin with a %Name% variable, the second turns down a bare
        // root.
        bool variables, rejectRoot;
        int code;
        const char *why;
    };
    const Row rows[] = {
        {"C:", T, true, false, 2, "two characters are too short"},
        {"", T, true, false, 2, "empty"},
        {"C:\\", T, true, true, 3, "drive root rejected"},
        {"C:\\", T, true, false, 0, "drive root allowed"},
        {"C:\\Data\\", T, false, false, 1, "ends with a backslash"},
        {"C:\\Data", T, false, false, 0, "drive folder"},
        {"\\\\server", T, false, false, 0, "network path"},
        {"\\\\server\\share\\x", T, false, true, 0, "network folder"},
        {"\\xy", T, false, false, 3, "one backslash then letters"},
        {"%AppFolder%\\Data", T, true, false, 0, "variable in front, allowed"},
        {"%AppFolder%\\Data", T, false, false, 3, "variable in front, not allowed"},
        {"%AppFolder%", T, true, false, 0, "only a variable"},
        {"%App", T, true, false, 3, "a single per-cent sign is no variable"},
        {"Data\\Sub", T, true, false, 3, "relative path"},
        {"1:\\x", T, false, false, 0, "only the colon is tested"},
        {"C:/Data", T, false, false, 3, "a slash is no target separator"},
        {"Cé\\x", T, false, false, 3, "positions count characters"},
        {"", H, false, false, 2, "host: empty"},
        {"/", H, false, false, 0, "host: the root allowed"},
        {"/", H, false, true, 3, "host: the root rejected"},
        {"/home/u/out", H, false, true, 0, "host: absolute folder"},
        {"/home/u/out/", H, false, false, 1, "host: trailing slash"},
        {"/home\\u\\out\\", H, false, false, 0, "host: a backslash is part of a name"},
        {"out/sub", H, false, false, 3, "host: relative"},
        {"C:\\Output", H, false, false, 3, "host: a drive path is not a host path"},
        {"\\\\server\\share", H, false, false, 3, "host: a network path is not a host path"},
        {"%MyOutput%/sub", H, true, false, 0, "host: variable in front"},
    };
    // The form decides which function is called, so "C:\Output" in a host row meets the host rules
    // and gives 3.
    for (const Row &r : rows) {
        EXPECT_EQ(r.style == H ? ValidateHostFolderPath(r.path, r.variables, r.rejectRoot)
                               : ValidateFolderPath(r.path, r.variables, r.rejectRoot),
                  r.code)
            << r.why << ": " << r.path;
    }
}

// The codes are numbered differently from those for folders: 1 is empty, 2 a single character, 3 a
// wrong form or a trailing separator, 4 a missing file and 5 a forbidden character.
TEST(PathFunctions, ValidatePathNameAndFileNames)
{
    pm::test::TempDir dir;
    pm::test::writeBytes(dir.file("there.txt"), "x");
    // "x\y" is one folder here, and "x/y" none.
    fs::create_directories(dir.file("x\\y"));
    // If the check took the backslash for a separator, it would look in "x/y", find nothing and
    // answer 4 instead of 0.
    pm::test::writeBytes(dir.file("x\\y/there.txt"), "x");
    struct Row
    {
        // An owning string, because some rows hold paths built at run time from the temporary
        // folder; a plain pointer to them would dangle once the table is set up.
        std::string path;
        Form style;
        bool variables, mustExist;
        int code;
        const char *why;
    };
    const Row rows[] = {
        {"", T, false, false, 1, "empty"},
        {"C", T, false, false, 2, "one character"},
        {"C:", T, false, false, 3, "no backslash"},
        {"C:\\a<b.txt", T, false, false, 5, "forbidden character"},
        {"C:\\dir\\", T, false, false, 3, "ends with a backslash"},
        {"C:\\dir/", T, false, false, 3, "ends with a slash"},
        {"C:\\dir\\a.txt", T, false, false, 0, "drive path"},
        {"\\\\srv\\share\\a.txt", T, false, false, 0, "network path"},
        {"%AppFolder%\\a.txt", T, true, false, 0, "variable allowed"},
        {"%AppFolder%\\a.txt", T, false, false, 3, "variable not allowed"},
        {"C:\\nowhere\\a.txt", T, false, true, 4, "missing: no Wine drive C here"},
        {dir.file("there.txt"), H, false, true, 0, "host file that exists"},
        {dir.file("missing.txt"), H, false, true, 4, "host file that does not"},
        {dir.file("x\\y/there.txt"), H, false, true, 0,
         "host file below a folder whose name holds a backslash"},
        {"relative/a.txt", H, false, false, 3, "host: relative"},
        {"/a/b|c", H, false, false, 5, "host: forbidden character"},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(r.style == H ? ValidateHostPathName(r.path, r.variables, r.mustExist)
                               : ValidatePathName(r.path, r.variables, r.mustExist),
                  r.code)
            << r.why << ": " << r.path;
    }

    EXPECT_FALSE(IsValidFileName("a:b.txt"));
    EXPECT_FALSE(IsValidFileName("a/b"));
    EXPECT_TRUE(IsValidFileName("setup.exe"));
    // An empty name passes, so true does not mean that there is a name; a caller that needs one
    // has to test for it separately.
    EXPECT_TRUE(IsValidFileName(""));
    EXPECT_TRUE(IsValidFileName("Straße.txt"));
}

// Measures names against the old limit of eight characters plus an extension of three:
// "ABCDEFGH.TXT" fits, "ABCDEFGHI.TXT" is one too long. The two functions are not opposites:
// "relative\x" has no long name and is still no valid short path.
TEST(PathFunctions, ShortAndLongNames)
{
    struct Row
    {
        const char *path;
        bool longNames;
        // Expected results of IsValidShortPath with its second argument false and then true.
        // Allowing long names still does not admit a star, a relative path or a variable in front.
        bool validShort, validShortAllowingLong;
    };
    const Row rows[] = {
        {"C:\\DOS\\EDIT.COM", false, true, true},
        {"C:\\Program Files", true, false, true},
        {"C:\\LONGFOLDERNAME", true, false, true},
        {"C:\\ABCDEFGH.TXT", false, true, true},
        {"C:\\ABCDEFGHI.TXT", true, false, true},
        {"C:\\A.HTML", true, true, true},
        {"C:\\", false, true, true},
        {"%AppFolder%\\very long name", true, false, false},
        {"C:\\x*.txt", false, false, false},
        {"relative\\x", false, false, false},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(IsLongFileNamePath(r.path), r.longNames) << r.path;
        EXPECT_EQ(IsValidShortPath(r.path, false), r.validShort) << r.path;
        EXPECT_EQ(IsValidShortPath(r.path, true), r.validShortAllowingLong) << r.path;
    }
    // The name between the per-cent signs is well over eight characters but is not measured; just
    // the folders behind it count.
    EXPECT_FALSE(IsLongFileNamePath("%ProgramFilesFolder%\\APP"));
}

// Folders go one at a time from the end nearest the file name, and "..." takes their place, until
// the text fits. The drive path has 34 characters: a limit of 34 leaves it alone, 33 drops "delta"
// and gives 32, 31 drops "gamma" as well and gives 26.
TEST(PathFunctions, CompactPathDropsFoldersFromTheEnd)
{
    struct Row
    {
        const char *path;
        // A wish rather than a hard limit. The root, the dots and the file name stay, so a maximum
        // of 10 still returns the 15 characters of "C:\...\file.txt".
        int max;
        Form style;
        const char *expected;
    };
    const char *drive = "C:\\alpha\\beta\\gamma\\delta\\file.txt";
    const char *host = "/alpha/beta/gamma/delta/file.txt";
    const Row rows[] = {
        {drive, 34, T, drive},
        {drive, 33, T, "C:\\alpha\\beta\\gamma\\...\\file.txt"},
        {drive, 31, T, "C:\\alpha\\beta\\...\\file.txt"},
        {drive, 25, T, "C:\\alpha\\...\\file.txt"},
        {drive, 20, T, "C:\\...\\file.txt"},
        {drive, 10, T, "C:\\...\\file.txt"},
        {"C:\\file.txt", 5, T, "C:\\file.txt"},
        {"\\\\srv\\share\\alpha\\beta\\file.txt", 30, T,
         "\\\\srv\\share\\alpha\\...\\file.txt"},
        {"\\\\srv", 2, T, "\\\\srv"},
        {"%AppFolder%\\alpha\\beta\\file.txt", 30, T, "%AppFolder%\\alpha\\...\\file.txt"},
        {"%AppFolder%\\alpha\\beta\\file.txt", 25, T, "%AppFolder%\\...\\file.txt"},
        {"%AppFolder%", 3, T, "%AppFolder%"},
        {host, 31, H, "/alpha/beta/gamma/.../file.txt"},
        {host, 20, H, "/alpha/.../file.txt"},
        {host, 5, H, "/.../file.txt"},
        {"/file.txt", 3, H, "/file.txt"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(r.style == H ? CompactPath(pm::HostPath::fromNative(r.path), r.max)
                               : CompactPath(pm::TargetPath(r.path), r.max),
                  r.expected)
            << r.path << " / " << r.max;
}

TEST(PathFunctions, FoldersTrimsAndSmallChecks)
{
    // Without a separator the two functions part ways: one returns an empty text, the other the
    // whole input.
    EXPECT_EQ(GetPathFolder(pm::TargetPath("file.txt")), "");
    EXPECT_EQ(GetPathFolderWithSlash(pm::TargetPath("file.txt")), "file.txt");
    EXPECT_EQ(GetPathFolder(pm::TargetPath("C:\\x\\file.txt")), "C:\\x");
    EXPECT_EQ(GetPathFolderWithSlash(pm::TargetPath("C:\\x\\file.txt")), "C:\\x\\");
    EXPECT_EQ(GetPathFolder(pm::HostPath::fromNative("/x/file.txt")), "/x");
    // The root keeps its slash; cutting it off would leave an empty text instead of a folder.
    EXPECT_EQ(GetPathFolder(pm::HostPath::fromNative("/file.txt")), "/");
    EXPECT_EQ(GetPathFolderWithSlash(pm::HostPath::fromNative("sub/file.txt")), "sub/");
    EXPECT_EQ(GetPathFolderWithSlash(pm::HostPath::fromNative("sub\\file.txt")), "sub\\file.txt")
        << "a backslash is part of a host name";

    std::string text = "C:\\x\\\\";
    // Takes away the whole run at the end, not just one character, so a text made of nothing else
    // becomes empty.
    TrimRightChar(text, '\\');
    EXPECT_EQ(text, "C:\\x");
    text = "\\\\\\";
    TrimRightChar(text, '\\');
    EXPECT_EQ(text, "");
    text = "%%a%";
    // Works on the front alone; the per-cent sign at the end stays.
    TrimLeftChar(text, '%');
    EXPECT_EQ(text, "a%");
    text = "/\\a\\b/\\";
    // Strips both kinds of slash from both ends in any mix and leaves the inner ones.
    TrimSlashes(text);
    EXPECT_EQ(text, "a\\b");
    text = "//";
    TrimSlashes(text);
    EXPECT_EQ(text, "");

    EXPECT_TRUE(IsUrl("HTTPS://example.com"));
    EXPECT_TRUE(IsUrl("ftp.example.com"));
    EXPECT_TRUE(IsUrl("MailTo:x@y"));
    EXPECT_FALSE(IsUrl("www.example.com"));

    pm::test::TempDir dir;
    const std::string file = dir.file("ro.txt");
    pm::test::writeBytes(file, "x");
    EXPECT_FALSE(IsFileReadOnly(pm::HostPath::fromNative(file)));
    ::chmod(file.c_str(), 0444);
    EXPECT_TRUE(IsFileReadOnly(pm::HostPath::fromNative(file)));
    // A missing file counts as not read-only, so false does not prove that the file exists.
    EXPECT_FALSE(IsFileReadOnly(pm::HostPath::fromNative(dir.file("missing.txt"))));
    // "r\o" is one folder here, and "r/o" none.
    fs::create_directories(dir.file("r\\o"));
    pm::test::writeBytes(dir.file("r\\o/ro.txt"), "x");
    ::chmod(dir.file("r\\o/ro.txt").c_str(), 0444);
    // Reading the backslash as a separator would lead to a missing file and so to false.
    EXPECT_TRUE(IsFileReadOnly(pm::HostPath::fromNative(dir.file("r\\o/ro.txt"))));

    const std::string module = GetModuleFolder().native();
    // The folder comes without a trailing slash, so a caller has to add one before appending a
    // name.
    EXPECT_FALSE(module.empty());
    EXPECT_NE(module.back(), '/');
    EXPECT_TRUE(fs::is_directory(module));
}

TEST(PathFunctions, CreatingFolderLevelsNeverMovesTheCurrentFolder)
{
    pm::test::TempDir dir;
    pm::test::writeBytes(dir.file("plain"), "x");
    // Compared again at the end. The current folder belongs to the whole process, so a helper that
    // changed it on the way would disturb other code.
    const fs::path before = fs::current_path();

    const std::string twoLevels = dir.file("one/two");
    // Blanks around the path and a slash at its end are dropped before the levels are made.
    EXPECT_TRUE(CreateFolderPath(pm::HostPath::fromNative("  " + twoLevels + "/  ")));
    EXPECT_TRUE(fs::is_directory(twoLevels));
    EXPECT_TRUE(CreateFolderPath(pm::HostPath::fromNative(twoLevels)))
        << "a second call finds every level";
    // This variant takes plain text and treats backslashes as separators: "three\four\" becomes
    // two nested folders.
    EXPECT_TRUE(CreateDriveFolderPath(dir.file("three\\four\\")));
    EXPECT_TRUE(fs::is_directory(dir.file("three/four")));
    // Nothing has to be made for the root, and that counts as success.
    EXPECT_TRUE(CreateFolderPath(pm::HostPath::fromNative("/")));

    struct Row
    {
        std::string path;
        const char *why;
    };
    // Each row is tried through three ways in: a native host path, a host path from stored text,
    // and the drive variant. They have to agree on refusing it.
    const Row refused[] = {
        {"", "empty"},
        {"  ", "blanks"},
        {"x", "a single letter"},
        {"relative/dir", "relative"},
        {"C:\\Data", "a Windows drive path"},
        {"\\\\server\\share\\x", "a Windows network path"},
        {dir.file("plain/below"), "below a regular file"},
        {dir.file("plain"), "a regular file"},
    };
    for (const Row &r : refused) {
        EXPECT_FALSE(CreateFolderPath(pm::HostPath::fromNative(r.path))) << r.why;
        EXPECT_FALSE(CreateFolderPath(pm::HostPath::fromStoredText(r.path))) << r.why;
        EXPECT_FALSE(CreateDriveFolderPath(r.path)) << r.why;
    }
    // The row "relative/dir" would have created this folder here if it had been resolved against
    // the current one.
    EXPECT_FALSE(fs::exists("relative")) << "nothing created in the current folder";
    EXPECT_EQ(fs::current_path(), before);
}

// The levels are made through the folder above each, held: a link another
// user planted on the way is not followed, and names itself.
TEST(PathFunctions, CreatingFolderLevelsRefusesAnotherUsersLinkOnTheWay)
{
    pm::test::TempDir dir;
    fs::create_directories(dir.file("author"));
    std::string why;
    if (!pm::test::makeOthersLink(dir.file("author"), dir.file("shared"), why))
        GTEST_SKIP() << why;
    // The link is the first of three levels, so the refusal has to come while walking down, before
    // "dist" or "setup" is made.
    const pm::Status made =
        pm::createFolderLevels(pm::HostPath::fromNative(dir.file("shared/dist/setup")));
    EXPECT_EQ(made.code(), pm::WriteLinkRefused) << made.message();
    // The closing quote matters: it proves that the message names the link itself and not the
    // longer path that was asked for.
    EXPECT_NE(made.message().find("\"" + dir.file("shared") + "\""), std::string::npos)
        << made.message();
    EXPECT_FALSE(fs::exists(dir.file("author/dist"))) << "nothing made where the link leads";
}

// A shared beginning is not enough; the match must end at a separator or at the end of the path.
// That is why "C:\Database\x" is not below "C:\Data". Letter case is ignored.
TEST(PathFunctions, PathBelowFolderTakesWholeLevels)
{
    struct Row
    {
        const char *folder, *path;
        bool below;
        // Starts with the separator unless the folder already ended with one: "C:\Data" leaves
        // "\sub\x.txt", but "C:\Data\" leaves "x.txt". An empty folder leaves the whole path.
        const char *rest;
    };
    const Row rows[] = {
        {"C:\\Data", "c:\\data\\sub\\x.txt", true, "\\sub\\x.txt"},
        {"C:\\Data\\", "C:\\DATA\\x.txt", true, "x.txt"},
        {"C:\\Data", "C:\\Data", true, ""},
        {"C:\\Data", "C:\\Database\\x", false, "unchanged"},
        {"/a/b", "/a/bc", false, "unchanged"},
        {"/a/b", "/a/b/c", true, "/c"},
        {"", "/any/path", true, "/any/path"},
        {"/a/b/c", "/a/b", false, "unchanged"},
    };
    for (const Row &r : rows) {
        // A marker value: when the answer is false, the caller's text must come back untouched.
        std::string rest = "unchanged";
        EXPECT_EQ(GetPathBelowFolder(r.folder, r.path, rest), r.below)
            << r.folder << " " << r.path;
        EXPECT_EQ(rest, r.rest) << r.folder << " " << r.path;
    }
}
