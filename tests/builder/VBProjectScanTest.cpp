/*
 * Scans Visual Basic project files and checks which files reach the setup's file list, with which
 * destinations, and which are offered as missing. FixtureScanner answers the questions about type
 * libraries and system folders from values the test sets, so the result does not depend on the
 * machine. The scanner hands its finds to a target built on the file list; the target's
 * ShowMissingFiles either records the missing entries or repairs them. One fixture uses a small
 * data file written for the test, the other the product's own, and a last test checks the shipped
 * negative list with another scanner.
 */
#include "builder/steps/CVBProjectScanner.h"
#include "foundation/executables/CBWScanPE.h"
#include "project/files/MissingFilesRepair.h"
#include "project/settings/CDependencyModuleTemplateManager.h"

#include "support/RecordingInteraction.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Replaces the machine lookups of the scanner. The fields are public because the fixtures fill
// them before Scan runs.
class FixtureScanner : public CVBProjectScanner
{
public:
    // From a key such as "TypeLib\{BBBB}\2.0\0\Win32" to the path of the control. The scanner
    // builds that key from the project line "{BBBB}#2.0#0".
    std::map<std::string, std::string> typeLibs;
    std::string system, windows;

protected:
    bool ReadTypeLibPath(const std::string &key, std::string &path) const override
    {
        auto found = typeLibs.find(key);
        // An unknown key leaves `path` untouched. This is how missing.ocx, whose {CCCC} is not in
        // the map, becomes a control that could not be located.
        if (found == typeLibs.end())
            return false;
        path = found->second;
        return true;
    }
    bool ReadMachinePath(const std::string &, const std::string &, std::string &) const override
    {
        // No machine path is ever found, so the common files and DAO macros have to fall back to a
        // folder below the system folder, as DestinationsFollowTheMacros expects.
        return false;
    }
    std::string GetSpecialFolder(int csidl) const override
    {
        // The system folder is given with a slash at its end and the Windows folder without one.
        // The expected paths have a single slash in both cases, so the scanner has to cope with
        // either form.
        return csidl == 0x25 ? system + "/" : windows;
    }
};

class RecordingTarget : public pm::DocumentFileTarget
{
public:
    using DocumentFileTarget::DocumentFileTarget;
    // Keeps the names and not the pointers, because the entries are gone from the file list after
    // the scan. `missing` itself is left as it came.
    void ShowMissingFiles(std::vector<CSetupFileData *> &missing) override
    {
        for (CSetupFileData *entry : missing)
            offered.push_back(entry->m_FullName);
    }
    std::vector<std::string> offered;
};

void write(const std::string &path, const std::string &text)
{
    fs::create_directories(fs::path(path).parent_path());
    // Binary mode keeps "\r\n" and bare "\n" as written, which matters as the line ends are part
    // of what is tested. The stream is a temporary, so the file is closed when the statement ends.
    std::ofstream(path, std::ios::binary) << text;
}

