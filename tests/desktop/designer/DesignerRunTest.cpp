// The designer as it starts: its screens get the designer's own windows and
// its pages preview through one controller, and its edit fields add files
// through the main window's lists, for the whole run.

#include "desktop/designer/CMainFrame.h"
#include "program/CommandLine.h"
#include "program/CommandTable.h"
#include "program/SettingsPages.h"
#include "program/SettingsSheets.h"
#include "program/TaskPanelTable.h"
#include "desktop/designer/sheets/SettingsSheetCommands.h"
#include "desktop/designer/taskpanel/CTaskPanel.h"
#include "desktop/common/sheets/CBWResizePropSheet.h"
#include "desktop/designer/Designer.h"
#include "desktop/designer/DesignerEditServices.h"
#include "desktop/designer/about/CReportErrorDlg.h"
#include "desktop/designer/newproject/CProjectWizard.h"
#include "program/crash/CrashRecords.h"
#include "platform/ChildProcess.h"
#include "project/preferences/CPreferences.h"
#include "document/CDesignDoc.h"
#include "project/shell/ScreenController.h"
#include "desktop/screens/editor/preview/CScreenCanvasWnd.h"
#include "desktop/screens/editor/preview/QtScreenController.h"
#include "desktop/screens/editor/windows/QtScreenWindowFactory.h"
#include "desktop/screens/editor/windows/buttons/CPMRButton.h"
#include "desktop/screens/properties/ScreenPropertiesDisplayer.h"
#include "desktop/scripteditor/panel/CScriptEditorEmbedded.h"
#include "desktop/scripteditor/panel/GlobalFunctionsCommand.h"
#include "project/screens/windows/ScreenWindowFactory.h"
#include "desktop/common/controls/EditServices.h"
#include "desktop/common/core/FileReferences.h"
#include "desktop/files/CDesignView.h"
#include "desktop/common/help/HelpWindow.h"

#include "DesignerStart.h"
#include "support/TestSupport.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/UserInput.h"

#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

std::function<void()> started;
// Runs as soon as runDesigner has made its application object.
std::function<void()> applicationMade;

// Runs when runDesigner has made its application object: `started` once the
// main window is up and no dialog is open (the project of the command line is
// read first).
void whenTheApplicationExists()
{
    if (applicationMade)
        applicationMade();
    if (!started)
        return;
    pm::test::whenTheMainWindowIsUp([] {
        if (started)
            started();
    });
}

pm::CScreenCanvasWnd *previewWindow()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *canvas = qobject_cast<pm::CScreenCanvasWnd *>(top);
        if (canvas && canvas->isVisible())
            return canvas;
    }
    return nullptr;
}

// Each test's designer is watched from its application's constructor.
void watchTheDesigner()
{
    static const bool added = [] {
        qAddPreRoutine(whenTheApplicationExists);
        return true;
    }();
    (void)added;
}

// Runs the designer offscreen as the command line does, on a copy of the
// sample project in `dir`; `started` runs once its main window is up. The
// designer's exit status.
int runDesignerOnTheSample(const pm::test::TempDir &dir)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("PELLMOOR_DATA", PELLMOOR_BINARY_DIR "/data", 1);
    std::filesystem::copy(PELLMOOR_SOURCE_DIR "/samples", dir.file("project"),
                          std::filesystem::copy_options::recursive);
    watchTheDesigner();
    char program[] = "pellmoor";
    char *argv[] = {program, nullptr};
    int argc = 1;
    pm::CommandLine commandLine;
    commandLine.projectFile = pm::HostPath::fromNative(dir.file("project/Sample.pmr"));
    const int status = pm::runDesigner(argc, argv, commandLine);
    started = nullptr;
    applicationMade = nullptr;
    return status;
}

