/*
 * Checks which paths count as lying inside a folder once links and ".." are resolved, and where
 * the resolving walk ends. Each test builds real folders and links in a temporary folder, because
 * the answers depend on what stands on disk and not on the text alone. The first test asks the
 * yes-or-no question from a table, the second looks at the resolved path itself, and the last
 * changes the disk in the middle of a walk, through the visitor that the walk calls.
 */
#include "platform/HostFile.h"
#include "platform/PathContainment.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(PathContainment, ComparesWholeResolvedComponents)
{
    pm::test::TempDir dir;
    const std::string base = dir.path();
    fs::create_directories(base + "/a/b/sub");
    fs::create_directories(base + "/a/bc");
    fs::create_directories(base + "/outside");
    fs::create_symlink(base + "/outside", base + "/a/b/escape");
    // The target is relative, so it counts from the folder holding the link and leads to /a/b/sub.
    fs::create_symlink("sub", base + "/a/b/inner");
    fs::create_symlink(base + "/outside/missing.txt", base + "/a/b/dangling");
    fs::create_symlink("loop2", base + "/a/b/loop1");
    fs::create_symlink("loop1", base + "/a/b/loop2");
    // On disk this is one name, x\y. Code that split it at the backslash would look for y in a
    // folder x, find nothing there and miss the link.
    fs::create_symlink(base + "/outside", base + "/a/b/x\\y");
    const std::string folder = base + "/a/b";

    struct Row
    {
        std::string path;
        bool inside;
        const char *why;
    };
    const Row rows[] = {
        {"file.txt", true, "relative name"},
        {"sub/new/deeper.txt", true, "folders that do not exist yet"},
        {folder + "/sub", true, "absolute path below"},
        {folder, false, "the folder itself"},
        {folder + "/", false, "the folder itself with a separator"},
        {"", false, "empty path"},
        {"../bc/x", false, "a sibling whose name starts the same"},
        {base + "/a/bc", false, "a prefix that is not a parent"},
        {"sub/../../x", false, ".. climbs out"},
        {"sub/../x", true, ".. that stays inside"},
        {"..\\..\\x", true, "a backslash is part of a name on this machine"},
        {pm::toNativePath("..\\..\\x"), false, "a Windows .. converted where it comes in"},
        {"x\\y/precious.txt", false, "a link whose name holds a backslash"},
        {"x\\y", false, "the same link itself"},
        {"missing/../../x", false, ".. after a missing folder"},
        {"escape/x.txt", false, "a link leading outside"},
        {"escape/../b/x.txt", false, ".. applies after the link is followed"},
        {"inner/x.txt", true, "a link that stays inside"},
        {"dangling", false, "a dangling link leading outside"},
        {"loop1/x", false, "a loop of links"},
        {"/etc/passwd", false, "absolute path elsewhere"},
    };
    // Relative rows start at the folder, not at the working folder: "sub/../../x" goes to
    // /a/b/sub, back to /a/b, then to /a, so x ends up beside the folder.
    for (const Row &r : rows)
        EXPECT_EQ(pm::isPathInside(r.path, folder), r.inside) << r.why << ": " << r.path;

    // The folder may itself be reached through a link.
    fs::create_symlink(folder, base + "/folderlink");
    // The path uses the real name and the folder uses the link, so this holds only if both sides
    // are resolved before they are compared.
    EXPECT_TRUE(pm::isPathInside(folder + "/x", base + "/folderlink"));
    EXPECT_TRUE(pm::isPathInside("x", base + "/folderlink/"));
    EXPECT_TRUE(pm::isPathInside("/etc", "/"));
    EXPECT_FALSE(pm::isPathInside("/", "/"));
}

TEST(PathContainment, ResolvesLinksAndRelativePaths)
{
    pm::test::TempDir dir;
    fs::create_directories(dir.file("real/deep"));
    fs::create_symlink("real/deep", dir.file("short"));
    std::string resolved;
    // The link is followed before ".." is applied: short leads to real/deep, ".." goes up to real,
    // then x/y is added although neither exists. Folding the text first would drop short and give
    // x/y.
    ASSERT_TRUE(pm::resolveHostPathLinks(dir.file("short/../x/./y"), resolved).ok());
    EXPECT_EQ(resolved, fs::canonical(dir.path()).string() + "/real/x/y");

    const pm::Status relative = [&] {
        const pm::test::ScopedWorkingDirectory inside(dir.path());
        return pm::resolveHostPathLinks("short", resolved);
    }();
    ASSERT_TRUE(relative.ok());
    EXPECT_EQ(resolved, fs::canonical(dir.path()).string() + "/real/deep");

    fs::create_symlink("self", dir.file("self"));
    EXPECT_FALSE(pm::resolveHostPathLinks(dir.file("self"), resolved).ok());
}

// The walk reads where a link leads from the very link it looked at (and
// showed to its visitor, which judged its owner): a link put in its place
// meanwhile, or a folder, changes nothing, and the walk ends where the link
// looked at leads.
TEST(PathContainment, TheWalkFollowsTheLinkItLookedAtNotOnePutInItsPlace)
{
    pm::test::TempDir dir;
    fs::create_directories(dir.file("looked-at/inside"));
    fs::create_directories(dir.file("elsewhere/inside"));
    const std::string link = dir.file("link");
    const std::string real = fs::canonical(dir.path()).string();
    const struct
    {
        const char *why;
        std::function<void()> swap;
    } rows[] = {
        {"another link put at its name",
         [&] {
             fs::remove(link);
             fs::create_symlink(dir.file("elsewhere"), link);
         }},
        {"a folder put at its name",
         [&] {
             fs::remove(link);
             fs::create_directory(link);
         }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        // The row before leaves either a link or a folder here; remove_all clears both, and
        // removes a link without touching what it leads to.
        fs::remove_all(link);
        fs::create_symlink(dir.file("looked-at"), link);
        bool swapped = false;
        std::string resolved;
        // Swaps as soon as the walk shows the link, which is after it was looked at and before its
        // target is entered. Returning true lets the walk go on.
        const auto swapOnce = [&](const std::string &path, const struct stat &info) {
            if (path == link && S_ISLNK(info.st_mode) && !swapped) {
                swapped = true;
                row.swap();
            }
            return true;
        };
        const pm::Status walked = pm::walkHostPath(link + "/inside", resolved, true, swapOnce);
        ASSERT_TRUE(walked.ok()) << walked.message();
        // Without this check the test would also pass if the visitor had never been shown the
        // link.
        EXPECT_TRUE(swapped);
        // Both targets hold a folder "inside", so a walk that followed the replacement link would
        // succeed as well; only the resolved path tells them apart.
        EXPECT_EQ(resolved, real + "/looked-at/inside");
    }
}
