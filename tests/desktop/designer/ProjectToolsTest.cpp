/*
 * Runs the project tools of the designer from their menu entries: the Visual Basic project scan,
 * the file dependency scanner and the runtime configuration utility. The fixture copies the needed
 * data files and builds a document and a main window; a test arms a ModalDialogDriver and then
 * chooses the command, so the callback acts while the dialog is open. Results are read from the
 * document's archive files and dependency modules, its undo snapshot count and modified flag, and
 * the messages gathered in ui. Tests that need system files put a small Wine prefix in place
 * first.
 */
#include "document/DocumentFixture.h"
#include "fixtures/PeBuilder.h"
#include "support/ScriptedAnswers.h"
#include "support/TestSupport.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"

#include "program/CommandTable.h"
#include "desktop/designer/CMainFrame.h"
#include "desktop/designer/Designer.h"
#include "desktop/designer/tools/CScanVBProjectDlg.h"
#include "desktop/designer/tools/ProjectToolCommands.h"
#include "document/CDesignDoc.h"
#include "foundation/files/SettingsProfile.h"
#include "foundation/system/WinePrefix.h"
#include "project/files/CSetupFileData.h"
#include "desktop/common/dialogs/CWorkingWithCancelDlg.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/files/CDesignView.h"
#include "desktop/files/missing/CMissingFilesDialog.h"
#include "desktop/settings/resources/dependencies/CDependencyScannerDlg.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;
using pm::test::DocumentFixture;
using pm::test::ModalDialogDriver;
using pm::test::ScriptedAnswers;

// Each id is written both into the registry of the prefix and into the Object lines of the project
// files, and the two must agree for a control to be traced to its installed file.
const char *const kCommonControls = "{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}";
const char *const kRichText = "{3B7C8863-D78F-101B-B9B5-04021C009402}";

// A Wine prefix under $WINEPREFIX where two Visual Basic controls are
// registered and installed, made the program's prefix for the test.
class ControlsPrefix
{
public:
    // WINEPREFIX must be set, and must name a folder that may be lost: whatever it holds is
    // deleted first, so nothing from an earlier test is left. The files are in place before the
    // WinePrefix object is made over them.
    ControlsPrefix()
    {
        m_root = std::getenv("WINEPREFIX");
        fs::remove_all(m_root);
        fs::create_directories(m_root + "/dosdevices");
        fs::create_directories(system32());
        // The link's target is relative to the dosdevices folder, so c: leads to drive_c of this
        // same prefix wherever the prefix lies.
        fs::create_directory_symlink("../drive_c", m_root + "/dosdevices/c:");
        std::string registry = "WINE REGISTRY Version 2\n#arch=win32\n\n";
        for (const auto &[id, version, file] :
             {std::tuple{kCommonControls, "2.0", "MSCOMCTL.OCX"},
              std::tuple{kRichText, "1.2", "RICHTX32.OCX"}}) {
            // The registry file holds its backslashes doubled, hence four in the source for two in
            // the file. The first control gives a key that ends in \\2.0\\0\\Win32, whose default
            // value is "C:\\windows\\system32\\MSCOMCTL.OCX".
            registry += std::string("[Software\\\\Classes\\\\TypeLib\\\\") + id + "\\\\" +
                        version + "\\\\0\\\\Win32] 1600000000\n" +
                        "@=\"C:\\\\windows\\\\system32\\\\" + file + "\"\n\n";
            // Two bytes are enough for these tests, which look at the file's name and place and
            // not at its contents.
            pm::test::writeBytes(system32() + "/" + file, "MZ");
        }
        pm::test::writeBytes(m_root + "/system.reg", registry);
        pm::setCurrentWinePrefix(std::make_shared<pm::WinePrefix>(m_root));
    }
    // Takes the prefix away from the program, so later tests don't see it. The folder itself stays
    // on disk until the next ControlsPrefix clears it.
    ~ControlsPrefix() { pm::setCurrentWinePrefix(nullptr); }