TEST(DesignerRun, PagesPreviewThroughTheDesignersControllerAndWindows)
{
    pm::test::TempDir dir;

    bool controllerInstalled = false;
    bool factoryInstalled = false;
    bool previewShown = false;
    bool designerButtons = false;
    bool editFieldsServed = false;
    bool screenSheetsInstalled = false;
    bool screenPagesInstalled = false;
    std::vector<int> disabledCommands;
    std::string caption;
    std::string actionsCaption;
    std::string globalsCaption;
    started = [&] {
        controllerInstalled = dynamic_cast<pm::QtScreenController *>(&pm::screenController());
        factoryInstalled = dynamic_cast<pm::QtScreenWindowFactory *>(&pm::screenWindowFactory());
        CMainFrame *frame = pm::test::designerMainFrame();
        ASSERT_NE(frame, nullptr);
        CDesignDoc &doc = frame->Document();
        ASSERT_FALSE(doc.m_Content.m_BeforeScreens.empty());
        // The settings sheets with pages, and the report, are the program's
        // own from the start: Project Settings (session variables, skin),
        // Uninstall Settings, Project File Properties, Packages, Languages,
        // Build Settings, Project Report, Screens, Uninstall Screens,
        // Preferences; About and the web pages; Scan File Dependencies and Scan
        // Visual Basic Project; the Resources sheet's five pages.
        for (int command : {pm::ID_SESSION_VARIABLES,
                            pm::ID_SKIN,
                            pm::ID_UNINSTALL_SETTINGS,
                            pm::ID_PROJECT_FILE_PROPERTIES,
                            pm::ID_PACKAGES,
                            pm::ID_LANGUAGES,
                            pm::ID_BUILD_SETTINGS,
                            pm::ID_PROJECT_REPORT,
                            pm::ID_SCREENS,
                            pm::ID_UNINSTALL_SCREENS,
                            pm::ID_PREFERENCES,
                            pm::ID_APP_ABOUT,
                            pm::ID_HOME_PAGE,
                            pm::ID_SUPPORT_PAGE,
                            pm::ID_USER_FORUM,
                            pm::ID_SCAN_FILE_DEPENDENCIES,
                            pm::ID_SCAN_VB_PROJECT,
                            pm::ID_ACTIONS,
                            pm::ID_UNINSTALL_ACTIONS,
                            pm::ID_DEPENDENCIES,
                            pm::ID_PRIMER_FILES,
                            pm::ID_GLOBAL_FUNCTIONS,
                            pm::ID_SCRIPT_FILES,
                            pm::ID_PLUGINS}) {
            QAction *action = frame->action(command);
            if (action == nullptr || !action->isEnabled())
                disabledCommands.push_back(command);
        }
        // Every edit field shares the document's one preferences object.
        editFieldsServed = dynamic_cast<pm::DesignerEditServices *>(&pm::editServices()) &&
                           pm::editServices().Preferences() == &doc.Workspace().m_Preferences;
        // The screen pages open the program's Screen Properties sheets.
        screenSheetsInstalled =
            dynamic_cast<pm::QtScreenPropertiesService *>(&pm::screenProperties()) != nullptr;
        // ...with the pages the screen types add: Settings (a Static Text and
        // a Custom screen's among them) and Actions.
        const pm::ScreenPropertyPages &typePages = pm::screenPropertyPages();
        screenPagesInstalled = typePages.actions && typePages.settings.count(100) != 0 &&
                               typePages.settings.count(170) != 0;
        // While the preview runs its own loop: look at it, then close it. A
        // message on the way (a screen without its languages) is answered.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, frame, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                modal->close();
                return;
            }
            pm::CScreenCanvasWnd *canvas = previewWindow();
            if (!canvas)
                return;
            previewShown = true;
            caption = canvas->windowTitle().toStdString();
            designerButtons = !canvas->findChildren<pm::CPMRButton *>().isEmpty();
            canvas->close();
        });
        watch.start(20);
        // A page previews a screen as every page does: through the document.
        doc.PreviewScreen(doc.m_Content.m_BeforeScreens.front().get(), pm::screenController());
        watch.stop();
        // A script editor's Global Functions item opens the Globals sheet
        // over the Actions sheet.
        QTimer globalsWatch;
        QObject::connect(&globalsWatch, &QTimer::timeout, frame, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal != nullptr && modal->windowTitle() == QStringLiteral("Globals")) {
                globalsCaption = modal->windowTitle().toStdString();
                modal->close();
            }
        });
        QTimer actionsWatch;
        QObject::connect(&actionsWatch, &QTimer::timeout, frame, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal == nullptr || !actionsCaption.empty())
                return;
            // The editor of the page shown.
            CScriptEditorEmbedded *shown = nullptr;
            for (auto *panel : modal->findChildren<CScriptEditorEmbedded *>()) {
                if (panel->IsCreated())
                    shown = panel;
            }
            if (shown == nullptr)
                return;
            actionsCaption = modal->windowTitle().toStdString();
            globalsWatch.start(20);
            shown->OnCommand(CScriptEditorEmbedded::CmdGlobalFunctions);
            globalsWatch.stop();
            modal->close();
        });
        actionsWatch.start(20);
        frame->action(pm::ID_ACTIONS)->trigger();
        actionsWatch.stop();
        frame->close();
    };
    const int status = runDesignerOnTheSample(dir);

    EXPECT_EQ(status, 0);
    EXPECT_EQ(actionsCaption, "Actions");
    EXPECT_EQ(globalsCaption, "Globals") << "the designer installs the Global Functions item";
    EXPECT_FALSE(pm::globalFunctionsCommand().Available()) << "the item's sheet ends with the run";
    EXPECT_TRUE(controllerInstalled) << "the designer's preview serves the run";
    EXPECT_TRUE(factoryInstalled) << "the designer's windows serve the run";
    EXPECT_TRUE(previewShown);
    EXPECT_TRUE(designerButtons) << "the screen's buttons are the designer's windows";
    EXPECT_FALSE(caption.empty());
    EXPECT_TRUE(disabledCommands.empty())
        << "the designer installs its sheets' pages and commands; first disabled: "
        << (disabledCommands.empty() ? 0 : disabledCommands.front());
    EXPECT_TRUE(editFieldsServed)
        << "the edit fields take the document's variables and preferences";
    EXPECT_TRUE(screenSheetsInstalled) << "the designer installs the Screen Properties sheets";
    EXPECT_TRUE(screenPagesInstalled) << "the designer installs the screen types' pages";
    EXPECT_FALSE(pm::screenPropertyPages().actions) << "the screen types' pages end with the run";
    EXPECT_FALSE(dynamic_cast<pm::QtScreenPropertiesService *>(&pm::screenProperties()));
    EXPECT_FALSE(dynamic_cast<pm::DesignerEditServices *>(&pm::editServices()));
    EXPECT_FALSE(dynamic_cast<pm::QtScreenController *>(&pm::screenController()))
        << "the run's services end with it";
}

