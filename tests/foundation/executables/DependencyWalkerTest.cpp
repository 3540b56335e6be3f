/*
 * Builds small PE images in temporary folders and in a made-up Wine prefix, then checks which
 * modules CPEDependencyWalker reaches from them and which files CBWScanPE lists for a setup. A
 * test makes its FixturePrefix first, because that erases the folder named by WINEPREFIX and sets
 * the program-wide prefix; then it writes the images, scans and compares. walkOrder and missingOf
 * turn the walker's tree into plain name lists for the comparison. The ScanPE tests put a
 * RecordingInteraction in place before scanning, so that error messages can be read back.
 */
#include "foundation/executables/CBWScanPE.h"
#include "foundation/executables/CPEDependencyWalker.h"
#include "foundation/system/WinePrefix.h"
#include "platform/UserInteraction.h"

#include "fixtures/PeBuilder.h"
#include "support/TestSupport.h"
#include "support/RecordingInteraction.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace pm::test;
namespace fs = std::filesystem;

namespace {

pm::HostPath host(const std::string &native)
{
    return pm::HostPath::fromNative(native);
}

// Builds an image marked as a DLL that imports one function from each named module. The function
// name is the same for all and no exports are set here, so the tests depend on module names and
// not on the symbols behind them.
std::string library(bool is64, std::vector<std::string> imports)
{
    PeRecipe recipe;
    recipe.is64 = is64;
    recipe.isDll = true;
    for (const std::string &name : imports)
        recipe.imports.push_back({name, {"Function"}});
    return buildPe(recipe);
}

// A Wine prefix of the given width under $WINEPREFIX, with drive C linked as
// Wine links it, made the program's prefix for the test's lifetime.
class FixturePrefix
{
public:
    // WINEPREFIX must be set and must name a folder the tests may lose, since its whole content is
    // erased here.
    explicit FixturePrefix(bool sixtyFourBit)
    {
        m_root = std::getenv("WINEPREFIX");
        // Starting from nothing matters when prefixes follow each other: a syswow64 folder left by
        // a 64-bit case would still be there in the 32-bit case after it.
        fs::remove_all(m_root);
        fs::create_directories(m_root + "/dosdevices");
        fs::create_directories(windows() + "/system32");
        // A 64-bit prefix keeps 64-bit libraries in system32 and 32-bit ones in syswow64; a 32-bit
        // prefix has system32 alone.
        if (sixtyFourBit)
            fs::create_directories(windows() + "/syswow64");
        // The target is relative to dosdevices, so "c:" leads to the drive_c of this prefix
        // wherever the prefix lies.
        fs::create_directory_symlink("../drive_c", m_root + "/dosdevices/c:");
        // The "#arch=" line states the width of the prefix and has to agree with the folders made
        // above.
        writeBytes(m_root + "/system.reg", std::string("WINE REGISTRY Version 2\n#arch=") +
                                               (sixtyFourBit ? "win64" : "win32") + "\n");
        // Comes last, once the folders and the registry file are on disk.
        pm::setCurrentWinePrefix(std::make_shared<pm::WinePrefix>(m_root));
    }
    // Clears the prefix instead of putting back an earlier one, so the lifetimes of two fixtures
    // must not overlap.
    ~FixturePrefix() { pm::setCurrentWinePrefix(nullptr); }

    std::string windows() const { return m_root + "/drive_c/windows"; }
    std::string system32() const { return windows() + "/system32"; }
    std::string syswow64() const { return windows() + "/syswow64"; }

private:
    std::string m_root;
};

// Passing null to GetNext gives the first node, passing a node gives the one after it, and null
// ends the walk. The tests expect libraries before the module that brought them in, with the
// scanned file last.
std::vector<std::string> walkOrder(const CPEDependencyWalker &walker)
{
    std::vector<std::string> names;
    for (CPEModuleNode *node = walker.GetNext(nullptr); node; node = walker.GetNext(node))
        names.push_back(node->GetFileName());
    return names;
}

// The children reached this way are the imports that were not found; libraries that were found do
// not show up here. A null node gives an empty list, so check the node itself first where "nothing
// missing" must mean something.
std::vector<std::string> missingOf(const CPEModuleNode *node)
{
    std::vector<std::string> names;
    for (CPEModuleNode *child = node ? node->GetFirstChild() : nullptr; child;
         child = child->GetNextNode())
        names.push_back(child->GetFileName());
    return names;
}

} // namespace

