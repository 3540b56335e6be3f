/*
 * Takes the publish wizard from the build command to its last page and checks the output, the log,
 * the status bar and whether the project is marked as changed. SampleFrame opens a copy of the
 * sample project; its build() triggers the command, takes the first configuration and hands the
 * running wizard to the test's script. Leaving the output page starts the build, and the build
 * itself moves the wizard on to the finished page. Many tests put a runner in place of the real
 * build, and its return value decides what the wizard reports. Widgets are read inside the script,
 * while the wizard is open.
 */
#include "support/ScriptedAnswers.h"
#include "support/TestSupport.h"
#include "document/DocumentFixture.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"

#include "desktop/designer/CMainFrame.h"
#include "desktop/designer/CSelectBuildConfiguration.h"
#include "desktop/designer/publish/CPublishWizard.h"
#include "builder/pipeline/CSetupBuilderGUI.h"
#include "builder/pipeline/CSetupBuilderWizard.h"
#include "document/CDesignDoc.h"
#include "project/build/CBuildConfig.h"
#include "project/shell/DesignApplication.h"
#include "desktop/common/controls/CHistoryEdit.h"
#include "desktop/common/controls/CPMREdit.h"
#include "desktop/designer/Designer.h"
#include "desktop/common/interaction/ProgramIcon.h"

#include "foundation/files/CDirectoryManager.h"
#include "foundation/files/SettingsProfile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace {

namespace fs = std::filesystem;
using pm::test::ModalDialogDriver;
using pm::test::ScriptedAnswers;

// Gives null for a dialog of another type, which the callers test for.
CPublishWizard *wizardOf(QWidget &dialog)
{
    return qobject_cast<CPublishWizard *>(&dialog);
}

// Keeps the event loop running until the page is reached, and returns false at the time limit. It
// is needed where the wizard moves by itself, as from the building page to the finished page.
bool waitForPage(CPublishWizard &wizard, int page)
{
    return QTest::qWaitFor([&] { return wizard.currentId() == page; }, pm::test::kEventGuardMs);
}

// Next (or the build's own move) until the wizard shows `page`.
void clickNext(CPublishWizard &wizard)
{
    // Clicks once, on the button that fits the page: on a commit page QWizard shows Commit where
    // Next would be. The page reached is not checked, so the helper also serves for steps the
    // wizard refuses.
    QAbstractButton *next = wizard.currentPage()->isCommitPage()
                                ? wizard.button(QWizard::CommitButton)
                                : wizard.button(QWizard::NextButton);
    ASSERT_TRUE(next->isEnabled());
    pm::test::clickAsUser(*next);
}

// The sample project, copied into the test's folder, in a main window over
// the build tree's data; F7 takes the publish wizard, as by default.
struct SampleFrame
{
    SampleFrame()
    {
        // The project is opened from a copy, so changes and build output stay out of the source
        // tree.
        fs::copy(PELLMOOR_SOURCE_DIR "/samples", dir.file("project"), fs::copy_options::recursive);
        // When this hook is called, waiting events are handled, so that queued clicks, keys and
        // repaints get through.
        ui.onResponsive = [] { QCoreApplication::processEvents(); };
        pm::useDesignerIcons();
        EXPECT_TRUE(doc->OnOpenDocument(pm::HostPath::fromNative(dir.file("project/Sample.pmr"))).ok());
        EXPECT_EQ(doc->Workspace().m_Preferences.m_BuildWithWizard, 1) << "the wizard is the default";
        // Settings the tests count on: status reports during the build are on, the output folder
        // does not open by itself at the end, and temporary files stay inside the test's folder.
        doc->Workspace().m_Preferences.m_AutoSaveEnabled = 0;
        doc->Workspace().m_Preferences.m_ReportStatusDuringBuild = 1;
        doc->Workspace().m_Preferences.m_OpenFolderAfterBuild = 0;
        doc->Workspace().m_Preferences.m_TempFilesFolder = dir.file("temp");
        fs::create_directories(dir.file("temp"));
        // Whichever configuration is built writes into the test's folder. The output folder is not
        // created here; a test that needs a file in it beforehand creates it first.
        for (const auto &config : doc->m_Content.m_BuildConfigs.GetConfigs())
            config->m_OutputFolder = dir.file("output");
        frame = std::make_unique<CMainFrame>(CMainFrame::Environment{*doc, app.Profile(), {}});
        frame->RestoreWindowPlacement();
        QApplication::processEvents();
    }
    // Returns a reference into the project's own list, so a change by the wizard is seen on the
    // next call. The name has to be that of a configuration in the project.
    CBuildConfig &config(const char *name)
    {
        return *doc->m_Content.m_BuildConfigs.FindConfig(name);
    }
    // F7, the first configuration taken, and `drive` given the wizard.
    void build(std::function<void(CPublishWizard &)> drive, int timeoutMs = 120000)
    {
        // Two dialogs follow each other, the configuration choice and then the wizard. The
        // wizard's driver is made by the first script but declared here, so that it is still alive
        // when that script has returned. The default limit of 120000 ms leaves two minutes for a
        // real build.
        std::unique_ptr<ModalDialogDriver> wizardDriver;
        ModalDialogDriver choice([&](QWidget &dialog) {
            auto *select = qobject_cast<CSelectBuildConfiguration *>(&dialog);
            ASSERT_NE(select, nullptr);
            select->Combo()->setCurrentIndex(0);
            // Made before accept(), because the wizard opens once the choice has been taken.
            wizardDriver = std::make_unique<ModalDialogDriver>(
                [&](QWidget &wizard) {
                    ASSERT_NE(wizardOf(wizard), nullptr);
                    drive(*wizardOf(wizard));
                },
                timeoutMs);
            select->accept();
        });
        // The call comes back after both dialogs are done, so `drive` and the locals captured by
        // reference stay valid for as long as the scripts use them.
        frame->action(pm::ID_BUILD)->trigger();
        ASSERT_TRUE(choice.ran());
        // A null driver means that the choice script stopped before making it. The assertions
        // return from build() alone, so the calling test still goes on to its own checks.
        ASSERT_TRUE(wizardDriver && wizardDriver->ran());
        EXPECT_FALSE(wizardDriver->timedOut());
    }