    std::string system32() const { return m_root + "/drive_c/windows/system32"; }

private:
    std::string m_root;
};

// Each test gets its own document, window and settings, with ui standing in for the user's
// answers. Real dialogs still open and need a ModalDialogDriver that is armed before the command
// is chosen.
struct ProjectToolsTest : ::testing::Test
{
    ProjectToolsTest()
    {
        // The product's data files the tools read.
        const std::string source = PELLMOOR_SOURCE_DIR "/data/";
        const std::string data = f.m_dataFolder + "/";
        // Only the data file for Visual Basic 6.0 is copied from vbdata. The failing scan below
        // depends on vb5.ini being absent from the data folder.
        for (const char *name : {"Data/vbdata/vb6.ini", "Data/negativelist.ini",
                                 "Dependencies/vb6_runtime.xml", "Data/_cols_arc.xml",
                                 "Data/_cols_ext.xml"}) {
            fs::create_directories(fs::path(data + name).parent_path());
            fs::copy_file(source + name, data + name, fs::copy_options::overwrite_existing);
        }
        pm::useDesignerIcons();
        // Runs Qt's pending events whenever the hook is called, so that timers and clicks can be
        // delivered while code on this thread is still at work.
        ui.onResponsive = [] { QCoreApplication::processEvents(); };
        doc->OnNewDocument();
        doc->Workspace().m_Preferences.m_ScanDLL = 0;
        // Comes after the preference is set and the document is made, so that the tests start from
        // an unmarked project.
        doc->SetModifiedFlag(false);
        frame = std::make_unique<CMainFrame>(
            CMainFrame::Environment{*doc, profile, f.file("cmdbars.dat")});
        frame->CreateFileViews();
        pm::installProjectToolCommands(*frame, *doc, profile);
    }

    // The command's menu entry, chosen as the user does.
    void choose(int id)
    {
        QAction *entry = frame->action(id);
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(entry->isEnabled()) << id;
        // Looks through the menus for the very action that is then triggered, so a command that is
        // enabled but reachable from no menu fails. For a modal dialog, trigger() returns only
        // when it has ended.
        bool inMenu = false;
        for (QMenu *menu : frame->menuBar()->findChildren<QMenu *>())
            inMenu = inMenu || menu->actions().contains(entry);
        ASSERT_TRUE(inMenu) << id;
        entry->trigger();
    }

    // Scan Visual Basic Project with this project file and version; `then`
    // is armed for the next dialog after the scan dialog.
    void scanVB(const std::string &project, int version,
                std::function<void(QWidget &)> then = {})
    {
        // Declared outside the callback because the second driver has to live on after the
        // callback ends. It is built just before OK is clicked: armed earlier, it could take the
        // scan dialog meant for the first driver. It stays null when `then` is empty.
        std::unique_ptr<ModalDialogDriver> next;
        ModalDialogDriver driver([&](QWidget &shown) {
            auto *dialog = qobject_cast<CScanVBProjectDlg *>(&shown);
            ASSERT_NE(dialog, nullptr);
            // Button 1 stands for Visual Basic 6.0 and must be the preset choice; button 0 is
            // Visual Basic 5.0. `version` is an index into these buttons, not a version number.
            EXPECT_TRUE(dialog->VersionButton(1)->isChecked()) << "Visual Basic 6.0 first";
            dialog->ProjectEdit()->setText(pm::toQString(project));
            dialog->VersionButton(version)->setChecked(true);
            if (then)
                next = std::make_unique<ModalDialogDriver>(then);
            dialog->OkButton()->click();
        });
        choose(pm::ID_SCAN_VB_PROJECT);
        EXPECT_TRUE(driver.ran());
        if (next) {
            EXPECT_TRUE(next->ran());
        }
    }

