/*
 * Drives ProjectFileController and CStartupDialog through opening, saving, autosaving, importing
 * and closing projects, against real files in a temporary folder. Commands that ask for a file or
 * show a message go through the installed user interaction, usually ChoosingInteraction, which
 * hands out queued paths and records what was asked. Modal dialogs block the command that opens
 * them, so answerBox and withDialog set up a driver first and then run the command. Tests then
 * compare the document's path, the recent list, the profile and the files on disk.
 */
#include "DocumentFixture.h"

#include "desktop/common/dialogs/ProgramFileDialog.h"
#include "desktop/projectfiles/CStartupDialog.h"
#include "desktop/projectfiles/ProjectFileController.h"
#include "foundation/files/SettingsProfile.h"
#include "document/CDesignDoc.h"
#include "platform/HostFile.h"
#include "project/screens/screens/PreviewFolder.h"
#include "project/shell/DesignApplication.h"
#include "support/RecordingOutput.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"
#include "desktop/common/help/HelpWindow.h"
#include "project/shell/HelpTopicDisplayer.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/QtUserInteraction.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {

using pm::test::readBytes;
using pm::test::writeBytes;
namespace fs = std::filesystem;

// Answers the file dialogs with paths of the test's choosing, in order.
class ChoosingInteraction : public pm::RecordingInteraction
{
public:
    // The request is recorded before it is answered. With no answers left an empty path is
    // returned, which the commands take as Cancel, so a test cancels simply by queuing nothing.
    pm::HostPath chooseFile(std::string_view caption, const pm::HostPath &startPath,
                            std::string_view filter, bool) override
    {
        chooseCalls.emplace_back(std::string(caption) + "|" + startPath.native());
        filters.emplace_back(filter);
        if (answers.empty())
            return {};
        std::string answer = answers.front();
        answers.pop_front();
        return pm::HostPath::fromNative(answer);
    }

    // Used up from the front, one for each file dialog; a command that shows two dialogs needs two
    // entries in that order.
    std::deque<std::string> answers;
    // Each entry is "caption|start path", so one comparison covers both.
    std::vector<std::string> chooseCalls;
    std::vector<std::string> filters;
};

// Runs `command` and answers the message box it shows with the button of
// that text; gives the box's "caption: text", "" when none showed.
std::string answerBox(const QString &button, const std::function<void()> &command)
{
    std::string seen;
    // The driver has to exist before the command runs: the box keeps the command waiting in its
    // own event loop until the button is clicked from here.
    pm::test::ModalDialogDriver driver([&](QWidget &dialog) {
        if (auto *box = qobject_cast<QMessageBox *>(&dialog))
            seen = pm::toUtf8(box->windowTitle() + QStringLiteral(": ") + box->text());
        // The button is clicked on any dialog, but only a message box fills in the text, so
        // another kind of dialog gives "".
        EXPECT_TRUE(pm::test::clickButton(dialog, button)) << pm::toUtf8(button);
    });
    command();
    return seen;
}

// Runs `command` with `action` on the one modal dialog it shows; false when
// it showed none.
bool withDialog(const std::function<void(QWidget &)> &action, const std::function<void()> &command)
{
    pm::test::ModalDialogDriver driver(action);
    command();
    return driver.ran();
}

// Gives each test an untitled new document, a controller on it and scripted answers to dialogs.
// Members are destroyed in reverse order, so the controller goes before the window and document it
// was given, and the document before the fixture that made it.
class ProjectFiles : public ::testing::Test
{
protected:
    ProjectFiles()
    {
        doc = f.makeDocument();
        (void)doc->OnNewDocument();
        controller = std::make_unique<pm::ProjectFileController>(&window, *doc);
    }

    // A project file of the current version on disk.
    std::string projectFile(const std::string &name)
    {
        // Writes what the document holds now without giving it this path: tests still find
        // GetPathName() empty afterwards. Content set before the call, such as an author,
        // therefore ends up in the file.
        const std::string path = f.file(name);
        EXPECT_TRUE(doc->WriteProjectFile(pm::HostPath::fromNative(path)).ok());
        return path;
    }
    pm::SettingsProfile &profile() { return f.m_app.Profile(); }

    pm::test::DocumentFixture f;
    ChoosingInteraction ui;
    // Built after ui and destroyed before it, so the interaction in force outlives its
    // installation.
    pm::ScopedUserInteraction scope{ui};
    std::unique_ptr<CDesignDoc> doc;
    QWidget window;
    std::unique_ptr<pm::ProjectFileController> controller;
};

TEST_F(ProjectFiles, TheStartUpDialogListsTheRecentFilesThatStillExist)
{
    const std::string a = projectFile("a.pmr"), c = projectFile("c.pmr"), e = projectFile("e.pmr");
    profile().WriteProfileString("Recent File List", "File1", a);
    profile().WriteProfileString("Recent File List", "File2", f.file("deleted.pmr"));
    profile().WriteProfileString("Recent File List", "File3", c);
    // File4 is never written, so reading stops there and File5 is not reached, although its file
    // exists.
    profile().WriteProfileString("Recent File List", "File5", e);

    // The first argument is the start option: 1 opens a project, 0 creates a new one.
    CStartupDialog dialog(1, true, profile(), nullptr, &window);
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("recentProjects"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2) << "the deleted file is left out; File5 is after an empty entry";
    EXPECT_EQ(pm::toUtf8(list->item(0)->text()), a);
    EXPECT_EQ(pm::toUtf8(list->item(1)->text()), c);
    EXPECT_EQ(list->currentRow(), 0);
    // Opening: the list and browse button work, the wizard box does not.
    EXPECT_TRUE(list->isEnabled());
    EXPECT_TRUE(dialog.findChild<QToolButton *>(QStringLiteral("browse"))->isEnabled());
    EXPECT_FALSE(dialog.findChild<QCheckBox *>(QStringLiteral("useWizard"))->isEnabled());

    list->setCurrentRow(1);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetStartOption(), 1);
    EXPECT_EQ(dialog.GetSelectedFile(), c);
    // The default of -1 can only come back if no value was stored.
    EXPECT_EQ(profile().GetProfileInt("StartupOptions", "ShowWizard", -1), -1)
        << "opening writes nothing";
}

TEST_F(ProjectFiles, TheStartUpDialogLooksAsItShould)
{
    CStartupDialog dialog(0, true, profile(), nullptr, &window);
    // A fixed size keeps the grabbed image the same size as the golden one.
    dialog.resize(420, 340);
    dialog.show();
    expectMatchesGolden(dialog.grab().toImage(), "startup_dialog");
}