    // The order carries the dependencies: the folder manager uses paths below `dir`, the override
    // and the document refer to `folders`, and the interaction scope refers to `ui`. The window is
    // last and so is destroyed first, before the document it works on.
    pm::test::TempDir dir;
    CDirectoryManager folders{CDirectoryManager::Roots{PELLMOOR_BINARY_DIR "/data",
                                                       dir.file("user"), dir.file("documents")}};
    pm::ScopedOverride<CDirectoryManager> inUse{folders};
    ScriptedAnswers ui;
    pm::ScopedUserInteraction scope{ui};
    pm::HeadlessApplication app;
    std::unique_ptr<CDesignDoc> doc =
        std::make_unique<CDesignDoc>(CDesignDoc::Environment{app, folders});
    std::unique_ptr<CMainFrame> frame;
};

TEST(PublishWizardWindow, F7TakesTheWizardOnlyWithBuildWithWizard)
{
    // The same steps run with the preference on and off, each time over a fresh document and
    // window, so the first pass cannot influence the second.
    for (const int withWizard : {1, 0}) {
        SCOPED_TRACE(withWizard);
        pm::test::DocumentFixture f;
        ScriptedAnswers ui;
        const pm::ScopedUserInteraction scope(ui);
        pm::IniSettingsProfile profile(f.file("AppData.ini"));
        std::unique_ptr<CDesignDoc> doc = f.makeDocument();
        doc->OnNewDocument();
        doc->Workspace().m_Preferences.m_BuildWithWizard = withWizard;
        doc->Workspace().m_Preferences.m_BuildConfirm = 0;
        CMainFrame frame(CMainFrame::Environment{*doc, profile, {}});
        frame.RestoreWindowPlacement();
        QApplication::setActiveWindow(&frame);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame, pm::test::kEventGuardMs));
        int interactiveBuilds = 0;
        // Counts the builds that start without the wizard; nothing is really built.
        frame.setBuildRunner([&](CSetupBuilderGUI &, CPMR7BuildSettings &) {
            ++interactiveBuilds;
            return 0;
        });
        QString caption;
        // -1 is no page and 0 means not building, so the checks for the wizard fail if the script
        // did not fill these in.
        int page = -1;
        int building = 0;
        ModalDialogDriver driver([&](QWidget &dialog) {
            caption = dialog.windowTitle();
            // With a dialog of another type the page stays at -1, and the check for MediaType
            // fails.
            if (CPublishWizard *wizard = wizardOf(dialog))
                page = wizard->currentId();
            building = doc->IsBuilding();
        });
        pm::test::pressKey(frame, Qt::Key_F7);
        EXPECT_EQ(driver.ran(), withWizard == 1);
        if (withWizard == 1) {
            EXPECT_EQ(caption, QStringLiteral("Publish Wizard"));
            EXPECT_EQ(page, CPublishWizard::MediaType);
            EXPECT_EQ(building, 1) << "the building flag is set while the wizard runs";
        }
        // One way or the other is taken, not both: 0 interactive builds with the wizard, 1 without
        // it. After either, the building flag is down again and the project is unmarked.
        EXPECT_EQ(interactiveBuilds, withWizard == 1 ? 0 : 1);
        EXPECT_EQ(doc->IsBuilding(), 0);
        EXPECT_FALSE(doc->IsModified());
    }
}

TEST(PublishWizardWindow, TheSampleBuildsThroughTheWizardAndSavesItsLog)
{
    SampleFrame t;
    std::string result;
    std::string logLine;
    bool progressMoved = false;
    bool openEnabled = false;
    // No runner is set, so this goes through the real build and writes a real setup.exe.
    t.build([&](CPublishWizard &wizard) {
        EXPECT_FALSE(wizard.button(QWizard::BackButton)->isVisible());
        clickNext(wizard);
        ASSERT_EQ(wizard.currentId(), CPublishWizard::OutputLocation);
        EXPECT_EQ(wizard.OutputPage()->FolderEdit()->text().toStdString(), t.dir.file("output"));
        // Starts the build. The wizard then changes pages when the build does, hence the wait
        // instead of another click.
        clickNext(wizard);
        ASSERT_TRUE(waitForPage(wizard, CPublishWizard::Finished));
        // Copied into locals while the wizard is open, because the comparisons follow after it has
        // closed.
        progressMoved = wizard.BuildingPage()->Progress()->value() > 0;
        logLine = wizard.BuildingPage()->Log()->toPlainText().toStdString();
        result = wizard.FinishedPage()->Result()->toPlainText().toStdString();
        openEnabled = wizard.FinishedPage()->OpenFolder()->isEnabled();
        EXPECT_FALSE(wizard.button(QWizard::BackButton)->isVisible()) << "no way back";
        // The log is saved before Finish, since Finish closes the wizard and its button with it.
        pm::test::clickAsUser(*wizard.FinishedPage()->SaveLogButton());
        pm::test::clickAsUser(*wizard.button(QWizard::FinishButton));
    });
    // rfind with the start position 0 can match at the very beginning alone, so the comparison
    // with 0 means "begins with".
    EXPECT_EQ(result.rfind("Build completed successfully.:\n", 0), 0u) << result;
    EXPECT_NE(result.find("Build Summary:"), std::string::npos) << result;
    EXPECT_NE(logLine.find("Build completed successfully - 0 Error(s)"), std::string::npos);
    EXPECT_TRUE(progressMoved);
    EXPECT_TRUE(openEnabled);
    EXPECT_TRUE(fs::exists(t.dir.file("output/setup.exe")));
    // The text after << is evaluated when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(t.ui.messages.empty()) << t.ui.messages.front().text;

    // The log went into the output folder under the project's name and the time.
    std::vector<std::string> logs;
    for (const auto &entry : fs::directory_iterator(t.dir.file("output"))) {
        if (entry.path().extension() == ".txt")
            logs.push_back(entry.path().filename().string());
    }
    ASSERT_EQ(logs.size(), 1u);
    // Anchored at both ends: the project's name, a date as two, two and four digits, and a time as
    // three pairs. The pattern does not say which pair is the day and which the month.
    const QRegularExpression pattern(
        QStringLiteral("^Sample_\\d\\d-\\d\\d-\\d{4}_\\d\\d-\\d\\d-\\d\\d\\.txt$"));
    EXPECT_TRUE(pattern.match(QString::fromStdString(logs[0])).hasMatch()) << logs[0];
    const std::string saved = pm::test::readBytes(t.dir.file("output/" + logs[0]));
    EXPECT_NE(saved.find("Build completed successfully - 0 Error(s)"), std::string::npos);
    ASSERT_EQ(t.ui.openedDocuments.size(), 1u) << "the saved log is shown";
    EXPECT_EQ(t.ui.openedDocuments[0], t.dir.file("output/" + logs[0]));

    EXPECT_EQ(t.doc->IsBuilding(), 0);
    EXPECT_FALSE(t.doc->IsModified()) << "nothing was changed in the wizard";
}