TEST(DesignerRun, EditFieldsAddFilesThroughTheMainWindowsLists)
{
    pm::test::TempDir dir;
    const std::string readme = dir.file("readme.txt");
    const std::string notes = dir.file("notes.txt");
    pm::test::writeBytes(readme, "Read me first.");
    pm::test::writeBytes(notes, "Notes.");

    std::size_t archiveBefore = 0, archiveAfter = 0, externalAfter = 0, externalBefore = 0;
    int archiveRowsBefore = 0, archiveRowsAfter = 0, externalRowsAfter = 0;
    bool added = false, addedTwice = true, modified = false, undone = false;
    started = [&] {
        CMainFrame *frame = pm::test::designerMainFrame();
        ASSERT_NE(frame, nullptr);
        CDesignDoc &doc = frame->Document();
        pm::FileReferenceProject *project = pm::editServices().FileReferences();
        ASSERT_NE(project, nullptr);
        archiveBefore = doc.m_Content.m_ArchiveFiles.size();
        externalBefore = doc.m_Content.m_ExternalFiles.size();
        archiveRowsBefore = frame->FileView(0)->GetRowCount();
        ASSERT_FALSE(doc.IsModified());

        // What the insert-file-reference dialog's Add File does.
        added = project->AddFileToList(true, readme) != nullptr;
        addedTwice = project->AddFileToList(true, readme) != nullptr;
        project->AddFileToList(false, notes);
        archiveAfter = doc.m_Content.m_ArchiveFiles.size();
        externalAfter = doc.m_Content.m_ExternalFiles.size();
        archiveRowsAfter = frame->FileView(0)->GetRowCount();
        externalRowsAfter = frame->FileView(1)->GetRowCount();
        modified = doc.IsModified();
        // Each addition is one step back.
        doc.Project().Undo();
        undone = doc.m_Content.m_ExternalFiles.size() == externalBefore &&
                 doc.m_Content.m_ArchiveFiles.size() == archiveAfter;
        doc.SetModifiedFlag(false);
        frame->close();
    };
    const int status = runDesignerOnTheSample(dir);

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(added);
    EXPECT_FALSE(addedTwice) << "a file the list has already is not added again";
    EXPECT_EQ(archiveAfter, archiveBefore + 1);
    EXPECT_EQ(externalAfter, externalBefore + 1);
    EXPECT_EQ(archiveRowsAfter, archiveRowsBefore + 1) << "the Archive list shows the file";
    EXPECT_EQ(externalRowsAfter, static_cast<int>(externalAfter)) << "so does the External list";
    EXPECT_TRUE(modified);
    EXPECT_TRUE(undone) << "Undo takes back the last addition alone";
}

