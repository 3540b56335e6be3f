/*
 * Drives the designer's Project Report command from its action down to the file on disk. The
 * fixture builds a document, a settings profile and a main frame; a test installs the command on
 * that frame with an output sink and then triggers it through runReport, which answers the modal
 * dialog from inside its own event loop. When runReport returns the command is over, so files,
 * profile values, opened documents and the Output pane can be checked at once. Installing must
 * come first, because the action is disabled until then. Two tests put symbolic links where the
 * report would go.
 */
#include "support/ScriptedAnswers.h"
#include "document/DocumentFixture.h"
#include "support/TestSupport.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"

#include "program/CommandTable.h"
#include "desktop/designer/CMainFrame.h"
#include "desktop/designer/Designer.h"
#include "desktop/designer/ReportCommands.h"
#include "document/CDesignDoc.h"
#include "foundation/files/SettingsProfile.h"
#include "desktop/common/controls/CHistoryEdit.h"
#include "desktop/common/dialogs/CWorkingWithCancelDlg.h"
#include "desktop/common/interaction/QtUserInteraction.h"
#include "desktop/settings/reports/CProjectReportDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using pm::test::DocumentFixture;
using pm::test::ModalDialogDriver;
using pm::test::ScriptedAnswers;

struct ReportCommandTest : ::testing::Test
{
    // The frame is made in the body, after the member initialisers have built the document and the
    // profile it is given. The modified flag is cleared first, so the frame starts over an
    // unmarked document.
    ReportCommandTest()
    {
        pm::useDesignerIcons();
        // The scripted answers run no windows of their own, so pending Qt events are handled here
        // whenever this hook is called during longer work.
        ui.onResponsive = [] { QCoreApplication::processEvents(); };
        doc->OnNewDocument();
        doc->SetModifiedFlag(false);
        frame = std::make_unique<CMainFrame>(
            CMainFrame::Environment{*doc, profile, f.file("cmdbars.dat")});
    }

    // Triggers Project Report and lets `action` answer its dialog.
    void runReport(const std::function<void(CProjectReportDialog &)> &action)
    {
        // The driver has to exist before the action is triggered, since trigger() does not return
        // while the dialog is open. An ASSERT inside the lambda leaves only the lambda; the test
        // itself goes on.
        ModalDialogDriver driver([&](QWidget &shown) {
            auto *dialog = qobject_cast<CProjectReportDialog *>(&shown);
            ASSERT_NE(dialog, nullptr);
            action(*dialog);
        });
        frame->action(pm::ID_PROJECT_REPORT)->trigger();
        // Without this check a command that opened no dialog at all would pass unnoticed.
        EXPECT_TRUE(driver.ran());
    }

    // Declaration order matters: the profile and the document are made from `f`, and `scope`
    // refers to `ui`. Destruction runs the other way, so the frame goes before the document and
    // the files it was built on.
    DocumentFixture f;
    ScriptedAnswers ui;
    pm::ScopedUserInteraction scope{ui};
    pm::IniSettingsProfile profile{f.file("AppData.ini")};
    pm::ScopedOverride<pm::SettingsProfile> placements{profile};
    std::unique_ptr<CDesignDoc> doc = f.makeDocument();
    std::unique_ptr<CMainFrame> frame;
};