TEST(PublishWizardWindow, CancelLeavesTheProjectUnchangedAndUnmarked)
{
    // Cancel on the output page, and Cancel on the finished page after the
    // build stored the new choices into the configuration.
    for (const bool afterBuild : {false, true}) {
        SCOPED_TRACE(afterBuild ? "after the build" : "before the build");
        SampleFrame t;
        // The undo count and the output folder are noted before the wizard runs, as the state that
        // Cancel has to bring back.
        const std::size_t checkpoints = t.doc->Project().GetUndoSnapshotCount();
        const std::string folderBefore = t.config("Default").m_OutputFolder;
        std::vector<std::string> refusals;
        t.build([&](CPublishWizard &wizard) {
            CPublishWizardMediaType &media = *wizard.MediaPage();
            // The button's id is the same value that the build later stores in m_SegmentSizeMode,
            // so kCustomMedium serves for the click here and for the check further down.
            media.Media()->button(pm::kCustomMedium)->click();
            EXPECT_TRUE(media.SizeEdit()->isEnabled());
            media.UnitCombo()->setCurrentIndex(2);
            // With the third unit chosen, 2049 is refused as too large, 0 and -3 as not above
            // zero, and 2048 goes through. That makes three refusals and then one move to the
            // output page.
            for (const char *size : {"2049", "0", "-3", "2048"}) {
                media.SizeEdit()->setText(QString::fromLatin1(size));
                clickNext(wizard);
            }
            // Collected before the page is checked, so that the messages are still there to
            // compare if that check ends the script.
            for (const auto &message : t.ui.messages)
                refusals.push_back(message.text);
            ASSERT_EQ(wizard.currentId(), CPublishWizard::OutputLocation);
            wizard.OutputPage()->FolderEdit()->setText(
                QString::fromStdString(t.dir.file("elsewhere")));
            if (afterBuild) {
                clickNext(wizard);
                ASSERT_TRUE(waitForPage(wizard, CPublishWizard::Finished));
                EXPECT_EQ(t.config("Default").m_SegmentSizeMode, pm::kCustomMedium)
                    << "the build took the choices";
            }
            pm::test::clickAsUser(*wizard.button(QWizard::CancelButton));
        });
        const std::vector<std::string> expected = {"Custom size must be less than 2 GB",
                                                   "Custom size must be greater than 0 bytes.",
                                                   "Custom size must be greater than 0 bytes."};
        EXPECT_EQ(refusals, expected);
        // In both passes the configuration is back at its old values, and neither an undo step nor
        // a change mark remains.
        EXPECT_EQ(t.config("Default").m_SegmentSizeMode, CBuildConfig::SegmentsNone);
        EXPECT_EQ(t.config("Default").m_OutputFolder, folderBefore);
        EXPECT_FALSE(t.doc->IsModified());
        EXPECT_EQ(t.doc->Project().GetUndoSnapshotCount(), checkpoints);
        EXPECT_EQ(t.doc->IsBuilding(), 0);
    }
}

TEST(PublishWizardWindow, FinishWithChangedSettingsMarksTheProject)
{
    SampleFrame t;
    const std::size_t checkpoints = t.doc->Project().GetUndoSnapshotCount();
    // Takes the place of the build. Returning 0 counts as success, so the finished page offers to
    // open the folder although nothing was built.
    t.frame->setPublishBuildRunner([](CSetupBuilderWizard &builder, CPMR7BuildSettings &) {
        builder.AddLine("> built");
        return 0;
    });
    t.build([&](CPublishWizard &wizard) {
        clickNext(wizard);
        wizard.OutputPage()->FileNameEdit()->setText(QStringLiteral("other.exe"));
        clickNext(wizard);
        ASSERT_TRUE(waitForPage(wizard, CPublishWizard::Finished));
        // Not ticked at first because SampleFrame sets m_OpenFolderAfterBuild to 0. The click
        // turns the choice on, and after Finish it is found in the preferences.
        EXPECT_FALSE(wizard.FinishedPage()->OpenFolder()->isChecked());
        pm::test::clickAsUser(*wizard.FinishedPage()->OpenFolder());
        pm::test::clickAsUser(*wizard.button(QWizard::FinishButton));
    });
    EXPECT_EQ(t.config("Default").m_Filename, "other.exe");
    EXPECT_EQ(t.doc->Workspace().m_Preferences.m_OpenFolderAfterBuild, 1) << "the choice is kept";
    EXPECT_EQ(t.ui.openedDocuments, std::vector<std::string>{t.dir.file("output")})
        << "the output folder opens";
    EXPECT_TRUE(t.doc->IsModified());
    // Finish with a change adds one undo step, where Cancel adds none.
    EXPECT_EQ(t.doc->Project().GetUndoSnapshotCount(), checkpoints + 1);
}