// The order of the members matters: `scope` refers to `ui` and `target` to `files`, so each is
// declared after what it needs and destroyed before it.
class VBScan : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sys = dir.file("sys");
        win = dir.file("win");
        // Two bytes are enough for a file that has to exist. They hold no import table, so the
        // dependencies expected below come from the .dep and the data file.
        write(sys + "/comctl.ocx", "MZ");
        write(sys + "/msvbvm60.dll", "MZ");
        write(sys + "/old.dll", "MZ");
        // A section of a file's own .dep wins over the data file's.
        write(sys + "/comctl.dep", "[helper.dll]\r\nDest=$(WinSysPath)\r\nUses1=comctl.ocx\r\n");
        dataFile = dir.file("vbdata/vb6.ini");
        // secret.dll, helper.dll and MSJInt35.dll are named here but not written to disk.
        // comctl.ocx uses helper.dll, which by the .dep above uses comctl.ocx again, so the scan
        // has to end in spite of the circle. MSJInt35.dll has two sections with different
        // destinations, to tell which one a version takes.
        write(dataFile,
              "[Do Not Redistribute]\r\nsecret.dll=\r\n"
              "[VB Runtime]\r\nUses1=msvbvm60.dll\r\nUses2=secret.dll\r\nUses3=MSJInt35.dll\r\n"
              "[msvbvm60.dll]\r\nDest=$(WinSysPathSysFile)\r\n"
              "[comctl.ocx]\r\nDest=$(WinSysPath)\r\nUses1=helper.dll\r\n"
              "[helper.dll]\r\nDest=$(WinPath)\\sub\r\n"
              "[MSJInt35.dll <0009>]\r\nDest=$(WinPath)\\jet\r\n"
              "[MSJInt35.dll]\r\nDest=$(WinSysPath)\\jet\r\n"
              "[old.dll]\r\nReplace=1\r\nUses1=never.dll\r\n"
              "[PMRDATA]\r\nRuntimeName=VB6 Runtime\r\n");
        project = dir.file("app/App.vbp");
        // Lines end with a bare line feed; the last has none.
        write(project,
              "Type=Exe\n"
              "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#C:\\Windows\\System32\\"
              "stdole2.tlb#OLE Automation\n"
              "Reference=*\\G{AAAA}#1.0#0#C:\\old.dll#Old\n"
              "Object={BBBB}#2.0#0; comctl.ocx\n"
              "Object={BBBB}#2.0#0; comctl.ocx\n"
              "Object={CCCC}#1.0#409; missing.ocx");
        scanner.system = sys;
        scanner.windows = win;
        scanner.typeLibs = {
            {"TypeLib\\{00020430-0000-0000-C000-000000000046}\\2.0\\0\\Win32", sys + "/stdole2.tlb"},
            {"TypeLib\\{AAAA}\\1.0\\0\\Win32", sys + "/old.dll"},
            {"TypeLib\\{BBBB}\\2.0\\0\\Win32", sys + "/comctl.ocx"},
        };
        scanner.m_ProjectPath = project;
        scanner.m_DataFile = dataFile;
        scanner.m_Target = &target;
    }

    pm::test::TempDir dir;
    pm::RecordingInteraction ui;
    pm::ScopedUserInteraction scope{ui};
    std::string sys, win, dataFile, project;
    CSetupFileDataList files;
    RecordingTarget target{files};
    FixtureScanner scanner;
};

TEST_F(VBScan, AddsReferencedControlsTheirDependenciesAndTheRuntime)
{
    scanner.m_Version = 1;
    ASSERT_TRUE(scanner.Scan());
    std::vector<std::string> rows;
    for (const auto &entry : files)
        rows.push_back(entry->m_FullName + " -> " + entry->m_Dest + " " +
                       std::to_string(entry->m_SupInUse + entry->m_Protect + entry->m_NoRemove +
                                      entry->m_Shared));
    // old.dll is replaced (no entry, no dependencies); secret.dll must not be
    // redistributed; helper.dll and MSJInt35.dll are missing on this machine and
    // leave the list again after they were offered.
    EXPECT_EQ(rows, (std::vector<std::string>{sys + "/comctl.ocx -> %SystemFolder% 4",
                                              sys + "/msvbvm60.dll -> %SystemFolder% 4"}));
    // helper.dll is offered in the system folder, as comctl.dep says, and not in the "sub" folder
    // of the data file. The runtime's library comes before the control's dependency.
    EXPECT_EQ(target.offered, (std::vector<std::string>{sys + "/jet/MSJInt35.dll",
                                                        sys + "/helper.dll"}));
    EXPECT_EQ(scanner.m_RuntimeName, "VB6 Runtime");
    ASSERT_EQ(ui.messages.size(), 1u);
    // The message separates its text with bare line feeds, but ends the name of the control with
    // "\r\n".
    EXPECT_EQ(ui.messages[0].text, "The Following controls could not be located.\nThey may not be "
                                   "registered properly.\n\nmissing.ocx\r\n");
    EXPECT_EQ(ui.messages[0].caption, "Notice");
}

TEST_F(VBScan, VersionFiveRenamesTheJetLibraryAndReadsNoExclusions)
{
    scanner.m_Version = 0;
    ASSERT_TRUE(scanner.Scan());
    EXPECT_TRUE(scanner.m_ExclusionList.empty());
    std::vector<std::string> names;
    for (const auto &entry : files)
        names.push_back(entry->m_FullName);
    // secret.dll is no longer excluded, but has no file: offered as missing.
    EXPECT_EQ(target.offered,
              (std::vector<std::string>{sys + "/secret.dll", win + "/jet/MSJInt35.dll <0009>",
                                        sys + "/helper.dll"}));
}