TEST_F(ProjectFiles, TheStartUpDialogNeedsAFileToOpenAndKeepsTheWizardChoice)
{
    // Open with nothing listed: the notice, and the dialog stays.
    CStartupDialog open(1, true, profile(), nullptr, &window);
    // Shown without exec(), so the test goes on running and isVisible() can tell whether accept()
    // closed the dialog.
    open.show();
    EXPECT_EQ(answerBox(QStringLiteral("OK"), [&] { open.accept(); }),
              "Notice: Select a file to open.");
    EXPECT_TRUE(open.isVisible());

    // The browse button's choice wins at once.
    ui.answers.push_back(f.file("chosen.pmr"));
    // The click takes the queued path from ChoosingInteraction; a path chosen here closes the
    // dialog without OK.
    open.findChild<QToolButton *>(QStringLiteral("browse"))->click();
    EXPECT_FALSE(open.isVisible());
    EXPECT_EQ(open.GetSelectedFile(), f.file("chosen.pmr"));

    // New: the wizard box is written as it stands. Help shows the dialog's page.
    CStartupDialog create(0, true, profile(), &doc->Workspace().m_Help, &window);
    // The dialog was given the workspace's help displayer, so the topic the button asks for can be
    // read back from there.
    create.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Help)->click();
    EXPECT_EQ(doc->Workspace().m_Help.ShownTopics(), std::vector<std::string>{"PROJECT_WIZARD_START"});
    EXPECT_FALSE(create.findChild<QListWidget *>(QStringLiteral("recentProjects"))->isEnabled());
    create.findChild<QCheckBox *>(QStringLiteral("useWizard"))->setChecked(false);
    create.accept();
    EXPECT_FALSE(create.GetUseWizard());
    // 0 is a stored value here, unlike the -1 that reading an absent entry would give.
    EXPECT_EQ(profile().GetProfileInt("StartupOptions", "ShowWizard", -1), 0);
}

// Browse offers a filter per project format, the earlier versions' included,
// and a project of one of them, chosen under its filter, is the choice.
TEST_F(ProjectFiles, TheStartUpDialogsBrowseOffersEachEarlierVersionsProjects)
{
    // The file needs only to exist with the right extension, as the dialog returns its path and
    // does not open the project.
    const std::string old = f.file("Old.pm6");
    writeBytes(old, "<?xml version=\"1.0\"?>\n<PMR/>\n");
    pm::QtUserInteraction qt;
    // Takes the place of the fixture's scripted answers for this test, so that Browse shows a real
    // file dialog.
    pm::ScopedUserInteraction dialogs(qt);
    CStartupDialog dialog(1, true, profile(), nullptr, &window);
    QString title;
    QStringList filters;
    QStringList shownUnderPm6;
    bool chose = false;
    // Two modal loops are nested here: the outer driver works the start-up dialog, and the inner
    // one must be in place before the click on Browse, which does not return until the file dialog
    // closes.
    pm::test::ModalDialogDriver startup([&](QWidget &running) {
        pm::test::ModalDialogDriver files([&](QWidget &shown) {
            auto *fileDialog = qobject_cast<pm::ProgramFileDialog *>(&shown);
            ASSERT_NE(fileDialog, nullptr);
            title = fileDialog->windowTitle();
            filters = fileDialog->nameFilters();
            fileDialog->setDirectory(pm::toQString(f.file("")));
            fileDialog->selectNameFilter(QStringLiteral("Pellmoor 6.0 Projects (*.pm6)"));
            pm::test::processPendingEvents();
            // What the list shows under that filter, once the folder is read.
            auto *view = fileDialog->findChild<QAbstractItemView *>(QStringLiteral("listView"));
            ASSERT_NE(view, nullptr);
            // Qt fills the file list asynchronously, so the rows are awaited before they are read;
            // otherwise the list could look empty.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return view->model()->rowCount(view->rootIndex()) > 0; },
                pm::test::kEventGuardMs));
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                shownUnderPm6 << view->model()->index(row, 0, view->rootIndex()).data().toString();
            pm::test::selectFileAsUser(*fileDialog, pm::toQString(old));
            // A failed ASSERT leaves only the lambda, not the test, so this flag shows that the
            // steps above were all reached.
            chose = true;
            // QFileDialog declares accept() protected, whereas QDialog has it as a public slot;
            // the cast makes the call possible and the virtual call still reaches the file dialog.
            static_cast<QDialog *>(fileDialog)->accept();
        });
        auto *browse = running.findChild<QToolButton *>(QStringLiteral("browse"));
        ASSERT_NE(browse, nullptr);
        pm::test::clickAsUser(*browse);
        EXPECT_TRUE(files.ran());
    });
    // Choosing a file in the inner dialog is enough to end the outer one as accepted.
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    ASSERT_TRUE(startup.ran());
    EXPECT_TRUE(chose);
    EXPECT_EQ(title, QStringLiteral("Open Project File"));
    // The current format comes first, then the earlier versions from newest to oldest, then all
    // files. Only the start of the last filter is compared.
    ASSERT_EQ(filters.size(), 5) << filters.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(filters.mid(0, 4), (QStringList{QStringLiteral("Project Files (*.pmr)"),
                                              QStringLiteral("Pellmoor 8.0 Projects (*.pm8)"),
                                              QStringLiteral("Pellmoor 7.0 Projects (*.pm7)"),
                                              QStringLiteral("Pellmoor 6.0 Projects (*.pm6)")}));
    EXPECT_TRUE(filters.last().startsWith(QStringLiteral("All Files (")));
    EXPECT_TRUE(shownUnderPm6.contains(QStringLiteral("Old.pm6")))
        << shownUnderPm6.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(dialog.GetStartOption(), 1);
    EXPECT_EQ(dialog.GetSelectedFile(), old);
}