TEST(PublishWizardWindow, OverwriteYesKeepsTheOldSetupUntilTheBuild)
{
    SampleFrame t;
    fs::create_directories(t.dir.file("output"));
    pm::test::writeBytes(t.dir.file("output/setup.exe"), "the previous setup");
    // One answer for each time the output page is left: No keeps the wizard there, Yes lets the
    // build start.
    t.ui.answers = {false, true};
    std::string duringBuild;
    // Reads the old file at the moment the build runs, which shows whether Yes alone has touched
    // it. The runner then fails with a non-zero code and writes nothing, so the old setup must
    // still be there at the end too.
    t.frame->setPublishBuildRunner([&](CSetupBuilderWizard &, CPMR7BuildSettings &) {
        duringBuild = pm::test::readBytes(t.dir.file("output/setup.exe"));
        return 7005;
    });
    int pageAfterNo = -1;
    t.build([&](CPublishWizard &wizard) {
        // The first click leaves the media page. The second raises the question that gets No, and
        // the third raises it again and gets Yes.
        clickNext(wizard);
        clickNext(wizard);
        pageAfterNo = wizard.currentId();
        clickNext(wizard);
        ASSERT_TRUE(waitForPage(wizard, CPublishWizard::Finished));
        EXPECT_FALSE(wizard.FinishedPage()->OpenFolder()->isEnabled())
            << "a failed build opens no folder";
        EXPECT_EQ(wizard.FinishedPage()->Result()->toPlainText().toStdString(), "Build failed.\n");
    });
    ASSERT_EQ(t.ui.questions.size(), 2u);
    EXPECT_EQ(t.ui.questions[0].caption, "Output File Exists");
    EXPECT_EQ(pageAfterNo, CPublishWizard::OutputLocation) << "No stays on the page";
    EXPECT_EQ(duringBuild, "the previous setup") << "Yes deleted nothing";
    EXPECT_EQ(pm::test::readBytes(t.dir.file("output/setup.exe")), "the previous setup");
}

TEST(PublishWizardWindow, ALogThatCannotBeWrittenIsReported)
{
    SampleFrame t;
    // A folder below a regular file: nothing can be created there.
    pm::test::writeBytes(t.dir.file("plain"), "x");
    // The runner below reports success, so the refusal comes from the save alone: the output
    // folder lies under a regular file and cannot be created.
    for (const auto &config : t.doc->m_Content.m_BuildConfigs.GetConfigs())
        config->m_OutputFolder = t.dir.file("plain/sub");
    t.frame->setPublishBuildRunner([](CSetupBuilderWizard &builder, CPMR7BuildSettings &) {
        builder.AddLine("> built");
        return 0;
    });
    t.build([&](CPublishWizard &wizard) {
        clickNext(wizard);
        clickNext(wizard);
        ASSERT_TRUE(waitForPage(wizard, CPublishWizard::Finished));
        pm::test::clickAsUser(*wizard.FinishedPage()->SaveLogButton());
    });
    ASSERT_EQ(t.ui.messages.size(), 1u);
    EXPECT_EQ(t.ui.messages[0].caption, "Error");
    // The fixed beginning is compared; what follows the line break is left open and shown if the
    // check fails.
    EXPECT_EQ(t.ui.messages[0].text.rfind("The build log could not be saved:\n", 0), 0u)
        << t.ui.messages[0].text;
    EXPECT_TRUE(t.ui.openedDocuments.empty());
}

// The wizard that runs the build (it blocks no window meanwhile).
CPublishWizard *buildingWizard()
{
    // All top-level windows are searched, because a window that blocks no other is not found as
    // the active modal one. A wizard that exists but is hidden is passed over, and null is
    // returned when none is on screen.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *wizard = qobject_cast<CPublishWizard *>(window); wizard && wizard->isVisible())
            return wizard;
    }
    return nullptr;
}

TEST(PublishWizardWindow, TheStatusBarSaysWhatTheWizardsBuildDoes)
{
    SampleFrame t;
    std::string duringBuild;
    t.frame->setPublishBuildRunner([&](CSetupBuilderWizard &builder, CPMR7BuildSettings &) {
        // The line is added first, and pumping the messages then gives the status bar the chance
        // to show it. The text is read inside the runner because "Ready" has replaced it when the
        // command ends.
        builder.AddLine("> Compressing readme.txt");
        builder.PumpMessages();
        duringBuild = t.frame->StatusMessage().toStdString();
        return 0;
    });
    t.build([&](CPublishWizard &wizard) {
        clickNext(wizard);
        clickNext(wizard);
        ASSERT_TRUE(waitForPage(wizard, CPublishWizard::Finished));
        pm::test::clickAsUser(*wizard.button(QWizard::FinishButton));
    });
    EXPECT_EQ(duringBuild, "Building: > Compressing readme.txt");
    EXPECT_EQ(t.frame->StatusMessage().toStdString(), "Ready") << "once the command ended";
}