TEST_F(VBScan, DestinationsFollowTheMacros)
{
    write(dir.file("dest.ini"), "[a]\r\nDest=$(WinSysPath)\\sub\r\n[b]\r\nDest=$(WinPath)\r\n"
                                "[c]\r\nDest=C:\\Somewhere\r\n[d]\r\nDest=$(Unknown)\r\n"
                                "[e]\r\nDest=$(commonfiles)\\x\r\n[f]\r\nDest=$(MSDAOPath)\r\n");
    // Scan is not called here, so the two folders are set by hand.
    scanner.m_SystemFolder = sys;
    scanner.m_WindowsFolder = win;
    const std::string ini = dir.file("dest.ini");
    // Each row has the section, the folder on this machine and the destination in the setup.
    // "$(WinSysPath)\sub" becomes sys + "/sub" for the first and "%SystemFolder%\sub" for the
    // second, which keeps its backslash. A fixed path and a missing section both end in the system
    // folder, while an unknown macro gives two empty texts.
    const std::tuple<const char *, std::string, std::string> cases[] = {
        {"a", sys + "/sub", "%SystemFolder%\\sub"},
        {"b", win, "%WindowsFolder%"},
        {"c", sys, "%SystemFolder%"},
        {"d", "", ""},
        {"e", sys + "/x", "%CommonFilesFolder%\\x"},
        {"f", sys + "/Microsoft Shared/DAO", "%DAOPath%"},
        {"missing", sys, "%SystemFolder%"},
    };
    for (const auto &[section, local, destination] : cases) {
        EXPECT_EQ(scanner.GetDestination(ini, section), local) << section;
        EXPECT_EQ(scanner.MapDestination(ini, section), destination) << section;
    }
}

TEST_F(VBScan, AMissingDataFileOrProjectEndsTheScan)
{
    scanner.m_DataFile = dir.file("none.ini");
    EXPECT_FALSE(scanner.Scan());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "The VB dependency file does not exist!\n\n" + dir.file("none.ini"));
    // The good data file is put back so that the missing project alone can make the second scan
    // fail.
    scanner.m_DataFile = dataFile;
    scanner.m_ProjectPath = dir.file("none.vbp");
    EXPECT_FALSE(scanner.Scan());
    EXPECT_TRUE(files.empty());
}

// The missing-files dialog's decision as the desktop program makes it: the
// author locates nothing and answers the removal question.
class RepairingTarget : public pm::DocumentFileTarget
{
public:
    RepairingTarget(CSetupFileDataList &list, std::string folder, bool confirm)
        : DocumentFileTarget(list), m_folder(std::move(folder)), m_confirm(confirm)
    {
    }
    void ShowMissingFiles(std::vector<CSetupFileData *> &missing) override
    {
        pm::MissingFilesRepair repair(missing, [](CSetupFileData &) { return true; });
        // Repairing comes before Close, so that the answer concerns just the files that were not
        // found in the folder. The count is kept for the test to read.
        repaired = repair.RepairFrom(pm::HostPath::fromNative(m_folder));
        repair.Close(m_confirm);
    }
    int repaired = 0;

private:
    std::string m_folder;
    bool m_confirm;
};

// A Visual Basic 6.0 project scanned with the product's own data file: its
// controls become files, and the runtime comes as the dependency module the
// data file names, from the product's templates.
class ShippedVBData : public ::testing::Test
{
protected:
    // Leaves m_Target unset, since the tests differ in their target; each has to set it before
    // calling Scan.
    void SetUp() override
    {
        sys = dir.file("sys");
        write(sys + "/MSCOMCTL.OCX", "MZ");
        write(sys + "/RICHTX32.OCX", "MZ");
        // riched32.dll, which RICHTX32.OCX uses, is not on this machine; the
        // author has a copy elsewhere.
        write(dir.file("copies/riched32.dll"), "MZ");
        project = dir.file("app/App.vbp");
        write(project, "Type=Exe\r\n"
                       "Object={831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0; MSCOMCTL.OCX\r\n"
                       "Object={3B7C8863-D78F-101B-B9B5-04021C009402}#1.2#0; RICHTX32.OCX\r\n");
        scanner.system = sys;
        scanner.windows = dir.file("win");
        scanner.typeLibs = {
            {"TypeLib\\{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}\\2.0\\0\\Win32",
             sys + "/MSCOMCTL.OCX"},
            {"TypeLib\\{3B7C8863-D78F-101B-B9B5-04021C009402}\\1.2\\0\\Win32",
             sys + "/RICHTX32.OCX"},
        };
        // The value that goes with the Visual Basic 6.0 data file; the version five test above
        // uses 0.
        scanner.m_Version = 1;
        scanner.m_ProjectPath = project;
        scanner.m_DataFile = PELLMOOR_SOURCE_DIR "/data/Data/vbdata/vb6.ini";
    }

