#include "desktop/settings/reports/CProjectReportDialog.h"

#include "foundation/files/SettingsProfile.h"
#include "platform/Replaceable.h"
#include "reports/ReportSelection.h"

#include "support/TestSupport.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

using States = std::array<int, 12>;
constexpr int U = pm::ItemUnchecked;
constexpr int C = pm::ItemChecked;
constexpr int P = pm::ItemPartlyChecked;

// Clicks an item's box as the author does.
void clickBox(CProjectReportCheckTreeCtrl &tree, int index)
{
    QTreeWidgetItem *item = tree.Item(index);
    tree.scrollToItem(item);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier,
                      tree.StateImageRect(item).center());
}

void clickOk(QDialog &dialog)
{
    dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
}

// Runs the dialog; `action` works on it while it shows.
int runDialog(CProjectReportDialog &dialog,
              const std::function<void(CProjectReportDialog &)> &action)
{
    pm::test::ModalDialogDriver driver([&](QWidget &shown) {
        auto *typed = qobject_cast<CProjectReportDialog *>(&shown);
        ASSERT_NE(typed, nullptr);
        action(*typed);
    });
    const int result = dialog.DoModal();
    EXPECT_TRUE(driver.ran());
    return result;
}

struct ReportDialogTest : ::testing::Test
{
    pm::IniSettingsProfile profile;
    pm::ScopedOverride<pm::SettingsProfile> placements{profile};
    pm::test::TempDir dir;
};

TEST_F(ReportDialogTest, FirstUseChecksEverythingAndProposesTheProjectsReportFile)
{
    CProjectReportDialog dialog(profile);
    dialog.m_projectPath = dir.file("App.pmr");
    dialog.m_bOpenReport = true;
    profile.WriteProfileString("Settings", "Last Report Folder", "/elsewhere");
    runDialog(dialog, [&](CProjectReportDialog &d) {
        EXPECT_EQ(d.Tree()->States(), (States{C, C, C, C, C, C, C, C, C, C, C, C}));
        EXPECT_TRUE(d.Tree()->Item(0)->isExpanded());
        EXPECT_TRUE(d.Tree()->Item(1)->isExpanded());
        EXPECT_TRUE(d.OpenReportBox()->isChecked());
        EXPECT_EQ(d.NameEdit()->text().toStdString(), dir.file("Reports/App_Report.htm"));
        d.reject();
    });
}

TEST_F(ReportDialogTest, TheTreeFollowsClicksAndItsStatesAreKept)
{
    // Only the verbose properties: "Files" and "Full Report" partly checked;
    // "Resources" kept partly checked from an edited profile is not selected.
    profile.WriteProfileInt("ReportPrefs", "Resources", P);
    {
        CProjectReportDialog dialog(profile);
        dialog.m_projectsFolder = dir.path();
        const int result = runDialog(dialog, [&](CProjectReportDialog &d) {
            EXPECT_EQ(d.Tree()->States()[9], P);
            clickBox(*d.Tree(), 1); // Files off: both property items follow
            EXPECT_EQ(d.Tree()->States()[2], U);
            EXPECT_EQ(d.Tree()->States()[3], U);
            clickBox(*d.Tree(), 3);
            EXPECT_EQ(d.Tree()->States()[1], P);
            EXPECT_EQ(d.Tree()->States()[0], P);
            d.NameEdit()->setText(QString::fromStdString(dir.file("out/My.htm")));
            clickOk(d);
        });
        ASSERT_EQ(result, QDialog::Accepted);
        const pm::ReportSelection &s = dialog.m_Selection;
        EXPECT_TRUE(s.Full_Report);
        EXPECT_TRUE(s.Files);
        EXPECT_FALSE(s.File_Properties);
        EXPECT_TRUE(s.Verbose_File_Properties);
        EXPECT_TRUE(s.Screens);
        EXPECT_FALSE(s.Resources);
        EXPECT_EQ(profile.GetProfileString("Settings", "Last Report Folder", ""),
                  dir.file("out"));
    }
    const States kept{P, P, U, C, C, C, C, C, C, P, C, C};
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(profile.GetProfileInt("ReportPrefs", pm::kReportItems[i].key, 0), kept[i]) << i;
    // The next run shows them as kept and proposes the remembered folder.
    CProjectReportDialog again(profile);
    runDialog(again, [&](CProjectReportDialog &d) {
        EXPECT_EQ(d.Tree()->States(), kept);
        EXPECT_EQ(d.NameEdit()->text().toStdString(), dir.file("out/Report.htm"));
        // A partly checked root checks everything; once more unchecks
        // everything, and nothing is selected.
        clickBox(*d.Tree(), 0);
        EXPECT_EQ(d.Tree()->States(), (States{C, C, C, C, C, C, C, C, C, C, C, C}));
        clickBox(*d.Tree(), 0);
        EXPECT_EQ(d.Tree()->States(), (States{U, U, U, U, U, U, U, U, U, U, U, U}));
        clickOk(d);
    });
    EXPECT_FALSE(again.m_Selection.Full_Report);
    EXPECT_FALSE(again.m_Selection.Files);
}

TEST_F(ReportDialogTest, AnEmptyNameAndAnExistingFileAreAskedAbout)
{
    const std::string existing = dir.file("Old.htm");
    pm::test::writeBytes(existing, "old report");
    CProjectReportDialog dialog(profile);
    QStringList messages;
    bool stayedOpen = false;
    const int result = runDialog(dialog, [&](CProjectReportDialog &d) {
        auto answer = [&](const QString &button) {
            return std::make_unique<pm::test::ModalDialogDriver>([&, button](QWidget &box) {
                auto *message = qobject_cast<QMessageBox *>(&box);
                ASSERT_NE(message, nullptr);
                messages << message->windowTitle() + QStringLiteral(": ") + message->text();
                EXPECT_TRUE(pm::test::clickButton(box, button));
            });
        };
        d.NameEdit()->clear();
        {
            auto box = answer(QStringLiteral("OK"));
            clickOk(d);
        }
        d.NameEdit()->setText(QString::fromStdString(existing));
        {
            auto box = answer(QStringLiteral("Cancel"));
            clickOk(d);
        }
        stayedOpen = d.isVisible();
        {
            auto box = answer(QStringLiteral("OK"));
            clickOk(d);
        }
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[0], QStringLiteral("Notice: Please specify a report name."));
    const QString ask = QStringLiteral("Confirm: The report file \"%1\" already exists. Do you "
                                       "want to overwrite it?")
                            .arg(QString::fromStdString(existing));
    EXPECT_EQ(messages[1], ask);
    EXPECT_EQ(messages[2], ask);
    // The old report stays until the new one is complete.
    EXPECT_EQ(pm::test::readBytes(existing), "old report");
    EXPECT_EQ(dialog.m_strReportFile.toStdString(), existing);
}

TEST_F(ReportDialogTest, Picture)
{
    CProjectReportDialog dialog(profile);
    dialog.m_projectPath = "/work/Demo/Demo.pmr";
    dialog.m_bOpenReport = true;
    runDialog(dialog, [&](CProjectReportDialog &d) {
        d.resize(420, 440);
        d.Tree()->setFocus();
        expectMatchesGolden(pm::test::grabActive(d), "project_report_dialog");
        d.reject();
    });
}

} // namespace