// The program is a 32-bit image in a 64-bit prefix. Its imports cover a library beside it, a
// system library, a name found nowhere, a name with a folder part, a name found on PATH alone, and
// a file that is no executable.
TEST(DependencyWalker, FollowsImportsThroughTheProgramFolderAndThePrefix)
{
    FixturePrefix prefix(true);
    TempDir app;
    PeRecipe program;
    program.imports = {{"helper.dll", {"Help"}}, {"KERNEL32.dll", {"Sleep"}},
                       {"missing.dll", {"X"}},   {"..\\outside.dll", {"X"}},
                       {"pathonly.dll", {"X"}},  {"gone.dll", {"X"}}};
    writeBytes(app.file("program.exe"), buildPe(program));
    // The library's name on disk differs in case from the import.
    writeBytes(app.file("HELPER.DLL"),
               library(false, {"kernel32.dll", "shared.dll", "helper.dll"}));
    writeBytes(prefix.syswow64() + "/kernel32.dll", library(false, {"ntdll.dll"}));
    writeBytes(prefix.syswow64() + "/ntdll.dll", library(false, {}));
    // A decoy of the wrong width. It imports nothing, so if the walk took it instead of the
    // syswow64 one, ntdll.dll would be missing from the expected order.
    writeBytes(prefix.system32() + "/kernel32.dll", library(true, {}));
    // Lies in the Windows folder itself, not in a system folder, and imports helper.dll back,
    // which closes a loop.
    writeBytes(prefix.windows() + "/shared.dll", library(false, {"helper.dll"}));
    // Files the walk must not reach: beside the program's folder, and on the host PATH.
    writeBytes(app.path() + "/../outside.dll", library(false, {}));
    TempDir onPath;
    writeBytes(onPath.file("pathonly.dll"), library(false, {}));
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // A name found that is not an executable adds nothing, not even a missing name.
    writeBytes(app.file("gone.dll"),
               "not an executable at all, but long enough to be looked at.......");

    CPEDependencyWalker walker;
    {
        // PATH is changed for the scan alone; the old value stays behind the added folder and
        // returns at the end of the block.
        const ScopedEnv path("PATH", onPath.path() + ":" + oldPath);
        EXPECT_EQ(walker.Scan(host(app.file("program.exe"))), 0);
    }
    // Later imports stand before earlier ones, and a library stands before its importer.
    // HELPER.DLL imports kernel32.dll and then shared.dll, so shared.dll comes first, then
    // ntdll.dll with its importer kernel32.dll, then HELPER.DLL and at last the program.
    EXPECT_EQ(walkOrder(walker),
              (std::vector<std::string>{"shared.dll", "ntdll.dll", "kernel32.dll", "HELPER.DLL",
                                        "program.exe"}));
    EXPECT_EQ(walker.GetModuleCount(), 5);
    const CPEModuleNode *kernel = walker.FindModule("KERNEL32.DLL", false);
    ASSERT_NE(kernel, nullptr);
    EXPECT_EQ(kernel->GetFullPath(), prefix.syswow64() + "/kernel32.dll")
        << "32-bit image, 64-bit prefix";
    // With true the lookup goes by full path, with false by file name. Both ignore letter case:
    // the file on disk is HELPER.DLL.
    EXPECT_EQ(walker.FindModule(app.file("helper.dll"), true),
              walker.FindModule("helper.dll", false));
    // Missing names also come in reverse order of import, and "..\outside.dll" is reduced to its
    // file name. gone.dll is absent from the list because a file of that name exists.
    EXPECT_EQ(missingOf(walker.FindModule("program.exe", false)),
              (std::vector<std::string>{"pathonly.dll", "outside.dll", "missing.dll"}));
    EXPECT_TRUE(missingOf(kernel).empty());
}

