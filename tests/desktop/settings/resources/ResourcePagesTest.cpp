// The Resources sheet's list pages and their dialogs as the author uses them:
// the keys and menus, the dependency-module templates added, exported and
// imported, the clipboard, the primer files' name check, the script editor's
// start and a fixture plugin added.
#include "desktop/settings/resources/plugins/CAddActionPluginDlg.h"
#include "desktop/settings/resources/dependencies/CAddDependencyModuleDlg.h"
#include "desktop/settings/resources/dependencies/CDependencyModulesPropPage.h"
#include "desktop/settings/resources/dependencies/CDependencyPropsBuildConfigs.h"
#include "desktop/settings/resources/dependencies/CDependencyPropsFiles.h"
#include "desktop/settings/resources/dependencies/CDependencyPropsInfo.h"
#include "desktop/settings/resources/dependencies/CDependencyPropsScript.h"
#include "desktop/settings/resources/dependencies/CDependencyPropsSheet.h"
#include "desktop/settings/resources/dependencies/CDependencyScannerDlg.h"
#include "desktop/settings/project/NamingDialogs.h"
#include "desktop/settings/resources/files/CGlobalIncludesScriptFilesPage.h"
#include "desktop/settings/resources/files/CGlobalScriptIncludeProperties.h"
#include "desktop/settings/resources/plugins/CPluginAboutDlg.h"
#include "desktop/settings/resources/plugins/CPluginBuildConfigsDlg.h"
#include "desktop/settings/resources/plugins/CPluginsPage.h"
#include "desktop/settings/resources/files/CPrimerFilePropertiesDlg.h"
#include "desktop/settings/resources/files/CPrimerFilesPage.h"
#include "desktop/settings/resources/runtime/CAddRuntimeModuleDlg.h"
#include "desktop/settings/resources/runtime/CRuntimeModulesPropPage.h"

#include "document/CDesignDoc.h"
#include "foundation/files/SettingsProfile.h"
#include "platform/HostFile.h"
#include "platform/PathNames.h"
#include "desktop/common/interaction/WindowProfile.h"
#include "platform/Clipboard.h"
#include "platform/UserInteraction.h"
#include "project/preferences/CPreferences.h"
#include "project/settings/CDependencyModuleTemplateManager.h"
#include "desktop/scripteditor/CBWCodeEditorWnd.h"
#include "desktop/scripteditor/panel/CScriptEditorEmbedded.h"
#include "desktop/common/conditions/CBuildConfigCheckTreeCtrl.h"
#include "desktop/common/help/ContextHelp.h"
#include "desktop/common/help/HelpWindow.h"
#include "desktop/common/sheets/CBWResizePropSheet.h"

#include "document/DocumentFixture.h"
#include "fixtures/PeBuilder.h"
#include "support/RecordingInteraction.h"
#include "support/ScriptedAnswers.h"
#include "support/TestSupport.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

