/*
 * Drives the Project Report command from its menu action to the finished file, with a real main
 * frame and dialog and scripted answers in place of the user. The fixture builds a new document
 * and a frame around it; the test installs the command and then runs the dialog three times:
 * accepted with opening, accepted without, and cancelled. The profile is shared by the runs, so
 * the choice stored by one is still there in the next.
 */
#include "support/ScriptedAnswers.h"
#include "document/DocumentFixture.h"
#include "support/TestSupport.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"

#include "app/core/CommandTable.h"
#include "app/designer/CMainFrame.h"
#include "app/designer/Designer.h"
#include "app/designer/ReportCommands.h"
#include "document/CDesignDoc.h"
#include "foundation/files/SettingsProfile.h"
#include "ui/common/controls/CHistoryEdit.h"
#include "ui/settings/reports/CProjectReportDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using pm::test::DocumentFixture;
using pm::test::ModalDialogDriver;
using pm::test::ScriptedAnswers;

struct ReportCommandTest : ::testing::Test
{
    // The document is created and marked unmodified before the frame is built on it.
    ReportCommandTest()
    {
        pm::useDesignerIcons();
        ui.onResponsive = [] { QCoreApplication::processEvents(); };
        doc->OnNewDocument();
        doc->SetModifiedFlag(false);
        frame = std::make_unique<CMainFrame>(
            CMainFrame::Environment{*doc, profile, f.file("cmdbars.dat")});
    }

    // Triggers Project Report and lets `action` answer its dialog.
    void runReport(const std::function<void(CProjectReportDialog &)> &action)
    {
        // The driver has to exist before the action is triggered, because it is what answers the
        // dialog that the trigger brings up. The ran() check afterwards catches a trigger that
        // showed no dialog.
        ModalDialogDriver driver([&](QWidget &shown) {
            auto *dialog = qobject_cast<CProjectReportDialog *>(&shown);
            ASSERT_NE(dialog, nullptr);
            action(*dialog);
        });
        frame->action(pm::ID_PROJECT_REPORT)->trigger();
        EXPECT_TRUE(driver.ran());
    }

    // The order of these members matters: scope and placements refer to ui and profile, and the
    // frame refers to the document. Destruction runs in reverse, so the frame goes before the
    // document and both overrides end before the objects they point to.
    DocumentFixture f;
    ScriptedAnswers ui;
    pm::ScopedUserInteraction scope{ui};
    pm::IniSettingsProfile profile{f.file("AppData.ini")};
    pm::ScopedOverride<pm::SettingsProfile> placements{profile};
    std::unique_ptr<CDesignDoc> doc = f.makeDocument();
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(ReportCommandTest, TheReportIsWrittenToTheOutputPaneAndOpenedWhenAsked)
{
    // The action is disabled until installReportCommand gives it a handler.
    EXPECT_FALSE(frame->action(pm::ID_PROJECT_REPORT)->isEnabled());
    pm::OutputPaneSink output(*frame);
    pm::installReportCommand(*frame, *doc, profile, output);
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
    EXPECT_EQ(ui.openedDocuments, std::vector<std::string>{report});
    EXPECT_FALSE(frame->OutputEdit()->toPlainText().isEmpty());
    // The default of -1 tells a value that was not stored from a stored 0.
    EXPECT_EQ(profile.GetProfileInt("Reports", "DisplayReport", -1), 1);

    // Not asked to open: made, kept as the choice, not opened.
    ui.openedDocuments.clear();
    // The list was cleared first, so the report opened by the first run cannot count for this one.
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
    EXPECT_TRUE(ui.openedDocuments.empty());
    EXPECT_EQ(profile.GetProfileInt("Reports", "DisplayReport", -1), 0);
}

} // namespace