TEST(PublishWizardWindow, StopBuildAndItsKeyReachTheWizardsBuild)
{
    // The ways to Stop Build must lead to the same question and the same end. Each `stop` is given
    // both windows and uses the one it needs.
    const struct
    {
        const char *row;
        // Given the main window and the wizard: the user's way to Stop Build.
        std::function<void(CMainFrame &, CPublishWizard &)> stop;
        const char *question;
    } rows[] = {
        {"Ctrl+F7 in the wizard",
         [](CMainFrame &, CPublishWizard &wizard) {
             pm::test::pressKey(wizard, Qt::Key_F7, Qt::ControlModifier);
         },
         "Are you sure that you want to abort the build?"},
        {"Ctrl+F7 in the main window",
         [](CMainFrame &frame, CPublishWizard &) {
             pm::test::pressKey(frame, Qt::Key_F7, Qt::ControlModifier);
         },
         "Are you sure that you want to abort the build?"},
        {"Publish > Stop Build",
         [](CMainFrame &frame, CPublishWizard &) {
             QMenuBar *bar = frame.menuBar();
             QMenu *publish = nullptr;
             // The menu is found by its object name, so the title shown to the user plays no part.
             for (QAction *title : bar->actions()) {
                 if (title->menu() && title->menu()->objectName() == QStringLiteral("Publish"))
                     publish = title->menu();
             }
             ASSERT_NE(publish, nullptr);
             pm::test::clickAsUser(*bar, bar->actionGeometry(publish->menuAction()).center());
             // The menu has to be open before the entry is clicked, since the click goes to the
             // place the entry takes up in the visible menu.
             ASSERT_TRUE(QTest::qWaitFor([publish] { return publish->isVisible(); },
                                         pm::test::kEventGuardMs));
             QAction *stop = frame.action(pm::ID_STOP_BUILD);
             ASSERT_TRUE(stop->isEnabled());
             pm::test::clickAsUser(*publish, publish->actionGeometry(stop).center());
         },
         "Are you sure that you want to abort the build?"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.row);
        SampleFrame t;
        bool stopEnabled = false;
        // Stays -1 until the runner sets it, so a runner that was not reached cannot pass for a
        // stopped build.
        int result = -1;
        t.frame->setPublishBuildRunner([&](CSetupBuilderWizard &builder, CPMR7BuildSettings &) {
            stopEnabled = t.frame->action(pm::ID_STOP_BUILD)->isEnabled();
            CPublishWizard *wizard = buildingWizard();
            EXPECT_NE(wizard, nullptr);
            if (wizard == nullptr)
                return 0;
            // Queued and not called here, so that the stop arrives through the event loop while
            // the loop below keeps the build running, as a user's key or click would. With the
            // wizard as its context, the timer is dropped if the wizard is destroyed first.
            QTimer::singleShot(0, wizard, [&t, &row, wizard] { row.stop(*t.frame, *wizard); });
            // The build runs until it is stopped; the deadline only guards
            // against a hang.
            const QDeadlineTimer guard(pm::test::kEventGuardMs);
            while (!builder.IsCancelled() && !guard.hasExpired()) {
                builder.PumpMessages();
                QTest::qWait(1);
            }
            // The wizard turns 1000 into "Build aborted."; a result of 0 would count as a
            // successful build.
            result = builder.IsCancelled() ? 1000 : 0;
            return result;
        });
        std::string shown;
        t.build([&](CPublishWizard &wizard) {
            clickNext(wizard);
            clickNext(wizard);
            ASSERT_TRUE(waitForPage(wizard, CPublishWizard::Finished));
            shown = wizard.FinishedPage()->Result()->toPlainText().toStdString();
            pm::test::clickAsUser(*wizard.button(QWizard::FinishButton));
        });
        EXPECT_TRUE(stopEnabled) << "Stop Build is open while the wizard builds";
        EXPECT_EQ(result, 1000) << "the build was stopped";
        EXPECT_EQ(shown, "Build aborted.\n");
        // No answers are scripted in this test, and the build still stops, so the question was
        // taken as answered with Yes.
        ASSERT_FALSE(t.ui.questions.empty());
        EXPECT_EQ(t.ui.questions.back().text, row.question);
        EXPECT_EQ(t.doc->IsBuilding(), 0);
    }
}

// The last line of a build's log.
std::string lastLine(const QString &log)
{
    // The line break at the end of the log would give an empty last part. With empty parts
    // skipped, "a\nb\n" gives "b", and a log without any text gives an empty string.
    const QStringList lines = log.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? std::string() : lines.last().trimmed().toStdString();
}

// Once a build the author stopped has ended, the status bar shows what it
// shows after a build that failed: the build's last line, with the publish
// wizard (while it shows its last page and after) as without it; neither
// "Ready" nor the running build's "Building: ...".
TEST(PublishWizardWindow, AStoppedBuildEndsInTheStatusBarAsAFailedOneWithAndWithoutTheWizard)
{
    const struct
    {
        const char *row;
        bool wizard;
        bool stop; // else the program to run before the build is missing
    } rows[] = {
        {"stopped, with the wizard", true, true},
        {"stopped, without the wizard", false, true},
        {"failed, with the wizard", true, false},
        {"failed, without the wizard", false, false},
    };
    // The closing texts, grouped by whether the build was stopped or failed. A set keeps equal
    // texts once, so a single entry at the end shows that the runs with and without the wizard
    // closed alike.
    std::map<bool, std::set<std::string>> endings;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.row);
        SampleFrame t;
        t.doc->Workspace().m_Preferences.m_BuildWithWizard = row.wizard ? 1 : 0;
        t.doc->Workspace().m_Preferences.m_BuildConfirm = 0;
        if (!row.stop) {
            for (const auto &config : t.doc->m_Content.m_BuildConfigs.GetConfigs())
                config->m_PreBuildProg = t.dir.file("no-such-program");
        }
        // The author presses Ctrl+F7 in the main window at the build's first
        // line and answers Yes.
        const auto stopSoon = [&t, &row] {
            // Queued so that the key arrives when the running build lets events through. Sent at
            // once, it would come before Build has started.
            if (row.stop)
                QTimer::singleShot(0, t.frame.get(), [&t] {
                    pm::test::pressKey(*t.frame, Qt::Key_F7, Qt::ControlModifier);
                });
        };
        // Both runners go on to the real Build and just add the key press. The preference set
        // above decides which of them the command uses.
        t.frame->setPublishBuildRunner(
            [&](CSetupBuilderWizard &builder, CPMR7BuildSettings &settings) {
                stopSoon();
                return builder.Build(&settings);
            });
        t.frame->setBuildRunner([&](CSetupBuilderGUI &builder, CPMR7BuildSettings &settings) {
            stopSoon();
            return builder.Build(&settings);
        });
        std::string log;
        std::string onLastPage;
        if (row.wizard) {
            t.build([&](CPublishWizard &wizard) {
                clickNext(wizard);
                clickNext(wizard);
                ASSERT_TRUE(waitForPage(wizard, CPublishWizard::Finished));
                // Read before Finish, while the last page is still open, to show that the running
                // build's text has already given way by then.
                onLastPage = t.frame->StatusMessage().toStdString();
                log = lastLine(wizard.BuildingPage()->Log()->toPlainText());
                pm::test::clickAsUser(*wizard.button(QWizard::FinishButton));
            });
            EXPECT_EQ(onLastPage, log) << "the build has ended; the wizard shows its last page";
        } else {
            ModalDialogDriver choice([](QWidget &dialog) {
                auto *select = qobject_cast<CSelectBuildConfiguration *>(&dialog);
                ASSERT_NE(select, nullptr);
                select->Combo()->setCurrentIndex(0);
                select->accept();
            });
            // Without the wizard the configuration choice is the one dialog to drive. The key
            // press returns after the build has ended, so the log can be read from the Output pane
            // right away.
            pm::test::pressKey(*t.frame, Qt::Key_F7);
            EXPECT_TRUE(choice.ran());
            log = lastLine(t.frame->OutputEdit()->toPlainText());
        }
        if (row.stop) {
            ASSERT_FALSE(t.ui.questions.empty());
            EXPECT_EQ(t.ui.questions.back().text, "Are you sure that you want to abort the build?");
            const std::string counts = " - 1 Error(s), 0 Warning(s)";
            // The size is compared first: sizes are unsigned, so with a shorter log the
            // subtraction would wrap round to a huge position.
            EXPECT_TRUE(log.size() > counts.size()
                        && log.compare(log.size() - counts.size(), counts.size(), counts) == 0)
                << "the stop is the build's one error: " << log;
        } else {
            EXPECT_EQ(log.rfind("Build failed - ", 0), 0u) << log;
        }
        // Makes sure that the text is the closing line with the counts; otherwise two empty texts
        // would satisfy the comparison with the status bar below.
        EXPECT_NE(log.find(" Error(s), "), std::string::npos) << "the build's last line: " << log;
        EXPECT_EQ(t.frame->StatusMessage().toStdString(), log) << "once the command ended";
        EXPECT_EQ(t.doc->IsBuilding(), 0);
        endings[row.stop].insert(t.frame->StatusMessage().toStdString());
    }
    for (const auto &[stopped, texts] : endings)
        EXPECT_EQ(texts.size(), 1u) << (stopped ? "stopped" : "failed")
                                    << ": the same with and without the wizard";
}