    std::vector<std::string> fileNames() const
    {
        std::vector<std::string> names;
        // Uses the short name, because a repaired file lies in another folder than the others.
        for (const auto &entry : files)
            names.push_back(entry->m_FileName + " -> " + entry->m_Dest);
        return names;
    }

    pm::test::TempDir dir;
    pm::RecordingInteraction ui;
    pm::ScopedUserInteraction scope{ui};
    std::string sys, project;
    CSetupFileDataList files;
    FixtureScanner scanner;
};

TEST_F(ShippedVBData, AddsTheControlsAndTheRuntimeModule)
{
    RepairingTarget target(files, dir.file("copies"), true);
    scanner.m_Target = &target;
    ASSERT_TRUE(scanner.Scan());
    EXPECT_EQ(target.repaired, 1);
    EXPECT_EQ(fileNames(), (std::vector<std::string>{"MSCOMCTL.OCX -> %SystemFolder%",
                                                     "RICHTX32.OCX -> %SystemFolder%",
                                                     "riched32.dll -> %SystemFolder%"}));
    // The repaired entry now points to the copy, while its destination above is still the system
    // folder.
    EXPECT_EQ(files[2]->m_FullName, dir.file("copies/riched32.dll"));
    EXPECT_TRUE(ui.messages.empty());

    CDependencyModuleTemplateManager templates;
    templates.LoadTemplatesFrom(PELLMOOR_SOURCE_DIR "/data/Dependencies");
    CSetupDependencyList modules;
    // Ties two shipped data sets together: the runtime name read from vb6.ini has to match a
    // template in the Dependencies folder, or no module is added.
    EXPECT_EQ(templates.AddModuleToProject(scanner.m_RuntimeName, modules), 1);
    ASSERT_EQ(modules.size(), 1u);
    EXPECT_EQ(modules[0]->m_Name, "Visual Basic 6.0 Runtime");
}

TEST_F(ShippedVBData, UnfoundFilesLeaveTheProjectOnlyWhenTheAuthorConfirms)
{
    for (bool confirm : {false, true}) {
        // The list and the scanner are reused in both rounds, so entries of the first would
        // otherwise be counted in the second.
        files.clear();
        // The folder "nowhere" is not created, so nothing can be repaired and the answer alone
        // decides whether riched32.dll stays.
        RepairingTarget target(files, dir.file("nowhere"), confirm);
        scanner.m_Target = &target;
        ASSERT_TRUE(scanner.Scan());
        EXPECT_EQ(target.repaired, 0);
        const std::vector<std::string> expected =
            confirm ? std::vector<std::string>{"MSCOMCTL.OCX -> %SystemFolder%",
                                               "RICHTX32.OCX -> %SystemFolder%"}
                    : std::vector<std::string>{"MSCOMCTL.OCX -> %SystemFolder%",
                                               "RICHTX32.OCX -> %SystemFolder%",
                                               "riched32.dll -> %SystemFolder%"};
        EXPECT_EQ(fileNames(), expected) << confirm;
    }
}

TEST(ShippedNegativeList, LeavesWindowsOwnLibrariesOutOfAScan)
{
    pm::RecordingInteraction ui;
    pm::ScopedUserInteraction scope{ui};
    CBWScanPE scan;
    scan.SetNegativeListFile(
        pm::HostPath::fromNative(PELLMOOR_SOURCE_DIR "/data/Data/negativelist.ini"));
    // The file has to be set before the list is loaded from it.
    scan.LoadNegativeList();
    EXPECT_TRUE(ui.messages.empty());
    // Full paths with either kind of slash, upper and lower case and bare file names all have to
    // be recognised. The Visual Basic runtime and a control in the system folder must stay in a
    // scan, so the folder alone may not exclude a file.
    for (const char *path : {"C:\\Windows\\System32\\KERNEL32.DLL", "/wine/system32/user32.dll",
                             "oleaut32.dll", "msvcrt.dll"})
        EXPECT_TRUE(scan.IsExcluded(path)) << path;
    for (const char *path : {"C:\\Windows\\System32\\MSCOMCTL.OCX", "msvbvm60.dll", "app.dll"})
        EXPECT_FALSE(scan.IsExcluded(path)) << path;
}

} // namespace