    std::vector<std::string> archiveNames() const
    {
        // Keeps the order of the archive, so callers that compare whole lists also check the order
        // in which files were added.
        std::vector<std::string> names;
        for (const auto &entry : doc->m_Content.m_ArchiveFiles)
            names.push_back(entry->m_FileName);
        return names;
    }
    std::vector<std::string> moduleNames() const
    {
        std::vector<std::string> names;
        for (const auto &module : doc->m_Content.m_ProjectData.m_DependencyModules)
            names.push_back(module->m_Name);
        return names;
    }
    std::string write(const std::string &name, const std::string &bytes)
    {
        const std::string path = f.file(name);
        // The name may contain folders, such as "app/App.vbp"; they are made first, because the
        // file cannot be created in a folder that does not exist.
        fs::create_directories(fs::path(path).parent_path());
        pm::test::writeBytes(path, bytes);
        return path;
    }

    DocumentFixture f;
    ScriptedAnswers ui;
    pm::ScopedUserInteraction scope{ui};
    pm::IniSettingsProfile profile{f.file("AppData.ini")};
    // Puts the test's profile in the place of the program's SettingsProfile for as long as the
    // fixture lives. It has to follow profile, which it refers to, and to precede the window.
    pm::ScopedOverride<pm::SettingsProfile> placements{profile};
    std::unique_ptr<CDesignDoc> doc = f.makeDocument();
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(ProjectToolsTest, AVisualBasicScanAddsTheControlsAndTheRuntimeModuleAsOneStep)
{
    ControlsPrefix prefix;
    // RICHTX32.OCX needs riched32.dll, which is not in the system folder: the
    // author locates a copy in the missing-files dialog.
    const std::string copy = write("copies/riched32.dll", "MZ");
    // An Object line carries the id, the version and the file name. The versions, 2.0 and 1.2, are
    // the ones ControlsPrefix registers.
    const std::string project =
        write("app/App.vbp", std::string("Type=Exe\r\nObject=") + kCommonControls +
                                 "#2.0#0; MSCOMCTL.OCX\r\nObject=" + kRichText +
                                 "#1.2#0; RICHTX32.OCX\r\n");
    // Counted before the scan, so that the check below measures only the steps the scan adds.
    const std::size_t steps = doc->Project().GetUndoSnapshotCount();
    scanVB(project, 1, [&](QWidget &shown) {
        auto *missing = qobject_cast<CMissingFilesDialog *>(&shown);
        ASSERT_NE(missing, nullptr);
        ASSERT_EQ(missing->List()->count(), 1);
        EXPECT_EQ(missing->List()->item(0)->text(), QStringLiteral("riched32.dll"));
        // Replaces the file chooser of the dialog, so that Locate receives the path of the copy at
        // once and no further dialog has to be driven.
        missing->m_chooseFile = [&](QWidget *, const QString &, const QString &,
                                    const QString &) { return pm::toQString(copy); };
        missing->LocateButton()->click();
    });
    // The controls come in the order of the project's Object lines, followed by the located
    // library.
    EXPECT_EQ(archiveNames(),
              (std::vector<std::string>{"MSCOMCTL.OCX", "RICHTX32.OCX", "riched32.dll"}));
    // The entry points to the copy the author picked, not to a path in the system folder.
    EXPECT_EQ(doc->m_Content.m_ArchiveFiles[2]->m_FullName, copy);
    EXPECT_EQ(moduleNames(), std::vector<std::string>{"Visual Basic 6.0 Runtime"});
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().text, pm::kVBScanSucceeded);
    EXPECT_EQ(ui.messages.back().caption, "Status");
    // One message in all: success is told once, with no warning before it and, by the next check,
    // no question asked.
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->Project().GetUndoSnapshotCount(), steps + 1);
    // The view must follow the document without being told by the test: three rows now, none after
    // Undo.
    EXPECT_EQ(frame->FileView(0)->GetRowCount(), 3);

    // One Undo takes the whole scan back.
    frame->action(pm::ID_EDIT_UNDO)->trigger();
    EXPECT_TRUE(archiveNames().empty());
    EXPECT_TRUE(moduleNames().empty());
    EXPECT_EQ(frame->FileView(0)->GetRowCount(), 0);
}

