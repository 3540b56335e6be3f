/*
 * Exercises pm::ProjectFileController and CStartupDialog against a real document, real files on
 * disk and a settings profile, covering start-up, opening, recent files, autosave, closing and
 * session end. Calls such as queryClose() block inside a modal dialog, so a test queues its answer
 * first: file choices go into the ui.answers queue, and button presses go to the ModalDriver,
 * whose timer fires inside the dialog's own event loop. Once the call returns, the test checks the
 * document's path and modified flag, the profile, the files and the texts the driver recorded. A
 * question nobody queued an answer for is counted in driver.unexpected, so a zero there proves
 * that no stray dialog appeared.
 */
#include "DocumentFixture.h"

#include "app/CStartupDialog.h"
#include "app/ProjectFileController.h"
#include "foundation/files/SettingsProfile.h"
#include "project/document/CDesignDoc.h"
#include "project/shell/DesignApplication.h"
#include "support/ui/QtTestEnvironment.h"
#include "ui/common/QtText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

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
    std::string chooseFile(std::string_view caption, std::string_view startPath,
                           std::string_view filter, bool) override
    {
        // Recorded before the answer is looked up, so a cancelled dialog counts as a call too. The
        // entry has the form "caption|start path", for example "Open|" followed by the folder.
        chooseCalls.emplace_back(std::string(caption) + "|" + std::string(startPath));
        filters.emplace_back(filter);
        // With no answer queued the result is an empty path, which stands for Cancel; tests cancel
        // a file dialog simply by queuing nothing.
        if (answers.empty())
            return {};
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<std::string> answers;
    std::vector<std::string> chooseCalls;
    std::vector<std::string> filters;
};

// Drives the modal dialogs a command opens: each one that appears gets the
// next action; one that nobody expected is rejected and counted, so a test
// never hangs on a window.
class ModalDriver : public QObject
{
public:
    using Action = std::function<void(QWidget *)>;

    ModalDriver()
    {
        // exec() on a dialog runs a nested event loop, and this timer keeps firing there. That is
        // how the driver gets control while the code under test is still blocked in its call.
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start(5);
    }

    // Must be called before the command that opens the dialog, because the command does not return
    // until the dialog is closed. Actions are used up in the order they were queued.
    void then(Action action) { m_actions.push_back(std::move(action)); }
    void thenPress(QMessageBox::StandardButton button)
    {
        // The assertion returns from this lambda only; it fails the test when the window that
        // appeared is not a message box.
        then([button](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            ASSERT_NE(box, nullptr);
            box->button(button)->click();
        });
    }
    bool allUsed() const { return m_actions.empty(); }

    // Holds "title: text" for each message box seen, expected or not. It grows until a test clears
    // it, so tests that check its size have to account for earlier boxes.
    std::vector<std::string> texts;
    int unexpected = 0;

private:
    void poll()
    {
        QWidget *w = QApplication::activeModalWidget();
        // A dialog stays the active modal widget over many 5 ms ticks. Remembering the one already
        // handled keeps a single window from using up several actions.
        if (!w || w == m_handled)
            return;
        m_handled = w;
        if (auto *box = qobject_cast<QMessageBox *>(w))
            texts.push_back(pm::toUtf8(box->windowTitle() + QStringLiteral(": ") + box->text()));
        if (m_actions.empty()) {
            ++unexpected;
            if (auto *dialog = qobject_cast<QDialog *>(w))
                dialog->reject();
            return;
        }
        // Taken off the queue before it runs, so the queue is already consistent if the action
        // closes the dialog or queues another action.
        Action action = std::move(m_actions.front());
        m_actions.pop_front();
        action(w);
    }

    QTimer m_timer;
    std::deque<Action> m_actions;
    // A QPointer rather than a plain pointer: it turns null when the dialog is destroyed, so a
    // later dialog allocated at the same address is not mistaken for the one already handled.
    QPointer<QWidget> m_handled;
};