TEST_F(ProjectFiles, HelpFromTheStartUpDialogStandsAboveItAndTakesInput)
{
    const std::string data = std::string(PELLMOOR_SOURCE_DIR) + "/data";
    // Loaded with the help map and the pages of the source tree, so the test follows the real
    // topics.
    CPMRHelpTopicDisplayer help;
    ASSERT_TRUE(help.LoadTopicMap(data + "/Data/_help_map.xml", "pmrhelp.chm",
                                  data + "/Docs/pmrhelp.chm"));
    pm::HelpWindow helpWindow;
    pm::ScopedHelpViewer viewer(helpWindow);
    CStartupDialog dialog(0, true, profile(), &help, &window);
    bool owned = false;
    QString page;
    pm::test::ModalDialogDriver driver([&](QWidget &running) {
        pm::test::pressKey(running, Qt::Key_F1);
        ASSERT_TRUE(helpWindow.isVisible());
        // A window system keeps a transient window above its parent, so this relation is what
        // makes the help stand over the dialog.
        owned = helpWindow.windowHandle()->transientParent() == running.windowHandle();
        // The help's Contents button takes a click while the dialog runs.
        QAbstractButton *contents = pm::test::findButton(helpWindow, QStringLiteral("Contents"));
        ASSERT_NE(contents, nullptr);
        // A modal dialog blocks input to windows that do not belong to it. The page changes only
        // if the click gets through, which is why its address is checked afterwards.
        pm::test::clickAsUser(*contents);
        page = helpWindow.currentPage();
    });
    dialog.exec();
    EXPECT_TRUE(driver.ran());
    EXPECT_TRUE(owned) << "the help belongs to the dialog and stands above it";
    EXPECT_TRUE(page.endsWith(QStringLiteral("/Docs/help/index.htm"))) << page.toStdString();
}

TEST_F(ProjectFiles, TheStartUpChoiceOpensTheProjectChosenAndRemembersTheOption)
{
    const std::string a = projectFile("a.pmr");
    profile().WriteProfileString("Recent File List", "File1", a);
    // Option 0 makes showStartup ask; the dialog then decides between a new project and an
    // existing one.
    doc->Workspace().m_Preferences.m_StartupOption = 0;
    doc->Workspace().m_Preferences.m_AutoSaveEnabled = 1;
    doc->Workspace().m_Preferences.m_AutoSaveInterval = 3;
    // Not on the recent list, unlike a.pmr, so opening it shows that the browsed file was taken
    // and not the selected entry.
    const std::string b = projectFile("b.pmr");
    ui.answers.push_back(b);
    EXPECT_TRUE(withDialog(
        [](QWidget &w) {
            w.findChild<QRadioButton *>(QStringLiteral("openProject"))->click();
            w.findChild<QToolButton *>(QStringLiteral("browse"))->click();
        },
        [&] { controller->showStartup(); }));
    EXPECT_EQ(doc->GetPathName(), b) << "the file chosen with the browse button wins";
    // The browse dialog offers the project files of this and the earlier versions.
    ASSERT_EQ(ui.filters.size(), 1u);
    EXPECT_EQ(ui.filters[0], CStartupDialog::BrowseFilter());
    EXPECT_NE(ui.filters[0].find("Pellmoor 6.0 Projects (*.pm6)|*.pm6|"), std::string::npos);
    // The choice made in the dialog, opening, is remembered as 1.
    EXPECT_EQ(profile().GetProfileInt("Value", "StartOption", -1), 1);
    EXPECT_TRUE(controller->isAutoSaveTimerActive());
    // The preference is in minutes and the timer in milliseconds: 3 gives 180000.
    EXPECT_EQ(controller->autoSaveInterval(), 3 * 60000);

    // File > New shows the choice again with "new" preselected and leaves
    // the remembered option alone; Cancel keeps the project.
    bool newPreselected = false;
    // The stored option is 1 by now, so a preselected "new" cannot come from there.
    EXPECT_TRUE(withDialog(
        [&](QWidget &w) {
            newPreselected = w.findChild<QRadioButton *>(QStringLiteral("newProject"))->isChecked();
            static_cast<QDialog &>(w).reject();
        },
        [&] { controller->newProject(); }));
    EXPECT_TRUE(newPreselected);
    EXPECT_EQ(profile().GetProfileInt("Value", "StartOption", -1), 1);
    EXPECT_EQ(doc->GetPathName(), b);
}

TEST_F(ProjectFiles, AStartWithAProjectFileShowsNoChoiceAndStartsNoTimer)
{
    doc->Workspace().m_Preferences.m_StartupOption = 0;
    controller->setOpenedWithFile(true);
    // The option asks for a dialog, but having been opened with a file overrides it; withDialog
    // gives false because its driver never ran.
    EXPECT_FALSE(withDialog([](QWidget &) {}, [&] { controller->showStartup(); }));
    EXPECT_FALSE(controller->isAutoSaveTimerActive());

    // A zero interval runs no timer; the last project reopens with option 1.
    const std::string a = projectFile("a.pmr");
    profile().WriteProfileString("Recent File List", "File1", a);
    doc->Workspace().m_Preferences.m_StartupOption = 1;
    doc->Workspace().m_Preferences.m_AutoSaveInterval = 0;
    // The same controller is used again: being opened with a file held back the first call, but
    // this one opens the last project.
    controller->showStartup();
    EXPECT_FALSE(controller->isAutoSaveTimerActive());
    EXPECT_EQ(doc->GetPathName(), a);
}

TEST_F(ProjectFiles, TheAutosaveTimerWritesACopyBesideTheProject)
{
    const std::string path = projectFile("timed.pmr");
    ASSERT_TRUE(doc->OnOpenDocument(pm::HostPath::fromNative(path)).ok());
    controller->setAutoSaveTimer(2);
    // The timer is found by its object name, which is thereby part of what the test depends on.
    auto *timer = controller->findChild<QTimer *>(QStringLiteral("autoSaveTimer"));
    ASSERT_NE(timer, nullptr);
    // Two minutes are 120000 milliseconds.
    EXPECT_EQ(timer->interval(), 2 * 60000);

    // While a build runs the copy waits; the next tick after it writes it.
    QSignalSpy ticks(timer, &QTimer::timeout);
    // Restarts the controller's own timer at 1 ms, which keeps its connections but spares the test
    // a two-minute wait.
    timer->start(1);
    // No events are handled between the start and this line, so the first tick already finds the
    // build running.
    doc->SetBuilding(1);
    ASSERT_TRUE(ticks.wait(pm::test::kEventGuardMs));
    EXPECT_FALSE(fs::exists(f.file("Autosave")));
    doc->SetBuilding(0);
    // The timer repeats, so a further tick comes without another start.
    ASSERT_TRUE(ticks.wait(pm::test::kEventGuardMs));
    // is_empty throws if the folder is absent, so this line fails both when no folder was made and
    // when it holds no copy.
    EXPECT_FALSE(fs::is_empty(f.file("Autosave")));

    controller->setAutoSaveTimer(0);
    EXPECT_FALSE(controller->isAutoSaveTimerActive());
}