// A build writes its log far faster than anyone reads it: three lines a file.
// Every line reaches the log, in the order written, the log shows the last
// ones once the build has ended, and meanwhile the log is written, and the
// status bar shows the latest line, no more often than a few times a second
// however fast the lines come; with the publish wizard and in the Output pane.
TEST(PublishWizardWindow, EveryLineOfABuildReachesItsLogInOrderAndTheLastAreShown)
{
    constexpr int kLines = 3000;
    const auto lineOf = [](int i) { return ">> File added: files\\file" + std::to_string(i) + ".txt"; };
    std::string expected;
    // The last line ends in a break like the others, so the log's text is expected to close with
    // one, which leaves an empty block at its end.
    for (int i = 0; i < kLines; ++i)
        expected += lineOf(i) + "\n";
    for (const bool withWizard : {true, false}) {
        SCOPED_TRACE(withWizard ? "the publish wizard's log" : "the Output pane");
        SampleFrame t;
        t.doc->Workspace().m_Preferences.m_BuildWithWizard = withWizard ? 1 : 0;
        t.doc->Workspace().m_Preferences.m_BuildConfirm = 0;
        QElapsedTimer clock;
        qint64 writing = 0;
        // The status bar follows the build's lines too.
        int shown = 0;
        // The signal also comes for messages outside the build, so writeLines works with the
        // difference from its own start and not with the total.
        QObject::connect(t.frame->statusBar(), &QStatusBar::messageChanged, t.frame.get(),
                         [&shown] { ++shown; });
        int shownWhileWriting = 0;
        // The writes into the log from the build's first line on (the pane
        // is emptied as its build begins).
        int writes = 0;
        int writesBefore = 0;
        // Adds the lines without pumping messages in between, so whatever the log and the status
        // bar show in this time comes from within AddLine. Both counters are noted first, which
        // keeps earlier writes, such as the emptying of the pane, out of the sums.
        const auto writeLines = [&](CSetupBuilderBase &builder) {
            const int shownBefore = shown;
            writesBefore = writes;
            clock.start();
            for (int i = 0; i < kLines; ++i)
                builder.AddLine(lineOf(i));
            // The time of the loop alone, in milliseconds; the limits on writes further down are
            // worked out from it.
            writing = clock.elapsed();
            shownWhileWriting = shown - shownBefore;
            return 0;
        };
        t.frame->setPublishBuildRunner(
            [&](CSetupBuilderWizard &builder, CPMR7BuildSettings &) { return writeLines(builder); });
        t.frame->setBuildRunner(
            [&](CSetupBuilderGUI &builder, CPMR7BuildSettings &) { return writeLines(builder); });
        const auto countWrites = [&writes](CHistoryEdit &log) {
            // contentsChange comes once for an edit of the document, however many lines the edit
            // holds, so this counts writes and not lines.
            QObject::connect(log.document(), &QTextDocument::contentsChange, &log,
                             [&writes] { ++writes; });
        };
        std::string text;
        bool onTheLast = false;
        const auto read = [&](CHistoryEdit &log) {
            text = log.toPlainText().toStdString();
            const QScrollBar &bar = *log.verticalScrollBar();
            // The block before the last one is used below, so a log with a single block is ruled
            // out first.
            ASSERT_GE(log.document()->blockCount(), 2);
            // The build's last line (the block before the empty one its line
            // break leaves) lies within the log's view.
            const QTextCursor last(log.document()->lastBlock().previous());
            // A scroll range above 0 shows that the log is longer than its view; in a short log
            // the last line would be in sight without any scrolling. The cursor's rectangle is in
            // the viewport's coordinates, so the two can be compared directly.
            onTheLast = bar.maximum() > 0 && log.viewport()->rect().contains(log.cursorRect(last));
        };
        if (withWizard) {
            t.build([&](CPublishWizard &wizard) {
                // Connected before the first click, so that the build's writes are counted from
                // the start.
                countWrites(*wizard.BuildingPage()->Log());
                clickNext(wizard);
                clickNext(wizard);
                ASSERT_TRUE(waitForPage(wizard, CPublishWizard::Finished));
                read(*wizard.BuildingPage()->Log());
                pm::test::clickAsUser(*wizard.button(QWizard::FinishButton));
            });
        } else {
            // The pane belongs to the main window and is there before the build, so it can be
            // connected before the key is pressed.
            countWrites(*t.frame->OutputEdit());
            ModalDialogDriver choice([](QWidget &dialog) {
                auto *select = qobject_cast<CSelectBuildConfiguration *>(&dialog);
                ASSERT_NE(select, nullptr);
                select->Combo()->setCurrentIndex(0);
                select->accept();
            });
            pm::test::pressKey(*t.frame, Qt::Key_F7);
            EXPECT_TRUE(choice.ran());
            read(*t.frame->OutputEdit());
        }
        EXPECT_EQ(text, expected);
        EXPECT_TRUE(onTheLast) << "the log ends on the build's last line";
        // The first line at once, then one write an interval, and the last.
        EXPECT_LE(writes - writesBefore, 2 + writing / CHistoryEdit::kWriteIntervalMs)
            << kLines << " lines in " << writing << " ms";
        // One less than for the log, because this count stops with the loop and leaves out what is
        // shown when the build closes. In the same case 1 + 2 = 3 messages are allowed.
        EXPECT_LE(shownWhileWriting, 1 + writing / CHistoryEdit::kWriteIntervalMs)
            << "the status bar, " << kLines << " lines in " << writing << " ms";
    }
}