namespace {

using pm::test::ModalDialogDriver;

// Kept as std::string, which the test framework prints readably when a comparison fails.
struct Message
{
    std::string text;
    std::string caption;
};

// Runs `step` and answers the message box it brings up with `button`.
Message answerMessage(const std::function<void()> &step,
                      const QString &button = QStringLiteral("OK"))
{
    // The driver is armed before the step runs, because the step does not return until its message
    // box is answered. If no box comes up, ran() reports it and the returned texts stay empty. The
    // step may itself run inside another dialog's action, so calls can nest.
    Message message;
    ModalDialogDriver driver([&](QWidget &dialog) {
        auto *box = qobject_cast<QMessageBox *>(&dialog);
        ASSERT_NE(box, nullptr);
        message = {box->text().toStdString(), box->windowTitle().toStdString()};
        EXPECT_TRUE(pm::test::clickButton(dialog, button));
    });
    step();
    EXPECT_TRUE(driver.ran()) << "no message";
    return message;
}

// The dialog counterpart of answerMessage: it runs the step and hands the dialog that comes up to
// the action, cast to the expected class. A dialog of another class fails the assertion and the
// action is not run. Where the outcome matters, the action ends the dialog itself by OK or reject.
template <class Dialog>
void answerDialog(const std::function<void()> &step, const std::function<void(Dialog &)> &action)
{
    ModalDialogDriver driver([&](QWidget &dialog) {
        auto *typed = qobject_cast<Dialog *>(&dialog);
        ASSERT_NE(typed, nullptr);
        action(*typed);
    });
    step();
    EXPECT_TRUE(driver.ran()) << "no dialog";
}

// Presses the dialog's OK button, so whatever is tied to the click runs too. The dialog must have
// a button box with an OK button, as the pointers are not tested.
void clickOk(QDialog &dialog)
{
    dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
}

// The text must match as a whole. setCurrentItem and setSelected are both called, because in some
// selection modes moving the current item does not select it.
void selectEntry(QListWidget &list, const QString &text)
{
    const QList<QListWidgetItem *> found = list.findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    list.setCurrentItem(found.front());
    found.front()->setSelected(true);
}

using Texts = std::vector<std::string>;

// Flattens a menu to a list that can be compared at once. A separator becomes "-", and a text is
// cut at its tab, which drops a shortcut written after it: "&Undo", a tab and its keys become
// "&Undo".
Texts menuTexts(const QMenu &menu)
{
    Texts texts;
    for (QAction *action : menu.actions())
        texts.push_back(action->isSeparator()
                            ? std::string("-")
                            : action->text().section(QLatin1Char('\t'), 0, 0).toStdString());
    return texts;
}

// A sheet holding the page and one more, shown: the page fills as the sheet shows it.
struct PageSheet
{
    // The page under test goes to index 0 and a plain label to index 1, so that there is a page to
    // leave for. Showing the sheet fills the page, so a test that expects a message at that moment
    // has to arm its driver before it makes this object.
    explicit PageSheet(QWidget *page, const QString &title)
        : sheet(QStringLiteral("Resources"), nullptr, 0, 600, 420)
    {
        sheet.AddPage(page, title);
        sheet.AddPage(new QLabel(QStringLiteral("Other")), QStringLiteral("Other"));
        sheet.show();
        // Later clicks and pictures need a window that is on the screen. The wait ends as soon as
        // it is, and the guard only bounds a failure.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&sheet, pm::test::kEventGuardMs));
    }
    // A sheet that is still shown is rejected before the member is destroyed, so it closes as a
    // cancelled one.
    ~PageSheet()
    {
        if (sheet.isVisible())
            sheet.reject();
    }
    // True when the page let itself be left.
    bool leave()
    {
        // Asks for the other tab and then looks at which page is active, since a page that refuses
        // keeps the sheet on index 0. A refusal may bring up a message box, so callers that expect
        // one wrap this in answerMessage.
        sheet.TabControl()->setCurrentIndex(1);
        return sheet.GetActiveIndex() == 1;
    }
    CBWResizePropSheet sheet;
};

void key(CManagerListCtrl &list, int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The list gets the focus first, so the key meets it in the state it has when the author works
    // in it.
    list.setFocus();
    QTest::keyClick(&list, static_cast<Qt::Key>(k), modifiers);
}

// Ctrl+P: the properties of the selected row.
void properties(CManagerListCtrl &list)
{
    key(list, Qt::Key_P, Qt::ControlModifier);
}

// Makes a module with a name and a description and leaves the other fields at their defaults. The
// caller moves it into a list, which then owns it.
std::unique_ptr<CSetupDependency> module(const char *name, const char *description = "")
{
    auto made = std::make_unique<CSetupDependency>();
    made->m_Name = name;
    made->m_Description = description;
    return made;
}

// The names in list order, so that one comparison covers count, order and duplicates together.
std::vector<std::string> names(const CSetupDependencyList &modules)
{
    std::vector<std::string> list;
    for (const auto &m : modules)
        list.push_back(m->m_Name);
    return list;
}

// The base of the page tests. Each test gets a temporary folder and a clipboard in memory, so
// copying does not touch the desktop's clipboard. A derived SetUp calls the one here before it
// makes its page.
struct Fixture : ::testing::Test
{
    // Qt needs its application object before the first widget is made, and this is where the tests
    // ask for it.
    void SetUp() override { ASSERT_NE(pm::test::testApplication(), nullptr); }
    pm::test::TempDir dir;
    pm::MemoryClipboard clipboardText;
    // Declared after the clipboard it refers to: members are destroyed in reverse order, so the
    // override ends first.
    pm::ScopedClipboard clipboard{clipboardText};
};

// --- Dependency modules

struct DependencyModules : Fixture
{
    // The template file has to be on disk before LoadTemplatesFrom reads the folder, so it is
    // written before the page is made.
    void SetUp() override
    {
        Fixture::SetUp();
        std::filesystem::create_directories(dir.file("Dependencies"));
        CSetupDependency runtime;
        runtime.m_Name = "Runtime";
        runtime.m_Description = "The language runtime";
        runtime.m_RevisionDate = "Monday, March 02, 2026";
        runtime.m_DetectScript = "return Registry.DoesKeyExist(HKEY_LOCAL_MACHINE, \"x\");";
        runtime.m_InstallScript = "File.Run(\"setup.exe\");";
        // The template names one configuration. The first test relies on this to show that a
        // module made from it is put in all of them instead.
        runtime.m_BuildConfigs = {"Release"};
        std::ofstream(dir.file("Dependencies/runtime.xml"))
            << CDependencyModuleTemplateManager::TemplateText(runtime);
        // The page edits this list itself, which is why the tests look at `modules` directly. The
        // fixture keeps a plain pointer to the page and does not delete it.
        page = new CDependencyModulesPropPage(modules);
        page->Templates().LoadTemplatesFrom(dir.file("Dependencies"));
        sheet = std::make_unique<PageSheet>(page, QStringLiteral("Dependencies"));
    }
    // Declared before the sheet, so that the list the page works on is still there when the sheet
    // is destroyed.
    CSetupDependencyList modules;
    CDependencyModulesPropPage *page = nullptr;
    std::unique_ptr<PageSheet> sheet;
};

TEST_F(DependencyModules, AModuleAddedFromItsTemplateExportedAndImportedKeepsItsFields)
{
    // Insert is the list's key for Add, so this goes through the key handling and not straight to
    // OnAdd.
    answerDialog<CAddDependencyModuleDlg>([&] { key(*page->List(), Qt::Key_Insert); },
                                          [](CAddDependencyModuleDlg &dialog) {
        dialog.resize(380, 320);
        selectEntry(*dialog.List(), QStringLiteral("Runtime"));
        // The description field joins the template's text and its revision date, with an empty row
        // between the two.
        EXPECT_EQ(dialog.Description()->toPlainText().toStdString(),
                  "The language runtime\n\nRevision Date: Monday, March 02, 2026");
        expectMatchesGolden(pm::test::grabActive(dialog), "add_dependency_module_dialog");
        clickOk(dialog);
    });
    // The project had no modules, so this one is the module just added. Its row is also the
    // selected one, ready for the export that follows.
    ASSERT_EQ(modules.size(), 1u);
    EXPECT_EQ(modules[0]->m_BuildConfigs, (std::vector<std::string>{"All"}))
        << "a module from a template is in every configuration";
    EXPECT_EQ(page->List()->GetCellTextAt(0, 0), "Runtime");
    EXPECT_EQ(page->List()->GetSelectedCount(), 1);

    // The module's scripts as the author changed them go into the file.
    modules[0]->m_InstallScript = "File.Run(\"other.exe\");";
    const std::string exported = dir.file("exported.xml");
    // The export reports its outcome in a message box, so the call returns only when that box has
    // been answered.
    const Message done = answerMessage([&] { page->OnExportFile(exported); });
    EXPECT_EQ(done.text, CDependencyModuleTemplateManager::kExported);
    EXPECT_EQ(done.caption, "Export Status");
    // Exporting puts a new date on the module in the project and not only into the file. That is
    // why the imported copy further down carries the same date as the first module.
    EXPECT_NE(modules[0]->m_RevisionDate, "Monday, March 02, 2026") << "the export's date";

    // Importing appends: the module becomes the second of the list, although one of that name is
    // already there.
    page->OnImportFile(exported);
    ASSERT_EQ(modules.size(), 2u);
    EXPECT_EQ(modules[1]->m_Name, "Runtime");
    EXPECT_EQ(modules[1]->m_InstallScript, "File.Run(\"other.exe\");");
    EXPECT_EQ(modules[1]->m_DetectScript, modules[0]->m_DetectScript);
    EXPECT_EQ(modules[1]->m_RevisionDate, modules[0]->m_RevisionDate);

    // Undo takes the import back, Redo brings it again.
    key(*page->List(), Qt::Key_Z, Qt::ControlModifier);
    // Undo takes back the import alone, and the module added before it stays.
    EXPECT_EQ(modules.size(), 1u);
    key(*page->List(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(modules.size(), 2u);
}

TEST_F(DependencyModules, AFailedExportSaysSoAndLeavesTheRevisionDate)
{
    // The module is put into the list directly and not through the page, so FillList has to bring
    // the rows up to date before one can be selected.
    modules.push_back(module("Runtime"));
    modules[0]->m_RevisionDate = "Monday, March 02, 2026";
    page->List()->FillList();
    page->List()->SelectRow(0);
    // An ordinary file where the export path needs a folder makes opening "plain/out.xml" fail for
    // any user, whatever the permissions are.
    std::ofstream(dir.file("plain")) << "a file, not a folder";
    const Message failed = answerMessage([&] { page->OnExportFile(dir.file("plain/out.xml")); });
    EXPECT_EQ(failed.text, CDependencyModuleTemplateManager::kExportFailed);
    // A failed export leaves the module as it was, while the successful one in the test above
    // changed its date.
    EXPECT_EQ(modules[0]->m_RevisionDate, "Monday, March 02, 2026");

    // Export and Browse Module of the Advanced menu ask for their files.
    std::vector<bool> asked;
    // Takes the place of the file dialog. The flag tells a request for saving from one for
    // opening, and as both get the same path, the file exported first is the one imported next.
    page->DialogRunners().chooseFile = [&](QWidget *, bool save) {
        asked.push_back(save);
        return dir.file("through-menu.xml");
    };
    // The export action follows the selection, and a disabled action ignores trigger(), so its
    // state is refreshed first.
    page->UpdateButtons();
    answerMessage([&] { page->ExportAction()->trigger(); });
    // Position 2 of the Advanced menu is Browse Module, after Export and Create.
    page->AdvancedMenu()->actions().at(2)->trigger();
    // Export asked for a file to save and Browse for one to open, once each and in this order.
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
    ASSERT_EQ(modules.size(), 2u);
    EXPECT_EQ(modules[1]->m_Name, "Runtime");

    // Well-formed XML with another root element: the file is refused as a whole, and the list
    // keeps its two modules.
    std::ofstream(dir.file("other.xml")) << "<Other/>";
    const Message refused = answerMessage([&] { page->OnImportFile(dir.file("other.xml")); });
    EXPECT_EQ(refused.text, "Failed to open the Pellmoor Dependency Module: \r\n" +
                                dir.file("other.xml"));
    EXPECT_EQ(refused.caption, "Error Opening Dependency Module");
    EXPECT_EQ(modules.size(), 2u);
}

// Browse Module refuses a team module file that is another member's link to
// the author's private module: the error names the link and its owner, and
// no module is added. The author's own link is imported.
TEST_F(DependencyModules, AModuleFileThroughAnotherUsersLinkIsNotImported)
{
    // The file is a valid module, as the import through the author's own link shows at the end.
    // The refusal therefore comes from the link and not from the content.
    CSetupDependency secret;
    secret.m_Name = "Private";
    secret.m_InstallScript = "File.Run(\"private.exe\");";
    pm::test::LinkedPrivateFile linked;
    std::string why;
    // Making a link that belongs to another user may not be possible where the tests run. The
    // reason then becomes the text of the skip.
    if (!pm::test::linkPrivateFileIntoTeamFolder(
            dir.path(), "module.xml", CDependencyModuleTemplateManager::TemplateText(secret),
            linked, why))
        GTEST_SKIP() << why;
    // The chooser captures this variable by reference, so assigning another path to it below
    // redirects the next Browse without a new chooser.
    std::string chosen = linked.othersLink;
    page->DialogRunners().chooseFile = [&](QWidget *, bool) { return chosen; };
    page->UpdateButtons();
    QAction *browse = page->AdvancedMenu()->actions().at(2);
    // Guards the position used above: were the menu reordered, the test would stop here instead of
    // triggering another command.
    ASSERT_EQ(browse->text(), QStringLiteral("&Browse Module..."));
    const Message refused = answerMessage([&] { browse->trigger(); });
    EXPECT_EQ(refused.text, "Failed to open the Pellmoor Dependency Module: \r\n" +
                                linked.othersLink + " (" + linked.refusal + ")");
    EXPECT_EQ(refused.caption, "Error Opening Dependency Module");
    EXPECT_TRUE(modules.empty()) << "nothing of the private module";

    // Through the author's own link the module is read, and its name and script arrive in the
    // project.
    chosen = linked.ownLink;
    browse->trigger();
    ASSERT_EQ(modules.size(), 1u);
    EXPECT_EQ(modules[0]->m_Name, "Private");
    EXPECT_EQ(modules[0]->m_InstallScript, "File.Run(\"private.exe\");");
}

TEST_F(DependencyModules, TwoCopiedModulesPasteAtTheFocusedRowAndAreSelected)
{
    for (const char *name : {"A", "B", "C", "D", "E"})
        modules.push_back(module(name));
    // The history starts from the list as it stands now, so the five modules put in by hand are
    // its base and Undo has nothing to take back.
    page->List()->StartHistory();
    EXPECT_FALSE(page->Command(CResourceListPage::CmdUndo)->isEnabled())
        << "nothing to undo right after opening";
    page->List()->SelectRows({0, 1}, 1);
    key(*page->List(), Qt::Key_C, Qt::ControlModifier);
    // rfind with position 0 looks at the beginning alone: the clipboard text has to start with
    // this tag, which sets it apart from the text of other pages.
    EXPECT_EQ(clipboardText.text().rfind("<PMR7_CB_DEPENDENCY_MODULES>", 0), 0u);
    page->List()->SelectRow(2);
    key(*page->List(), Qt::Key_V, Qt::ControlModifier);
    // The copies go in before the focused row: with row 2 chosen, A and B land at 2 and 3 and push
    // C down to 4. The selection moves to the copies.
    EXPECT_EQ(names(modules), (std::vector<std::string>{"A", "B", "A", "B", "C", "D", "E"}));
    EXPECT_EQ(page->List()->Core().Rows().selectedRows(), (std::vector<int>{2, 3}));

    // The moves follow the selection's place; the export needs one row.
    page->List()->SelectRow(0);
    page->UpdateButtons();
    // Row 0 has nowhere to go up. Alt+Down then swaps it with the next row, so the A that stood at
    // 0 is at 1, where B was.
    EXPECT_FALSE(page->Command(CResourceListPage::CmdMoveUp)->isEnabled());
    EXPECT_TRUE(page->Command(CResourceListPage::CmdMoveDown)->isEnabled());
    EXPECT_TRUE(page->ExportAction()->isEnabled());
    key(*page->List(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(names(modules)[1], "A");
    page->List()->SelectAll();
    page->UpdateButtons();
    // Export works on a single module, so seven selected rows switch it off. Select All goes off
    // as well once every row is selected.
    EXPECT_FALSE(page->ExportAction()->isEnabled());
    EXPECT_FALSE(page->Command(CResourceListPage::CmdSelectAll)->isEnabled());

    // Text of another kind pastes nothing.
    pm::clipboard().setText("<PMR7_CB_PRIMER_FILES></PMR7_CB_PRIMER_FILES>");
    // Whether Paste is possible is worked out when the buttons are updated. The clipboard now
    // holds a text with the primer files' tag, which this page does not take.
    page->UpdateButtons();
    EXPECT_FALSE(page->Command(CResourceListPage::CmdPaste)->isEnabled());
}

TEST_F(DependencyModules, TheMenusAndThePageLookAsTheAuthorKnowsThem)
{
    // The whole menu is compared, order and separators included. The ampersands mark the access
    // keys and belong to the text.
    EXPECT_EQ(menuTexts(*page->ContextMenu()),
              (Texts{"&Undo", "&Redo", "-", "Cu&t", "&Copy", "&Paste", "-", "Select &All",
                           "Select &None", "-", "&Add...", "&Delete", "P&roperties...", "-",
                           "Move &Up", "Move Do&wn"}));
    EXPECT_EQ(menuTexts(*page->AdvancedMenu()),
              (Texts{"&Export Module...", "&Create New Module...", "&Browse Module..."}));
    modules.push_back(module("Runtime", "The language runtime"));
    modules.push_back(module("Fonts", "Installs fonts"));
    // Two configurations, so that the picture shows a row with several of them next to one that
    // kept its default.
    modules[1]->m_BuildConfigs = {"Release", "Debug"};
    page->List()->StartHistory();
    page->List()->SelectRow(1);
    page->UpdateButtons();
    expectMatchesGolden(sheet->sheet.grab().toImage(), "dependency_modules_page");

    // A second page without a sheet, which loads its templates from a folder that does not exist.
    // With no template to offer, Add gives a notice instead of its dialog.
    CDependencyModulesPropPage empty(modules);
    empty.Templates().LoadTemplatesFrom(dir.file("none"));
    const Message notice = answerMessage([&] { empty.OnAdd(); });
    EXPECT_EQ(notice.text, "You do not have any dependency templates installed.");
    EXPECT_EQ(notice.caption, "Notice");
}

// --- Primer files

struct PrimerFiles : Fixture
{
    void SetUp() override
    {
        Fixture::SetUp();
        configs.AddConfig("Release");
        configs.AddConfig("Debug");
        page = new CPrimerFilesPage(files, configs);
        sheet = std::make_unique<PageSheet>(page, QStringLiteral("Primer Files"));
    }
    // Sets the path alone and leaves the other fields as a new primer file has them. The rows do
    // not follow by themselves, so the tests call StartHistory or FillList afterwards.
    void add(const char *path)
    {
        files.push_back(std::make_unique<CPrimerFile>());
        files.back()->m_SourcePath = path;
    }
    CBuildConfigManager configs;
    CPrimerFileList files;
    CPrimerFilesPage *page = nullptr;
    // The last member, so that the sheet and its page go before the lists the page works on.
    std::unique_ptr<PageSheet> sheet;
};

TEST_F(PrimerFiles, FilesWhoseNamesDifferOnlyInCaseCannotBothStay)
{
    // The last part of a path decides, after a backslash and a slash alike: rows 0 and 2 both end
    // in the same name once letter case is ignored, though their folders differ.
    add("C:\\first\\Setup.dll");
    add("C:\\other\\readme.txt");
    add("/home/me/SETUP.DLL");
    page->List()->StartHistory();
    Message refused;
    bool left = true;
    // Leaving the page brings the message up. The call runs inside the step, so its return value
    // is caught through the captured variable.
    refused = answerMessage([&] { left = sheet->leave(); });
    EXPECT_FALSE(left) << "the page keeps the author";
    // The message names the first of the clashing files, in the spelling of its own row.
    EXPECT_EQ(refused.text, "There is more than one file named 'Setup.dll' in this list.\r\n\r\n"
                            "Please correct the selected items.");
    EXPECT_EQ(refused.caption, "Duplicate Filenames Are Not Allowed");
    // The page selects the clashing rows, so Delete right afterwards acts on both and leaves
    // readme.txt alone.
    EXPECT_EQ(page->List()->Core().Rows().selectedRows(), (std::vector<int>{0, 2}));

    key(*page->List(), Qt::Key_Delete);
    EXPECT_EQ(files.size(), 1u) << "both selected rows removed";
    // One undo brings back both rows, since they were removed in one step.
    key(*page->List(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(files.size(), 3u);
    // Cutting row 2 leaves Setup.dll and readme.txt, whose names do not clash, so the page can be
    // left.
    page->List()->SelectRow(2);
    key(*page->List(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(files.size(), 2u);
    EXPECT_TRUE(sheet->leave()) << "unique names leave";
}

TEST_F(PrimerFiles, AddingAFileOfATakenNameAsksAndYesUpdatesTheOneThere)
{
    add("C:\\first\\Setup.dll");
    page->List()->StartHistory();
    // Used for two rounds. The checks at its start hold for a new entry, and in the second round
    // they also show that nothing of the cancelled first round was kept.
    const auto fillDialog = [](CPrimerFilePropertiesDlg &dialog) {
        EXPECT_TRUE(dialog.DeleteOnExitCheck()->isChecked());
        EXPECT_FALSE(dialog.UsedByUninstallCheck()->isChecked());
        dialog.PathEdit()->setText(QStringLiteral("D:\\new\\SETUP.dll"));
        dialog.UsedByUninstallCheck()->setChecked(true);
    };
    // No keeps the dialog open; Cancel then adds nothing.
    answerDialog<CPrimerFilePropertiesDlg>([&] { key(*page->List(), Qt::Key_Insert); },
                                           [&](CPrimerFilePropertiesDlg &dialog) {
        fillDialog(dialog);
        // The question comes up while the properties dialog handles its OK, so this driver answers
        // a box inside the action of the outer one.
        const Message asked = answerMessage([&] { clickOk(dialog); }, QStringLiteral("No"));
        EXPECT_EQ(asked.text, "A file with the name 'SETUP.dll' already exists in the list of "
                              "primer files.\r\nWould you like to replace the existing file?");
        EXPECT_TRUE(dialog.isVisible());
        dialog.reject();
    });
    // No followed by Cancel changes neither the number of files nor the path already there.
    EXPECT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0]->m_SourcePath, "C:\\first\\Setup.dll");

    answerDialog<CPrimerFilePropertiesDlg>([&] { key(*page->List(), Qt::Key_Insert); },
                                           [&](CPrimerFilePropertiesDlg &dialog) {
        fillDialog(dialog);
        // Yes puts the dialog's values into the entry already listed and adds none: the count
        // stays 1, and the path and the uninstall flag are the new ones.
        answerMessage([&] { clickOk(dialog); }, QStringLiteral("Yes"));
    });
    ASSERT_EQ(files.size(), 1u) << "the one there took the values";
    EXPECT_EQ(files[0]->m_SourcePath, "D:\\new\\SETUP.dll");
    EXPECT_EQ(page->List()->GetCellTextAt(0, 3), "True");

    // A name not in the list goes in without a question. The uninstall box stays unchecked this
    // time, so the new row shows True for deleting on exit, False for the uninstaller and "All"
    // for its configurations.
    answerDialog<CPrimerFilePropertiesDlg>([&] { key(*page->List(), Qt::Key_Insert); },
                                           [&](CPrimerFilePropertiesDlg &dialog) {
        dialog.PathEdit()->setText(QStringLiteral("D:\\new\\other.dll"));
        dialog.resize(420, 360);
        expectMatchesGolden(pm::test::grabActive(dialog), "primer_file_properties_dialog");
        clickOk(dialog);
    });
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(page->List()->GetCellTextAt(1, 2), "True");
    EXPECT_EQ(page->List()->GetCellTextAt(1, 3), "False");
    EXPECT_EQ(page->List()->GetCellTextAt(1, 1), "All");
}

TEST_F(PrimerFiles, EditingAFileToTheNameOfAnotherAndYesRemovesTheOther)
{
    add("C:\\a\\one.dll");
    add("C:\\a\\two.dll");
    page->List()->StartHistory();
    page->List()->SelectRow(1);
    answerDialog<CPrimerFilePropertiesDlg>([&] { properties(*page->List()); },
                                           [&](CPrimerFilePropertiesDlg &dialog) {
        EXPECT_EQ(dialog.PathEdit()->text(), QStringLiteral("C:\\a\\two.dll"));
        // Row 1 is given the name of row 0 in other letters. With Yes the edited entry stays and
        // the other one is removed, so a single file is left, and it carries the new path.
        dialog.PathEdit()->setText(QStringLiteral("D:\\b\\ONE.dll"));
        answerMessage([&] { clickOk(dialog); }, QStringLiteral("Yes"));
    });
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0]->m_SourcePath, "D:\\b\\ONE.dll");
    EXPECT_EQ(page->List()->GetSelectedCount(), 1);
    // The edit and the removal it caused form one undo step, so a single Ctrl+Z brings the count
    // back to 2.
    key(*page->List(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(files.size(), 2u) << "one step back";
}

TEST_F(PrimerFiles, CopiedRowsPasteTwiceAndTheMenuHasNoMoves)
{
    add("C:\\a\\one.dll");
    add("C:\\a\\two.dll");
    page->List()->StartHistory();
    EXPECT_EQ(menuTexts(*page->ContextMenu()),
              (Texts{"&Undo", "&Redo", "-", "Cu&t", "&Copy", "&Paste", "-", "Select &All",
                           "Select &None", "-", "&Add...", "&Delete", "P&roperties..."}));
    // The move command is not there at all, which the null pointer shows. On the dependency page
    // it exists and is disabled where it cannot act.
    EXPECT_EQ(page->Command(CResourceListPage::CmdMoveUp), nullptr);
    page->List()->SelectRow(1);
    key(*page->List(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboardText.text().rfind("<PMR7_CB_PRIMER_FILES>", 0), 0u);
    // With no row selected the copy goes to the end, to index 2 after the two files.
    page->List()->SelectNone();
    key(*page->List(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[2]->m_SourcePath, "C:\\a\\two.dll");
    page->List()->SelectRow(0);
    page->UpdateButtons();
    expectMatchesGolden(sheet->sheet.grab().toImage(), "primer_files_page");
    // Paste accepts a name that is already listed, so two.dll now stands there twice. The page
    // objects when the author tries to leave it.
    const Message refused = answerMessage([&] { sheet->leave(); });
    EXPECT_EQ(refused.caption, "Duplicate Filenames Are Not Allowed");
}

// --- Script files

struct ScriptFiles : Fixture
{
    void SetUp() override
    {
        Fixture::SetUp();
        doc = fixture.makeDocument();
        doc->OnNewDocument();
        // The list is emptied after the new document is set up, so the tests start from exactly
        // the two files added here, whatever a new project comes with.
        list().RemoveAll();
        addFile("/scripts/first one.lua", 0);
        // This name holds a semicolon and blanks, characters that a shell would act on or split
        // at. The first test expects it to arrive as a single argument.
        addFile("/scripts/second;rm -rf x.lua", 0);
        page = new CGlobalIncludesScriptFilesPage(*doc, profile);
        sheet = std::make_unique<PageSheet>(page, QStringLiteral("Script Files"));
    }
    CGlobalIncludeLuaFileList &list() { return doc->m_Content.m_GlobalIncludes; }
    void addFile(const char *name, int automatic)
    {
        list().GetFiles().push_back(std::make_unique<CGlobalIncludeLuaFile>());
        list().GetFiles().back()->m_Filename = name;
        // A value of 1 marks the automatic file, the one the page asks about before removing it.
        list().GetFiles().back()->m_BWReq = automatic;
    }
    // Makes the script editor a stub `name` that writes its arguments, one a
    // line, into "arguments.txt": the command line is the stub's path in
    // quotes and `options`.
    void useStubEditor(const std::string &name, const std::string &options = {})
    {
        // The stub writes to a ".part" file and renames it when done. The rename makes the result
        // appear complete at once, so a reader waiting for the final name does not get half a
        // list.
        const std::string stub = dir.file(name);
        std::ofstream(stub) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                            << arguments() << ".part\"\nmv \"" << arguments() << ".part\" \""
                            << arguments() << "\"\n";
        // Without the execute right the script could not be started as a program.
        std::filesystem::permissions(stub, std::filesystem::perms::owner_all);
        // The path is quoted because a stub's name may hold a blank. The options follow outside
        // the quotes and so become arguments of their own.
        profile.WriteProfileString(pm::kScriptEditorSection, pm::kScriptEditorKey,
                                   "\"" + stub + "\"" + (options.empty() ? "" : " " + options));
    }
    std::string arguments() const { return dir.file("arguments.txt"); }
    // What the stub editor was given. It runs on its own: the file it writes
    // last is waited for, the guard only against a hang.
    std::string editorArguments() const
    {
        // Measured on the steady clock, since a change of the system's time would shorten or
        // stretch the wait. The file is looked for every 10 milliseconds until then.
        const auto guard = std::chrono::steady_clock::now() +
                           std::chrono::milliseconds(pm::test::kEventGuardMs);
        while (!std::filesystem::exists(arguments()) && std::chrono::steady_clock::now() < guard)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return pm::test::readBytes(arguments());
    }

    pm::test::DocumentFixture fixture;
    // The file lies in the temporary folder, which the base class has made before this member is
    // set up.
    pm::IniSettingsProfile profile{dir.file("AppData.ini")};
    // The document stands after the fixture that makes it and before the sheet, so it outlives the
    // page that works on it.
    std::unique_ptr<CDesignDoc> doc;
    CGlobalIncludesScriptFilesPage *page = nullptr;
    std::unique_ptr<PageSheet> sheet;
};

TEST_F(ScriptFiles, EditScriptStartsTheConfiguredEditorWithEachNameAsOneArgument)
{
    page->List()->SelectAll();
    // The test's profile names no editor yet, so the call says so in a message and returns false.
    const Message none = answerMessage([&] { EXPECT_FALSE(page->OnEditScript()); });
    EXPECT_EQ(none.text, pm::kNoScriptEditor);

    useStubEditor("editor stub.sh", "--new");
    ASSERT_TRUE(page->OnEditScript());
    // The stub writes one argument to a row: first the option from the command line, then the two
    // paths, each with its blanks and the semicolon kept inside one argument.
    EXPECT_EQ(editorArguments(),
              "--new\n/scripts/first one.lua\n/scripts/second;rm -rf x.lua\n");
}

// A script file the project names relative to its folder is the one the
// editor opens, whatever folder the designer was started in: never a file of
// that name another user left there.
TEST_F(ScriptFiles, EditScriptOpensTheProjectsOwnFileWhereverTheDesignerStarted)
{
    const std::string folder = dir.file("proj");
    const std::string shared = dir.file("shared");
    // Both folders hold a script under the same relative name, so starting from the wrong folder
    // would open an existing file instead of failing. The path compared at the end tells the two
    // apart.
    for (const std::string &top : {folder, shared}) {
        std::filesystem::create_directories(top + "/scripts");
        pm::test::writeBytes(top + "/scripts/g.lua", "g = 1");
    }
    // The result of the owner change is dropped: where the test lacks the right to do it, the
    // files keep their owner and the paths are still compared.
    for (const auto &entry : std::filesystem::recursive_directory_iterator(shared))
        (void)::lchown(entry.path().c_str(), 65534, 65534);
    (void)::lchown(shared.c_str(), 65534, 65534);
    // The document's path gives the folder from which the project's relative script names start.
    doc->SetPathName(pm::HostPath::fromNative(folder + "/Project.pmr"));
    list().RemoveAll();
    // The project writes the name with a backslash, while the editor is given a slash: the name is
    // translated as well as made absolute.
    addFile("scripts\\g.lua", 0);
    page->List()->FillList();
    page->List()->SelectAll();
    useStubEditor("editor.sh");
    {
        // The shared folder is the working folder only while the editor is started. The end of the
        // block puts the old one back.
        const pm::test::ScopedWorkingDirectory there(shared);
        ASSERT_TRUE(page->OnEditScript());
    }
    EXPECT_EQ(editorArguments(), folder + "/scripts/g.lua\n");
}

// The editor reads and writes the scripts it is given by their paths: a
// script reached through another user's link (the team's "g.lua" made a
// link to the author's private script) is not handed to it, and the author
// is told why; the other scripts are.
TEST_F(ScriptFiles, EditScriptHandsTheEditorNoScriptReachedThroughAnotherUsersLink)
{
    const std::string team = dir.file("team");
    pm::test::makeSharedFolder(team);
    std::filesystem::create_directories(dir.file("private"));
    pm::test::writeBytes(dir.file("private/secret.lua"), "secret = 1");
    // An ordinary script next to the link, which shows that the refusal concerns the one file and
    // not the whole call.
    pm::test::writeBytes(team + "/mine.lua", "mine = 1");
    std::string why;
    if (!pm::test::makeOthersLink(dir.file("private/secret.lua"), team + "/g.lua", why))
        GTEST_SKIP() << why;
    list().RemoveAll();
    addFile((team + "/g.lua").c_str(), 0);
    addFile((team + "/mine.lua").c_str(), 0);
    page->List()->FillList();
    page->List()->SelectAll();
    useStubEditor("editor.sh");
    // The result is true although one script was held back, since the other was handed to the
    // editor.
    const Message told = answerMessage([&] { EXPECT_TRUE(page->OnEditScript()); });
    EXPECT_EQ(told.text, "This script is not opened in the script editor:\nThe link \"" + team +
                             "/g.lua\" to \"" + dir.file("private/secret.lua") +
                             "\" belongs to another user (" +
                             pm::ownerName(pm::test::kAnotherUser) + ") and is not followed");
    EXPECT_EQ(editorArguments(), team + "/mine.lua\n");
    EXPECT_EQ(pm::test::readBytes(dir.file("private/secret.lua")), "secret = 1");
}

TEST_F(ScriptFiles, AFileListedTwiceKeepsThePageAndTheAutomaticFileAsksBeforeRemoval)
{
    // Here whole paths are compared, without regard to letter case, so this is the first script
    // again, at row 2. On the primer files page the last part of the path alone decides.
    addFile("/SCRIPTS/FIRST ONE.lua", 0);
    page->List()->FillList();
    bool left = true;
    const Message refused = answerMessage([&] { left = sheet->leave(); });
    EXPECT_FALSE(left);
    EXPECT_EQ(refused.text, "The file '/scripts/first one.lua'\r\nappears more than once in the "
                            "list.\r\n\r\nPlease correct the selected items.");
    EXPECT_EQ(refused.caption, "Duplicates Are Not Allowed");
    EXPECT_EQ(page->List()->Core().Rows().selectedRows(), (std::vector<int>{0, 2}));

    // The automatic file becomes row 3. Removing it brings up a question, and the answer No leaves
    // all four rows.
    addFile("/auto/_Global_Functions.lua", 1);
    page->List()->FillList();
    page->List()->SelectRow(3);
    const Message asked =
        answerMessage([&] { key(*page->List(), Qt::Key_Delete); }, QStringLiteral("No"));
    EXPECT_EQ(asked.caption, "Confirm");
    EXPECT_EQ(list().GetFiles().size(), 4u) << "No keeps every row";
    page->List()->SelectRow(2);
    // An ordinary row goes without a question, so no driver is armed for this key.
    key(*page->List(), Qt::Key_Delete);
    EXPECT_EQ(list().GetFiles().size(), 3u);
    page->List()->SelectRow(0);
    page->UpdateButtons();
    expectMatchesGolden(sheet->sheet.grab().toImage(), "script_files_page");
}

TEST_F(ScriptFiles, AddingChecksTheNameAndAFileOfTheSameNameIsReplacedInPlace)
{
    // The file really exists, because the dialog refuses a name it cannot find. The list holds the
    // same name in another letter case, marked as automatic.
    std::ofstream(dir.file("A.lua")) << "-- a";
    addFile(dir.file("a.lua").c_str(), 1);
    page->List()->FillList();
    // Two scripts from SetUp and the one added here make 3, so the entry to be replaced is row 2.
    const std::size_t before = list().GetFiles().size();
    answerDialog<CGlobalScriptIncludeProperties>([&] { key(*page->List(), Qt::Key_Insert); },
                                                 [&](CGlobalScriptIncludeProperties &dialog) {
        dialog.PathEdit()->setText(QString::fromStdString(dir.file("missing.lua")));
        // A file that does not exist is refused, and the dialog stays open for another name.
        const Message invalid = answerMessage([&] { clickOk(dialog); });
        EXPECT_EQ(invalid.caption, "Invalid Filename");
        EXPECT_TRUE(dialog.isVisible());
        // The picture shows a fixed name: the test's folder changes from run to run.
        dialog.PathEdit()->setText(QStringLiteral("#PMRDIR#\\Includes\\Scripts\\A.lua"));
        dialog.resize(420, 320);
        expectMatchesGolden(pm::test::grabActive(dialog), "script_file_properties_dialog");
        dialog.PathEdit()->setText(QString::fromStdString(dir.file("A.lua")));
        const Message asked = answerMessage([&] { clickOk(dialog); }, QStringLiteral("Yes"));
        EXPECT_EQ(asked.caption, "File Already Exists");
    });
    ASSERT_EQ(list().GetFiles().size(), before) << "no row added";
    // The entry keeps its place in the list and takes the new spelling and the dialog's values, so
    // its automatic mark is gone.
    const CGlobalIncludeLuaFile &replaced = *list().GetFiles().back();
    EXPECT_EQ(replaced.m_Filename, dir.file("A.lua"));
    EXPECT_EQ(replaced.m_BWReq, 0) << "no longer the automatic file";
    EXPECT_EQ(page->List()->Core().Rows().selectedRows(),
              (std::vector<int>{static_cast<int>(before) - 1}));
}

TEST_F(ScriptFiles, BrowseStartsInTheLastScriptFolderAndRemembersTheOneChosen)
{
    // The last script folder is kept in the application-wide settings, which this override
    // replaces. The profile handed to the page in SetUp is a different one.
    pm::IniSettingsProfile windows;
    pm::ScopedOverride<pm::SettingsProfile> windowsProfile(windows);
    std::vector<std::string> startedIn;
    // One round: open the Add dialog, press Browse, record the folder the chooser was started in,
    // and cancel. The folder is remembered at the choice itself, so cancelling the dialog
    // afterwards does not undo it.
    const auto browse = [&](const std::string &chosen) {
        answerDialog<CGlobalScriptIncludeProperties>(
            [&] { key(*page->List(), Qt::Key_Insert); },
            [&](CGlobalScriptIncludeProperties &dialog) {
                dialog.SetFileChooser([&](QWidget *, const std::string &folder) {
                    startedIn.push_back(folder);
                    return chosen;
                });
                // The button is found by its object name and not by its caption, so that name must
                // stay as it is.
                auto *button = dialog.findChild<QPushButton *>(QStringLiteral("Browse"));
                ASSERT_NE(button, nullptr);
                pm::test::clickAsUser(*button);
                EXPECT_EQ(dialog.PathEdit()->text().toStdString(), chosen);
                dialog.reject();
            });
    };
    browse(dir.file("first/a.lua"));
    browse(dir.file("second/b.lua"));
    // Two rounds give two starting folders. Nothing is remembered before the first, so the
    // program's own folder is used; the second starts where the first file was chosen. The second
    // choice then shows in the settings.
    const std::vector<std::string> expected{
        pm::joinPath(doc->ProgramFolder(), "Includes/Scripts", pm::PathStyle::Host),
        dir.file("first")};
    EXPECT_EQ(startedIn, expected) << "the program's scripts folder first, then the last one";
    EXPECT_EQ(windows.GetProfileString("Preferences", "LastScriptFolder"), dir.file("second"));
}

// --- Plugins

struct Plugins : Fixture
{
    // The plugin installed, and the folder it is installed in.
    virtual const char *pluginFile() const { return FIXTURE_PLUGIN_PATH; }
    // Names both the subfolder and the .lmd file in it, so a derived fixture changes the two in
    // one place.
    virtual std::string pluginName() const { return "Fixture"; }

    // The virtual methods are called here and not from a constructor, in which a derived fixture's
    // versions would not be used yet.
    void SetUp() override
    {
        Fixture::SetUp();
        const std::string folder = dir.file("Plugins/" + pluginName());
        std::filesystem::create_directories(folder);
        // The plugin lies in a folder of its own below the one that is scanned:
        // Plugins/Fixture/Fixture.lmd, which the About box later shows as Fixture\Fixture.lmd.
        std::filesystem::copy_file(pluginFile(), folder + "/" + pluginName() + ".lmd");
        installed = std::make_unique<CActionPluginManager>(2, dir.file("Plugins"));
        installed->ScanPluginFolder();
        // A fatal failure in SetUp keeps the test body from running, so the tests can take the
        // first installed plugin without asking again.
        ASSERT_EQ(installed->GetPlugins().size(), 1u);
        configs.AddConfig("Release");
        configs.AddConfig("Debug");
        // The page works with two lists: the plugins the project refers to, empty at the start,
        // and the installed ones to choose from.
        page = new CPluginsPage(references, *installed, configs);
        sheet = std::make_unique<PageSheet>(page, QStringLiteral("Plugins"));
    }
    std::unique_ptr<CActionPluginManager> installed;
    CBuildConfigManager configs;
    CActionPluginList references;
    CPluginsPage *page = nullptr;
    std::unique_ptr<PageSheet> sheet;
};

TEST_F(Plugins, AFixturePluginIsAddedOnceAndSaysWhoMadeIt)
{
    EXPECT_EQ(page->ContextMenu(), nullptr) << "no menu on the plugins list";
    EXPECT_EQ(page->List()->contextMenuPolicy(), Qt::NoContextMenu);
    // Selecting the entry fills in the author's text, which is compared before OK closes the
    // dialog.
    const auto choose = [](CAddActionPluginDlg &dialog) {
        selectEntry(*dialog.List(), QStringLiteral("Fixture Plugin"));
        EXPECT_EQ(dialog.AuthorInfo()->toPlainText(), QStringLiteral("Made for the tests"));
        clickOk(dialog);
    };
    answerDialog<CAddActionPluginDlg>([&] { key(*page->List(), Qt::Key_Insert); },
                                      [&](CAddActionPluginDlg &dialog) {
        dialog.resize(380, 320);
        selectEntry(*dialog.List(), QStringLiteral("Fixture Plugin"));
        // The picture is taken with the entry already selected, so it shows the author's text
        // filled in.
        expectMatchesGolden(pm::test::grabActive(dialog), "add_action_plugin_dialog");
        choose(dialog);
    });
    ASSERT_EQ(references.size(), 1u);
    EXPECT_EQ(references[0]->m_Name, "Fixture Plugin");
    // The reference takes its relative path from the installed plugin, which ties the project's
    // entry to that plugin.
    EXPECT_EQ(references[0]->m_RelativePath, installed->GetPlugins()[0]->m_RelativePath);
    EXPECT_EQ(page->List()->GetCellTextAt(0, 1), "All");
    page->UpdateButtons();
    EXPECT_TRUE(page->Command(CResourceListPage::CmdSelectAll)->isEnabled()) << "always open";
    EXPECT_EQ(page->Command(CResourceListPage::CmdUndo), nullptr) << "no undo commands";

    // The same plugin again: nothing added, and the author is told why.
    // The message comes once the dialog closed: its driver is armed on the way.
    Message told;
    std::unique_ptr<ModalDialogDriver> message;
    answerDialog<CAddActionPluginDlg>([&] { page->OnAdd(); }, [&](CAddActionPluginDlg &dialog) {
        selectEntry(*dialog.List(), QStringLiteral("Fixture Plugin"));
        message = std::make_unique<ModalDialogDriver>([&told](QWidget &box) {
            told = {static_cast<QMessageBox &>(box).text().toStdString(),
                    box.windowTitle().toStdString()};
        });
        clickOk(dialog);
    });
    // A null pointer would mean that the Add dialog did not come up, so that nothing was armed for
    // the message.
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->ran());
    EXPECT_EQ(references.size(), 1u);
    EXPECT_EQ(told.text, "The plugin 'Fixture Plugin' is already part of your project.");

    page->List()->SelectRow(0);
    page->UpdateButtons();
    answerDialog<CPluginAboutDlg>([&] { page->OnAbout(); }, [](CPluginAboutDlg &dialog) {
        EXPECT_EQ(dialog.Header()->text().toStdString(),
                  "Plugin Name: Fixture Plugin\nFile: Fixture\\Fixture.lmd\nVersion: 1.2.3.4");
        EXPECT_EQ(dialog.Information()->toPlainText(), QStringLiteral("Made for the tests"));
        dialog.resize(400, 300);
        expectMatchesGolden(pm::test::grabActive(dialog), "plugin_about_dialog");
    });
    answerDialog<CPluginBuildConfigsDlg>([&] { properties(*page->List()); },
                                         [](CPluginBuildConfigsDlg &dialog) {
        ConfigNameList release{"Release"};
        dialog.Tree()->SetCheckedConfigs(release);
        expectMatchesGolden(pm::test::grabActive(dialog), "plugin_build_configurations_dialog");
        clickOk(dialog);
    });
    // OK replaces the default "All" by the one configuration left checked, both in the reference
    // and in the list's second column.
    EXPECT_EQ(references[0]->m_BuildConfigs, (std::vector<std::string>{"Release"}));
    EXPECT_EQ(page->List()->GetCellTextAt(0, 1), "Release");
    expectMatchesGolden(sheet->sheet.grab().toImage(), "plugins_page");
    key(*page->List(), Qt::Key_Delete);
    EXPECT_TRUE(references.empty());
}

// A plugin from another author may name itself with markup and a link: the
// notice that it is already added and its About box show the name as it
// was written, and nothing in it is a link.
struct MarkedPlugins : Plugins
{
    const char *pluginFile() const override { return MARKED_PLUGIN_PATH; }
    std::string pluginName() const override { return "Marked"; }
};

TEST_F(MarkedPlugins, ANameWithMarkupShowsAsWrittenInTheNoticeAndTheAboutBox)
{
    // The name as the plugin gives it, tags and all. The assertion below makes sure that the
    // installed plugin has this very name, so the later comparisons rest on it.
    const QString name = QStringLiteral("<b>Bold</b><a href='file:///etc/passwd'>link</a>");
    ASSERT_EQ(QString::fromStdString(installed->GetPlugins()[0]->m_Name), name);
    answerDialog<CAddActionPluginDlg>([&] { page->OnAdd(); }, [&](CAddActionPluginDlg &dialog) {
        selectEntry(*dialog.List(), name);
        clickOk(dialog);
    });
    ASSERT_EQ(references.size(), 1u);

    // Added again: the notice names it.
    QString told;
    // Starts at AutoText, under which Qt shows a text that looks like markup as rich text. A
    // message box left at that format therefore fails the comparison below.
    Qt::TextFormat toldFormat = Qt::AutoText;
    bool toldOpensLinks = false;
    // Held outside the action, because the notice it answers comes after the Add dialog has
    // closed.
    std::unique_ptr<ModalDialogDriver> notice;
    answerDialog<CAddActionPluginDlg>([&] { page->OnAdd(); }, [&](CAddActionPluginDlg &dialog) {
        selectEntry(*dialog.List(), name);
        notice = std::make_unique<ModalDialogDriver>([&](QWidget &box) {
            auto &message = static_cast<QMessageBox &>(box);
            told = message.text();
            toldFormat = message.textFormat();
            // The box shows its text in labels, and one label that opens links by itself is enough
            // to set the flag.
            for (const QLabel *label : message.findChildren<QLabel *>())
                toldOpensLinks = toldOpensLinks || label->openExternalLinks();
        });
        clickOk(dialog);
    });
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->ran());
    EXPECT_EQ(told, QStringLiteral("The plugin '%1' is already part of your project.").arg(name));
    EXPECT_EQ(toldFormat, Qt::PlainText);
    EXPECT_FALSE(toldOpensLinks) << "no link handed to the desktop";

    page->List()->SelectRow(0);
    page->UpdateButtons();
    QString header;
    Qt::TextFormat headerFormat = Qt::AutoText;
    answerDialog<CPluginAboutDlg>([&] { page->OnAbout(); }, [&](CPluginAboutDlg &dialog) {
        header = dialog.Header()->text();
        headerFormat = dialog.Header()->textFormat();
    });
    // The words before the name and the line end after it are compared too, so a name cut short or
    // altered would not match.
    EXPECT_TRUE(header.startsWith(QStringLiteral("Plugin Name: ") + name + QLatin1Char('\n')))
        << header.toStdString();
    EXPECT_EQ(headerFormat, Qt::PlainText) << "the header's markup shows as written";
}

// --- Runtime modules

struct RuntimeModules : Fixture
{
    void SetUp() override
    {
        Fixture::SetUp();
        std::filesystem::create_directories(dir.file("Runtimes"));
        // Each module file is named after its module and points to an information file of the same
        // name.
        for (const char *name : {"Visual Basic 6", "DirectX"}) {
            std::ofstream(dir.file(std::string("Runtimes/") + name + ".xml"))
                << "<PMR70RTMODULE><Name>" << name << "</Name><Description>The " << name
                << " runtime</Description><Size>2 MB</Size><InfoFile>" << name
                << ".txt</InfoFile></PMR70RTMODULE>";
        }
        // DirectX alone gets its information file, so the Details tests use that module.
        std::ofstream(dir.file("Runtimes/DirectX.txt")) << "about DirectX";
        ASSERT_TRUE(installed.LoadModules(dir.file("Runtimes")));
        ASSERT_EQ(installed.Modules().size(), 2u);
    }
    // Opening is left to the tests, because the project's names, and the driver for a message
    // about a missing one, have to be in place before the page fills.
    void open()
    {
        page = new CRuntimeModulesPropPage(names, installed, dir.file("Runtimes"));
        sheet = std::make_unique<PageSheet>(page, QStringLiteral("Runtime Modules"));
    }
    // Records messages and the documents to be opened instead of showing them, which lets a test
    // state that nothing was opened.
    pm::RecordingInteraction ui;
    pm::ScopedUserInteraction scope{ui};
    CPMR7RuntimeModuleManager installed;
    // Inside these tests this member hides the function of the same name above.
    std::vector<std::string> names;
    CRuntimeModulesPropPage *page = nullptr;
    std::unique_ptr<PageSheet> sheet;
};

TEST_F(RuntimeModules, ANameWithoutItsModuleIsToldAndStaysInTheProject)
{
    names = {"directx", "Lost Module", "Visual Basic 6"};
    std::vector<Message> told;
    {
        // The message comes up while the sheet shows the page for the first time, so the driver
        // has to be armed before open().
        ModalDialogDriver driver([&told](QWidget &box) {
            told.push_back({static_cast<QMessageBox &>(box).text().toStdString(),
                            box.windowTitle().toStdString()});
        });
        open();
        EXPECT_TRUE(driver.ran());
    }
    // One message for three names: the two that are found bring none, although one of them is
    // written in another letter case.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text, "Could not locate runtime module Lost Module");
    EXPECT_EQ(told[0].caption, "Error");
    ASSERT_EQ(page->List()->GetRowCount(), 3);
    EXPECT_EQ(page->List()->GetCellTextAt(0, 0), "DirectX") << "found in other letter case";
    EXPECT_EQ(page->List()->GetCellTextAt(0, 1), "2 MB");
    // Leaving the page writes the rows back to the project's names. "directx" returns in the
    // module's own spelling, and the name without a module is kept as it was.
    EXPECT_TRUE(sheet->leave());
    EXPECT_EQ(names, (std::vector<std::string>{"DirectX", "Lost Module", "Visual Basic 6"}))
        << "the missing module is still the project's";
}

// Details hands the desktop's program no information file that another
// user's link in a shared data folder leads to: the author is told whose
// link it is, on the page and in the Add dialog alike.
TEST_F(RuntimeModules, DetailsOpensNoInformationFileThroughAnotherUsersLink)
{
    const std::string mine = dir.file("home/private/notes.txt");
    std::filesystem::create_directories(dir.file("home/private"));
    std::ofstream(mine) << "the author's private notes";
    const std::string link = dir.file("Runtimes/DirectX.txt");
    // Takes away the file made in SetUp, because the link needs its name.
    std::filesystem::remove(link);
    std::string why;
    if (!pm::test::makeOthersLink(mine, link, why))
        GTEST_SKIP() << why;
    names = {"DirectX"};
    open();
    page->List()->SelectRow(0);
    EXPECT_FALSE(page->OnDetails());
    // The Add dialog has a Details command of its own, which has to refuse the link just as the
    // page does.
    answerDialog<CAddRuntimeModuleDlg>([&] { page->OnAdd(); }, [](CAddRuntimeModuleDlg &dialog) {
        selectEntry(*dialog.List(), QStringLiteral("DirectX"));
        EXPECT_FALSE(dialog.OnDetails());
        dialog.reject();
    });
    EXPECT_TRUE(ui.openedDocuments.empty());
    const std::string refusal = "The link \"" + link + "\" to \"" + mine +
                                "\" belongs to another user (" +
                                pm::ownerName(pm::test::kAnotherUser) + ") and is not followed";
    // One refusal from the page and one from the dialog, with the same text. They arrive in the
    // recorder and not as message boxes, so no driver is armed for them.
    ASSERT_EQ(ui.messages.size(), 2u);
    for (const auto &message : ui.messages) {
        EXPECT_EQ(message.text, refusal);
        EXPECT_EQ(message.caption, "Error");
    }
}

TEST_F(RuntimeModules, AddedTwiceListedTwiceMovedAndRemovedOneAtATime)
{
    open();
    // Each round also asks for the details, so two rounds leave two entries in openedDocuments.
    const auto addDirectX = [&] {
        answerDialog<CAddRuntimeModuleDlg>([&] { key(*page->List(), Qt::Key_Insert); },
                                           [](CAddRuntimeModuleDlg &dialog) {
            selectEntry(*dialog.List(), QStringLiteral("DirectX"));
            EXPECT_TRUE(dialog.OnDetails());
            clickOk(dialog);
        });
    };
    addDirectX();
    addDirectX();
    EXPECT_EQ(page->List()->GetRowCount(), 2) << "the same module twice";
    EXPECT_EQ(ui.openedDocuments.size(), 2u);
    EXPECT_EQ(ui.openedDocuments.front(), dir.file("Runtimes/DirectX.txt"));
    answerDialog<CAddRuntimeModuleDlg>([&] { page->OnAdd(); }, [](CAddRuntimeModuleDlg &dialog) {
        selectEntry(*dialog.List(), QStringLiteral("Visual Basic 6"));
        dialog.resize(340, 280);
        expectMatchesGolden(pm::test::grabActive(dialog), "add_runtime_module_dialog");
        clickOk(dialog);
    });
    ASSERT_EQ(page->List()->GetRowCount(), 3);
    // The module added last is the selected one and stands at the end, so it can move up but not
    // down.
    EXPECT_FALSE(page->Command(CResourceListPage::CmdMoveDown)->isEnabled()) << "the last row";
    // DirectX, DirectX, Visual Basic 6 becomes DirectX, Visual Basic 6, DirectX.
    key(*page->List(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(page->List()->GetCellTextAt(1, 0), "Visual Basic 6");
    page->List()->SelectAll();
    page->UpdateButtons();
    // Remove works on a single row on this page, so with all three rows selected the button is
    // off.
    EXPECT_FALSE(page->Button(QStringLiteral("Remove"))->isEnabled()) << "one at a time";
    page->List()->SelectRow(0);
    page->UpdateButtons();
    expectMatchesGolden(sheet->sheet.grab().toImage(), "runtime_modules_page");
    // Removing the first row leaves Visual Basic 6 and DirectX, and leaving the page hands the
    // names to the project in that order.
    key(*page->List(), Qt::Key_Delete);
    EXPECT_TRUE(sheet->leave());
    EXPECT_EQ(names, (std::vector<std::string>{"Visual Basic 6", "DirectX"}));
}

// --- The module's properties and the file dependency scanner

struct ModuleProperties : Fixture
{
    void SetUp() override
    {
        Fixture::SetUp();
        configs.AddConfig("Release");
        configs.AddConfig("Debug");
        modules.push_back(module("Runtime", "The runtime"));
        // The fields that the properties sheet edits get distinct values, so that a page which
        // drops or mixes them up shows in the comparisons.
        CSetupDependency &runtime = *modules[0];
        runtime.m_DetectFunction = "IsThere";
        runtime.m_DetectScript = "function IsThere() return true; end";
        runtime.m_InstallScript = "File.Run(\"setup.exe\");";
        runtime.m_RuntimeTempFolder = "%TempFolder%\\rt";
        runtime.m_SupportFiles.push_back(std::make_unique<CDependencyFile>("C:\\rt\\setup.exe"));
        // The page is given the configurations and the preferences here: the properties sheet
        // offers the first to choose from, and its syntax check follows the second.
        page = new CDependencyModulesPropPage(modules, &configs, &preferences);
        sheet = std::make_unique<PageSheet>(page, QStringLiteral("Dependencies"));
        page->List()->SelectRow(0);
    }
    // Gives prepared answers to the sheet's questions and records its messages, so no driver is
    // needed for them.
    pm::test::ScriptedAnswers ui;
    pm::ScopedUserInteraction scope{ui};
    CBuildConfigManager configs;
    pm::IniSettingsProfile profile{dir.file("AppData.ini")};
    CPreferences preferences{profile};
    CSetupDependencyList modules;
    CDependencyModulesPropPage *page = nullptr;
    std::unique_ptr<PageSheet> sheet;
};

TEST_F(ModuleProperties, OkWritesEveryPageBackAndTheRowShowsIt)
{
    answerDialog<CDependencyPropsSheet>([&] { properties(*page->List()); },
                                        [](CDependencyPropsSheet &props) {
        EXPECT_EQ(props.windowTitle(), QStringLiteral("Dependency Module Properties"));
        EXPECT_EQ(props.PlacementName(), "DepModulePropsDialog");
        // The pages by index: 0 information, 1 detection, 2 installation, 3 files, 4
        // configurations.
        EXPECT_EQ(props.GetPageCount(), 5);
        EXPECT_EQ(props.InfoPage()->NameEdit()->text(), QStringLiteral("Runtime"));
        props.InfoPage()->NameEdit()->setText(QStringLiteral("Runtime 2"));
        // The script editor is made when its page is first shown, so the page is activated before
        // the editor is used.
        props.SetActivePage(1);
        EXPECT_EQ(props.DetectionPage()->FunctionEdit()->text(), QStringLiteral("IsThere"));
        props.DetectionPage()->Editor()->SetText("function IsThere() return false; end");
        props.resize(560, 480);
        expectMatchesGolden(props.grab().toImage(), "dependency_detection_page");
        props.SetActivePage(2);
        expectMatchesGolden(props.grab().toImage(), "dependency_installation_page");
        props.SetActivePage(3);
        EXPECT_EQ(props.FilesPage()->Files(), (std::vector<std::string>{"C:\\rt\\setup.exe"}));
        props.FilesPage()->SetFiles({"C:\\rt\\setup.exe", "C:\\rt\\data.cab"});
        expectMatchesGolden(props.grab().toImage(), "dependency_files_page");
        props.SetActivePage(0);
        expectMatchesGolden(props.grab().toImage(), "dependency_information_page");
        props.SetActivePage(3);
        props.SetActivePage(4);
        ConfigNameList debug{"Debug"};
        props.ConfigsPage()->Tree()->SetCheckedConfigs(debug);
        clickOk(props);
    });
    // OK writes the changed pages back. The installation page was shown but not edited, so its
    // script is still the old one.
    const CSetupDependency &runtime = *modules[0];
    EXPECT_EQ(runtime.m_Name, "Runtime 2");
    EXPECT_EQ(runtime.m_DetectScript, "function IsThere() return false; end");
    EXPECT_EQ(runtime.m_InstallScript, "File.Run(\"setup.exe\");");
    EXPECT_EQ(runtime.m_BuildConfigs, (std::vector<std::string>{"Debug"}));
    ASSERT_EQ(runtime.m_SupportFiles.size(), 2u);
    EXPECT_EQ(runtime.m_SupportFiles[1]->m_File, "C:\\rt\\data.cab");
    EXPECT_EQ(page->List()->GetCellTextAt(0, 0), "Runtime 2");
    // However many pages were changed, the sheet's OK is one step in the history of the list.
    key(*page->List(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(modules[0]->m_Name, "Runtime") << "one undo step of the page";
}

// A row chosen with the mouse enables what it allows, as one chosen with the
// keys does.
TEST_F(ModuleProperties, ARowChosenWithTheMouseEnablesItsButtons)
{
    modules.push_back(module("Second"));
    page->List()->FillList();
    // Ctrl+U clears the selection, so that the buttons start out disabled and the click below is
    // what enables them.
    key(*page->List(), Qt::Key_U, Qt::ControlModifier);
    ASSERT_EQ(page->List()->GetSelectedCount(), 0);
    EXPECT_FALSE(page->Button(QStringLiteral("Remove"))->isEnabled());
    EXPECT_FALSE(page->Button(QStringLiteral("Properties"))->isEnabled());
    // The rectangle of row 1 is in viewport coordinates, so the click goes to the viewport and not
    // to the list itself.
    const QRect second = page->List()->visualRect(page->List()->model()->index(1, 0));
    QTest::mouseClick(page->List()->viewport(), Qt::LeftButton, {}, second.center());
    ASSERT_EQ(page->List()->GetSelectedCount(), 1);
    EXPECT_TRUE(page->Button(QStringLiteral("Remove"))->isEnabled());
    EXPECT_TRUE(page->Button(QStringLiteral("Properties"))->isEnabled());
    pm::test::clickAsUser(*page->Button(QStringLiteral("Remove")));
    EXPECT_EQ(names(modules), (std::vector<std::string>{"Runtime"}));
}

TEST_F(ModuleProperties, ASyntaxErrorKeepsThePageAndCancelAsksAboutChangedScripts)
{
    answerDialog<CDependencyPropsSheet>([&] { page->OnProperties(); },
                                        [&](CDependencyPropsSheet &props) {
        props.SetActivePage(2);
        // An unfinished call does not compile, so leaving for page 0 is refused and the sheet
        // stays at index 2.
        props.InstallationPage()->Editor()->SetText("File.Run(");
        props.SetActivePage(0);
        EXPECT_EQ(props.GetActiveIndex(), 2) << "the script does not compile";
        EXPECT_FALSE(ui.messages.empty());
        // Cancel with a changed script asks; No keeps the sheet and the text.
        ui.answers = {false, true};
        // The answers are used up in order: the first reject gets false and the sheet stays with
        // its changed text, the second gets true and closes it.
        props.reject();
        EXPECT_TRUE(props.isVisible());
        EXPECT_TRUE(props.ChangeDetector().HasAnyChanged());
        props.reject();
        EXPECT_FALSE(props.isVisible());
    });
    EXPECT_EQ(modules[0]->m_InstallScript, "File.Run(\"setup.exe\");")
        << "Cancel keeps the module";
}

TEST_F(ModuleProperties, DetectionShowsThePanelWithItsPromptAndKeepsAScriptThatDoesNotCompile)
{
    // The check runs only while the preference is on; OK then takes the text.
    for (const bool check : {true, false}) {
        SCOPED_TRACE(check ? "checked" : "not checked");
        preferences.m_AutoSyntaxCheck = check ? 1 : 0;
        // The round before ended with OK and changed the stored script, so each round puts the
        // starting text back.
        modules[0]->m_DetectScript = "function IsThere() return true; end";
        ui.messages.clear();
        answerDialog<CDependencyPropsSheet>([&] { page->OnProperties(); },
                                            [&](CDependencyPropsSheet &props) {
            CDependencyPropsScript *detection = props.DetectionPage();
            EXPECT_EQ(detection->Editor(), nullptr) << "made when first shown";
            props.SetActivePage(1);
            EXPECT_EQ(props.ActiveHelpKey(), "DEPENDENCY_DETECTION");
            CScriptEditorEmbedded *panel = detection->Panel();
            ASSERT_TRUE(panel->IsCreated());
            EXPECT_TRUE(detection->Editor()->isVisible());
            EXPECT_TRUE(panel->VariablesLabel()->isVisible());
            EXPECT_EQ(detection->FailureLabel(), nullptr);
            EXPECT_EQ(panel->VariablesLabel()->text(),
                      QStringLiteral("Dependency detection script:"));
            EXPECT_FALSE(panel->EventVariablesEdit()->isVisible());
            EXPECT_LT(detection->FunctionEdit()->geometry().bottom(), panel->geometry().top())
                << "the panel lies under the function's name";
            EXPECT_EQ(detection->Editor()->GetText(), "function IsThere() return true; end");
            // The function lacks its closing part, so this text does not compile.
            detection->Editor()->SetText("function IsThere() return");
            props.SetActivePage(2);
            // With the check on, the sheet stays on the detection page and a message is recorded.
            // With it off, the page is left without one.
            EXPECT_EQ(props.GetActiveIndex(), check ? 1 : 2);
            EXPECT_EQ(ui.messages.empty(), !check);
            // The checked round has to mend the script before it can go on, while the other has
            // already reached page 2.
            if (check) {
                detection->Editor()->SetText("function IsThere() return 1; end");
                props.SetActivePage(2);
                EXPECT_EQ(props.GetActiveIndex(), 2);
                EXPECT_EQ(props.ActiveHelpKey(), "DEPENDENCY_INSTALLATION");
                EXPECT_EQ(props.InstallationPage()->Panel()->VariablesLabel()->text(),
                          QStringLiteral("Dependency installation script:"));
            }
            clickOk(props);
        });
        // In the checked round the mended text is stored; in the other one OK stores the text that
        // does not compile. The installation script was not edited and stays the same in both.
        EXPECT_EQ(modules[0]->m_DetectScript,
                  check ? "function IsThere() return 1; end" : "function IsThere() return");
        EXPECT_EQ(modules[0]->m_InstallScript, "File.Run(\"setup.exe\");");
    }
}

TEST_F(ModuleProperties, CreateAddsANamedModuleAndSelectsIt)
{
    answerDialog<CNewDependencyModuleDlg>(
        [&] {
            // Position 1 of the Advanced menu is Create New Module.
            QAction *create = page->AdvancedMenu()->actions().at(1);
            create->trigger();
        },
        [](CNewDependencyModuleDlg &dialog) {
            EXPECT_EQ(dialog.NameEdit()->text(), QStringLiteral("New module"));
            dialog.NameEdit()->setText(QStringLiteral("Fonts"));
            clickOk(dialog);
        });
    ASSERT_EQ(modules.size(), 2u);
    EXPECT_EQ(modules[1]->m_Name, "Fonts");
    EXPECT_EQ(page->List()->Core().Rows().selectedRows(), (std::vector<int>{1}));
}

// A module of the project, its Details opened from the Dependencies page as
// the author opens them: the row clicked, then Details....
struct ModuleFiles : Fixture
{
    // These tests work on a whole document instead of a loose list, because the project is saved
    // and opened again between two visits to the sheet.
    void SetUp() override
    {
        Fixture::SetUp();
        doc = fixture.makeDocument();
        doc->OnNewDocument();
        auto runtime = module("Runtime", "The runtime");
        runtime->m_RuntimeTempFolder = "%TempFolder%\\rt";
        for (const char *file : {"C:\\rt\\setup.exe", "C:\\rt\\data.cab"})
            runtime->m_SupportFiles.push_back(std::make_unique<CDependencyFile>(file));
        modules().push_back(std::move(runtime));
    }
    // Goes through the document at each call, so the result is also right after the document has
    // been opened again.
    CSetupDependencyList &modules() { return doc->m_Content.m_ProjectData.m_DependencyModules; }
    // Copies the file names of the first module, so that a list taken earlier can be compared with
    // a later one. There has to be a module.
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto &file : doc->m_Content.m_ProjectData.m_DependencyModules[0]->m_SupportFiles)
            names.push_back(file->m_File);
        return names;
    }
    // Makes a new page and sheet for each call and lets them go at the end, so that no page is
    // left working on the module list while the document is saved or opened again.
    void details(const std::function<void(CDependencyPropsSheet &)> &action)
    {
        auto *page = new CDependencyModulesPropPage(modules(), &doc->m_Content.m_BuildConfigs,
                                                    &doc->Workspace().m_Preferences);
        PageSheet sheet(page, QStringLiteral("Dependencies"));
        CManagerListCtrl &list = *page->List();
        // A click and not a call to SelectRow, so that the Properties button is enabled through
        // the same path as for the author.
        pm::test::clickAsUser(*list.viewport(),
                              list.visualRect(list.model()->index(0, 0)).center());
        QPushButton *properties = page->Button(QStringLiteral("Properties"));
        ASSERT_TRUE(properties->isEnabled());
        answerDialog<CDependencyPropsSheet>([&] { pm::test::clickAsUser(*properties); }, action);
    }
    pm::test::DocumentFixture fixture;
    std::unique_ptr<CDesignDoc> doc;
};

// Files: a line chosen, New, a name typed, Delete: the new line alone goes,
// since it alone is chosen once it is made. The module keeps its files on OK
// and through save, reopening and an OK that changes nothing, byte for byte.
TEST_F(ModuleFiles, DeleteAfterNewTakesOnlyTheNewLine)
{
    const std::vector<std::string> before = files();
    details([](CDependencyPropsSheet &props) {
        props.SetActivePage(3);
        QListWidget &lines = *props.FilesPage()->FilesList();
        // Lists the selected rows in ascending order, so a comparison shows what is selected and
        // that nothing else is.
        const auto chosen = [&lines] {
            std::vector<int> rows;
            for (int row = 0; row < lines.count(); ++row) {
                if (lines.item(row)->isSelected())
                    rows.push_back(row);
            }
            return rows;
        };
        pm::test::clickAsUser(*lines.viewport(), lines.visualItemRect(lines.item(0)).center());
        ASSERT_EQ(chosen(), std::vector<int>{0});
        pm::test::clickAsUser(*props.FilesPage()->findChild<QToolButton *>(QStringLiteral("New")));
        ASSERT_EQ(lines.count(), 3);
        // New adds a line at the end and moves the selection from row 0 to row 2. Were row 0 still
        // selected as well, Delete would take it along.
        EXPECT_EQ(chosen(), std::vector<int>{2});
        pm::test::typeAsUser(lines, QStringLiteral("C:\\rt\\extra.dll"));
        pm::test::clickAsUser(
            *props.FilesPage()->findChild<QToolButton *>(QStringLiteral("Delete")));
        EXPECT_EQ(props.FilesPage()->Files(),
                  (std::vector<std::string>{"C:\\rt\\setup.exe", "C:\\rt\\data.cab"}));
        clickOk(props);
    });
    EXPECT_EQ(files(), before);

    const std::string path = fixture.file("Runtime.pmr");
    ASSERT_TRUE(doc->OnSaveDocument(pm::HostPath::fromNative(path)).ok());
    // The bytes of the first save are the measure: the second save, after reopening and an OK
    // without changes, has to give the same ones.
    const std::string saved = pm::test::readBytes(path);
    ASSERT_TRUE(doc->OnOpenDocument(pm::HostPath::fromNative(path)).ok());
    // A fatal check, since files() reads the first module without asking whether there is one.
    ASSERT_EQ(modules().size(), 1u);
    EXPECT_EQ(files(), before);
    details([](CDependencyPropsSheet &props) { clickOk(props); });
    ASSERT_TRUE(doc->OnSaveDocument(pm::HostPath::fromNative(path)).ok());
    // The project file byte for byte (compared whole: it is long).
    EXPECT_TRUE(pm::test::readBytes(path) == saved) << "the saved project file changed: " << path;
}

// --- More modules and plugins

// "More Modules..." (dependency and runtime modules) and "More Plugins..."
// (the page and the About dialog) show a page of the help that comes with the
// program, in the help window, without a network; none opens an address. A
// help without that page says so where the page has a message for it.
TEST(MoreResources, EachMoreButtonShowsItsPageOfTheLocalHelp)
{
    // This test has no fixture, so it asks for the application object itself.
    ASSERT_NE(pm::test::testApplication(), nullptr);
    pm::test::TempDir dir;
    pm::RecordingInteraction ui;
    pm::ScopedUserInteraction scope(ui);
    // The help data of the source tree is used, so the test also fails when a page or its entry in
    // the topic map is missing there.
    const std::string data = std::string(PELLMOOR_SOURCE_DIR) + "/data";
    CPMRHelpTopicDisplayer help;
    ASSERT_TRUE(help.LoadTopicMap(data + "/Data/_help_map.xml", "pmrhelp.chm",
                                  data + "/Docs/pmrhelp.chm"));
    // Replaces the program's help lookup until the end of the test. The override inside the loop
    // lies on top of it for the rest of one round.
    pm::ScopedOverride<CPMRHelpTopicDisplayer> displayer(help);
    pm::HelpWindow helpWindow;
    pm::ScopedHelpViewer viewer(helpWindow);

    CSetupDependencyList modules;
    std::vector<std::string> runtimeNames;
    CPMR7RuntimeModuleManager runtimes;
    const std::string pluginFolder = dir.file("Plugins/Fixture");
    std::filesystem::create_directories(pluginFolder);
    std::filesystem::copy_file(FIXTURE_PLUGIN_PATH, pluginFolder + "/Fixture.lmd");
    CActionPluginManager plugins(2, dir.file("Plugins"));
    plugins.ScanPluginFolder();
    ASSERT_EQ(plugins.GetPlugins().size(), 1u);
    CActionPluginList references;
    CBuildConfigManager configs;

    // The window that holds the button, shown as the author meets it: a
    // page in its sheet, or a dialog.
    struct Shown
    {
        // One of the two pointers is set and the other is null. The object owns the window, which
        // is destroyed at the end of its row's round.
        std::unique_ptr<PageSheet> sheet;
        std::unique_ptr<QWidget> dialog;
        QWidget &window() { return sheet ? static_cast<QWidget &>(sheet->sheet) : *dialog; }
    };
    using Show = std::function<Shown()>;
    const auto onPage = [](QWidget *page, const char *title) {
        return Shown{std::make_unique<PageSheet>(page, QString::fromLatin1(title)), nullptr};
    };
    // One row for each button: the window that holds it, the button's object name, the help key it
    // asks for, the page, and a heading the page must show.
    const struct
    {
        const char *window;
        // A function and not a finished window, so that a row's window is made when its turn comes
        // and no two rows are open together.
        Show show;
        const char *button;
        const char *key;
        const char *page;
        const char *heading;
        // The message a help without the page brings, or none.
        const char *failure;
    } rows[] = {
        {"Dependencies page",
         [&] { return onPage(new CDependencyModulesPropPage(modules), "Dependencies"); },
         "MoreModules", "MORE_DEPENDENCY_MODULES", "/Resources/Dependencies.htm",
         "More dependency modules", CDependencyModulesPropPage::kWebFailed},
        {"Runtime Modules page",
         [&] {
             return onPage(new CRuntimeModulesPropPage(runtimeNames, runtimes, dir.file("R")),
                           "Runtime Modules");
         },
         "MoreModules", "MORE_RUNTIME_MODULES", "/Resources/Runtime_Modules.htm",
         "More runtime modules", CRuntimeModulesPropPage::kWebFailed},
        {"Plugins page",
         [&] { return onPage(new CPluginsPage(references, plugins, configs), "Plugins"); },
         "MorePlugins", "MORE_PLUGINS", "/Resources/Plugins.htm", "More plugins", nullptr},
        {"plugin's About dialog",
         [&] {
             auto dialog = std::make_unique<CPluginAboutDlg>(*plugins.GetPlugins()[0]);
             dialog->show();
             EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get(), pm::test::kEventGuardMs));
             return Shown{nullptr, std::move(dialog)};
         },
         "MorePlugins", "MORE_PLUGINS", "/Resources/Plugins.htm", "More plugins", nullptr},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.window);
        Shown shown = row.show();
        auto *more = shown.window().findChild<QPushButton *>(QString::fromLatin1(row.button));
        ASSERT_NE(more, nullptr);
        // Hidden first, so that a visible help window afterwards is the work of this click and not
        // of the row before.
        helpWindow.hide();
        pm::test::clickAsUser(*more);
        ASSERT_FALSE(help.ShownTopics().empty());
        EXPECT_EQ(help.ShownTopics().back(), row.key);
        EXPECT_TRUE(std::filesystem::is_regular_file(data + "/Docs/help" + row.page));
        EXPECT_TRUE(helpWindow.isVisible());
        EXPECT_TRUE(helpWindow.currentPage().endsWith(QString::fromLatin1(row.page)))
            << helpWindow.currentPage().toStdString();
        // The page is opened at its "more" anchor and not at its top.
        EXPECT_EQ(helpWindow.browser()->source().fragment(), QStringLiteral("more"));
        EXPECT_TRUE(
            helpWindow.browser()->toPlainText().contains(QString::fromLatin1(row.heading)));

        // An empty lookup takes over for the rest of the round, so the second click on the same
        // button finds no page.
        CPMRHelpTopicDisplayer none;
        pm::ScopedOverride<CPMRHelpTopicDisplayer> noPage(none);
        if (row.failure == nullptr) {
            // This driver is armed to find a box that should not come, and it closes one that
            // does, so that the click returns and ran() can report it.
            ModalDialogDriver nothing([](QWidget &dialog) { dialog.close(); });
            pm::test::clickAsUser(*more);
            EXPECT_FALSE(nothing.ran()) << "this button says nothing when the help lacks its page";
            continue;
        }
        const Message failed = answerMessage([&] { pm::test::clickAsUser(*more); });
        EXPECT_EQ(failed.text, row.failure);
        EXPECT_EQ(failed.caption, "Error Opening Web Page");
    }
    EXPECT_TRUE(ui.openedDocuments.empty()) << "no web address is opened";
    // Four rows and four topics: the second click of each round went to the empty lookup and adds
    // nothing here.
    EXPECT_EQ(help.ShownTopics().size(), 4u);
}

TEST(DependencyScanner, ListsTheImportsLessTheNegativeListAndHandsBackWhatIsLeft)
{
    ASSERT_NE(pm::test::testApplication(), nullptr);
    pm::test::TempDir app;
    // Builds the bytes of a PE file that imports one function from each named library.
    const auto library = [](std::vector<std::string> imports) {
        pm::test::PeRecipe recipe;
        recipe.isDll = true;
        for (const std::string &name : imports)
            recipe.imports.push_back({name, {"Function"}});
        return pm::test::buildPe(recipe);
    };
    // program.exe imports both libraries, and both are laid next to it, so the scan can find them
    // in the test's own folder.
    std::ofstream(app.file("program.exe"), std::ios::binary)
        << library({"helper.dll", "kernel32.dll"});
    std::ofstream(app.file("helper.dll"), std::ios::binary) << library({});
    std::ofstream(app.file("kernel32.dll"), std::ios::binary) << library({});
    // The negative list names kernel32.dll, the one import that has to be missing while the box is
    // checked.
    std::ofstream(app.file("negative.ini")) << "[PMR60NegativeList]\nkernel32.dll=exclude\n";

    // An old entry that has to be gone at the end: OK replaces the content of the list and does
    // not add to it.
    std::vector<std::string> result = {"left over"};
    CDependencyScannerDlg dialog;
    dialog.m_NegativeListFile = app.file("negative.ini");
    dialog.m_pResult = &result;
    dialog.SetFileChooser([&app](QWidget *) { return app.file("program.exe"); });
    ModalDialogDriver driver([&app](QWidget &window) {
        auto &scanner = static_cast<CDependencyScannerDlg &>(window);
        EXPECT_TRUE(scanner.NegativeListCheck()->isChecked());
        scanner.OnBrowse();
        // Keeps the rows of the filtered scan, whose count is compared with that of the second
        // scan.
        QStringList lines;
        for (int row = 0; row < scanner.ResultList()->count(); ++row)
            lines << scanner.ResultList()->item(row)->text();
        EXPECT_FALSE(lines.contains(QString::fromStdString(app.file("kernel32.dll"))));
        EXPECT_TRUE(lines.contains(QString::fromStdString(app.file("helper.dll"))));
        scanner.NegativeListCheck()->setChecked(false);
        // Scans again with the negative list switched off. kernel32.dll now comes through, so
        // there are three rows instead of two.
        scanner.OnScanNow();
        const int all = scanner.ResultList()->count();
        EXPECT_EQ(all, lines.size() + 1) << "the system's library too";
        EXPECT_FALSE(scanner.RemoveButton()->isEnabled());
        // Remove depends on the selection: it is off right after a scan and goes on with this row.
        // The Delete key then takes that row out, which leaves two.
        scanner.ResultList()->item(0)->setSelected(true);
        EXPECT_TRUE(scanner.RemoveButton()->isEnabled());
        scanner.ResultList()->setFocus();
        QTest::keyClick(scanner.ResultList(), Qt::Key_Delete);
        EXPECT_EQ(scanner.ResultList()->count(), all - 1);
        // The picture shows the file's name only: the folder is the test's own.
        scanner.FileEdit()->setText(QStringLiteral("program.exe"));
        // Cuts each row to what follows its last slash, as the picture must not depend on the
        // temporary folder.
        for (int row = 0; row < scanner.ResultList()->count(); ++row) {
            QListWidgetItem *item = scanner.ResultList()->item(row);
            item->setText(item->text().section(QLatin1Char('/'), -1));
        }
        scanner.resize(460, 360);
        expectMatchesGolden(pm::test::grabActive(scanner), "dependency_scanner_dialog");
        // Puts the folder back in front of each name before OK is pressed, since the rows were
        // shortened for the picture alone.
        for (int row = 0; row < scanner.ResultList()->count(); ++row) {
            QListWidgetItem *item = scanner.ResultList()->item(row);
            item->setText(QString::fromStdString(app.file(item->text().toStdString())));
        }
        clickOk(scanner);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(result.size(), 2u) << "the three found less the one removed";
    EXPECT_EQ(std::count(result.begin(), result.end(), "left over"), 0);
}

} // namespace