// The three runs share one profile and build on each other: the first finds no stored choice and
// stores 1, the second stores 0, and the cancelled third must leave that 0.
TEST_F(ReportCommandTest, TheReportIsWrittenToTheOutputPaneAndOpenedWhenAsked)
{
    EXPECT_FALSE(frame->action(pm::ID_PROJECT_REPORT)->isEnabled());
    pm::OutputPaneSink output(*frame);
    pm::installReportCommand(*frame, *doc, profile, output);
    // Asserted, because triggering a disabled QAction does nothing and the runs below would wait
    // for a dialog that cannot come.
    ASSERT_TRUE(frame->action(pm::ID_PROJECT_REPORT)->isEnabled());

    const std::string report = f.file("reports/Demo.htm");
    runReport([&](CProjectReportDialog &dialog) {
        // First use: the report is to be opened.
        EXPECT_TRUE(dialog.OpenReportBox()->isChecked());
        dialog.NameEdit()->setText(QString::fromStdString(report));
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_TRUE(std::filesystem::is_regular_file(report));
    EXPECT_NE(pm::test::readBytes(report).find("Project Report"), std::string::npos);
    // The whole list is compared, so a report opened twice or under another path fails too.
    EXPECT_EQ(ui.openedDocuments, std::vector<std::string>{report});
    EXPECT_FALSE(frame->OutputEdit()->toPlainText().isEmpty());
    // The default of -1 tells a missing entry from a stored 0 or 1.
    EXPECT_EQ(profile.GetProfileInt("Reports", "DisplayReport", -1), 1);

    // Not asked to open: made, kept as the choice, not opened.
    ui.openedDocuments.clear();
    runReport([&](CProjectReportDialog &dialog) {
        dialog.NameEdit()->setText(QString::fromStdString(f.file("reports/Second.htm")));
        dialog.OpenReportBox()->setChecked(false);
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_TRUE(std::filesystem::is_regular_file(f.file("reports/Second.htm")));
    EXPECT_TRUE(ui.openedDocuments.empty());
    EXPECT_EQ(profile.GetProfileInt("Reports", "DisplayReport", -1), 0);

    // Cancel writes nothing.
    runReport([](CProjectReportDialog &dialog) { dialog.reject(); });
    // The list was emptied before the second run and not since, so it is empty only if neither the
    // second nor the cancelled run opened anything.
    EXPECT_TRUE(ui.openedDocuments.empty());
    EXPECT_EQ(profile.GetProfileInt("Reports", "DisplayReport", -1), 0);
}

// A project from another author may come with a link at the report's own
// name (an archive keeps links): Project Report asks before replacing it,
// naming the link and what it leads to, then writes the report at its name;
// the author's file it leads to stays as it was, and one it leads to that
// does not exist is not made.
TEST_F(ReportCommandTest, ALinkShippedAtTheReportsOwnNameIsReplacedNotWrittenThrough)
{
    pm::OutputPaneSink output(*frame);
    pm::installReportCommand(*frame, *doc, profile, output);
    std::filesystem::create_directories(f.file("home"));
    std::filesystem::create_directories(f.file("shipped/Reports"));
    const std::string notes = f.file("home/notes.txt");
    pm::test::writeBytes(notes, "the author's notes");
    // The saved project's place decides the proposed report name: shipped/Sample.pmr leads to
    // shipped/Reports/Sample_Report.htm, which the dialog is checked to offer below.
    ASSERT_TRUE(doc->DoSave(pm::HostPath::fromNative(f.file("shipped/Sample.pmr"))).ok());
    const std::string report = f.file("shipped/Reports/Sample_Report.htm");
    // The first target exists and would be overwritten if the link were followed; the second does
    // not exist and would be created.
    for (const std::string &leadsTo : {notes, f.file("home/new.htm")}) {
        SCOPED_TRACE(leadsTo);
        // create_symlink fails on a name already taken, and the first round leaves a regular file
        // here. On that first round there is nothing to remove, which is no error.
        std::filesystem::remove(report);
        std::filesystem::create_symlink(leadsTo, report);
        QString asked;
        runReport([&](CProjectReportDialog &dialog) {
            EXPECT_EQ(dialog.NameEdit()->text().toStdString(), report);
            dialog.OpenReportBox()->setChecked(false);
            // The question comes up while OK is being clicked, so its driver is set up before the
            // click, inside the report dialog's own answer.
            ModalDialogDriver question([&](QWidget &box) {
                if (auto *message = qobject_cast<QMessageBox *>(&box))
                    asked = message->text();
                EXPECT_TRUE(pm::test::clickButton(box, QStringLiteral("OK")));
            });
            dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        EXPECT_EQ(asked.toStdString(), "The report file \"" + report
                                           + "\" already exists as a link to \"" + leadsTo
                                           + "\". Do you want to overwrite it? The link is "
                                             "replaced; \""
                                           + leadsTo + "\" stays as it was.");
        EXPECT_EQ(pm::test::readBytes(notes), "the author's notes");
        EXPECT_FALSE(std::filesystem::exists(f.file("home/new.htm")));
        // is_symlink looks at the name itself. Reading the bytes alone would follow a link and
        // could not tell a replaced link from one written through.
        EXPECT_FALSE(std::filesystem::is_symlink(report));
        EXPECT_NE(pm::test::readBytes(report).find("Project Report"), std::string::npos);
    }
}

// A project shipped with "Reports -> ../otherproj/Reports": Tools > Project
// Report does not write there. OK at the proposed name, and at a name free
// there, tells the link and where it leads and keeps the dialog open for
// another name; no question is asked, the other project's report stays as
// it was and nothing is made beside it.
TEST_F(ReportCommandTest, AReportsFolderShippedAsALinkIsNotWrittenThrough)
{
    pm::OutputPaneSink output(*frame);
    pm::installReportCommand(*frame, *doc, profile, output);
    const std::string others = f.file("work/otherproj/Reports");
    std::filesystem::create_directories(others);
    pm::test::writeBytes(others + "/Sample_Report.htm", "the other project's report");
    std::filesystem::create_directories(f.file("work/proj"));
    const std::string link = f.file("work/proj/Reports");
    // A relative target counts from the folder that holds the link, so from work/proj it leads to
    // work/otherproj/Reports. The message is expected to quote this text as stored, not the
    // resolved path.
    std::filesystem::create_symlink("../otherproj/Reports", link);
    ASSERT_TRUE(doc->DoSave(pm::HostPath::fromNative(f.file("work/proj/Sample.pmr"))).ok());
    const std::string told = "\"" + link + "\" is a link to \"../otherproj/Reports\", not a "
                                           "folder: it is not followed. Please choose another "
                                           "name for the report.";

    std::vector<std::string> seen;
    bool stayedOpen = true;
    runReport([&](CProjectReportDialog &dialog) {
        EXPECT_EQ(dialog.NameEdit()->text().toStdString(), link + "/Sample_Report.htm");
        dialog.OpenReportBox()->setChecked(false);
        // The first name exists behind the link and the second does not, so the notice cannot
        // depend on a file being there.
        for (const std::string &name : {link + "/Sample_Report.htm", link + "/Free.htm"}) {
            dialog.NameEdit()->setText(QString::fromStdString(name));
            ModalDialogDriver box([&](QWidget &shown) {
                if (auto *message = qobject_cast<QMessageBox *>(&shown))
                    seen.push_back((message->windowTitle() + QStringLiteral(": ")
                                    + message->text())
                                       .toStdString());
                EXPECT_TRUE(pm::test::clickButton(shown, QStringLiteral("OK")));
            });
            dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
            EXPECT_TRUE(box.ran());
            // Once false it stays false, so a dialog that closed after the first name is not
            // hidden by the second round.
            stayedOpen = stayedOpen && dialog.isVisible();
        }
        // Neither OK closed the dialog, so it has to be ended here or the triggered command would
        // not return.
        dialog.reject();
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"Notice: " + told, "Notice: " + told}));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(pm::test::readBytes(others + "/Sample_Report.htm"), "the other project's report");
    // Counts the folder's entries: one means that only the other project's report is there and
    // Free.htm was not made.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(others),
                            std::filesystem::directory_iterator()),
              1);
}

// Watches the application for the working window: counts its showings and,
// when asked, presses its Cancel as the user does once the window is up and
// answers the question that follows.
struct WorkingWindowWatch : QObject
{
    // A filter on the application sees the events of its widgets, so the working window is caught
    // although the test holds no pointer to it.
    WorkingWindowWatch() { qApp->installEventFilter(this); }
    ~WorkingWindowWatch() override { qApp->removeEventFilter(this); }

    // Returns false on both paths, so the watched events are delivered as usual and the filter
    // only looks on.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *working = qobject_cast<CWorkingWithCancelDlg *>(watched);
        if (working == nullptr || event->type() != QEvent::Show)
            return false;
        ++shown;
        if (answerCancel) {
            // The Show event arrives while the window is still being shown, so the press waits for
            // the next turn of the event loop. With the window as context, the call is dropped if
            // the window is gone by then.
            QTimer::singleShot(0, working, [this, working] {
                ModalDialogDriver confirm([&](QWidget &question) {
                    // The message is read while the question is up, when the working window still
                    // exists.
                    text = working->MessageLabel()->text();
                    EXPECT_TRUE(pm::test::clickButton(question, QStringLiteral("Yes")));
                });
                pm::test::clickAsUser(*working->CancelButton());
                confirmed = confirm.ran();
            });
        }
        return false;
    }

    // Counts over the watch's whole life, not for each run: the test below expects 1 after the
    // first report and 2 after the second.
    int shown = 0;
    bool answerCancel = false;
    bool confirmed = false;
    QString text;
};

// The same watch sees two runs, one left to finish and one cancelled, and the status bar must
// return to its idle text after both.
TEST_F(ReportCommandTest, TheReportRunsInTheWorkingWindowWhoseCancelStopsIt)
{
    // The program's own answers: progress and Cancel through its windows,
    // other progress to the status bar.
    pm::QtUserInteraction desktop;
    desktop.setParentWindow(frame.get());
    desktop.setProgressSink(
        [this](const QString &text) { frame->statusBar()->showMessage(text); });
    // Takes the place of the fixture's scripted answers until the test ends, so the real windows
    // come up.
    pm::ScopedUserInteraction desktopScope{desktop};
    pm::OutputPaneSink output(*frame);
    pm::installReportCommand(*frame, *doc, profile, output);
    frame->show();

    const QString idle = frame->statusBar()->currentMessage();
    // If the idle text were already the progress text, the later comparisons with `idle` could not
    // show that it was put back.
    ASSERT_NE(idle, QStringLiteral("Creating report..."));
    WorkingWindowWatch watch;
    const std::string written = f.file("reports/Written.htm");
    runReport([&](CProjectReportDialog &dialog) {
        dialog.NameEdit()->setText(QString::fromStdString(written));
        dialog.OpenReportBox()->setChecked(false);
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(watch.shown, 1) << "the report shows the working window";
    EXPECT_EQ(CWorkingWithCancelDlg::Running(), nullptr) << "and removes it when done";
    EXPECT_TRUE(std::filesystem::is_regular_file(written));
    EXPECT_EQ(frame->statusBar()->currentMessage(), idle) << "the status text is back";

    // Cancel, confirmed, stops the report: no file, a line in the Output pane.
    watch.answerCancel = true;
    const std::string cancelled = f.file("reports/Cancelled.htm");
    runReport([&](CProjectReportDialog &dialog) {
        dialog.NameEdit()->setText(QString::fromStdString(cancelled));
        dialog.OpenReportBox()->setChecked(false);
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(watch.shown, 2);
    EXPECT_TRUE(watch.confirmed);
    EXPECT_EQ(watch.text.toStdString(), "Creating report...");
    EXPECT_FALSE(std::filesystem::exists(cancelled));
    EXPECT_TRUE(frame->OutputEdit()->toPlainText().contains(
        QStringLiteral("Report generation cancelled.")));
    EXPECT_EQ(CWorkingWithCancelDlg::Running(), nullptr);
    EXPECT_EQ(frame->statusBar()->currentMessage(), idle) << "the status text is back";
}

} // namespace