TEST(PublishWizardWindow, CancelDuringTheBuildAsksAndAborts)
{
    SampleFrame t;
    t.ui.answers = {false, true};
    // 0 until the runner has tried Cancel; then 1 for a build that goes on after No and -1 for one
    // that was cancelled all the same.
    int pumpsAfterNo = 0;
    t.frame->setPublishBuildRunner([&](CSetupBuilderWizard &builder, CPMR7BuildSettings &) {
        CPublishWizard *wizard = buildingWizard();
        EXPECT_NE(wizard, nullptr);
        // The wizard showed again for its build; the log is its focus.
        EXPECT_EQ(wizard->focusWidget(), wizard->BuildingPage()->Log())
            << "the log takes the focus";
        // While the build runs, the page's button must not start it a second time.
        EXPECT_FALSE(wizard->button(QWizard::CommitButton)->isEnabled());
        // The click waits in the event queue and is delivered inside PumpMessages, so the question
        // has been raised and answered with No when that call returns.
        QTimer::singleShot(0, wizard, [wizard] {
            pm::test::clickAsUser(*wizard->button(QWizard::CancelButton));
        });
        builder.PumpMessages();
        pumpsAfterNo = builder.IsCancelled() ? -1 : 1;
        // Escape asks the same question as Cancel, and this time the scripted answer is Yes.
        QTimer::singleShot(0, wizard, [wizard] { pm::test::pressKey(*wizard, Qt::Key_Escape); });
        // Up to 100 rounds give the key time to arrive; the limit ends the loop even if the build
        // is not cancelled.
        for (int i = 0; i < 100 && !builder.IsCancelled(); ++i)
            builder.PumpMessages();
        return builder.IsCancelled() ? 1000 : 0;
    });
    std::string result;
    // Starts as true, the opposite of what is expected, so a script that ends early fails the
    // check.
    bool openEnabled = true;
    t.build([&](CPublishWizard &wizard) {
        clickNext(wizard);
        clickNext(wizard);
        ASSERT_TRUE(waitForPage(wizard, CPublishWizard::Finished));
        result = wizard.FinishedPage()->Result()->toPlainText().toStdString();
        openEnabled = wizard.FinishedPage()->OpenFolder()->isEnabled();
        pm::test::clickAsUser(*wizard.button(QWizard::FinishButton));
    });
    ASSERT_EQ(t.ui.questions.size(), 2u);
    EXPECT_EQ(t.ui.questions[0].text, "Are you are you want to abort the build?");
    EXPECT_EQ(t.ui.questions[0].caption, "Confirm");
    EXPECT_EQ(pumpsAfterNo, 1) << "No lets the build go on";
    EXPECT_EQ(result, "Build aborted.\n");
    EXPECT_FALSE(openEnabled);
    EXPECT_EQ(t.doc->IsBuilding(), 0);
}

TEST(PublishWizardWindow, TheFinishedPageLooksAsItsGolden)
{
    SampleFrame t;
    // Fixed lines and a fixed result give the page the same content on each run, which a
    // comparison with a stored picture needs.
    t.frame->setPublishBuildRunner([](CSetupBuilderWizard &builder, CPMR7BuildSettings &) {
        builder.AddLine("> Compressing readme.txt");
        builder.Warning("A warning line", 7005);
        builder.AddSummaryLine("Build Summary:");
        builder.AddSummaryLine("Setup file: setup.exe");
        return 0;
    });
    QImage picture;
    t.build([&](CPublishWizard &wizard) {
        // The picture is compared at this size, so it is set before the pages are walked.
        wizard.resize(620, 460);
        clickNext(wizard);
        clickNext(wizard);
        ASSERT_TRUE(waitForPage(wizard, CPublishWizard::Finished));
        // A focused text field can draw a cursor or a frame. With the focus taken away and the
        // repaint carried out, the picture does not depend on the moment it is taken.
        wizard.FinishedPage()->Result()->clearFocus();
        QApplication::processEvents();
        picture = wizard.grab().toImage();
    });
    // A null picture means that the script ended before the grab; this stops the test before the
    // comparison.
    ASSERT_FALSE(picture.isNull());
    expectMatchesGolden(picture, "publish_wizard_finished");
}

