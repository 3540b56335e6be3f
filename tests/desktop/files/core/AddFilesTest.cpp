/*
 * Checks how files being added to a project get their destination, runtime folder and flags, and
 * how file entries travel over the clipboard as text. A fake project supplies base folders and
 * folder variables to the memory of known files. A query for a new file also records it, so within
 * a memory test the order of the calls is part of what is tested. The rules tests work on entries
 * and on small files written to a temporary folder, and the clipboard tests write entries, read
 * them back and convert them between the archive and external lists.
 */
#include "desktop/files/core/AddFilesRules.h"
#include "desktop/files/core/CAddFilesToProjectManager.h"
#include "desktop/files/core/FileListClipboard.h"

#include "fixtures/PeBuilder.h"
#include "support/TestSupport.h"

#include "foundation/files/SettingsProfile.h"
#include "project/preferences/CPreferences.h"
#include "project/storage/DocumentPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using pm::test::TempDir;

// The project as the add-files memory sees it: base folders, and a Windows
// folder with its System folder below it.
struct FakeProject : AddFilesProject
{
    void RefillDesignTimeConstants() override { ++refills; }
    // Replaces the first "#SRC#" only, which is enough for a source that starts with it:
    // "#SRC#/lib/" becomes "/src/lib/". Text without the name comes back unchanged.
    std::string ExpandDesignTimeConstants(std::string_view text) const override
    {
        std::string result(text);
        const std::string name = "#SRC#";
        if (const auto at = result.find(name); at != std::string::npos)
            result.replace(at, name.size(), "/src");
        return result;
    }
    std::string GetBaseFolder(bool external) const override
    {
        return external ? externalBase : archiveBase;
    }
    bool IsInWindowsOrSystemFolder(std::string_view folder) const override
    {
        // One test covers both folders, because the System folder used here,
        // /wine/windows/system32, lies below /wine/windows.
        return IsPathInFolder(pm::HostPath::fromNative(folder), pm::HostPath::fromNative("/wine/windows"));
    }
    std::string MapToFolderVariable(std::string_view folder) const override
    {
        const pm::HostPath path = pm::HostPath::fromNative(folder);
        const pm::HostPath system = pm::HostPath::fromNative("/wine/windows/system32");
        // The System folder has to be tried before the Windows folder that contains it. In the
        // other order /wine/windows/system32/drivers would give "%WindowsFolder%\system32\drivers"
        // instead of "%SystemFolder%\drivers".
        if (IsPathInFolder(path, system))
            return ReplaceFolderWithVariable(path, system, "%SystemFolder%");
        // Nothing here checks that the folder lies below Windows; IsInWindowsOrSystemFolder is the
        // method that answers that.
        return ReplaceFolderWithVariable(path, pm::HostPath::fromNative("/wine/windows"),
                                         "%WindowsFolder%");
    }

    // The bases are plain members so that a test can change them between two queries and see which
    // one the memory used.
    std::string archiveBase = "/src";
    std::string externalBase = "/media/cd";
    // Counts the refills, so a test can tell that a whole list costs one refill and an absent list
    // none.
    int refills = 0;
};

