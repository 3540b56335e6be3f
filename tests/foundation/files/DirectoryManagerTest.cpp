/*
 * Checks how CDirectoryManager turns three root folders (program data, user data, documents) into
 * numbered folder and file paths. Most tests build a manager from explicit roots inside a
 * temporary directory, read paths back by index, then look at the disk and at the messages caught
 * by a recording interaction. The environment test instead goes through RootsFromEnvironment and
 * the static GetFolder and GetFile, which share one instance that DeleteInstance drops. Folder 15
 * and file 13 depend on the open project, so they are empty unless a test supplies one.
 */
#include "foundation/files/CDirectoryManager.h"

#include "platform/UserInteraction.h"
#include "support/TestSupport.h"
#include "support/RecordingInteraction.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

using pm::test::ScopedEnv;

} // namespace

TEST(DirectoryManager, EveryIndexFromExplicitRoots)
{
    pm::test::TempDir dir;
    pm::RecordingInteraction interaction;
    // Declared after the recorder, so it is destroyed first and the recorder outlives the scope
    // that refers to it.
    pm::ScopedUserInteraction scope(interaction);
    const std::string data = dir.file("install/data");
    const std::string user = dir.file("share/Brackwater/Pellmoor/9.0");
    const std::string docs = dir.file("docs/Pellmoor 9");
    // The documents root carries a trailing slash on purpose: the expected paths below still have
    // a single slash, as in "docs/Pellmoor 9/Projects".
    const CDirectoryManager manager({data, dir.file("share"), dir.file("docs/")});

    // The position in this list is the folder index, so the order matters. Entry 0 alone ends in a
    // slash, and entry 15 is empty because no project is open. If FolderCount grew without a new
    // entry here, the missing strings would be empty and the comparison would fail for a folder
    // that has a path.
    const std::string folders[CDirectoryManager::FolderCount] = {
        data + "/",
        data + "/Themes",
        data + "/Common/Themes",
        data + "/Screens",
        data + "/Common/Screens",
        user,
        data + "/Common",
        data + "/Includes/Plugins",
        data + "/Data/Importers",
        data + "/Dependencies",
        data + "/Runtimes",
        docs + "/Projects",
        data + "/Data",
        data + "/Includes",
        data + "/Docs",
        "",
        data + "/Languages",
        data + "/Data/Actions",
        docs + "/Output",
        data + "/Data/x86",
        data + "/Data/x64",
        data + "/Includes/Skins",
    };
    for (int i = 0; i < CDirectoryManager::FolderCount; ++i)
        EXPECT_EQ(manager.GetFolderPath(i), folders[i]) << "folder " << i;

    struct Row
    {
        int index;
        std::string path;
    };
    // Exact paths for a selection of indexes; the loop over FileCount further down only requires
    // the remaining files to have some path.
    const Row files[] = {
        {0, data + "/Docs/pmrhelp.chm"},
        {1, data + "/Data/_help_map.xml"},
        {3, user + "/_cols_arc.xml"},
        {4, data + "/Data/_cols_arc.xml"},
        {12, user + "/AppData.ini"},
        {13, ""},
        {15, data + "/Languages/language_map.xml"},
        {17, data + "/Common/pmr.xml"},
        {22, data + "/BWScriptEditor.exe"},
        {23, data + "/Data/x86/w32wiz.da2"},
        {24, data + "/Data/x64/w32wiz.da2"},
        {25, data + "/Data/x86/w32wiz.da1"},
        {26, data + "/Data/x64/w32wiz.da1"},
        {28, data + "/Data/x86/highestavailablemanifest.bin"},
        {30, data + "/Data/x64/invokermanifest.bin"},
        {33, data + "/Data/x86/lua5.1.dll"},
        {34, data + "/Data/x64/lua5.1.dll"},
    };
    for (const Row &r : files)
        EXPECT_EQ(manager.GetFilePath(r.index), r.path) << "file " << r.index;
    // File 13 is the open project itself, so it is the one index allowed to be empty here.
    for (int i = 0; i < CDirectoryManager::FileCount; ++i)
        EXPECT_FALSE(i != 13 && manager.GetFilePath(i).empty()) << "file " << i;

    // 22 is the first index past the last folder, as 35 is for files below. An index out of range
    // gives an empty string.
    for (int outside : {-1, 22, 1000})
        EXPECT_EQ(manager.GetFolderPath(outside), "") << outside;
    for (int outside : {-1, 35})
        EXPECT_EQ(manager.GetFilePath(outside), "") << outside;

    // Folders 5, 11 and 18 are the ones expected on disk, parents included.
    EXPECT_TRUE(fs::is_directory(user));
    EXPECT_TRUE(fs::is_directory(docs + "/Projects"));
    EXPECT_TRUE(fs::is_directory(docs + "/Output"));
    EXPECT_FALSE(fs::exists(data)) << "the data and common folders are never created";
    EXPECT_TRUE(interaction.messages.empty());
}