// An interval in the preferences file longer than the Document page offers
// runs the timer at that page's longest interval, not at an overflowed one.
TEST_F(ProjectFiles, AnAutosaveIntervalBeyondThePagesRangeRunsAtItsLongest)
{
    // 40000 minutes would be 2400000000 ms, more than the 2147483647 a 32-bit int holds. 301 and
    // 300 stand on either side of the limit, and 7 passes through unchanged.
    const struct
    {
        std::int32_t stored;
        int interval;
    } rows[] = {{40000, 300 * 60000}, {301, 300 * 60000}, {300, 300 * 60000}, {7, 7 * 60000}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.stored);
        doc->Workspace().m_Preferences.m_AutoSaveEnabled = 1;
        doc->Workspace().m_Preferences.m_AutoSaveInterval = row.stored;
        doc->Workspace().m_Preferences.m_StartupOption = 2;
        ASSERT_TRUE(doc->Workspace().m_Preferences.Save());
        // A different value in memory shows that the one checked next was read from the file. The
        // limit applies when the timer starts, not when the preferences load.
        doc->Workspace().m_Preferences.m_AutoSaveInterval = 15;
        ASSERT_TRUE(doc->Workspace().m_Preferences.Load());
        ASSERT_EQ(doc->Workspace().m_Preferences.m_AutoSaveInterval, row.stored) << "read as the file has it";
        controller->showStartup();
        EXPECT_TRUE(controller->isAutoSaveTimerActive());
        EXPECT_EQ(controller->autoSaveInterval(), row.interval);
    }
}

TEST_F(ProjectFiles, OpenStartsInTheFolderOfTheLastProjectOpened)
{
    const std::string projects = f.file("documents/Projects");
    // This folder does not exist yet; the first open has to create it before the dialog can start
    // there.
    doc->Workspace().m_Preferences.m_ProjectsFolder = projects;
    const std::string first = projectFile("first.pmr");

    // Nothing stored yet: the projects folder, made when missing.
    ui.answers.push_back(first);
    controller->openProject();
    EXPECT_TRUE(fs::is_directory(projects));
    EXPECT_EQ(doc->GetPathName(), first);
    // What is remembered is the folder of the file opened, not the one the dialog started in.
    EXPECT_EQ(profile().GetProfileString("Defaults", "LastFileOpenDir"), f.m_dir.path());
    // Cancel: the folder is still the last one and nothing changes.
    controller->openProject();
    // The second call found no queued answer and so was cancelled, yet its start path already
    // shows the remembered folder.
    EXPECT_EQ(ui.chooseCalls, (std::vector<std::string>{"Open|" + projects, "Open|" + f.m_dir.path()}));
    EXPECT_EQ(doc->GetPathName(), first);
}