// Both memories get the same paths. The destination must agree between them, while the runtime
// folder is "Archive" for one and a path below "%SourceDrive%" for the other.
TEST(AddFilesMemory, MapsSourceFoldersToDestinationsAndRuntimeFolders)
{
    FakeProject project;
    CAddFilesToProjectManager archive(project, true);
    CAddFilesToProjectManager external(project, false);
    // Set after both managers are built, so the expected "%SourceDrive%\Bin" for /src/Bin holds
    // only if the base is asked for at query time and not kept from construction.
    project.externalBase = "/src";

    // A folder below the base keeps its relative part in both results. A folder outside it falls
    // back to "%AppFolder%" and a bare "%SourceDrive%", and a system folder keeps its relative
    // part in the destination alone. The /srcx row shows that the base must match as a whole
    // folder name, not as leading characters.
    const struct
    {
        const char *why;
        std::string path;
        std::string destination;
        std::string archiveRuntime;
        std::string externalRuntime;
    } rows[] = {
        {"the base folder", "/src/app.exe", "%AppFolder%", "Archive", "%SourceDrive%"},
        {"a sub-folder", "/src/Bin/x.dll", "%AppFolder%\\Bin", "Archive", "%SourceDrive%\\Bin"},
        {"two levels down", "/src/Bin/Sub/y.dll", "%AppFolder%\\Bin\\Sub", "Archive",
         "%SourceDrive%\\Bin\\Sub"},
        {"another drive", "/mnt/other/z.txt", "%AppFolder%", "Archive", "%SourceDrive%"},
        {"a folder whose name starts as the base's", "/srcx/a.txt", "%AppFolder%", "Archive",
         "%SourceDrive%"},
        {"the System folder", "/wine/windows/system32/drivers/d.sys",
         "%SystemFolder%\\drivers", "Archive", "%SourceDrive%"},
        {"the Windows folder", "/wine/windows/w.ini", "%WindowsFolder%", "Archive",
         "%SourceDrive%"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        std::string destination = "untouched";
        std::string runtime = "untouched";
        // Each path in the table occurs once, so it is new to this memory and the result is 0. The
        // external memory below keeps its own record and answers 0 for the same path.
        EXPECT_EQ(archive.QueryAddFile(row.path, destination, runtime), 0);
        EXPECT_EQ(destination, row.destination);
        EXPECT_EQ(runtime, row.archiveRuntime);
        EXPECT_EQ(external.QueryAddFile(row.path, destination, runtime), 0);
        EXPECT_EQ(destination, row.destination);
        EXPECT_EQ(runtime, row.externalRuntime);
    }

    // Fresh marker values: a result of 1 must leave both strings alone, so a caller may not read a
    // destination from a query for a known file.
    std::string destination = "untouched";
    std::string runtime = "untouched";
    EXPECT_EQ(archive.QueryAddFile("/src/APP.EXE", destination, runtime), 1)
        << "a name differing only in case is known";
    EXPECT_EQ(archive.QueryAddFile("/SRC/bin/X.DLL", destination, runtime), 1)
        << "so is a folder";
    EXPECT_EQ(destination, "untouched");
    // A path without a separator has no folder to map. The query still answers 0, yet the
    // destination stays as the caller set it.
    EXPECT_EQ(archive.QueryAddFile("noseparator.txt", destination, runtime), 0);
    EXPECT_EQ(destination, "untouched");
    // /src/Bin was recorded with x.dll in the table above, so only the name is new here.
    EXPECT_EQ(archive.QueryAddFile("/src/Bin/new.dll", destination, runtime), 0);
    EXPECT_EQ(destination, "%AppFolder%\\Bin") << "a known folder gives its own destination";
}

TEST(AddFilesMemory, ATreeOutsideTheBaseFolderMapsItsTopByTheOldBase)
{
    // Mode 2: the top folder's files are added before the base folder is swapped.
    FakeProject project;
    CAddFilesToProjectManager memory(project, true);
    std::string destination;
    std::string runtime;
    EXPECT_EQ(memory.QueryAddFile("/tree/top.txt", destination, runtime), 0);
    EXPECT_EQ(destination, "%AppFolder%");
    // The swap must come after the top folder's file. With /tree as the base, /tree/sub is one
    // level down and maps to "%AppFolder%\sub"; with the old base /src it would lie outside and
    // map to plain "%AppFolder%".
    project.archiveBase = "/tree";
    EXPECT_EQ(memory.QueryAddFile("/tree/sub/inner.txt", destination, runtime), 0);
    EXPECT_EQ(destination, "%AppFolder%\\sub");
    EXPECT_EQ(memory.QueryAddFile("/tree/sub/deeper/leaf.txt", destination, runtime), 0);
    EXPECT_EQ(destination, "%AppFolder%\\sub\\deeper");
}

// Follows a memory through its life: filled from a list, asked, told to forget one name, then
// emptied.
TEST(AddFilesMemory, LearnsAListAndForgetsRemovedNames)
{
    FakeProject project;
    CAddFilesToProjectManager memory(project, true);
    CSetupFileDataList list;
    for (const char *name : {"a.txt", "b.txt"}) {
        auto entry = std::make_unique<CSetupFileData>();
        entry->m_Source = "#SRC#/lib/";
        entry->m_FileName = name;
        // Each entry gets a different destination, although both share a folder, so that the query
        // for c.txt below reveals which entry the folder took its destination from.
        entry->m_Dest = std::string("%AppFolder%\\") + name;
        entry->m_RTSource = "Archive";
        list.push_back(std::move(entry));
    }
    memory.Initialize(&list);
    EXPECT_EQ(project.refills, 1);
    // Two entries with the same source make one folder. Its path is stored expanded and without
    // the closing separator: "#SRC#/lib/" ends as "/src/lib".
    ASSERT_EQ(memory.GetFolders().size(), 1u);
    EXPECT_EQ(memory.GetFolders()[0]->m_SourceFolder, "/src/lib");
    std::string destination;
    std::string runtime;
    EXPECT_EQ(memory.QueryAddFile("/src/lib/A.TXT", destination, runtime), 1);
    EXPECT_EQ(memory.QueryAddFile("/src/lib/c.txt", destination, runtime), 0);
    EXPECT_EQ(destination, "%AppFolder%\\b.txt") << "the last entry that added a name";
    // Removal accepts a folder with a closing separator and a name in another case. Afterwards
    // a.txt counts as new again, so the next query returns 0.
    memory.RemoveFile("/src/lib/", "a.TXT");
    EXPECT_EQ(memory.QueryAddFile("/src/lib/a.txt", destination, runtime), 0);

    // A null list is allowed: it drops what was learned before and leaves the project's constants
    // alone.
    memory.Initialize(nullptr);
    EXPECT_TRUE(memory.GetFolders().empty());
    EXPECT_EQ(project.refills, 1) << "no list, no constants";
}

// Folders and names are found by the one case rule, Windows-1252's
// letters included, and never by a rule of their own.
TEST(AddFilesMemory, FindsFoldersAndNamesWithoutRegardToCase)
{
    FakeProject project;
    CAddFilesToProjectManager memory(project, true);
    CSetupFileDataList list;
    auto entry = std::make_unique<CSetupFileData>();
    entry->m_Source = "/src/Ärger/";
    entry->m_FileName = "Œuvre Déjà.TXT";
    entry->m_Dest = "%AppFolder%\\Ärger";
    list.push_back(std::move(entry));
    // A folder kept in the project's Windows form.
    entry = std::make_unique<CSetupFileData>();
    entry->m_Source = "#SRC#\\Stored\\";
    entry->m_FileName = "x.dll";
    list.push_back(std::move(entry));
    memory.Initialize(&list);
    // The cases run in order against one memory, and a case that expects 0 makes the same name
    // known to the one after it. Reordering them changes the expected results.
    const struct
    {
        const char *path;
        int known;
        const char *why;
    } cases[] = {
        {"/src/stored/X.DLL", 1, "a folder written with the other separator"},
        {"/src/Ärger/Œuvre Déjà.TXT", 1, "as it was added"},
        {"/SRC/äRGER/œuvre dÉjà.txt", 1, "other case, Windows-1252 letters too"},
        {"/src/Ärger\\ŒUVRE DÉJÀ.TXT", 1, "either separator"},
        {"/src/Ärger/Oeuvre Deja.txt", 0, "another name"},
        {"/src/Ärger/Oeuvre Deja.txt", 1, "asked once, known after"},
        {"/src/Arger/Œuvre Déjà.TXT", 0, "another folder"},
        {"/SRC/ARGER/œuvre déjà.txt", 1, "that folder, other case"},
    };
    for (const auto &c : cases) {
        std::string destination;
        std::string runtime;
        EXPECT_EQ(memory.QueryAddFile(c.path, destination, runtime), c.known) << c.why;
        // The destination is checked for this case alone, picked by its text: the folder is known
        // from the list and only the name is new.
        if (c.known == 0 && std::string(c.why) == "another name") {
            EXPECT_EQ(destination, "%AppFolder%\\Ärger") << "the folder's destination";
        }
    }
    // Two folders come from the list, Ärger and Stored, and the third from the query for
    // /src/Arger. The queries in other case or with the other separator must not have added any.
    ASSERT_EQ(memory.GetFolders().size(), 3u);
    EXPECT_EQ(memory.GetFolders()[2]->m_SourceFolder, "/src/Arger") << "as first written";
    // Neither the folder nor the name is written as it was stored, so the 0 below shows that
    // removal finds them by the same case rule as the query.
    memory.RemoveFile("/SRC/ärger", "œuvre déjà.txt");
    std::string destination;
    std::string runtime;
    EXPECT_EQ(memory.QueryAddFile("/src/Ärger/Œuvre Déjà.TXT", destination, runtime), 0);
}

TEST(AddFilesRules, FlagsFollowTheListAndTheDestination)
{
    // Compression depends on the list alone: on for the archive, off for external files. The other
    // flags depend on the destination: Windows sets shared and protect, while System and Fonts
    // also set supInUse. "%windowsfolder%\Fonts2" shows that the variable's case is ignored and
    // that a folder merely named like Fonts gets no Fonts treatment.
    const struct
    {
        std::string destination;
        bool external;
        bool shared, supInUse, protect, compress;
    } rows[] = {
        {"%AppFolder%", false, false, false, false, true},
        {"%AppFolder%\\Bin", true, false, false, false, false},
        {"%windowsfolder%\\Fonts2", false, true, false, true, true},
        {"%SystemFolder%\\drivers", false, true, true, true, true},
        {"%FontsFolder%", true, true, true, true, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.destination);
        CSetupFileData entry;
        // Starts from a value other than the default, so the check at the end proves that the
        // overwrite mode is reset for each destination.
        entry.m_Overwrite = CSetupFileData::OverwriteAlways;
        entry.m_Dest = row.destination;
        SetDefaultsByDestination(entry, row.external);
        EXPECT_EQ(entry.m_Shared != 0, row.shared);
        EXPECT_EQ(entry.m_SupInUse != 0, row.supInUse);
        EXPECT_EQ(entry.m_Protect != 0, row.protect);
        EXPECT_EQ(entry.m_Compress != 0, row.compress);
        EXPECT_EQ(entry.m_Overwrite, CSetupFileData::OverwriteOlder);
    }
}

TEST(AddFilesRules, LibrariesAreReadAsDataAndFontsNamedFromTheirFile)
{
    TempDir dir;
    pm::test::PeRecipe recipe;
    recipe.isDll = true;
    recipe.exportModuleName = "server.dll";
    recipe.withExportTable = true;
    recipe.exports = {{"DllRegisterServer", ""}, {"DllUnregisterServer", ""}};
    pm::test::writeBytes(dir.file("server.dll"), pm::test::buildPe(recipe));
    // The same bytes as server.dll under another name, so only the ignore list can explain a
    // different result. The list holds the name in lower case and the file has it in upper case.
    pm::test::writeBytes(dir.file("IGNORED.OCX"), pm::test::buildPe(recipe));
    // An export table without the two registration functions must leave m_RegOCX at 0, even though
    // the file is a well-formed library.
    recipe.exports = {{"DllGetClassObject", ""}};
    pm::test::writeBytes(dir.file("plain.dll"), pm::test::buildPe(recipe));
    // Not a library at all: it is read and refused, never run.
    pm::test::writeBytes(dir.file("script.dll"), "#!/bin/sh\ntouch ran\n");
    pm::test::writeBytes(dir.file("broken.ttf"), std::string(64, 'x'));

    pm::IniSettingsProfile profile;
    CPreferences::Folders folders;
    folders.userFolder = dir.path();
    CPreferences preferences(profile, folders);
    preferences.m_ScanDLL = 1;
    preferences.m_RegisterTTF = 1;
    preferences.m_IgnoreDLLs = {"ignored.ocx"};
    // Builds a fresh entry for a file in the temporary folder and applies the defaults to it. It
    // captures the preferences by reference, so the later change to m_ScanDLL takes effect in the
    // next call.
    const auto added = [&](const std::string &name) {
        CSetupFileData entry;
        entry.m_FullName = dir.file(name);
        entry.m_FileName = name;
        entry.m_Ext = GetLowerCaseExtension(name);
        entry.m_Dest = "%AppFolder%";
        ApplyNewFileDefaults(entry, false, preferences, {});
        return entry;
    };
    EXPECT_EQ(added("server.dll").m_RegOCX, 1);
    EXPECT_EQ(added("IGNORED.OCX").m_RegOCX, 0) << "listed in IgnoreDLLs";
    EXPECT_EQ(added("plain.dll").m_RegOCX, 0);
    EXPECT_EQ(added("script.dll").m_RegOCX, 0);
    const CSetupFileData font = added("broken.ttf");
    EXPECT_EQ(font.m_RegTTF, 0) << "a font whose name cannot be read";
    // With no readable font name the entry keeps the destination it came with, although
    // m_RegisterTTF is on.
    EXPECT_EQ(font.m_Dest, "%AppFolder%");

    preferences.m_ScanDLL = 0;
    EXPECT_EQ(added("server.dll").m_RegOCX, 0) << "without ScanDLL";
    EXPECT_FALSE(std::filesystem::exists(dir.file("ran")));
}

TEST(AddFilesRules, FilterFileLinesJoinIntoOneFilter)
{
    // Empty lines are skipped, lines are joined by one "|", and the result ends in exactly "||"
    // whether or not the last line already had it.
    EXPECT_EQ(JoinAddFilesFilters({"Text (*.txt)|*.txt", "", "Images (*.png)|*.png||"}),
              "Text (*.txt)|*.txt|Images (*.png)|*.png||");
    // With no usable line the result is empty, without even the closing "||". A missing file and
    // an empty one below both end in the built-in filter.
    EXPECT_EQ(JoinAddFilesFilters({"", ""}), "");

    TempDir dir;
    EXPECT_EQ(LoadAddFilesFilter(pm::HostPath::fromNative(dir.file("none.txt"))), BuiltInAddFilesFilter());
    pm::test::writeBytes(dir.file("empty.txt"), "");
    EXPECT_EQ(LoadAddFilesFilter(pm::HostPath::fromNative(dir.file("empty.txt"))), BuiltInAddFilesFilter());
    // The line ends are CR LF and the second line closes with a single "|". Neither may leak into
    // the result: the CR is dropped and the ending is still "||".
    pm::test::writeBytes(dir.file("two.txt"), "A (*.a)|*.a\r\nB (*.b)|*.b|\r\n");
    EXPECT_EQ(LoadAddFilesFilter(pm::HostPath::fromNative(dir.file("two.txt"))), "A (*.a)|*.a|B (*.b)|*.b||");

    const auto pairs = SplitFilterPairs(BuiltInAddFilesFilter());
    ASSERT_EQ(pairs.size(), 5u);
    EXPECT_EQ(pairs[0], std::make_pair(std::string("All Files (*.*)"), std::string("*.*")));
    EXPECT_EQ(pairs[1].first, "Executable Files (.exe;.dll;.ocx)");
    EXPECT_EQ(pairs[1].second, "*.exe;*.dll;*.ocx");
}

TEST(FileListClipboard, CopiedEntriesReadBackAndConvertBetweenTheLists)
{
    CSetupFileData first;
    first.m_FileName = "a.txt";
    first.m_Source = "/src/doc";
    first.m_FullName = "/src/doc/a.txt";
    first.m_RTSource = "Archive";
    first.m_Dest = "%AppFolder%\\doc";
    CSetupFileData second = first;
    second.m_FileName = "b.txt";
    second.m_RTSource = "%SourceDrive%\\doc";
    const std::string text = WriteClipboardFiles({&first, &second}, {});
    EXPECT_TRUE(text.starts_with("<PMR7_CB_FILES>"));
    // No entries give empty text rather than an empty root element, which the reader would refuse.
    EXPECT_EQ(WriteClipboardFiles({}, {}), "");

    CSetupFileDataList read;
    ASSERT_TRUE(ReadClipboardFiles(text, read).ok());
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->m_FileName, "a.txt");
    EXPECT_EQ(read[1]->m_Dest, "%AppFolder%\\doc");

    // Going to the external list, the folder below the base is worked out anew: /src/doc less /src
    // leaves doc, hence "%SourceDrive%\doc". Compression is switched off as well.
    ConvertPastedEntry(*read[0], true, "/src");
    EXPECT_EQ(read[0]->m_RTSource, "%SourceDrive%\\doc");
    EXPECT_EQ(read[0]->m_Compress, 0);
    ConvertPastedEntry(*read[1], true, "/src");
    EXPECT_EQ(read[1]->m_RTSource, "%SourceDrive%\\doc") << "only \"Archive\" is converted";
    ConvertPastedEntry(*read[1], false, "/src");
    EXPECT_EQ(read[1]->m_RTSource, "Archive");
    // The number goes after the whole name, extension included.
    EXPECT_EQ(PastedCopyName("a.txt", 2), "a.txt[2]");
}

TEST(FileListClipboard, DamagedTextIsRefusedWhole)
{
    // The first text holds one complete entry before the break, and even that entry must not
    // survive. The others have no entry at all, the wrong root, or the right root in lower case,
    // since XML names are case-sensitive.
    const char *damaged[] = {
        "<PMR7_CB_FILES><FileData><FileName>a</FileName></FileData><FileData>",
        "<PMR7_CB_FILES></PMR7_CB_FILES>",
        "<pmr7_cb_files><FileData/></pmr7_cb_files>",
        "<PMR7_CB_PACKAGES><FileData/></PMR7_CB_PACKAGES>",
        "",
        "<PMR7_CB_FILES><Other/></PMR7_CB_FILES>",
    };
    for (const char *text : damaged) {
        CSetupFileDataList read;
        // The list starts with an entry, so finding it empty afterwards proves that a refusal also
        // clears what the caller passed in.
        read.push_back(std::make_unique<CSetupFileData>());
        const pm::Status status = ReadClipboardFiles(text, read);
        EXPECT_FALSE(status.ok()) << text;
        EXPECT_TRUE(status.message().starts_with("The files on the clipboard cannot be pasted: "))
            << status.message();
        EXPECT_TRUE(read.empty()) << text;
    }
}

} // namespace