TEST(DesignerRun, TheStartAfterACrashOffersTheRecordItLeft)
{
    pm::test::TempDir dir;
    const pm::HostPath records =
        pm::crashRecordFolder(pm::HostPath::fromNative(CPreferences::SystemFolders().userFolder));
    {
        // A run with error reports enabled crashes; the sanitizer lets the
        // run's own handler write its record first.
        const std::string profile = dir.file("crashed.ini");
        std::ofstream(profile) << "[SubmitErrors]\nEnable=1\n";
        const pm::test::ScopedEnv sanitizer("ASAN_OPTIONS",
                                            "allow_user_segv_handler=1:detect_leaks=0");
        pm::ChildProcess child;
        ASSERT_EQ(child.start(CRASH_CHILD, {profile, CPreferences::SystemFolders().userFolder,
                                            "segv"},
                              {}, true),
                  0);
        while (!child.finished()) {
            child.waitForActivity(100);
            for (auto stream : {pm::ChildProcess::Stream::Output, pm::ChildProcess::Stream::Error})
                (void)child.readAvailable(stream, [](std::string_view) { return true; });
        }
        EXPECT_NE(child.exitCode(), 0);
    }
    ASSERT_EQ(pm::completedCrashRecords(records).size(), 1u);

    std::string summary;
    int offers = 0;
    applicationMade = [&] {
        auto *watch = new QTimer(QCoreApplication::instance());
        QObject::connect(watch, &QTimer::timeout, watch, [&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                auto *report = qobject_cast<CReportErrorDlg *>(top);
                if (report == nullptr || !report->isVisible())
                    continue;
                ++offers;
                summary = report->GetSummary();
                report->reject();
            }
        });
        watch->start(20);
    };
    started = [&] { pm::test::designerMainFrame()->close(); };
    EXPECT_EQ(runDesignerOnTheSample(dir), 0);
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(summary.rfind("PMR9 (9.0.0.0): EXCEPTION_ACCESS_VIOLATION (0x", 0), 0u) << summary;
    EXPECT_TRUE(pm::completedCrashRecords(records).empty()) << "offered once";
}

TEST(DesignerRun, NewTakesTheProjectWizardChosenInTheStartupDialog)
{
    pm::test::TempDir dir;
    std::vector<std::string> seen;
    bool finished = false, modified = false;
    std::string company, baseFolder;
    int archiveRows = -1;
    started = [&] {
        CMainFrame *frame = pm::test::designerMainFrame();
        ASSERT_NE(frame, nullptr);
        CDesignDoc &doc = frame->Document();
        // Answers the start-up choice and walks the wizard to its end, as the
        // author does, while File > New runs.
        auto *answer = new QTimer(frame);
        QObject::connect(answer, &QTimer::timeout, frame, [&, answer] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            if (auto *wizard = qobject_cast<CProjectWizard *>(modal)) {
                seen.push_back("wizard " + std::to_string(wizard->currentId()));
                if (wizard->currentId() == CProjectWizard::SourceFolder)
                    wizard->currentPage()
                        ->findChild<QLineEdit *>(QStringLiteral("SourceFolder"))
                        ->setText(QString::fromStdString(dir.file("project/files")));
                if (wizard->currentId() == CProjectWizard::OptionalFeatures) {
                    answer->stop();
                    finished = true;
                    wizard->button(QWizard::FinishButton)->click();
                } else {
                    wizard->button(QWizard::NextButton)->click();
                }
                return;
            }
            auto *useWizard = modal->findChild<QCheckBox *>(QStringLiteral("useWizard"));
            auto *buttons = modal->findChild<QDialogButtonBox *>();
            ASSERT_TRUE(useWizard && buttons) << modal->metaObject()->className();
            seen.emplace_back("start-up choice");
            useWizard->setChecked(true);
            buttons->button(QDialogButtonBox::Ok)->click();
        });
        answer->start(20);
        frame->action(pm::ID_FILE_NEW)->trigger();
        modified = doc.IsModified();
        company = doc.m_Content.m_SessionVars.GetValue("%CompanyName%");
        baseFolder = doc.m_Content.m_ProjectData.m_BaseFolderArchive;
        archiveRows = frame->FileView(0)->GetRowCount();
        doc.SetModifiedFlag(false);
        frame->close();
    };
    EXPECT_EQ(runDesignerOnTheSample(dir), 0);

    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "start-up choice");
    EXPECT_EQ(seen.back(), "wizard 7");
    EXPECT_TRUE(finished);
    EXPECT_TRUE(modified);
    EXPECT_EQ(company, "Your Company");
    EXPECT_EQ(baseFolder, dir.file("project/files"));
    EXPECT_GT(archiveRows, 0) << "the source folder's files are in the Archive list";
}