// A scan that fails says so and leaves the project as it was: nothing
// added, no undo step, not marked as changed.
TEST_F(ProjectToolsTest, AFailedVisualBasicScanLeavesTheProjectUnchanged)
{
    // Two ways to fail: a project file with nothing in it, and a project file with a line in it
    // scanned for a version whose data file is missing.
    const std::string empty = write("app/Empty.vbp", "");
    const std::string project = write("app/App.vbp", "Type=Exe\r\n");
    // `messages` lists the texts in the order they must appear. The missing data file gives two,
    // the reason and then the general failure; the empty project gives the failure alone.
    struct Case
    {
        std::string project;
        int version;
        std::vector<std::string> messages;
    };
    const std::string noData = f.m_dataFolder + "/Data/vbdata/vb5.ini";
    for (const Case &c :
         {Case{empty, 1, {pm::kVBScanFailed}},
          // Visual Basic 5.0 without its data file.
          Case{project, 0,
               {"The VB dependency file does not exist!\n\n" + noData, pm::kVBScanFailed}}}) {
        SCOPED_TRACE(c.project);
        // Both cases share the fixture, so the messages of the first are dropped, and the undo
        // count is taken again before each scan.
        ui.messages.clear();
        const std::size_t steps = doc->Project().GetUndoSnapshotCount();
        scanVB(c.project, c.version);
        std::vector<std::string> texts;
        for (const auto &message : ui.messages)
            texts.push_back(message.text);
        EXPECT_EQ(texts, c.messages);
        EXPECT_EQ(ui.messages.back().caption, "Status");
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(doc->Project().GetUndoSnapshotCount(), steps);
        EXPECT_TRUE(archiveNames().empty());
        EXPECT_TRUE(moduleNames().empty());
    }
}

// Cancel in the working window, confirmed, takes back what the scan added.
TEST_F(ProjectToolsTest, ACancelledVisualBasicScanLeavesTheProjectUnchanged)
{
    ControlsPrefix prefix;
    const std::string project =
        write("app/App.vbp",
              std::string("Type=Exe\r\nObject=") + kCommonControls + "#2.0#0; MSCOMCTL.OCX\r\n");
    const std::size_t steps = doc->Project().GetUndoSnapshotCount();
    // Lives outside the timer's callback, since the confirmation is answered while OnCancel() runs
    // and its result is read after the scan.
    std::unique_ptr<ModalDialogDriver> confirm;
    bool cancelAsked = false;
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        // Running() gives null until the working window is up, so the earlier ticks do nothing.
        // `cancelAsked` limits the test to a single Cancel.
        CWorkingWithCancelDlg *working = CWorkingWithCancelDlg::Running();
        if (working == nullptr || cancelAsked)
            return;
        // Set before OnCancel(), because the confirmation box runs its own event loop in which
        // this timer can fire again. For the same reason the driver that answers Yes is armed
        // first.
        cancelAsked = true;
        confirm = std::make_unique<ModalDialogDriver>(
            [](QWidget &box) { EXPECT_TRUE(pm::test::clickButton(box, QStringLiteral("Yes"))); });
        working->OnCancel();
    });
    // An interval of 0 fires each time the event loop has nothing else to do, so the Cancel comes
    // as soon as the working window can be found, and not after a guessed delay.
    cancel.start(0);
    scanVB(project, 1);
    cancel.stop();
    ASSERT_TRUE(cancelAsked);
    EXPECT_TRUE(confirm->ran());
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().text, pm::kVBScanCancelled);
    EXPECT_TRUE(archiveNames().empty());
    EXPECT_TRUE(moduleNames().empty());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->Project().GetUndoSnapshotCount(), steps);
}