// The pixels of the window as they were last painted and flushed, not a
// fresh rendering of its widgets.
QImage onScreen(QWidget &window)
{
    // The pictures compared by the test below are both brought to Format_RGB32, since QImage's
    // equality takes the format into account. The format also leaves transparency out of the
    // comparison.
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(
        QImage::Format_RGB32);
}

TEST(PublishWizardWindow, TheFinishedPageReachesTheScreenAfterAShortBuild)
{
    SampleFrame t;
    bool shown = false;
    QImage screen;
    QImage expected;
    // No runner is set, so the wizard changes pages at the speed of the real build of the small
    // sample.
    t.build([&](CPublishWizard &wizard) {
        clickNext(wizard);
        clickNext(wizard);
        ASSERT_TRUE(waitForPage(wizard, CPublishWizard::Finished));
        pm::test::processPendingEvents();
        // The page as its widgets draw it now; the screen must come to show it.
        const auto rendered = [&wizard] {
            // grab() has the widgets draw themselves anew, so this picture is right even when the
            // window on the screen has not been repainted.
            return wizard.grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        // Both pictures are taken again on each try, so a late repaint may still arrive until the
        // time limit is reached.
        shown = QTest::qWaitFor([&] { return onScreen(wizard) == rendered(); },
                                pm::test::kEventGuardMs);
        // Taken before Finish closes the window, for the size check and the saved picture after
        // the script.
        screen = onScreen(wizard);
        expected = rendered();
        pm::test::clickAsUser(*wizard.button(QWizard::FinishButton));
    });
    EXPECT_TRUE(shown) << "the screen still shows the building page";
    ASSERT_FALSE(screen.isNull());
    EXPECT_EQ(screen.size(), expected.size());
    // On a mismatch, the picture of what stood on the screen is written out for comparison.
    if (!shown)
        screen.save(QString::fromStdString(t.dir.file("on-screen.png")));
}

TEST(PublishWizardWindow, HelpAndF1ShowThePageShown)
{
    SampleFrame t;
    bool helpShown = false;
    t.frame->setPublishBuildRunner([&](CSetupBuilderWizard &builder, CPMR7BuildSettings &) {
        CPublishWizard *wizard = buildingWizard();
        EXPECT_NE(wizard, nullptr);
        if (wizard) {
            // The build lets the wizard's keys through.
            QTimer::singleShot(0, wizard, [wizard] { pm::test::pressKey(*wizard, Qt::Key_F1); });
            // Delivers the queued F1 while the building page is shown, which is how that page's
            // topic gets into the list.
            builder.PumpMessages();
        }
        return 0;
    });
    t.build([&](CPublishWizard &wizard) {
        helpShown = wizard.button(QWizard::HelpButton)->isVisible();
        // The key and the Help button each show the topic of the first page, so it is expected
        // twice in the list; the pages after it get the key alone.
        pm::test::pressKey(wizard, Qt::Key_F1);
        pm::test::clickAsUser(*wizard.button(QWizard::HelpButton));
        clickNext(wizard);
        pm::test::pressKey(wizard, Qt::Key_F1);
        clickNext(wizard);
        ASSERT_TRUE(waitForPage(wizard, CPublishWizard::Finished));
        pm::test::pressKey(wizard, Qt::Key_F1);
        pm::test::clickAsUser(*wizard.button(QWizard::FinishButton));
    });
    EXPECT_TRUE(helpShown) << "the wizard has a Help button";
    const std::vector<std::string> expected = {
        "PUBLISH_WIZARD_MEDIA_TYPE", "PUBLISH_WIZARD_MEDIA_TYPE", "PUBLISH_WIZARD_OUTPUT_LOCATION",
        "PUBLISH_WIZARD_BUILDING_STATUS", "PUBLISH_WIZARD_FINISHED"};
    EXPECT_EQ(t.doc->Workspace().m_Help.ShownTopics(), expected);
    // The list above holds the keys that were asked for. Looking each one up shows that there is a
    // help page behind it.
    for (const std::string &key : expected)
        EXPECT_NE(t.doc->Workspace().m_Help.FindTopic(key), nullptr) << key << " has its page";
}

TEST(PublishWizardWindow, EnterGoesOnFromEveryPage)
{
    SampleFrame t;
    t.frame->setPublishBuildRunner([](CSetupBuilderWizard &builder, CPMR7BuildSettings &) {
        builder.AddLine("> built");
        return 0;
    });
    std::vector<int> pages;
    t.build([&](CPublishWizard &wizard) {
        // Sent to the wizard as a whole. The output page follows at once, so the page can be read
        // without waiting.
        pm::test::pressKey(wizard, Qt::Key_Return);
        pages.push_back(wizard.currentId());
        // Typed into the file name, as the author leaves the field.
        pm::test::clickAsUser(*wizard.OutputPage()->FileNameEdit());
        ASSERT_TRUE(wizard.OutputPage()->FileNameEdit()->hasFocus());
        wizard.OutputPage()->FileNameEdit()->setText(QStringLiteral("other.exe"));
        // Pressed inside the field, Enter must both take the text just typed and start the build,
        // as a click on the page's button would. The wait is for the build's own move to the last
        // page.
        pm::test::pressKey(wizard, Qt::Key_Enter);
        ASSERT_TRUE(waitForPage(wizard, CPublishWizard::Finished));
        pages.push_back(wizard.currentId());
        // Return has to close the wizard as Finish and not as Cancel. The change mark and the new
        // file name checked below tell the two apart, since Cancel would have put the old settings
        // back.
        pm::test::pressKey(wizard, Qt::Key_Return);
    });
    EXPECT_EQ(pages, (std::vector<int>{CPublishWizard::OutputLocation, CPublishWizard::Finished}));
    EXPECT_TRUE(t.doc->IsModified()) << "Enter on the finished page is Finish";
    EXPECT_EQ(t.config("Default").m_Filename, "other.exe");
}

} // namespace