TEST_F(ProjectFiles, AVanishedRecentFileIsReportedAndDropped)
{
    const std::string kept = projectFile("kept.pmr");
    const std::string gone = projectFile("gone.pmr");
    controller->addToRecentFiles(kept);
    // Added last and therefore first in the list, at index 0.
    controller->addToRecentFiles(gone);
    fs::remove(gone);
    // Attached after the two additions, so that it counts only the change made by dropping the
    // entry.
    QSignalSpy changed(controller.get(), &pm::ProjectFileController::recentFilesChanged);

    controller->openRecent(0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Failed to find project file: " + gone);
    EXPECT_EQ(ui.messages[0].caption, "Notice");
    EXPECT_EQ(controller->recentFiles(), QStringList{pm::toQString(kept)});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(doc->GetPathName(), "") << "nothing was opened";

    // With the other entry gone, index 0 now means the project that exists.
    controller->openRecent(0);
    EXPECT_EQ(doc->GetPathName(), kept);

    // A file that is there but does not read as a project leaves the list too.
    const std::string broken = f.file("broken.pmr");
    // The elements are left open, so the file exists but cannot be read as a project.
    writeBytes(broken, "<PMR7Project><Files>");
    controller->addToRecentFiles(broken);
    controller->openRecent(0);
    EXPECT_EQ(controller->recentFiles(), QStringList{pm::toQString(kept)});
    ASSERT_EQ(ui.messages.size(), 2u) << "the reader's error is shown";
    EXPECT_EQ(ui.messages[1].caption, "Error Loading Document");
}

// A recent project that another user has since replaced by a link to the
// author's private project is not opened, from the list or by its path: the
// author is told of the link and its owner, and it leaves the list.
TEST_F(ProjectFiles, ARecentProjectReplacedByAnotherUsersLinkIsNotOpened)
{
    const std::string kept = projectFile("kept.pmr");
    fs::create_directories(f.file("private"));
    const std::string secret = projectFile("private/Secret.pmr");
    pm::test::makeSharedFolder(f.file("team"));
    // Written as a real project first, so the recent list takes an ordinary entry; the link
    // replaces it only afterwards, under the same name.
    const std::string team = projectFile("team/Team.pmr");
    controller->addToRecentFiles(kept);
    controller->addToRecentFiles(team);
    fs::remove(team);
    std::string why;
    // Making a link owned by someone else may not be possible where the test runs; the helper then
    // gives the reason and the test is skipped instead of failing.
    if (!pm::test::makeOthersLink(secret, team, why))
        GTEST_SKIP() << why;
    const std::string refusal = "The link \"" + team + "\" to \"" + secret +
                                "\" belongs to another user (" +
                                pm::ownerName(pm::test::kAnotherUser) + ") and is not followed";
    controller->openRecent(0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Error Loading Document");
    // Only the refusal itself is searched for, as the message may carry more text around it.
    EXPECT_NE(ui.messages[0].text.find(refusal), std::string::npos) << ui.messages[0].text;
    EXPECT_EQ(controller->recentFiles(), QStringList{pm::toQString(kept)});
    EXPECT_EQ(doc->GetPathName(), "") << "nothing was opened";

    // Cleared so that the next count covers openPath alone, which must refuse without help from
    // the recent list.
    ui.messages.clear();
    EXPECT_FALSE(controller->openPath(pm::HostPath::fromNative(team)));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find(refusal), std::string::npos) << ui.messages[0].text;
    EXPECT_EQ(doc->GetPathName(), "");
}

// A project named through the author's own link to its folder, in the recent
// list or chosen in File > Open, opens with the folder its file lies in: its
// relative paths find what the build takes there (a ".." after the link
// leads where the link leads), and the list holds it once, under the path of
// the file opened.
TEST_F(ProjectFiles, AProjectNamedThroughTheAuthorsLinkOpensInTheFolderItLiesIn)
{
    fs::create_directories(f.file("projects/app"));
    const std::string project = projectFile("projects/app/App.pmr");
    // The link's target is relative, so it is resolved from the folder that holds the link.
    fs::create_directory_symlink("projects/app", f.file("work"));
    fs::create_directories(f.file("projects/shared"));
    fs::create_directories(f.file("shared"));
    const std::string common = f.file("projects/shared/common.dll");
    writeBytes(common, "current");
    // A decoy for a path worked out from the link's name: work/../shared, shortened as text, leads
    // to this older file, while projects/app/../shared leads to the current one.
    writeBytes(f.file("shared/common.dll"), "older");
    const std::string named = f.file("work/App.pmr");
    const std::string kept = projectFile("kept.pmr");
    controller->addToRecentFiles(named);
    controller->addToRecentFiles(kept);

    // Index 1 is the project under its link name, as kept.pmr was added after it.
    controller->openRecent(1);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(doc->GetPathName(), project);
    // The plain relative path and the one with the project folder's placeholder must come to the
    // same file.
    EXPECT_EQ(doc->HostPathOf("..\\shared\\common.dll").native(), common);
    EXPECT_EQ(doc->HostPathOf("#PROJECTFILEDIR#\\..\\shared\\common.dll").native(), common);
    // The entry has moved to the front and now carries the file's own path instead of the link's.
    EXPECT_EQ(controller->recentFiles(),
              (QStringList{pm::toQString(project), pm::toQString(kept)}));

    // Opens another project in between, so that the checks below cannot pass on what openRecent
    // left behind.
    ASSERT_TRUE(controller->openPath(pm::HostPath::fromNative(kept)));
    ui.answers.push_back(named);
    controller->openProject();
    EXPECT_EQ(doc->GetPathName(), project);
    EXPECT_EQ(doc->HostPathOf("..\\shared\\common.dll").native(), common);
    // Opening by the link name again adds no third entry; the project just returns to the front.
    EXPECT_EQ(controller->recentFiles(),
              (QStringList{pm::toQString(project), pm::toQString(kept)}));
}

// A recent entry that named the project through the author's links (a linked
// folder on its way, a link at its own name) gives way to the path of the
// file, however the project is opened again: from the recent list, from the
// start-up dialog, by File > Open or the command line under that name. The
// list then holds the project once, first, under the file's path.
TEST_F(ProjectFiles, ARecentEntryNamedThroughTheAuthorsLinksGivesWayHoweverTheProjectOpens)
{
    fs::create_directories(f.file("projects/app"));
    const std::string project = projectFile("projects/app/App.pmr");
    const std::string kept = projectFile("kept.pmr");
    fs::create_directory_symlink("projects/app", f.file("work"));
    fs::create_symlink("projects/app/App.pmr", f.file("Linked.pmr"));
    // Each way takes the name to open by. The first ignores it, because that name stands at index
    // 0 of the list.
    const std::function<void(const std::string &)> ways[] = {
        [&](const std::string &) { controller->openRecent(0); },
        [&](const std::string &named) {
            // The option must be 0 for showStartup to show the dialog.
            doc->Workspace().m_Preferences.m_StartupOption = 0;
            EXPECT_TRUE(withDialog(
                [&](QWidget &w) {
                    w.findChild<QRadioButton *>(QStringLiteral("openProject"))->click();
                    auto *list = w.findChild<QListWidget *>(QStringLiteral("recentProjects"));
                    // An exact match shows that the dialog still lists the project under its link
                    // name before it is opened.
                    const auto items = list->findItems(pm::toQString(named), Qt::MatchExactly);
                    ASSERT_EQ(items.size(), 1);
                    list->setCurrentItem(items.front());
                    EXPECT_TRUE(pm::test::clickButton(w, QStringLiteral("OK")));
                },
                [&] { controller->showStartup(); }));
        },
        [&](const std::string &named) {
            ui.answers.push_back(named);
            controller->openProject();
        },
        [&](const std::string &named) {
            // Marks the start as one made with a file, as on the command line, before the path is
            // opened.
            controller->setOpenedWithFile(true);
            EXPECT_TRUE(controller->openPath(pm::HostPath::fromNative(named)));
        },
    };
    const char *wayNames[] = {"File > 1", "the start-up dialog", "File > Open",
                              "the command line"};
    for (const std::string &named : {f.file("work/App.pmr"), f.file("Linked.pmr")}) {
        for (std::size_t way = 0; way < std::size(ways); ++way) {
            SCOPED_TRACE(named + " from " + wayNames[way]);
            (void)doc->OnNewDocument();
            // The profile is written before the controller is built, because the new controller
            // reads its recent list from there. Every round thus starts with the same two entries.
            profile().WriteProfileString("Recent File List", "File1", named);
            profile().WriteProfileString("Recent File List", "File2", kept);
            // Blanks anything an earlier round could have left, so that a third entry afterwards
            // would be a duplicate written in this round.
            profile().WriteProfileString("Recent File List", "File3", "");
            controller = std::make_unique<pm::ProjectFileController>(&window, *doc);
            const auto listed = [&] {
                return pm::toUtf8(controller->recentFiles().join(QLatin1Char('|')));
            };
            // Confirms the starting point: the link name is listed first, so its later absence is
            // the work of the open.
            ASSERT_EQ(listed(), named + "|" + kept);

            ways[way](named);
            EXPECT_TRUE(ui.messages.empty());
            EXPECT_EQ(doc->GetPathName(), project);
            EXPECT_EQ(listed(), project + "|" + kept);
            // The list in memory is right by now; these lines check that the profile, which the
            // next run reads, agrees.
            EXPECT_EQ(profile().GetProfileString("Recent File List", "File1"), project);
            EXPECT_EQ(profile().GetProfileString("Recent File List", "File2"), kept);
            EXPECT_EQ(profile().GetProfileString("Recent File List", "File3"), "");
        }
    }
}

// The document tells nobody of a failed open or save: the commands tell the
// author, in the words and captions the designer has always shown.
TEST_F(ProjectFiles, FailedOpensAndSavesAreToldByTheCommands)
{
    const std::string damaged = f.file("damaged.pmr");
    // The declaration is 21 characters long, so the unclosed element starts at offset 21, and its
    // 13 characters bring the file to the 34 bytes named in the message below.
    writeBytes(damaged, "<?xml version=\"1.0\"?><NotAProject>");
    const struct
    {
        std::string path;
        const char *caption;
        std::string text;
    } rows[] = {
        {f.file("missing.pmr"), "Notice", "Failed to find project file: " + f.file("missing.pmr")},
        {damaged, "Error Loading Document",
         "Invalid XML file: 34 bytes, Element 'NotAProject' at offset 21 not ended."},
    };
    for (const auto &row : rows) {
        ui.messages.clear();
        // Emptied first, so that "Ready" can only have been set during the failed open.
        f.m_app.m_statusText.clear();
        EXPECT_FALSE(controller->openPath(pm::HostPath::fromNative(row.path))) << row.path;
        ASSERT_EQ(ui.messages.size(), 1u) << row.path;
        EXPECT_EQ(ui.messages[0].caption, row.caption);
        EXPECT_EQ(ui.messages[0].text, row.text);
        EXPECT_EQ(f.m_app.m_statusText, "Ready") << "the status bar is ready again";
        EXPECT_EQ(doc->GetPathName(), "");
    }

    // A save where a folder stands: the writer's reason; the project stays modified.
    fs::create_directories(f.file("folder.pmr"));
    doc->SetModifiedFlag(true);
    ui.messages.clear();
    // Only one answer is queued: the first saveAs uses it, and the second finds none and counts as
    // cancelled.
    ui.answers = {f.file("folder.pmr")};
    EXPECT_FALSE(controller->saveAs());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Error Saving Document");
    EXPECT_FALSE(ui.messages[0].text.empty());
    // A failed save must leave the changes marked and the document untitled, or closing could lose
    // them without a question.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetPathName(), "");

    // Cancelling the save dialog tells nothing.
    ui.messages.clear();
    EXPECT_FALSE(controller->saveAs());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ProjectFiles, TheRecentListKeepsSixteenProjectsAcrossRuns)
{
    // Seventeen saves for sixteen places: 0.pmr, the oldest, drops out, leaving 16.pmr first and
    // 1.pmr last.
    for (int i = 0; i < 17; ++i) {
        // With a path set, save() writes straight to it and needs no file dialog.
        doc->SetPathName(pm::HostPath::fromNative(f.file(std::to_string(i) + ".pmr")));
        ASSERT_TRUE(controller->save());
    }
    const QStringList recent = controller->recentFiles();
    ASSERT_EQ(recent.size(), 16);
    EXPECT_EQ(pm::toUtf8(recent.front()), f.file("16.pmr"));
    EXPECT_EQ(pm::toUtf8(recent.back()), f.file("1.pmr"));

    // A second controller on the same document stands in for the next run; it can know the list
    // only through the profile.
    pm::ProjectFileController nextRun(&window, *doc);
    EXPECT_EQ(nextRun.recentFiles(), recent);
}

TEST_F(ProjectFiles, SaveDontSaveAndCancelDecideTheClose)
{
    // Save has to stay last: it leaves the document unmodified, which the check after the loop
    // needs in order to see no question.
    const struct
    {
        const char *answer;
        bool closes;
        bool written;
        const char *why;
    } cases[] = {
        {"Cancel", false, false, "Cancel keeps the window and the changes"},
        {"Don't Save", true, false, "Don't Save closes without writing"},
        {"Save", true, true, "Save writes the project, then closes"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        const std::string path = f.file("project.pmr");
        // Removed before each case, so that the file's existence tells whether this case wrote it.
        fs::remove(path);
        doc->SetPathName(pm::HostPath::fromNative(path));
        doc->SetModifiedFlag(true);
        QSignalSpy closing(controller.get(), &pm::ProjectFileController::closing);
        bool closes = false;
        EXPECT_EQ(answerBox(QString::fromUtf8(c.answer), [&] { closes = controller->queryClose(); }),
                  "Pellmoor: Save changes to project.pmr?");
        EXPECT_EQ(closes, c.closes);
        EXPECT_EQ(fs::exists(path), c.written);
        // Don't Save leaves the modified flag set even though the close goes ahead; only writing
        // clears it.
        EXPECT_EQ(doc->IsModified(), !c.written);
        EXPECT_EQ(closing.count(), 1) << "the layouts are saved before the question";
    }
    // Nothing modified: no question.
    bool closes = false;
    // withDialog gives false when no dialog appeared, so the empty action is never meant to run.
    EXPECT_FALSE(withDialog([](QWidget &) {}, [&] { closes = controller->queryClose(); }));
    EXPECT_TRUE(closes);

    // New after Cancel in the question leaves the project as it was.
    doc->SetModifiedFlag(true);
    bool created = true;
    // The text is not compared here, only that some question was asked before the project would be
    // replaced.
    EXPECT_NE(answerBox(QStringLiteral("Cancel"), [&] { created = controller->createNewProject(false); }),
              "");
    EXPECT_FALSE(created);
    EXPECT_EQ(doc->GetPathName(), f.file("project.pmr"));
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(ProjectFiles, CloseIsRefusedWhileBuildingAndRemovesOnlyItsOwnScratchFolder)
{
    doc->SetBuilding(1);
    QSignalSpy closing(controller.get(), &pm::ProjectFileController::closing);
    bool closes = true;
    EXPECT_EQ(answerBox(QStringLiteral("OK"), [&] { closes = controller->queryClose(); }),
              "Notice: You cannot exit while your setup is being generated.\n"
              "Select Publish | Stop Build to stop the build first.");
    EXPECT_FALSE(closes);
    // The refusal comes before the closing signal, so nothing is told of a close that will not
    // happen.
    EXPECT_EQ(closing.count(), 0);
    doc->SetBuilding(0);

    const std::string temp = f.file("temp");
    fs::create_directories(temp + "/pmrscrn_preview_data/screen");
    writeBytes(temp + "/pmrscrn_preview_data/screen/image.bmp", "x");
    writeBytes(temp + "/other.txt", "x");
    // The trailing slash is deliberate input: the scratch folder must be found under it all the
    // same.
    doc->Workspace().m_Preferences.m_TempFilesFolder = temp + "/";
    EXPECT_TRUE(controller->queryClose());
    EXPECT_FALSE(fs::exists(temp + "/pmrscrn_preview_data"));
    // Only the scratch folder belongs to the program; other files in the temporary folder stay.
    EXPECT_TRUE(fs::exists(temp + "/other.txt"));

    // A scratch folder that is a link to elsewhere: what it leads to stays.
    const std::string elsewhere = f.file("elsewhere");
    fs::create_directories(elsewhere);
    writeBytes(elsewhere + "/keep.txt", "x");
    // The name is free again because the close above removed the real folder. Following this link
    // while deleting would empty a folder elsewhere.
    fs::create_directory_symlink(elsewhere, temp + "/pmrscrn_preview_data");
    EXPECT_TRUE(controller->queryClose());
    EXPECT_TRUE(fs::exists(elsewhere + "/keep.txt"));
}

TEST_F(ProjectFiles, CloseLeavesAPreviewFolderOfSomeoneElseAndRemovesTheUsersOwnBesideIt)
{
    const struct
    {
        const char *why;
        pm::test::OthersFolder kind;
    } rows[] = {
        {"a folder of another user", pm::test::OthersFolder::OwnedByAnother},
        {"a folder every user may write", pm::test::OthersFolder::WritableByAll},
    };
    int run = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        // A new parent folder for each row, so the first row's folders cannot affect the second.
        const std::string temp = f.file("shared" + std::to_string(run++));
        fs::create_directories(temp);
        const std::string planted = temp + "/pmrscrn_preview_data";
        std::string skip;
        // A kind of folder that cannot be made here is reported and passed over, and the other row
        // still runs.
        if (!pm::test::makeOthersFolder(planted, row.kind, skip)) {
            std::printf("skipped %s: %s\n", row.why, skip.c_str());
            continue;
        }
        writeBytes(planted + "/theirs.bmp", "x");
        std::string own;
        {
            pm::PrivateFolder folder;
            // The usual name is taken by a folder that is not the user's own, so a different one
            // has to be given; the check below compares the two names.
            ASSERT_TRUE(pm::takePreviewFolder(temp, folder).ok());
            // The path is copied out because the PrivateFolder ends with this block, while the
            // folder itself is still needed.
            own = folder.path().native();
        }
        ASSERT_NE(own, planted);
        writeBytes(own + "/BWIMG1.BMP", "x");
        doc->Workspace().m_Preferences.m_TempFilesFolder = temp;

        EXPECT_TRUE(controller->queryClose());
        EXPECT_EQ(pm::test::readBytes(planted + "/theirs.bmp"), "x");
        // symlink_status looks at the name itself without following it, so even a dangling link
        // left there would be noticed.
        EXPECT_FALSE(fs::exists(fs::symlink_status(own)));
    }
}

TEST_F(ProjectFiles, TheEndOfASessionSavesWithoutAQuestionAndNeverIntoTheCurrentFolder)
{
    const std::string work = f.file("work");
    fs::create_directories(work);
    doc->SetModifiedFlag(true);
    const std::string written = [&] {
        // Changes the current folder only while the save runs, so a file written by a bare
        // relative name would show up in this empty folder.
        const pm::test::ScopedWorkingDirectory inWork(work);
        return controller->saveForSessionEnd().native();
    }();

    EXPECT_TRUE(fs::is_empty(work)) << "nothing lands in the current folder";
    // An untitled project has no file of its own, so its copy goes to the Autosave folder under
    // the user folder.
    EXPECT_EQ(fs::path(written).parent_path(), fs::path(doc->Folders().GetFolderPath(5)) / "Autosave");
    EXPECT_TRUE(fs::exists(written));
    EXPECT_EQ(doc->GetPathName(), "") << "the project stays untitled";

    // A project with its own file is saved there.
    const std::string own = f.file("own.pmr");
    doc->SetPathName(pm::HostPath::fromNative(own));
    // The path returned is the project's own, not an autosave copy.
    EXPECT_EQ(controller->saveForSessionEnd().native(), own);
    EXPECT_TRUE(fs::exists(own));
    EXPECT_FALSE(doc->IsModified());
    // The save before cleared the modified flag, so the call now writes nothing and returns an
    // empty path.
    EXPECT_EQ(controller->saveForSessionEnd().native(), "") << "nothing left to save";
}

// Two designers on one project: Save over the file the other one saved since
// asks first, with the designer's own question; No keeps this designer's
// changes unsaved, Yes saves over it, and the saves after ask nothing.
TEST_F(ProjectFiles, SavingOverAProjectAnotherDesignerSavedSinceAsksFirst)
{
    const std::string path = projectFile("shared.pmr");
    ASSERT_TRUE(controller->openPath(pm::HostPath::fromNative(path)));
    {
        // A second document plays the other designer: it opens the same file and saves its own
        // description after this one has opened it.
        auto other = f.makeDocument();
        ASSERT_TRUE(other->OnOpenDocument(pm::HostPath::fromNative(path)).ok());
        other->m_Content.m_ProjectData.m_ProjFileDesc = "the other designer's change";
        ASSERT_TRUE(other->DoSave(pm::HostPath::fromNative(path)).ok());
    }
    doc->m_Content.m_ProjectData.m_ProjFileDesc = "this designer's change";
    doc->SetModifiedFlag(true);
    const std::string question =
        "File Changed on Disk: The file \"" + path
        + "\" has changed on disk since it was opened or last saved here: another designer or "
          "program has saved it.\n\nDo you want to save over it? Yes replaces what was saved "
          "there with this project; No keeps your changes here, unsaved.";
    {
        // The wording and the buttons of the real box are wanted here, so the Qt interaction
        // replaces the recording one inside this block.
        pm::QtUserInteraction desktop;
        desktop.setParentWindow(&window);
        const pm::ScopedUserInteraction designer(desktop);
        EXPECT_EQ(answerBox(QStringLiteral("No"), [&] { EXPECT_FALSE(controller->save()); }),
                  question);
        EXPECT_NE(readBytes(path).find("the other designer's change"), std::string::npos);
        EXPECT_TRUE(doc->IsModified()) << "this designer's changes are kept, unsaved";

        // The question comes again because answering No left the difference on disk as it was.
        EXPECT_EQ(answerBox(QStringLiteral("Yes"), [&] { EXPECT_TRUE(controller->save()); }),
                  question);
        EXPECT_NE(readBytes(path).find("this designer's change"), std::string::npos);
        EXPECT_FALSE(doc->IsModified());
    }
    doc->SetModifiedFlag(true);
    // The recording interaction is in force again, so a question asked here would be found in
    // ui.questions. After the Yes, the file on disk is this designer's own save.
    EXPECT_TRUE(controller->save());
    EXPECT_TRUE(ui.questions.empty()) << "this designer's own saves ask nothing";
    EXPECT_TRUE(ui.messages.empty());
}

// The end of a session asks nothing: a project whose file another designer
// saved since goes to an autosave copy in the user folder, and their file
// stays as they saved it.
TEST_F(ProjectFiles, TheEndOfASessionNeverSavesOverAnotherDesignersSave)
{
    const std::string path = projectFile("shared.pmr");
    ASSERT_TRUE(controller->openPath(pm::HostPath::fromNative(path)));
    {
        auto other = f.makeDocument();
        ASSERT_TRUE(other->OnOpenDocument(pm::HostPath::fromNative(path)).ok());
        other->m_Content.m_ProjectData.m_ProjFileDesc = "the other designer's change";
        ASSERT_TRUE(other->DoSave(pm::HostPath::fromNative(path)).ok());
    }
    // Read after the other designer's save, so the comparison at the end shows that not one byte
    // of it was replaced.
    const std::string saved = readBytes(path);
    doc->m_Content.m_ProjectData.m_ProjFileDesc = "this designer's change";
    doc->SetModifiedFlag(true);
    const std::string written = controller->saveForSessionEnd().native();
    EXPECT_EQ(fs::path(written).parent_path(),
              fs::path(doc->Folders().GetFolderPath(5)) / "Autosave");
    // The changes are looked for in the copy, as a path alone would not show that they were kept.
    EXPECT_NE(readBytes(written).find("this designer's change"), std::string::npos);
    EXPECT_EQ(readBytes(path), saved);
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ProjectFiles, APreviousVersionIsOpenedThroughItsCopy)
{
    const std::string current = projectFile("current.pmr");
    const std::string old = f.file("Old.pm7");
    // The content is that of a current project, so it is the .pm7 name that marks the file as an
    // earlier version.
    fs::copy_file(current, old);

    // Cancel in the notice: nothing opens, nothing is copied.
    bool opened = true;
    const std::string notice = answerBox(QStringLiteral("Cancel"), [&] {
        opened = controller->openPath(pm::HostPath::fromNative(old));
    });
    EXPECT_FALSE(opened);
    EXPECT_NE(notice.find("Notice: The project you are opening was created with Pellmoor 7.0"),
              std::string::npos);
    // The notice comes before the dialog that asks for the copy's place, so Cancel leaves no
    // request recorded.
    EXPECT_TRUE(ui.chooseCalls.empty());

    // The place for the converted copy, asked for once the notice is answered with OK.
    ui.answers.push_back(f.file("Converted.pmr"));
    EXPECT_NE(answerBox(QStringLiteral("OK"),
                        [&] { opened = controller->openPath(pm::HostPath::fromNative(old)); }),
              "");
    EXPECT_TRUE(opened);
    EXPECT_EQ(doc->GetPathName(), f.file("Converted.pmr"));
    EXPECT_EQ(controller->recentFiles().front(), pm::toQString(f.file("Converted.pmr")));
    EXPECT_EQ(readBytes(old), readBytes(current)) << "the old file is not changed";
    // The check is queued for when the converted project shows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return doc->m_LuaCheckPending == 0; },
                                pm::test::kEventGuardMs))
        << "the scripts were checked once it opened";

    // Opened from the recent list, its entry stays beside its copy's.
    controller->addToRecentFiles(old);
    ui.answers.push_back(f.file("Again.pmr"));
    EXPECT_NE(answerBox(QStringLiteral("OK"), [&] { controller->openRecent(0); }), "");
    EXPECT_EQ(doc->GetPathName(), f.file("Again.pmr"));
    // The copy goes to the front and the old file stays second, because it still exists and can be
    // converted again.
    EXPECT_EQ(controller->recentFiles().mid(0, 2),
              (QStringList{pm::toQString(f.file("Again.pmr")), pm::toQString(old)}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return doc->m_LuaCheckPending == 0; },
                                pm::test::kEventGuardMs));

    // An unattended run refuses it with -5.
    doc->Application().m_unattended = true;
    // No driver is set up for this call: an unattended run has nobody to answer a box, so the
    // refusal is told through the exit code.
    EXPECT_FALSE(controller->openPath(pm::HostPath::fromNative(old)));
    EXPECT_EQ(doc->Application().m_exitCode, -5);
    doc->Application().m_unattended = false;
}