TEST_F(ProjectToolsTest, TheScanDialogRefusesAProjectFileThatIsNotThere)
{
    ModalDialogDriver driver([&](QWidget &shown) {
        auto *dialog = qobject_cast<CScanVBProjectDlg *>(&shown);
        ASSERT_NE(dialog, nullptr);
        // The name lies in the test's folder but is never written, so the file is certain to be
        // absent.
        dialog->ProjectEdit()->setText(pm::toQString(f.file("none.vbp")));
        dialog->OkButton()->click();
        // A refused OK must not end the dialog: the author can still correct the path.
        EXPECT_TRUE(dialog->isVisible());
    });
    choose(pm::ID_SCAN_VB_PROJECT);
    ASSERT_TRUE(driver.ran());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, CScanVBProjectDlg::kNoProject);
}

TEST_F(ProjectToolsTest, ScanDialogPicture)
{
    // Built directly and not through the menu, so that the field can be filled beforehand. The
    // path is a fixed text, since one from the test's folder would change the picture from run to
    // run.
    CScanVBProjectDlg dialog;
    dialog.m_strProjectFile = QStringLiteral("/home/author/App/App.vbp");
    ModalDialogDriver driver([&](QWidget &shown) {
        // Focus away from the field, so no blinking caret is drawn.
        dialog.OkButton()->setFocus();
        // Lets the change of focus be painted before the picture is taken.
        QApplication::processEvents();
        expectMatchesGolden(shown.grab().toImage(), "scan_vb_project");
    });
    dialog.exec();
    EXPECT_TRUE(driver.ran());
    EXPECT_FALSE(doc->IsModified());
}