TEST(DirectoryManager, AFolderThatCannotBeMadeIsReportedOnce)
{
    pm::test::TempDir dir;
    // A plain file now stands where a directory is needed, so nothing can be created beneath it.
    // Both the user data and the documents roots used below run through it.
    pm::test::writeBytes(dir.file("file"), "x");
    pm::RecordingInteraction interaction;
    pm::ScopedUserInteraction scope(interaction);
    const CDirectoryManager manager({dir.file("data"), dir.file("file/share"), dir.file("file")});

    // A folder that could not be made still reports its path.
    EXPECT_EQ(manager.GetFolderPath(5), dir.file("file/share/Brackwater/Pellmoor/9.0"));
    EXPECT_EQ(manager.GetFolderPath(11), dir.file("file/Pellmoor 9/Projects"));
    EXPECT_EQ(manager.GetFolderPath(12), dir.file("data/Data"));
    // Three folders fail but a single message names them all. The assertion stops the test here on
    // a mismatch, because the next line reads element 0.
    ASSERT_EQ(interaction.messages.size(), 1u);
    const std::string &text = interaction.messages[0].text;
    EXPECT_NE(text.find(dir.file("file/share/Brackwater/Pellmoor/9.0")), std::string::npos);
    EXPECT_NE(text.find("Pellmoor 9/Projects"), std::string::npos);
    EXPECT_NE(text.find("Pellmoor 9/Output"), std::string::npos);
    EXPECT_EQ(interaction.messages[0].icon, pm::MessageIcon::Warning);
}

TEST(DirectoryManager, EmptyOrRelativeRootsLeaveTheirFoldersEmpty)
{
    pm::test::TempDir dir;
    const struct
    {
        CDirectoryManager::Roots roots;
        // Indexes that must give an empty string because their root is unusable; setFolders lists
        // ones that must keep working from the other roots.
        std::vector<int> emptyFolders;
        std::vector<int> setFolders;
        const char *why;
    } rows[] = {
        {{"", dir.file("share"), dir.file("docs")}, {0, 1, 3, 6, 12, 16, 21}, {5, 11, 18},
         "no data folder"},
        {{dir.file("data"), "", dir.file("docs")}, {5}, {0, 11, 12, 18}, "no user data folder"},
        {{dir.file("data"), "share", "docs"}, {5, 11, 18}, {0, 12}, "relative folders"},
    };
    for (const auto &row : rows) {
        // A fresh recorder for each row, so the count of one message applies to that row alone,
        // even in the last row where two roots are relative.
        pm::RecordingInteraction interaction;
        pm::ScopedUserInteraction scope(interaction);
        const CDirectoryManager manager(row.roots);
        for (const int index : row.emptyFolders)
            EXPECT_EQ(manager.GetFolderPath(index), "") << row.why << ": folder " << index;
        // rfind with position 0 can only match at the start, so a result of 0 means the path
        // begins with the temporary directory.
        for (const int index : row.setFolders)
            EXPECT_EQ(manager.GetFolderPath(index).rfind(dir.path(), 0), 0u)
                << row.why << ": folder " << index << " " << manager.GetFolderPath(index);
        // Files under an unusable root may be empty but must not come out relative, such as
        // "share/Brackwater/...".
        for (int index = 0; index < CDirectoryManager::FileCount; ++index) {
            const std::string file = manager.GetFilePath(index);
            EXPECT_TRUE(file.empty() || file.front() == '/') << row.why << ": file " << file;
        }
        ASSERT_EQ(interaction.messages.size(), 1u) << row.why;
        EXPECT_NE(interaction.messages[0].text.find("not an absolute folder"), std::string::npos);
    }
    // Nothing was made below the working folder.
    EXPECT_FALSE(fs::exists("Brackwater"));
    EXPECT_FALSE(fs::exists("Pellmoor 9"));
}

TEST(DirectoryManager, TheOpenProjectGivesFolderFifteenAndFileThirteen)
{
    pm::test::TempDir dir;
    const CDirectoryManager manager({dir.file("data"), dir.file("share"), dir.file("docs")});
    EXPECT_EQ(manager.GetFolderPath(15), "");
    EXPECT_EQ(manager.GetFilePath(13), "");

    std::string project = "/home/author/Setups/Demo.pmr";
    // The lambda captures the string by reference, so later changes to project show up in the next
    // query.
    pm::OpenProjectPath openProject{[&project] { return project; }};
    {
        // The manager was built before this override, yet it must see it: the project is looked up
        // on each call, not stored at construction.
        pm::ScopedOverride<pm::OpenProjectPath> opened(openProject);
        // The folder keeps its trailing slash: "/home/author/Setups/Demo.pmr" is cut just after
        // the last slash.
        EXPECT_EQ(manager.GetFolderPath(15), "/home/author/Setups/");
        EXPECT_EQ(manager.GetFilePath(13), "/home/author/Setups/Demo.pmr");
        project.clear();
        EXPECT_EQ(manager.GetFolderPath(15), "") << "a project without a file";
        EXPECT_EQ(manager.GetFilePath(13), "");
        // Set again before the scope ends, so the empty result afterwards comes from the override
        // being gone and not from a cleared string.
        project = "/home/author/Setups/Demo.pmr";
    }
    EXPECT_EQ(manager.GetFilePath(13), "");
}