TEST_F(ProjectFiles, AFileAnImporterClaimsIsConvertedIntoANewProjectAndOpened)
{
    // An importer of "*.xyz" that copies its input over the new project.
    const std::string importers = f.file("Importers");
    fs::create_directories(importers);
    // The shared library and the XML file belong together: the XML names the library and the
    // extension it handles.
    fs::copy_file(PELLMOOR_IMPORTER_CONVERTS, importers + "/fixture.so");
    writeBytes(importers + "/fixture.xml",
               "<PMR7Importer><DLL>fixture.so</DLL><Extension>xyz</Extension>"
               "<Description>Fixture Projects</Description></PMR7Importer>");
    ASSERT_TRUE(doc->Workspace().m_Importers.LoadImporters(importers));
    // Set before the file is written, so that the name can be traced through the import into the
    // opened project.
    doc->m_Content.m_ProjectData.m_ProjFileAuthor = "Imported Author";
    const std::string input = projectFile("Other.xyz");
    (void)doc->OnNewDocument();

    // File > Open offers the format.
    controller->openProject();
    ASSERT_EQ(ui.filters.size(), 1u);
    EXPECT_NE(ui.filters[0].find("Fixture Projects"), std::string::npos);
    EXPECT_NE(ui.filters[0].find("*.xyz"), std::string::npos);

    pm::test::RecordingOutput output;
    controller->setImportOutput(&output);
    const std::string converted = f.file("Converted.pmr");
    // The order counts: the first answer is the file to import, the second the place for the new
    // project.
    ui.answers.push_back(input);
    ui.answers.push_back(converted);
    controller->openProject();
    EXPECT_EQ(doc->GetPathName(), converted);
    // The new document created above did not have this author set by the test, so finding it shows
    // that the content came from the imported file.
    EXPECT_EQ(doc->m_Content.m_ProjectData.m_ProjFileAuthor, "Imported Author");
    EXPECT_FALSE(output.lines.empty()) << "the import is logged";
    EXPECT_EQ(readBytes(input), readBytes(converted)) << "the fixture copies its input";

    // A file no importer claims opens as before.
    const std::string plain = projectFile("plain.pmr");
    EXPECT_TRUE(controller->openPath(pm::HostPath::fromNative(plain)));
    EXPECT_EQ(doc->GetPathName(), plain);
}


} // namespace