// F1 in the program's windows, one of each kind: the settings sheets, the
// screens, the resources, the build settings, the preferences and the
// tools' dialogs open their own page of the help in the program's help
// window, never nothing.
TEST(DesignerRun, F1InEachKindOfWindowShowsItsHelpPage)
{
    pm::test::TempDir dir;
    const struct
    {
        int command;
        const char *page; // the end of the page's path
    } cases[] = {
        {pm::ID_SESSION_VARIABLES, "/Project_Settings/Session_Variables.htm"},
        {pm::ID_SCREENS, "/Screens/Theme.htm"},
        {pm::ID_PACKAGES, "/Packages/Packages.htm"},
        {pm::ID_LANGUAGES, "/Languages/Languages.htm"},
        {pm::ID_DEPENDENCIES, "/Resources/Dependencies.htm"},
        {pm::ID_UNINSTALL_SETTINGS, "/Uninstall/Uninstall_Settings.htm"},
        {pm::ID_BUILD_SETTINGS, "/Build/Build_Settings.htm"},
        {pm::ID_PREFERENCES, "/Preferences/Preferences.htm"},
        {pm::ID_VIEW_COLUMNS, "/Dialogs/Columns.htm"},
        {pm::ID_PROJECT_REPORT, "/Dialogs/Project_Report.htm"},
        {pm::ID_CALCULATE_CRC, "/Dialogs/Calculate_CRC.htm"},
        {pm::ID_SCAN_VB_PROJECT, "/Resources/Dependencies.htm"},
    };
    constexpr std::size_t kCases = std::size(cases);
    std::vector<std::string> shown(kCases), texts(kCases);
    std::vector<bool> opened(kCases, false);
    started = [&] {
        CMainFrame *frame = pm::test::designerMainFrame();
        ASSERT_NE(frame, nullptr);
        pm::HelpWindow *help = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<pm::HelpWindow *>(top))
                help = window;
        }
        ASSERT_NE(help, nullptr);
        for (std::size_t i = 0; i < kCases; ++i) {
            QAction *command = frame->action(cases[i].command);
            ASSERT_NE(command, nullptr) << cases[i].command;
            // Once the command's window runs: F1 in it, then Cancel.
            QTimer poll;
            int ticks = 0;
            QObject::connect(&poll, &QTimer::timeout, &poll, [&, i] {
                auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                if (!dialog) {
                    if (++ticks > 250)
                        poll.stop();
                    return;
                }
                poll.stop();
                opened[i] = true;
                pm::test::pressKey(*dialog, Qt::Key_F1);
                QCoreApplication::processEvents();
                shown[i] = help->currentPage().toStdString();
                texts[i] = help->browser()->toPlainText().left(60).toStdString();
                help->hide();
                dialog->reject();
            });
            poll.start(20);
            command->trigger();
            poll.stop();
        }
        frame->Document().SetModifiedFlag(false);
        frame->close();
    };
    EXPECT_EQ(runDesignerOnTheSample(dir), 0);
    for (std::size_t i = 0; i < kCases; ++i) {
        EXPECT_TRUE(opened[i]) << cases[i].command << " opened no window";
        const std::string &page = shown[i];
        const std::string expected = cases[i].page;
        EXPECT_TRUE(page.size() >= expected.size()
                    && page.compare(page.size() - expected.size(), expected.size(), expected) == 0)
            << cases[i].command << " showed \"" << page << "\" (" << texts[i] << "), not " << expected;
    }
}