TEST(DirectoryManager, RootsFromTheEnvironment)
{
    pm::test::TempDir dir;
    // The expected fallbacks are built from HOME, so the test needs it to be set.
    const std::string home = std::getenv("HOME");
    {
        ScopedEnv data("PELLMOOR_DATA", dir.file("mydata").c_str());
        ScopedEnv xdgData("XDG_DATA_HOME", dir.file("xdg").c_str());
        ScopedEnv xdgConfig("XDG_CONFIG_HOME", dir.file("config").c_str());
        fs::create_directories(dir.file("config"));
        // The comment line and the desktop entry must be passed over, and $HOME inside the quotes
        // must be expanded.
        pm::test::writeBytes(dir.file("config/user-dirs.dirs"),
                             "# written by xdg-user-dirs-update\n"
                             "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                             "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
        const CDirectoryManager::Roots roots = CDirectoryManager::RootsFromEnvironment();
        EXPECT_EQ(roots.dataFolder, dir.file("mydata"));
        EXPECT_EQ(roots.userDataHome, dir.file("xdg"));
        EXPECT_EQ(roots.documentsFolder, home + "/Dokumente");

        // An absolute value is taken as it is, with its space kept and its trailing slash dropped.
        // The second call must read the file anew.
        pm::test::writeBytes(dir.file("config/user-dirs.dirs"),
                             "XDG_DOCUMENTS_DIR=\"/srv/shared docs/\"\n");
        EXPECT_EQ(CDirectoryManager::RootsFromEnvironment().documentsFolder, "/srv/shared docs");

        // Drops any instance left from earlier use, so that the next static call builds one from
        // the variables set above.
        CDirectoryManager::DeleteInstance();
        EXPECT_EQ(CDirectoryManager::GetFolder(0), dir.file("mydata") + "/");
        EXPECT_EQ(CDirectoryManager::GetFolder(16), dir.file("mydata") + "/Languages");
        // File 12 sits in folder 5, which is the XDG data folder plus "Brackwater/Pellmoor/9.0".
        EXPECT_EQ(CDirectoryManager::GetFile(12),
                  dir.file("xdg") + "/Brackwater/Pellmoor/9.0/AppData.ini");
        EXPECT_EQ(CDirectoryManager::GetFolder(18), "/srv/shared docs/Pellmoor 9/Output");
        // Without this, later static calls would keep paths into a temporary directory that
        // belongs to this test.
        CDirectoryManager::DeleteInstance();
    }
    {
        // No settings at all: the build tree finds its own data folder.
        ScopedEnv data("PELLMOOR_DATA", nullptr);
        // A relative value counts as unset, which leads to ".local/share" under HOME.
        ScopedEnv xdgData("XDG_DATA_HOME", "relative/is/ignored");
        // There is no user-dirs.dirs in this folder, so the documents root falls back to HOME
        // itself.
        ScopedEnv xdgConfig("XDG_CONFIG_HOME", dir.file("noconfig").c_str());
        const CDirectoryManager::Roots roots = CDirectoryManager::RootsFromEnvironment();
        EXPECT_EQ(roots.dataFolder, std::string(PELLMOOR_BINARY_DIR) + "/data");
        // Needs the build tree to hold its data folder already.
        EXPECT_TRUE(fs::is_directory(roots.dataFolder + "/Data/x86"));
        EXPECT_EQ(roots.userDataHome, home + "/.local/share");
        EXPECT_EQ(roots.documentsFolder, home);
    }
}

TEST(DirectoryManager, TheUsersFoldersAreMadeBelowRootsWhoseNamesHoldABackslash)
{
    // "x\y" is one folder here: nothing is made in "x/y".
    pm::test::TempDir dir;
    pm::RecordingInteraction interaction;
    pm::ScopedUserInteraction scope(interaction);
    // The literal holds one backslash, which is an ordinary character in a POSIX file name.
    const std::string root = dir.file("x\\y");
    const CDirectoryManager manager({root + "/data", root + "/share", root + "/docs"});
    const struct
    {
        int folder;
        std::string path;
    } rows[] = {
        {5, root + "/share/Brackwater/Pellmoor/9.0"},
        {11, root + "/docs/Pellmoor 9/Projects"},
        {18, root + "/docs/Pellmoor 9/Output"},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(manager.GetFolderPath(row.folder), row.path) << row.folder;
        EXPECT_TRUE(fs::is_directory(row.path)) << row.folder;
    }
    // Would exist if the backslash had been treated as a separator while creating the folders.
    EXPECT_FALSE(fs::exists(dir.file("x"))) << "no folder made from the name";
    EXPECT_TRUE(interaction.messages.empty());
}