// Both system folders hold a user32.dll in a 64-bit prefix, so the right answer depends on the
// width of the image and not on which folder has the file.
TEST(DependencyWalker, UsesTheSystemFolderOfTheImageWidth)
{
    struct Case
    {
        const char *why;
        bool prefix64;
        bool image64;
        const char *folder;
    } const cases[] = {
        {"64-bit image in a 64-bit prefix", true, true, "system32"},
        {"32-bit image in a 64-bit prefix", true, false, "syswow64"},
        {"32-bit image in a 32-bit prefix", false, false, "system32"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        FixturePrefix prefix(c.prefix64);
        // system32 holds libraries of the prefix's own width, so the 32-bit prefix gets a 32-bit
        // one.
        writeBytes(prefix.system32() + "/user32.dll", library(c.prefix64, {}));
        if (c.prefix64)
            writeBytes(prefix.syswow64() + "/user32.dll", library(false, {}));
        TempDir app;
        writeBytes(app.file("p.exe"), library(c.image64, {"USER32.dll"}));
        CPEDependencyWalker walker;
        ASSERT_EQ(walker.Scan(host(app.file("p.exe"))), 0);
        const CPEModuleNode *user = walker.FindModule("user32.dll", false);
        ASSERT_NE(user, nullptr);
        // The slashes on both sides make the whole folder name count, not just a part of it.
        EXPECT_NE(user->GetFullPath().find(std::string("/windows/") + c.folder + "/"),
                  std::string::npos)
            << user->GetFullPath();
    }
}

// a.dll imports b.dll and c.dll, b.dll imports both others, and c.dll imports b.dll again. Without
// a check for modules already seen the walk would go round for ever; here three names come out,
// one for each file.
TEST(DependencyWalker, LoopsAndSharedLibrariesAreWalkedOnce)
{
    FixturePrefix prefix(false);
    TempDir app;
    writeBytes(app.file("a.dll"), library(false, {"b.dll", "c.dll"}));
    writeBytes(app.file("b.dll"), library(false, {"a.dll", "c.dll"}));
    writeBytes(app.file("c.dll"), library(false, {"b.dll"}));
    CPEDependencyWalker walker;
    ASSERT_EQ(walker.Scan(host(app.file("a.dll"))), 0);
    EXPECT_EQ(walkOrder(walker), (std::vector<std::string>{"c.dll", "b.dll", "a.dll"}));
}

TEST(DependencyWalker, ARelativePathGivesFullPaths)
{
    FixturePrefix prefix(false);
    TempDir app;
    writeBytes(app.file("a.dll"), library(false, {"b.dll"}));
    writeBytes(app.file("b.dll"), library(false, {}));
    CPEDependencyWalker walker;
    // The working folder is changed only while the scan runs. Afterwards a path kept as "./a.dll"
    // would lead somewhere else, so the walker has to make its paths full during the scan.
    const int result = [&] {
        const ScopedWorkingDirectory inside(app.path());
        return walker.Scan(host("./a.dll"));
    }();
    ASSERT_EQ(result, 0);
    // Both sides are made canonical because the temporary folder may itself be reached through a
    // link.
    const std::string folder = std::filesystem::canonical(app.path()).string();
    for (const char *name : {"a.dll", "b.dll"}) {
        const CPEModuleNode *node = walker.FindModule(name, false);
        ASSERT_NE(node, nullptr) << name;
        EXPECT_EQ(std::filesystem::canonical(node->GetFullPath()).string(), folder + "/" + name);
        // canonical() would also turn a relative path into a full one, so the stored path is
        // checked on its own.
        EXPECT_EQ(node->GetFullPath().front(), '/') << node->GetFullPath();
    }
}

// A scan that fails must leave the walker empty: no modules counted and no first node. Code 1
// stands for a file that is not there, code 2 for one that is there but is no PE file, be it plain
// text or a file with the older NE header.
TEST(DependencyWalker, ResultCodesAndTexts)
{
    FixturePrefix prefix(false);
    TempDir dir;
    writeBytes(dir.file("text.dll"), std::string(100, 'x'));
    writeBytes(dir.file("old.exe"), buildNewHeaderStub("NE"));
    struct Case
    {
        std::string path;
        int result;
    } const cases[] = {
        {dir.file("missing.exe"), 1},
        {dir.file("text.dll"), 2},
        {dir.file("old.exe"), 2},
    };
    for (const Case &c : cases) {
        CPEDependencyWalker walker;
        EXPECT_EQ(walker.Scan(host(c.path)), c.result) << c.path;
        EXPECT_EQ(walker.GetModuleCount(), 0);
        EXPECT_EQ(walker.GetNext(nullptr), nullptr);
    }
    const std::pair<int, const char *> texts[] = {{0, "No error"},      {1, "File not found"},
                                                  {2, "Not a PE file"}, {3, "General failure"},
                                                  {4, "<Error ?\?\?>"}, {-1, "<Error ?\?\?>"}};
    for (const auto &[code, text] : texts)
        EXPECT_STREQ(CPEDependencyWalker::GetErrorText(code), text);
}

// The program needs helper.dll, kernel32.dll and shared.dll. The list leaves out kernel32.dll and
// helper.dll, so shared.dll and the program remain. Entries outside the [PMR60NegativeList]
// section do not count, nor does a value other than "exclude", whose letter case is free.
TEST(ScanPE, ListsWhatASetupMustCarryLessTheNegativeList)
{
    FixturePrefix prefix(false);
    TempDir app;
    writeBytes(app.file("program.exe"),
               library(false, {"helper.dll", "KERNEL32.dll", "shared.dll"}));
    writeBytes(app.file("helper.dll"), library(false, {"shared.dll", "kernel32.dll"}));
    writeBytes(prefix.system32() + "/kernel32.dll", library(false, {}));
    writeBytes(prefix.system32() + "/shared.dll", library(false, {}));
    writeBytes(app.file("negative.ini"),
               "[Other]\nhelper.dll=EXCLUDE\n"
               "[PMR60NegativeList]\nkernel32.dll=exclude\nshared.dll=keep\n"
               "helper.dll=EXC=LUDE\n");
    writeBytes(app.file("only-system.exe"), library(false, {"kernel32.dll"}));

    pm::RecordingInteraction interaction;
    pm::ScopedUserInteraction scope(interaction);
    // The old entry shows that a scan replaces the content of the list and does not add to it.
    std::vector<std::string> files = {"left over"};
    CBWScanPE scan;
    scan.SetOutputList(&files);
    scan.SetNegativeListFile(host(app.file("negative.ini")));
    EXPECT_EQ(scan.ScanFile(host(app.file("program.exe"))), 1);
    EXPECT_EQ(scan.GetNegativeList(), (std::vector<std::string>{"kernel32.dll", "helper.dll"}))
        << "every \"=\" of a value is dropped";
    EXPECT_EQ(files, (std::vector<std::string>{prefix.system32() + "/shared.dll",
                                               app.file("program.exe")}));
    EXPECT_TRUE(interaction.messages.empty());

    // The same object scans again: kernel32.dll is on the list, so the program stands alone. With
    // the list switched off below, both files are listed.
    ASSERT_EQ(scan.ScanFile(host(app.file("only-system.exe"))), 1);
    EXPECT_EQ(files, (std::vector<std::string>{app.file("only-system.exe")}));

    scan.SetUseNegativeList(false);
    ASSERT_EQ(scan.ScanFile(host(app.file("only-system.exe"))), 1);
    EXPECT_EQ(files.size(), 2u) << "nothing left out";
}

// ScanFile returns 1 in all three scans here, even for a missing file, so the messages and the
// output list are what tells success from failure.
TEST(ScanPE, ReportsWhatWentWrong)
{
    FixturePrefix prefix(false);
    TempDir app;
    writeBytes(app.file("program.exe"), library(false, {"helper.dll"}));
    writeBytes(app.file("helper.dll"), library(false, {}));
    // A folder in place of the list can be found but not read as a file, which gives another
    // message than a missing list.
    fs::create_directory(app.file("folder.ini"));

    pm::RecordingInteraction interaction;
    pm::ScopedUserInteraction scope(interaction);
    std::vector<std::string> files;
    CBWScanPE scan;
    scan.SetOutputList(&files);
    scan.SetNegativeListFile(host(app.file("missing.ini")));
    ASSERT_EQ(scan.ScanFile(host(app.file("program.exe"))), 1);
    EXPECT_EQ(files.size(), 2u) << "without a list every module is listed";
    ASSERT_EQ(interaction.messages.size(), 1u);
    EXPECT_EQ(interaction.messages[0].text, "Failed to load negative list.");
    EXPECT_EQ(interaction.messages[0].caption, "Error");
    EXPECT_EQ(interaction.messages[0].icon, pm::MessageIcon::Warning);

    interaction.messages.clear();
    scan.SetNegativeListFile(host(app.file("folder.ini")));
    ASSERT_EQ(scan.ScanFile(host(app.file("program.exe"))), 1);
    ASSERT_EQ(interaction.messages.size(), 1u);
    EXPECT_EQ(interaction.messages[0].text, "Failed to read negative list file.");

    interaction.messages.clear();
    ASSERT_EQ(scan.ScanFile(host(app.file("missing.exe"))), 1);
    EXPECT_TRUE(files.empty());
    // The unreadable list is still set, so its message comes first and the scan's own error
    // second.
    ASSERT_EQ(interaction.messages.size(), 2u);
    EXPECT_EQ(interaction.messages[1].text,
              "Error: " + app.file("missing.exe") + " File not found\n");
    EXPECT_EQ(interaction.messages[1].caption, "File Scan Error");
}

// A program behind another user's link is not walked: the scan's error
// names the link and its owner.
TEST(ScanPE, AProgramThroughAnotherUsersLinkIsNotFoundAndTheLinkIsNamed)
{
    FixturePrefix prefix(false);
    TempDir app;
    pm::test::LinkedPrivateFile linked;
    std::string why;
    if (!pm::test::linkPrivateFileIntoTeamFolder(app.file("links"), "program.exe",
                                                 library(false, {}), linked, why))
        GTEST_SKIP() << why;
    // A list with its section but no entries keeps the list from adding a message of its own.
    writeBytes(app.file("negative.ini"), "[PMR60NegativeList]\n");

    pm::RecordingInteraction interaction;
    pm::ScopedUserInteraction scope(interaction);
    std::vector<std::string> files;
    CBWScanPE scan;
    scan.SetOutputList(&files);
    scan.SetNegativeListFile(host(app.file("negative.ini")));
    ASSERT_EQ(scan.ScanFile(host(linked.othersLink)), 1);
    EXPECT_TRUE(files.empty());
    ASSERT_EQ(interaction.messages.size(), 1u);
    // The usual "File not found" text stays, with the reason for the refusal added in brackets.
    EXPECT_EQ(interaction.messages[0].text, "Error: " + linked.othersLink + " File not found (" +
                                                linked.refusal + ")\n");
    EXPECT_EQ(interaction.messages[0].caption, "File Scan Error");
}

TEST(ScanPE, AProgramBelowAFolderWhoseNameHoldsABackslashIsWalkedThere)
{
    // "x\y" is one folder here; "x/y" holds other files of the same names.
    FixturePrefix prefix(false);
    TempDir dir;
    fs::create_directories(dir.file("x\\y"));
    fs::create_directories(dir.file("x/y"));
    const std::string folder = dir.file("x\\y");
    writeBytes(folder + "/program.exe", library(false, {"helper.dll"}));
    writeBytes(folder + "/helper.dll", library(false, {}));
    writeBytes(folder + "/negative.ini", "[PMR60NegativeList]\nhelper.dll=EXCLUDE\n");
    // The decoy imports other.dll, so a scan that took the backslash for a separator would show
    // other files. There is also no negative.ini in this folder.
    writeBytes(dir.file("x/y/program.exe"), library(false, {"other.dll"}));
    writeBytes(dir.file("x/y/other.dll"), library(false, {}));

    pm::RecordingInteraction interaction;
    pm::ScopedUserInteraction scope(interaction);
    const struct
    {
        const char *what;
        bool negativeList;
        std::vector<std::string> files;
    } rows[] = {
        {"every module", false, {folder + "/helper.dll", folder + "/program.exe"}},
        {"less the negative list", true, {folder + "/program.exe"}},
    };
    for (const auto &row : rows) {
        std::vector<std::string> files;
        CBWScanPE scan;
        scan.SetOutputList(&files);
        scan.SetNegativeListFile(host(folder + "/negative.ini"));
        // The list file is set in both rows; this switch alone decides whether helper.dll is left
        // out.
        scan.SetUseNegativeList(row.negativeList);
        ASSERT_EQ(scan.ScanFile(host(folder + "/program.exe")), 1) << row.what;
        EXPECT_EQ(files, row.files) << row.what;
    }
    EXPECT_TRUE(interaction.messages.empty());
}