// Gives each test a new document, a controller and scripted user answers. Member order matters:
// members are destroyed in reverse, so the controller goes before the window and document it was
// given, and the fixture f, which made the document, goes last.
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
        // Writes the current document under the given name without making that its path: tests
        // that call this still find GetPathName() empty afterwards. EXPECT is used because ASSERT
        // cannot return from a function with a result.
        const std::string path = f.file(name);
        EXPECT_TRUE(doc->WriteProjectFile(path));
        return path;
    }
    pm::SettingsProfile &profile() { return f.m_app.Profile(); }

    pm::test::DocumentFixture f;
    ChoosingInteraction ui;
    pm::ScopedUserInteraction scope{ui};
    std::unique_ptr<CDesignDoc> doc;
    QWidget window;
    std::unique_ptr<pm::ProjectFileController> controller;
    ModalDriver driver;
};

TEST_F(ProjectFiles, TheStartUpDialogListsTheRecentFilesThatStillExist)
{
    const std::string a = projectFile("a.pmr"), c = projectFile("c.pmr"), e = projectFile("e.pmr");
    // File4 is deliberately missing. Reading goes past File2, whose file does not exist, but ends
    // at the empty File4, so File5 is not reached although its file exists.
    profile().WriteProfileString("Recent File List", "File1", a);
    profile().WriteProfileString("Recent File List", "File2", f.file("deleted.pmr"));
    profile().WriteProfileString("Recent File List", "File3", c);
    profile().WriteProfileString("Recent File List", "File5", e);

    CStartupDialog dialog(1, true, profile(), "", nullptr, &window);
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
    // The default of -1 differs from both values the box could store, so getting it back shows
    // that the key was never written.
    EXPECT_EQ(profile().GetProfileInt("StartupOptions", "ShowWizard", -1), -1)
        << "opening writes nothing";
}

TEST_F(ProjectFiles, TheStartUpDialogNeedsAFileToOpenAndKeepsTheWizardChoice)
{
    // Open with nothing listed: the notice, and the dialog stays.
    CStartupDialog open(1, true, profile(), "", nullptr, &window);
    // Shown explicitly because the visibility checks below tell whether the dialog stayed or
    // closed, which needs a window that was visible to begin with.
    open.show();
    driver.thenPress(QMessageBox::Ok);
    // Does not return until the driver has pressed Ok in the notice, which is why the press is
    // queued one line earlier.
    open.accept();
    EXPECT_EQ(driver.texts, std::vector<std::string>{"Notice: Select a file to open."});
    EXPECT_TRUE(open.isVisible());

    // The browse button's choice wins at once.
    ui.answers.push_back(f.file("chosen.pmr"));
    // The path comes from ui.answers and no such file was written, so the dialog accepts the
    // chosen name without needing the file to exist.
    open.findChild<QToolButton *>(QStringLiteral("browse"))->click();
    EXPECT_FALSE(open.isVisible());
    EXPECT_EQ(open.GetSelectedFile(), f.file("chosen.pmr"));

    // New: the wizard box is written as it stands. Help shows the dialog's page.
    CStartupDialog create(0, true, profile(), "", &doc->m_Help, &window);
    create.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Help)->click();
    EXPECT_EQ(doc->m_Help.ShownTopics(), std::vector<std::string>{"PROJECT_WIZARD_START"});
    EXPECT_FALSE(create.findChild<QListWidget *>(QStringLiteral("recentProjects"))->isEnabled());
    create.findChild<QCheckBox *>(QStringLiteral("useWizard"))->setChecked(false);
    create.accept();
    EXPECT_FALSE(create.GetUseWizard());
    EXPECT_EQ(profile().GetProfileInt("StartupOptions", "ShowWizard", -1), 0);
    EXPECT_EQ(driver.unexpected, 0);
}