// Scan File Dependencies opens the scanner on the project's first program,
// its stored path expanded; Cancel leaves the project as it was, OK adds the
// files the scanner lists as one undo step.
TEST_F(ProjectToolsTest, AFileDependencyScanRunsTheScannerAndAddsWhatItListsOnOK)
{
    ControlsPrefix prefix;
    // tool.exe imports a library of its folder, a shared library of the
    // system folder and kernel32.dll, which the negative list leaves out.
    const auto library = [](std::vector<std::string> imports) {
        // Builds a library that imports one function named "Function" from each name given. The
        // program tool.exe is made the same way; its imports are what the test needs.
        pm::test::PeRecipe recipe;
        recipe.isDll = true;
        for (const std::string &name : imports)
            recipe.imports.push_back({name, {"Function"}});
        return pm::test::buildPe(recipe);
    };
    const std::string program =
        write("proj/files/tool.exe", library({"helper.dll", "shared.dll", "kernel32.dll"}));
    const std::string helper = write("proj/files/helper.dll", library({"kernel32.dll"}));
    pm::test::writeBytes(prefix.system32() + "/shared.dll", library({}));
    // kernel32.dll is really there, so its absence from the results comes from the negative list
    // and not from a file that could not be found.
    pm::test::writeBytes(prefix.system32() + "/kernel32.dll", library({}));
    // Gives #PROJECTFILEDIR# its meaning: the entry's "#PROJECTFILEDIR#\files\tool.exe" becomes
    // files/tool.exe below the proj folder, which is the path held in `program`.
    doc->SetPathName(pm::HostPath::fromNative(f.file("proj/tool.pmr")));
    // The entry as the project file keeps it: below the project's folder.
    auto entry = std::make_unique<CSetupFileData>();
    entry->m_FileName = "tool.exe";
    entry->m_Source = "#PROJECTFILEDIR#\\files";
    entry->m_FullName = "#PROJECTFILEDIR#\\files\\tool.exe";
    doc->m_Content.m_ArchiveFiles.push_back(std::move(entry));
    // Emptied, so that the base folder found after OK can only have been set by the scan.
    doc->m_Content.m_ProjectData.m_BaseFolderArchive.clear();
    // Records the entry as a step of its own, so that the undos at the end lead back to a project
    // with tool.exe and not to an empty one. The flag and the count are taken after it, as the
    // baseline for both cases.
    doc->Project().recordChange(pm::ArchiveFilesChanged, "Change");
    doc->SetModifiedFlag(false);
    const std::size_t steps = doc->Project().GetUndoSnapshotCount();

    // Scans the file in the scanner's edit with Scan Now, as the user does:
    // the lines it lists.
    const auto scanNow = [](CDependencyScannerDlg &scanner) {
        auto *scan = scanner.findChild<QPushButton *>(QStringLiteral("ScanNow"));
        // An EXPECT with a test for null, because ASSERT needs a function that returns nothing and
        // this lambda returns the lines.
        EXPECT_NE(scan, nullptr);
        if (scan)
            pm::test::clickAsUser(*scan);
        std::vector<std::string> lines;
        for (int row = 0; row < scanner.ResultList()->count(); ++row)
            lines.push_back(scanner.ResultList()->item(row)->text().toStdString());
        // Sorted so that the scanner's own order does not matter; the expected list has to be in
        // sorted order too.
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    // The scanned program itself, the library beside it and the shared one.
    const std::vector<std::string> expected = {helper, program,
                                               prefix.system32() + "/shared.dll"};
    // Taken from row 0 as the dialog shows it, before any sorting, because the base folder depends
    // on the order listed.
    std::string firstListed;

    struct Case
    {
        const char *name;
        bool typeStoredPath;
        const char *button;
    };
    // Cancel has to come first: it is checked against the untouched project, and the OK case then
    // adds exactly one step to the same count.
    for (const Case &c : {Case{"Cancel changes nothing", false, "Cancel"},
                          Case{"OK adds the files listed", true, "OK"}}) {
        SCOPED_TRACE(c.name);
        ModalDialogDriver driver([&](QWidget &shown) {
            auto *scanner = qobject_cast<CDependencyScannerDlg *>(&shown);
            ASSERT_NE(scanner, nullptr);
            EXPECT_EQ(scanner->FileEdit()->text().toStdString(), program);
            EXPECT_TRUE(scanner->NegativeListCheck()->isChecked());
            // Types the path in its stored form over the expanded one, to show that the scanner
            // expands it as well and finds the same three files.
            if (c.typeStoredPath) {
                scanner->FileEdit()->selectAll();
                QTest::keyClicks(scanner->FileEdit(),
                                 QStringLiteral("#PROJECTFILEDIR#\\files\\tool.exe"));
            }
            EXPECT_EQ(scanNow(*scanner), expected);
            // The text after << is evaluated only when the check fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
            firstListed = scanner->ResultList()->item(0)->text().toStdString();
            QAbstractButton *button = pm::test::findButton(shown, QString::fromLatin1(c.button));
            ASSERT_NE(button, nullptr);
            pm::test::clickAsUser(*button);
        });
        choose(pm::ID_SCAN_FILE_DEPENDENCIES);
        EXPECT_TRUE(driver.ran());
        // Turned into a std::string because comparing two const char pointers would compare
        // addresses, not texts.
        if (std::string(c.button) == "Cancel") {
            EXPECT_EQ(archiveNames(), std::vector<std::string>{"tool.exe"});
            EXPECT_FALSE(doc->IsModified());
            EXPECT_EQ(doc->Project().GetUndoSnapshotCount(), steps);
            EXPECT_TRUE(doc->m_Content.m_ProjectData.m_BaseFolderArchive.empty());
        } else {
            std::vector<std::string> names = archiveNames();
            // Read before sorting: the entry that was there already keeps its first place. The
            // sorted list then shows that tool.exe is in it once.
            EXPECT_EQ(names.front(), "tool.exe");
            std::sort(names.begin(), names.end());
            EXPECT_EQ(names, (std::vector<std::string>{"helper.dll", "shared.dll", "tool.exe"}));
            EXPECT_TRUE(doc->IsModified());
            EXPECT_EQ(doc->Project().GetUndoSnapshotCount(), steps + 1);
            // The archive's base folder is the folder of the first file listed;
            // the program is not added a second time.
            EXPECT_EQ(doc->m_Content.m_ProjectData.m_BaseFolderArchive,
                      fs::path(firstListed).parent_path().string());
        }
    }
    EXPECT_TRUE(ui.messages.empty());

    // A second scan adds nothing twice and keeps the base folder; one Undo
    // takes back the first.
    doc->m_Content.m_ProjectData.m_BaseFolderArchive = "/kept";
    // The document already holds the three files, so the scanner lists the same lines and OK has
    // no new file to add.
    ModalDialogDriver again([&](QWidget &shown) {
        auto &scanner = static_cast<CDependencyScannerDlg &>(shown);
        EXPECT_EQ(scanNow(scanner), expected);
        pm::test::clickAsUser(*pm::test::findButton(shown, QStringLiteral("OK")));
    });
    choose(pm::ID_SCAN_FILE_DEPENDENCIES);
    EXPECT_TRUE(again.ran());
    EXPECT_EQ(archiveNames().size(), 3u);
    EXPECT_EQ(doc->m_Content.m_ProjectData.m_BaseFolderArchive, "/kept");
    // Two undos are needed to return to the state recorded before the loop, with tool.exe as the
    // only entry.
    frame->action(pm::ID_EDIT_UNDO)->trigger();
    frame->action(pm::ID_EDIT_UNDO)->trigger();
    EXPECT_EQ(archiveNames(), std::vector<std::string>{"tool.exe"});
}

// A program another user's link leads to is not scanned: the author is
// told once, the link and its owner named, and the list stays empty.
TEST_F(ProjectToolsTest, AFileDependencyScanOfAProgramThroughAnotherUsersLinkIsToldOnce)
{
    pm::test::PeRecipe recipe;
    recipe.isDll = true;
    pm::test::LinkedPrivateFile linked;
    std::string why;
    // The helper fills `linked` with the paths and the expected refusal. Where the system does not
    // allow such a link to be set up, it gives the reason in `why` and the test is skipped, not
    // failed.
    if (!pm::test::linkPrivateFileIntoTeamFolder(f.file("links"), "tool.exe",
                                                 pm::test::buildPe(recipe), linked, why))
        GTEST_SKIP() << why;
    std::vector<std::string> told;
    ModalDialogDriver driver([&](QWidget &shown) {
        auto *scanner = qobject_cast<CDependencyScannerDlg *>(&shown);
        ASSERT_NE(scanner, nullptr);
        scanner->FileEdit()->selectAll();
        QTest::keyClicks(scanner->FileEdit(), pm::toQString(linked.othersLink));
        // A second driver inside the first: the message box opens above the scanner while Scan Now
        // is being clicked, so it must be armed before that click. Title and text are joined with
        // "|" to be compared as one string.
        ModalDialogDriver box([&](QWidget &message) {
            if (auto *shownBox = qobject_cast<QMessageBox *>(&message))
                told.push_back(pm::toUtf8(shownBox->windowTitle()) + "|"
                               + pm::toUtf8(shownBox->text()));
            pm::test::clickButton(message, QStringLiteral("OK"));
        });
        pm::test::clickAsUser(*scanner->findChild<QPushButton *>(QStringLiteral("ScanNow")));
        EXPECT_TRUE(box.ran());
        EXPECT_EQ(scanner->ResultList()->count(), 0);
        pm::test::clickAsUser(*pm::test::findButton(shown, QStringLiteral("Cancel")));
    });
    choose(pm::ID_SCAN_FILE_DEPENDENCIES);
    EXPECT_TRUE(driver.ran());
    // The list must hold exactly one entry, which also shows that the author is not told twice.
    EXPECT_EQ(told, std::vector<std::string>{"Error|Failed to scan file: " + linked.othersLink
                                             + " (" + linked.refusal + ")"});
    // The refusal appears as a real message box over the scanner, so nothing may reach the
    // scripted answers.
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
}

// The project's folder is a host path: the program the scanner offers lies
// below that very folder, whatever characters its name holds.
TEST_F(ProjectToolsTest, TheScannerOffersTheProgramBelowAProjectFolderWithABackslash)
{
    // On the host, "a\b" is the name of a single folder. In the stored entry the backslashes are
    // separators, so only those may be turned into slashes; turning the folder's own one too would
    // give a/b/files/tool.exe, another path.
    const std::string program = write("a\\b/files/tool.exe", "MZ");
    doc->SetPathName(pm::HostPath::fromNative(f.file("a\\b/tool.pmr")));
    auto entry = std::make_unique<CSetupFileData>();
    entry->m_FileName = "tool.exe";
    entry->m_Source = "#PROJECTFILEDIR#\\files";
    entry->m_FullName = "#PROJECTFILEDIR#\\files\\tool.exe";
    doc->m_Content.m_ArchiveFiles.push_back(std::move(entry));
    ModalDialogDriver driver([&](QWidget &shown) {
        auto *scanner = qobject_cast<CDependencyScannerDlg *>(&shown);
        ASSERT_NE(scanner, nullptr);
        EXPECT_EQ(scanner->FileEdit()->text().toStdString(), program);
        pm::test::clickAsUser(*pm::test::findButton(shown, QStringLiteral("Cancel")));
    });
    choose(pm::ID_SCAN_FILE_DEPENDENCIES);
    EXPECT_TRUE(driver.ran());
}

TEST_F(ProjectToolsTest, TheRuntimeConfigurationUtilityRunsOnlyAConfiguredProgram)
{
    // Without a program in its place: it cannot run here.
    EXPECT_FALSE(pm::runRuntimeConfigUtility(*doc, profile));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, pm::kRuntimeUtilityNotHere);
    EXPECT_EQ(ui.messages[0].caption, "Notice");

    // A configured program that is not there is named.
    profile.WriteProfileString("Tools", "RuntimeConfigCommand", "\"/no/such/rtconfig\" -x");
    EXPECT_FALSE(pm::runRuntimeConfigUtility(*doc, profile));
    ASSERT_EQ(ui.messages.size(), 2u);
    // Only the program is named, without its quotes and without the argument -x, so the command
    // line has been split before the program is looked for.
    EXPECT_EQ(ui.messages[1].text,
              "Could not locate the Runtime Configuration Utility:\n/no/such/rtconfig");

    // The arguments reach the program as they are, never read by a shell.
    const std::string made = f.file("out/made file");
    // A shell would end the command at the semicolon and run "touch injected" next. Passed on as
    // one argument, the whole text is just a file name. The space in `made` shows likewise that a
    // quoted argument stays in one piece.
    const std::string other = f.file("out/x;touch injected");
    fs::create_directories(f.file("out"));
    profile.WriteProfileString("Tools", "RuntimeConfigCommand",
                               "touch \"" + made + "\" \"" + other + "\"");
    ASSERT_TRUE(pm::runRuntimeConfigUtility(*doc, profile));
    // The program may still be running when the call returns, so the files are waited for, at most
    // 1000 times 10 ms, about ten seconds.
    for (int i = 0; i < 1000 && !(fs::exists(made) && fs::exists(other)); ++i)
        QThread::msleep(10);
    EXPECT_TRUE(fs::exists(made));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_FALSE(fs::exists(f.file("injected")));
    // Still the two messages from before: a program that starts is not announced.
    EXPECT_EQ(ui.messages.size(), 2u);
}

} // namespace
