/*
 * Pins down the text rules for splitting, joining and folding paths, and for cutting a Windows
 * command line into arguments. No files are set up, since the expected results follow from the
 * text alone. The same text can have different parts in the two path styles: a backslash separates
 * names in a target path, a slash in a host path, and neither does the other's work. Folding a
 * host path and asking whether it is already normal are checked side by side, because the two do
 * not agree for every input.
 */
#include "platform/PathNames.h"
#include "platform/WindowsCommandLine.h"

#include <gtest/gtest.h>

using pm::PathStyle;

namespace {

constexpr PathStyle T = PathStyle::Target;
constexpr PathStyle H = PathStyle::Host;

} // namespace

TEST(PathNames, PartsOfTargetAndHostPaths)
{
    struct Row
    {
        const char *path;
        PathStyle style;
        // Title and extension put together give the name again, so the dot belongs to the
        // extension. A path without any separator has an empty folder, yet comes back whole as
        // folderWithSeparator.
        const char *name, *title, *extension, *folder, *folderWithSeparator, *root;
        const char *why;
    };
    const Row rows[] = {
        {"C:\\x\\file.txt", T, "file.txt", "file", ".txt", "C:\\x", "C:\\x\\", "C:\\",
         "drive path"},
        {"C:\\file.txt", T, "file.txt", "file", ".txt", "C:", "C:\\", "C:\\",
         "file in a drive root"},
        {"file.txt", T, "file.txt", "file", ".txt", "", "file.txt", "", "bare name"},
        {"\\\\srv\\share\\a\\b.dll", T, "b.dll", "b", ".dll", "\\\\srv\\share\\a",
         "\\\\srv\\share\\a\\", "\\\\srv\\share\\", "network path"},
        {"%AppFolder%\\bin/x.dll", T, "bin/x.dll", "bin/x", ".dll", "%AppFolder%",
         "%AppFolder%\\", "", "target paths split at backslashes only"},
        {"C:\\a.b\\readme", T, "readme", "readme", "", "C:\\a.b", "C:\\a.b\\", "C:\\",
         "a dot in a folder is no extension"},
        {"/home/u/p.pmr", H, "p.pmr", "p", ".pmr", "/home/u", "/home/u/", "/", "host path"},
        {"/p.pmr", H, "p.pmr", "p", ".pmr", "/", "/", "/", "file in the host root"},
        {"sub\\dir\\x.tar.gz", H, "sub\\dir\\x.tar.gz", "sub\\dir\\x.tar", ".gz", "",
         "sub\\dir\\x.tar.gz", "", "a backslash is part of a host name"},
        {"/a/b/", H, "", "", "", "/a/b", "/a/b/", "/", "trailing separator"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        EXPECT_EQ(pm::fileNamePart(r.path, r.style), r.name);
        EXPECT_EQ(pm::fileTitlePart(r.path, r.style), r.title);
        EXPECT_EQ(pm::fileExtensionPart(r.path, r.style), r.extension);
        // The folder loses its separator even at a drive root, where "C:\file.txt" gives "C:", but
        // the host root stays "/" because nothing would be left of it.
        EXPECT_EQ(pm::folderPart(r.path, r.style), r.folder);
        EXPECT_EQ(pm::folderPartWithSeparator(r.path, r.style), r.folderWithSeparator);
        EXPECT_EQ(pm::pathRoot(r.path, r.style), r.root);
    }
}

TEST(PathNames, JoinsNormalisesAndCombines)
{
    EXPECT_EQ(pm::joinPath("C:\\x", "a.txt", T), "C:\\x\\a.txt");
    // Both sides bring a separator here and the result has one.
    EXPECT_EQ(pm::joinPath("C:\\x\\", "\\a.txt", T), "C:\\x\\a.txt");
    EXPECT_EQ(pm::joinPath("/tmp", "a", H), "/tmp/a");
    EXPECT_EQ(pm::joinPath("/", "a", H), "/a");
    // An empty side adds no separator; otherwise a relative "a" would turn into the absolute "/a".
    EXPECT_EQ(pm::joinPath("", "a", H), "a");
    EXPECT_EQ(pm::joinPath("/x", "", H), "/x");

    EXPECT_EQ(pm::withoutTrailingSeparators("C:\\x\\\\", T), "C:\\x");
    // One separator is kept when the path consists of nothing else, since it is the root.
    EXPECT_EQ(pm::withoutTrailingSeparators("///", H), "/");
    EXPECT_EQ(pm::withoutTrailingSeparators("/a/b\\/", H), "/a/b\\");

    struct Row
    {
        const char *in, *out, *why;
    };
    // Names are folded from left to right. In "a/../../b" the first ".." cancels a and the second
    // has nothing to cancel, so it stays: "../b". In "/a/../../b" that second ".." stands at the
    // root and is dropped: "/b".
    const Row rows[] = {
        {"", "", "empty stays empty"},
        {"/", "/", "root"},
        {"//a//./b/", "/a/b", "doubled separators and dots"},
        {"/a/../../b", "/b", "never above the root"},
        {"a/../../b", "../b", "relative paths keep leading .."},
        {"a/..", ".", "a relative path that folds away"},
        {"C:\\data\\..\\x", "C:\\data\\..\\x", "a backslash is part of a host name"},
        {"a\\b/../c", "c", "so .. folds the whole name"},
        {"/a/b.c/d", "/a/b.c/d", "a normal path stays as it is"},
        {"a", "a", "a bare name"},
        {".", ".", "the folder itself"},
        {"..", "..", "the folder above"},
        {"/a/b/", "/a/b", "a separator at the end"},
        {"/a/.b/..c", "/a/.b/..c", "names that begin with dots"},
        {"/a/b/.", "/a/b", "a \".\" at the end"},
        {"/a/b/..", "/a", "a \"..\" at the end"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(pm::normaliseHostPath(r.in), r.out) << r.why;
    // Normal as it stands: no empty, "." or ".." name, no separator at the end.
    for (const char *normal : {"/", "/a/b.c/d", "a", "a/b", "/a/.b/..c", "C:\\data\\..\\x"})
        EXPECT_TRUE(pm::isNormalHostPath(normal)) << normal;
    // "", "." and ".." come back unchanged from normaliseHostPath and still do not count as
    // normal, so "unchanged by folding" is not the same question.
    for (const char *other : {"", ".", "..", "//a", "/a/", "a/./b", "/a/b/..", "a//b"})
        EXPECT_FALSE(pm::isNormalHostPath(other)) << other;

    EXPECT_EQ(pm::combineHostPath("/proj/dir", "../files/a.txt"), "/proj/files/a.txt");
    // An absolute second path replaces the first, where joinPath would strip or add separators and
    // keep both.
    EXPECT_EQ(pm::combineHostPath("/proj/dir", "/abs/a.txt"), "/abs/a.txt");
    EXPECT_TRUE(pm::isAbsolutePath("\\\\srv\\x", T));
    EXPECT_TRUE(pm::isAbsolutePath("C:\\", T));
    // On Windows this form is relative to the current folder of drive C, so a drive letter without
    // a separator after it is not enough.
    EXPECT_FALSE(pm::isAbsolutePath("C:x", T));
    EXPECT_FALSE(pm::isAbsolutePath("/x", T));
    EXPECT_TRUE(pm::isAbsolutePath("/x", H));
    EXPECT_FALSE(pm::isAbsolutePath("x/y", H));
}

TEST(WindowsCommandLine, SplitsAsTheWindowsRuntimeDoes)
{
    using Args = std::vector<std::string>;
    struct Row
    {
        const char *line;
        Args args;
        const char *why;
    };
    // Read the literals without their C++ escapes. Before a quote, each pair of backslashes gives
    // one, and an odd one left over makes the quote literal: \\"x y" gives \x y, while \\\"x gives
    // \"x. The program name follows a simpler rule, so "C:\Tools\" ends at its second quote.
    // Inside quotes, "" gives one literal quote and the quoting goes on.
    const Row rows[] = {
        {"", {}, "empty line"},
        {"   \t ", {}, "only blanks"},
        {"tool.exe a b", {"tool.exe", "a", "b"}, "plain words"},
        {"  tool.exe\t a", {"tool.exe", "a"}, "leading blanks and tabs"},
        {"\"C:\\Program Files\\t.exe\" /x", {"C:\\Program Files\\t.exe", "/x"}, "quoted program"},
        {"\"C:\\Tools\\\" arg", {"C:\\Tools\\", "arg"},
         "the program name keeps a backslash before a quote"},
        {"t \"a b\" c", {"t", "a b", "c"}, "quoted argument"},
        {"t a\"b c\"d", {"t", "ab cd"}, "quotes inside a word"},
        {"t \"\"", {"t", ""}, "empty quoted argument"},
        {"t \\\"x", {"t", "\"x"}, "1 backslash + quote: literal quote"},
        {"t \\\\\"x y\"", {"t", "\\x y"}, "2 backslashes + quote: one backslash, quote groups"},
        {"t \\\\\\\"x", {"t", "\\\"x"}, "3 backslashes + quote: one backslash, literal quote"},
        {"t a\\\\b c\\", {"t", "a\\\\b", "c\\"}, "backslashes not before a quote stay"},
        {"t \"C:\\dir\\\\\" next", {"t", "C:\\dir\\", "next"}, "escaped trailing backslash"},
        {"t \"a\"\"b\" c", {"t", "a\"b", "c"}, "doubled quote inside quotes"},
        {"t \"a\"\"\"\"b\"", {"t", "a\"\"b"}, "two doubled quotes, quoting goes on"},
        {"t \"unterminated arg", {"t", "unterminated arg"}, "open quote runs to the end"},
    };
    // An empty line gives no arguments at all, which differs from the one empty argument that a
    // pair of quotes gives.
    for (const Row &r : rows)
        EXPECT_EQ(pm::splitWindowsCommandLine(r.line), r.args) << r.why << ": " << r.line;
}