TEST_F(ProjectFiles, TheStartUpChoiceOpensTheProjectChosenAndRemembersTheOption)
{
    const std::string a = projectFile("a.pmr");
    profile().WriteProfileString("Recent File List", "File1", a);
    // Preference 0 makes showStartup() ask; preference 1 reopens the last project without asking.
    // This is separate from the remembered StartOption in the profile, where 1 means that "open"
    // was chosen.
    doc->m_Preferences.m_StartupOption = 0;
    doc->m_Preferences.m_AutoSaveEnabled = 1;
    doc->m_Preferences.m_AutoSaveInterval = 3;
    const std::string b = projectFile("b.pmr");
    // b is not in the recent list, which holds only a. Ending up with b therefore shows that the
    // browsed file overrides the listed one.
    ui.answers.push_back(b);
    driver.then([](QWidget *w) {
        w->findChild<QRadioButton *>(QStringLiteral("openProject"))->click();
        w->findChild<QToolButton *>(QStringLiteral("browse"))->click();
    });
    controller->showStartup();
    EXPECT_TRUE(driver.allUsed());
    EXPECT_EQ(doc->GetPathName(), b) << "the file chosen with the browse button wins";
    // The browse dialog offers what opens, and no format that does not.
    ASSERT_EQ(ui.filters.size(), 1u);
    EXPECT_EQ(ui.filters[0], doc->m_Importers.GetOpenFilter());
    EXPECT_EQ(ui.filters[0].find("pm6"), std::string::npos);
    EXPECT_EQ(profile().GetProfileInt("Value", "StartOption", -1), 1);
    EXPECT_TRUE(controller->isAutoSaveTimerActive());
    // The preference is in minutes and the timer in milliseconds: 3 * 60000 gives 180000.
    EXPECT_EQ(controller->autoSaveInterval(), 3 * 60000);

    // File > New shows the choice again with "new" preselected and leaves
    // the remembered option alone; Cancel keeps the project.
    bool newPreselected = false;
    // Capturing the local by reference is fine here, since newProject() returns only after the
    // dialog has closed. The remembered option is 1 by now, so finding "new" checked shows that
    // the preselection does not come from it.
    driver.then([&](QWidget *w) {
        newPreselected = w->findChild<QRadioButton *>(QStringLiteral("newProject"))->isChecked();
        static_cast<QDialog *>(w)->reject();
    });
    controller->newProject();
    EXPECT_TRUE(newPreselected);
    EXPECT_EQ(profile().GetProfileInt("Value", "StartOption", -1), 1);
    EXPECT_EQ(doc->GetPathName(), b);
    EXPECT_EQ(driver.unexpected, 0);
}

TEST_F(ProjectFiles, AStartWithAProjectFileShowsNoChoiceAndStartsNoTimer)
{
    doc->m_Preferences.m_StartupOption = 0;
    // Marks the run as started with a project file, so showStartup() skips the question that
    // preference 0 would otherwise bring up. A dialog shown anyway would be rejected by the driver
    // and counted.
    controller->setOpenedWithFile(true);
    controller->showStartup();
    EXPECT_FALSE(controller->isAutoSaveTimerActive());
    EXPECT_EQ(driver.unexpected, 0);

    // A zero interval runs no timer; the last project reopens with option 1.
    const std::string a = projectFile("a.pmr");
    profile().WriteProfileString("Recent File List", "File1", a);
    doc->m_Preferences.m_StartupOption = 1;
    doc->m_Preferences.m_AutoSaveInterval = 0;
    controller->showStartup();
    EXPECT_FALSE(controller->isAutoSaveTimerActive());
    EXPECT_EQ(doc->GetPathName(), a);
}