// Every command of the menus, the toolbars and the file lists' menu has one
// handler in the running designer, and each settings page opens its sheet on
// its page from its menu entry and from its task link.
TEST(DesignerRun, EveryCommandHasOneHandlerAndEachSettingsPageOpensFromMenuAndTasks)
{
    pm::test::TempDir dir;
    std::vector<int> unhandled;
    std::vector<int> conflicts;
    // One opening of a sheet: from a menu command (link 0) or a task link.
    struct Opening
    {
        Opening(int command, int link, pm::SettingsSheet sheet, int page)
            : command(command), link(link),
              expectedCaption(pm::sheetLayout(sheet).caption), expectedPage(page)
        {
        }
        int command;
        int link;
        std::string expectedCaption;
        int expectedPage;
        bool reachable = false; // on a menu, or a visible link; enabled
        bool ran = false;
        std::string caption;
        int page = -1;
    };
    std::vector<Opening> openings;
    started = [&] {
        CMainFrame *frame = pm::test::designerMainFrame();
        ASSERT_NE(frame, nullptr);
        std::set<int> ids;
        for (const pm::MenuInfo &menu : pm::menuBar()) {
            for (const pm::MenuEntry &entry : menu.entries) {
                if (entry.id > 0)
                    ids.insert(entry.id);
            }
        }
        for (const pm::ToolBarInfo &bar : pm::toolBars())
            ids.insert(bar.buttons.begin(), bar.buttons.end());
        for (int id : pm::fileListContextMenu())
            ids.insert(id);
        ids.erase(0);
        for (int id : ids) {
            if (!frame->Commands().handles(id))
                unhandled.push_back(id);
        }
        conflicts = frame->Commands().conflicts();

        const auto open = [](Opening &opening, const std::function<void()> &choose) {
            pm::test::ModalDialogDriver driver([&opening](QWidget &window) {
                auto *sheet = qobject_cast<CBWResizePropSheet *>(&window);
                if (sheet == nullptr)
                    return;
                opening.caption = sheet->windowTitle().toStdString();
                opening.page = sheet->GetActiveIndex();
            });
            choose();
            opening.ran = driver.ran();
        };
        const QList<QMenu *> menus = frame->menuBar()->findChildren<QMenu *>();
        for (const pm::SettingsPageDeclaration &page : pm::settingsPages()) {
            QAction *action = page.command != 0 ? frame->action(page.command) : nullptr;
            if (action == nullptr)
                continue; // on no menu
            Opening opening(page.command, 0, page.sheet, page.page);
            opening.reachable = action->isEnabled()
                && std::any_of(menus.begin(), menus.end(),
                               [action](QMenu *menu) { return menu->actions().contains(action); });
            if (opening.reachable)
                open(opening, [action] { action->trigger(); });
            openings.push_back(opening);
        }
        CTaskPanel *panel = frame->TaskPanel();
        ASSERT_NE(panel, nullptr);
        for (const pm::TaskGroup &group : pm::taskPanelGroups()) {
            // One group open at a time: its links fit in the window.
            for (const pm::TaskGroup &other : pm::taskPanelGroups())
                panel->SetExpanded(other.id, other.id == group.id);
            for (const pm::TaskItem &item : group.items) {
                if (item.action != pm::TaskAction::SheetPage)
                    continue;
                const pm::SettingsPageDeclaration *page = pm::findSettingsPage(item.command);
                ASSERT_NE(page, nullptr) << item.id;
                Opening opening(item.command, item.id, page->sheet, item.argument);
                QToolButton *link = panel->ItemButton(item.id);
                opening.reachable = link != nullptr && link->isEnabled();
                if (opening.reachable) {
                    pm::test::processPendingEvents();
                    open(opening, [link] { pm::test::clickAsUser(*link); });
                }
                openings.push_back(opening);
            }
        }
        frame->Document().SetModifiedFlag(false);
        frame->close();
    };
    EXPECT_EQ(runDesignerOnTheSample(dir), 0);
    EXPECT_TRUE(unhandled.empty()) << unhandled.size() << " commands without a handler, the first "
                                   << (unhandled.empty() ? 0 : unhandled.front());
    EXPECT_TRUE(conflicts.empty()) << "a command registered twice: "
                                   << (conflicts.empty() ? 0 : conflicts.front());
    EXPECT_EQ(openings.size(), 24u + 27u) << "every menu entry and link of a sheet";
    for (const Opening &o : openings) {
        SCOPED_TRACE(std::to_string(o.command) + (o.link != 0 ? " link " + std::to_string(o.link)
                                                              : std::string(" menu")));
        EXPECT_TRUE(o.reachable);
        EXPECT_TRUE(o.ran) << "no sheet came up";
        EXPECT_EQ(o.caption, o.expectedCaption);
        EXPECT_EQ(o.page, o.expectedPage);
    }
}

} // namespace