TEST_F(ProjectFiles, TheAutosaveTimerWritesACopyBesideTheProject)
{
    const std::string path = projectFile("timed.pmr");
    ASSERT_TRUE(doc->OnOpenDocument(path));
    controller->setAutoSaveTimer(2);
    auto *timer = controller->findChild<QTimer *>(QStringLiteral("autoSaveTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 2 * 60000);

    // While a build runs the copy waits.
    timer->start(1);
    doc->SetBuilding(1);
    QTest::qWait(30);
    // The Autosave folder sits beside timed.pmr, since both paths come from f.file(). It does not
    // even exist yet, so the timeouts during the build did nothing on disk.
    EXPECT_FALSE(fs::exists(f.file("Autosave")));
    doc->SetBuilding(0);
    QTest::qWait(30);
    EXPECT_FALSE(fs::is_empty(f.file("Autosave")));

    controller->setAutoSaveTimer(0);
    EXPECT_FALSE(controller->isAutoSaveTimerActive());
}

TEST_F(ProjectFiles, OpenStartsInTheFolderOfTheLastProjectOpened)
{
    const std::string projects = f.file("documents/Projects");
    doc->m_Preferences.m_ProjectsFolder = projects;
    const std::string first = projectFile("first.pmr");

    // Nothing stored yet: the projects folder, made when missing.
    ui.answers.push_back(first);
    // The chosen file lies in the fixture's folder, not in the projects folder where the dialog
    // started. The stored folder must follow the file, which is what the LastFileOpenDir check
    // tells apart.
    controller->openProject();
    EXPECT_TRUE(fs::is_directory(projects));
    EXPECT_EQ(doc->GetPathName(), first);
    EXPECT_EQ(profile().GetProfileString("Defaults", "LastFileOpenDir"), f.m_dir.path());
    // Cancel: the folder is still the last one and nothing changes.
    controller->openProject();
    EXPECT_EQ(ui.chooseCalls, (std::vector<std::string>{"Open|" + projects, "Open|" + f.m_dir.path()}));
    EXPECT_EQ(doc->GetPathName(), first);
}

TEST_F(ProjectFiles, AVanishedRecentFileIsReportedAndDropped)
{
    const std::string kept = projectFile("kept.pmr");
    const std::string gone = projectFile("gone.pmr");
    controller->addToRecentFiles(kept);
    // New entries go to the front, so gone.pmr is now index 0 and kept.pmr index 1.
    controller->addToRecentFiles(gone);
    fs::remove(gone);
    // Created after both additions, so the count of 1 below covers only the removal of the
    // vanished entry.
    QSignalSpy changed(controller.get(), &pm::ProjectFileController::recentFilesChanged);

    controller->openRecent(0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Failed to find project file: " + gone);
    EXPECT_EQ(ui.messages[0].caption, "Notice");
    EXPECT_EQ(controller->recentFiles(), QStringList{pm::toQString(kept)});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(doc->GetPathName(), "") << "nothing was opened";

    // The same index now means kept.pmr, because dropping the vanished entry moved it up from 1 to
    // 0.
    controller->openRecent(0);
    EXPECT_EQ(doc->GetPathName(), kept);

    // A file that is there but does not read as a project leaves the list too.
    const std::string broken = f.file("broken.pmr");
    // The markup breaks off with its elements still open, so the file exists but cannot be read as
    // a project.
    writeBytes(broken, "<PMR7Project><Files>");
    controller->addToRecentFiles(broken);
    controller->openRecent(0);
    EXPECT_EQ(controller->recentFiles(), QStringList{pm::toQString(kept)});
    EXPECT_EQ(ui.messages.size(), 2u) << "the reader's error is shown";
}

TEST_F(ProjectFiles, TheRecentListKeepsSixteenProjectsAcrossRuns)
{
    // Seventeen saves against a limit of sixteen: 0.pmr, the oldest, drops out, leaving 16.pmr at
    // the front and 1.pmr at the back.
    for (int i = 0; i < 17; ++i) {
        doc->SetPathName(f.file(std::to_string(i) + ".pmr"));
        ASSERT_TRUE(controller->save());
    }
    const QStringList recent = controller->recentFiles();
    ASSERT_EQ(recent.size(), 16);
    EXPECT_EQ(pm::toUtf8(recent.front()), f.file("16.pmr"));
    EXPECT_EQ(pm::toUtf8(recent.back()), f.file("1.pmr"));

    // Built while the first controller is still alive, so the list must have been stored as it
    // changed and not only on destruction.
    pm::ProjectFileController nextRun(&window, *doc);
    EXPECT_EQ(nextRun.recentFiles(), recent);
}

TEST_F(ProjectFiles, SaveDontSaveAndCancelDecideTheClose)
{
    const struct
    {
        QMessageBox::StandardButton answer;
        bool closes;
        bool written;
        const char *why;
    } cases[] = {
        {QMessageBox::Cancel, false, false, "Cancel keeps the window and the changes"},
        {QMessageBox::Discard, true, false, "Don't Save closes without writing"},
        {QMessageBox::Save, true, true, "Save writes the project, then closes"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        const std::string path = f.file("project.pmr");
        // The three cases share one path. Removing the file first means that its existence
        // afterwards reflects this pass alone.
        fs::remove(path);
        doc->SetPathName(path);
        doc->SetModifiedFlag(true);
        QSignalSpy closing(controller.get(), &pm::ProjectFileController::closing);
        driver.thenPress(c.answer);
        EXPECT_EQ(controller->queryClose(), c.closes);
        EXPECT_EQ(fs::exists(path), c.written);
        // Only writing clears the modified flag. After Don't Save the close goes ahead with the
        // document still marked as modified.
        EXPECT_EQ(doc->IsModified(), !c.written);
        // The signal comes before the answer is known, so handlers of closing() must cope with a
        // close that is then cancelled.
        EXPECT_EQ(closing.count(), 1) << "the layouts are saved before the question";
        ASSERT_EQ(driver.texts.size(), 1u);
        EXPECT_EQ(driver.texts[0], "Pellmoor: Save changes to project.pmr?");
        driver.texts.clear();
    }
    // Nothing modified: no question.
    EXPECT_TRUE(controller->queryClose());

    // New after Cancel in the question leaves the project as it was.
    doc->SetModifiedFlag(true);
    driver.thenPress(QMessageBox::Cancel);
    EXPECT_FALSE(controller->createNewProject(false));
    EXPECT_EQ(doc->GetPathName(), f.file("project.pmr"));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(driver.unexpected, 0);
}

TEST_F(ProjectFiles, CloseIsRefusedWhileBuildingAndRemovesOnlyItsOwnScratchFolder)
{
    doc->SetBuilding(1);
    QSignalSpy closing(controller.get(), &pm::ProjectFileController::closing);
    driver.thenPress(QMessageBox::Ok);
    EXPECT_FALSE(controller->queryClose());
    EXPECT_EQ(driver.texts, std::vector<std::string>{
                                "Notice: You cannot exit while your setup is being generated.\n"
                                "Select Publish | Stop Build to stop the build first."});
    // The build check comes before everything else in the close: a refused close does not even
    // emit closing().
    EXPECT_EQ(closing.count(), 0);
    doc->SetBuilding(0);

    const std::string temp = f.file("temp");
    fs::create_directories(temp + "/pmrscrn_preview_data/screen");
    writeBytes(temp + "/pmrscrn_preview_data/screen/image.bmp", "x");
    writeBytes(temp + "/other.txt", "x");
    // The folder is set with a trailing slash, and the scratch folder's name is appended to it.
    // Only that subfolder is removed, with its contents; other files in the temp folder may belong
    // to someone else.
    doc->m_Preferences.m_TempFilesFolder = temp + "/";
    EXPECT_TRUE(controller->queryClose());
    EXPECT_FALSE(fs::exists(temp + "/pmrscrn_preview_data"));
    EXPECT_TRUE(fs::exists(temp + "/other.txt"));

    // A scratch folder that is a link to elsewhere: what it leads to stays.
    const std::string elsewhere = f.file("elsewhere");
    fs::create_directories(elsewhere);
    writeBytes(elsewhere + "/keep.txt", "x");
    // Deleting through the link would destroy files outside the temp folder. The check covers the
    // link's target only, not whether the link itself remains.
    fs::create_directory_symlink(elsewhere, temp + "/pmrscrn_preview_data");
    EXPECT_TRUE(controller->queryClose());
    EXPECT_TRUE(fs::exists(elsewhere + "/keep.txt"));
    EXPECT_EQ(driver.unexpected, 0);
}

TEST_F(ProjectFiles, TheEndOfASessionSavesWithoutAQuestionAndNeverIntoTheCurrentFolder)
{
    const std::string work = f.file("work");
    fs::create_directories(work);
    const fs::path previous = fs::current_path();
    // The document is untitled, so a file name without a folder would resolve against the current
    // folder. Moving into an empty one makes such a stray write visible.
    fs::current_path(work);

    doc->SetModifiedFlag(true);
    const std::string written = controller->saveForSessionEnd();
    // Restored before the checks, because the current folder belongs to the whole process and
    // would otherwise carry over into later tests.
    fs::current_path(previous);

    EXPECT_TRUE(fs::is_empty(work)) << "nothing lands in the current folder";
    EXPECT_EQ(fs::path(written).parent_path(), fs::path(doc->Folders().GetFolderPath(5)) / "Autosave");
    EXPECT_TRUE(fs::exists(written));
    EXPECT_EQ(doc->GetPathName(), "") << "the project stays untitled";

    // A project with its own file is saved there.
    const std::string own = f.file("own.pmr");
    doc->SetPathName(own);
    // The modified flag is not set again here, yet this call saves: the copy written for the
    // untitled project did not count as saving it.
    EXPECT_EQ(controller->saveForSessionEnd(), own);
    EXPECT_TRUE(fs::exists(own));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(controller->saveForSessionEnd(), "") << "nothing left to save";
    EXPECT_EQ(driver.unexpected, 0);
}

TEST_F(ProjectFiles, APreviousVersionIsOpenedThroughItsCopy)
{
    const std::string current = projectFile("current.pmr");
    const std::string old = f.file("Old.pm7");
    // The bytes are those of a current project, so it is the .pm7 name that gets the file treated
    // as a previous version.
    fs::copy_file(current, old);

    // Cancel in the notice: nothing opens, nothing is copied.
    driver.thenPress(QMessageBox::Cancel);
    EXPECT_FALSE(controller->openPath(old));
    ASSERT_EQ(driver.texts.size(), 1u);
    EXPECT_NE(driver.texts[0].find("created with Pellmoor 7.0"), std::string::npos);
    // The question where to put the copy comes only after the notice is accepted, so cancelling
    // the notice opens no file dialog.
    EXPECT_TRUE(ui.chooseCalls.empty());

    ui.answers.push_back(f.file("Converted.pmr"));
    driver.thenPress(QMessageBox::Ok);
    EXPECT_TRUE(controller->openPath(old));
    EXPECT_EQ(doc->GetPathName(), f.file("Converted.pmr"));
    EXPECT_EQ(controller->recentFiles().front(), pm::toQString(f.file("Converted.pmr")));
    EXPECT_EQ(readBytes(old), readBytes(current)) << "the old file is not changed";
    // Runs the event loop for a moment, so that work left for after the opening can finish before
    // the pending flag is read.
    QTest::qWait(20);
    EXPECT_EQ(doc->m_LuaCheckPending, 0) << "the scripts were checked once it opened";

    // An unattended run refuses it with -5.
    doc->Application().m_unattended = true;
    EXPECT_FALSE(controller->openPath(old));
    EXPECT_EQ(doc->Application().m_exitCode, -5);
    doc->Application().m_unattended = false;
    EXPECT_EQ(driver.unexpected, 0);
}

} // namespace
