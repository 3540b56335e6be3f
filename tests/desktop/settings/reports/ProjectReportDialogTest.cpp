/*
 * Drives the project report dialog as a user would, by clicks on its check tree, its name field
 * and its OK button, and then reads what it left behind. Control passes through runDialog: a
 * driver is armed first, DoModal blocks, and the driver runs the test's action on the dialog while
 * it shows. Results come from two places, the dialog's own members after it closed and the
 * settings profile, which carries the tree's states and the last folder from one run to the next.
 * Accepting settles a name; the files the tests compare keep their content.
 */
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
#include <filesystem>
#include <functional>

namespace {

using States = std::array<int, 12>;
// Short names for the box states, so that the expected state of the whole tree reads as one row,
// in the order of the item indexes.
constexpr int U = pm::ItemUnchecked;
constexpr int C = pm::ItemChecked;
constexpr int P = pm::ItemPartlyChecked;

// Clicks an item's box as the author does.
void clickBox(CProjectReportCheckTreeCtrl &tree, int index)
{
    QTreeWidgetItem *item = tree.Item(index);
    // The item has to be scrolled into view first: the rectangle of its box is in viewport
    // coordinates, and a click outside the viewport would reach no box.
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
    // The driver exists before DoModal, since DoModal does not return until the dialog closes. An
    // assertion that fails inside the callback leaves the callback alone and not the test, which
    // then goes on with the result.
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
    // Window placements go to the test's profile too, so nothing stored by another run has an
    // influence. Declared after the profile, so that the override ends before the profile is
    // destroyed.
    pm::ScopedOverride<pm::SettingsProfile> placements{profile};
    pm::test::TempDir dir;
};

TEST_F(ReportDialogTest, FirstUseChecksEverythingAndProposesTheProjectsReportFile)
{
    CProjectReportDialog dialog(profile);
    dialog.m_projectPath = dir.file("App.pmr");
    dialog.m_bOpenReport = true;
    // A remembered folder is present, and the project's path still wins: App.pmr proposes
    // Reports/App_Report.htm beside itself. The remembered folder comes into play when no project
    // path is set, as in the next test.
    profile.WriteProfileString("Settings", "Last Report Folder", "/elsewhere");
    runDialog(dialog, [&](CProjectReportDialog &d) {
        // The profile holds no tree states yet, and an item without a stored state starts checked.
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
            // Checking one of the two property items again makes "Files" at index 1 partly
            // checked, and that passes up to the root at index 0.
            clickBox(*d.Tree(), 3);
            EXPECT_EQ(d.Tree()->States()[1], P);
            EXPECT_EQ(d.Tree()->States()[0], P);
            d.NameEdit()->setText(QString::fromStdString(dir.file("out/My.htm")));
            clickOk(d);
        });
        ASSERT_EQ(result, QDialog::Accepted);
        const pm::ReportSelection &s = dialog.m_Selection;
        // A partly checked item that has items under it counts as selected, as the root and
        // "Files" do here. "Resources" is partly checked as well, yet comes out as false.
        EXPECT_TRUE(s.Full_Report);
        EXPECT_TRUE(s.Files);
        EXPECT_FALSE(s.File_Properties);
        EXPECT_TRUE(s.Verbose_File_Properties);
        EXPECT_TRUE(s.Screens);
        EXPECT_FALSE(s.Resources);
        EXPECT_EQ(profile.GetProfileString("Settings", "Last Report Folder", ""),
                  dir.file("out"));
    }
    // The states are stored as shown, the third value included: index 2 is the one unchecked box,
    // and 0, 1 and 9 are partly checked. Each is kept under its item's own key.
    const States kept{P, P, U, C, C, C, C, C, C, P, C, C};
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(profile.GetProfileInt("ReportPrefs", pm::kReportItems[i].key, 0), kept[i]) << i;
    // The next run shows them as kept and proposes the remembered folder.
    CProjectReportDialog again(profile);
    runDialog(again, [&](CProjectReportDialog &d) {
        EXPECT_EQ(d.Tree()->States(), kept);
        // This run sets no project path, so the proposal is Report.htm in the folder that the last
        // accepted run stored.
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
        // Builds a driver that answers a message box with the given button and notes its title and
        // text. The caller holds it in a block of its own, so it is gone before the next one is
        // armed. The button's text is copied, because the driver outlives the argument it came
        // from.
        auto answer = [&](const QString &button) {
            return std::make_unique<pm::test::ModalDialogDriver>([&, button](QWidget &box) {
                auto *message = qobject_cast<QMessageBox *>(&box);
                ASSERT_NE(message, nullptr);
                messages << message->windowTitle() + QStringLiteral(": ") + message->text();
                EXPECT_TRUE(pm::test::clickButton(box, button));
            });
        };
        // The three OK clicks happen in the same dialog: the notice about the empty name and
        // Cancel at the question both leave it open, and OK at the question accepts it.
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
        // Read between the Cancel and the last OK, since the dialog is closed by the time
        // runDialog returns.
        stayedOpen = d.isVisible();
        {
            auto box = answer(QStringLiteral("OK"));
            clickOk(d);
        }
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(stayedOpen);
    // A fatal check, because the next ones index the list.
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

// OK names what the report really replaces. At the proposed name (the
// program's own) a link is replaced and what it leads to stays as it was,
// also when it leads to no file yet; at a name the author chose, the
// author's own link is written through to its file, which the question
// names; a link of another user is refused naming it, and the dialog stays.
TEST_F(ReportDialogTest, TheQuestionNamesWhatTheReportReallyReplaces)
{
    const std::string notes = dir.file("home/notes.txt");
    const std::string missing = dir.file("home/new.txt");
    // The name the dialog proposes for App.pmr. Typing this very name still counts as the proposed
    // one, which is what sets the first two rows apart from the third.
    const std::string proposed = dir.file("Reports/App_Report.htm");
    const std::string chosen = dir.file("out/My.htm");
    const std::string shared = dir.file("shared/Report.htm");
    std::filesystem::create_directories(dir.file("home"));
    std::filesystem::create_directories(dir.file("Reports"));
    std::filesystem::create_directories(dir.file("out"));
    pm::test::writeBytes(notes, "the author's notes");
    pm::test::makeSharedFolder(dir.file("shared"));
    // One link and what OK says about it: where it lies, where it leads, whether another user owns
    // it, the exact message, and the link rule the dialog hands on when it accepts.
    struct Row
    {
        const char *why;
        std::string name;
        std::string leadsTo;
        bool theirs;
        std::string message;
        pm::LinkRule links;
    };
    // The row with the other user's link stands last, since making that link may fail and then
    // skips the rest of the test. Its link rule is not compared, as the dialog does not accept.
    const Row rows[] = {
        {"a link shipped at the proposed name", proposed, notes, false,
         "Confirm: The report file \"" + proposed + "\" already exists as a link to \"" + notes
             + "\". Do you want to overwrite it? The link is replaced; \"" + notes
             + "\" stays as it was.",
         pm::LinkRule::AtItsName},
        {"a link to no file yet at the proposed name", proposed, missing, false,
         "Confirm: The report file \"" + proposed + "\" already exists as a link to \""
             + missing + "\". Do you want to overwrite it? The link is replaced; \"" + missing
             + "\" stays as it was.",
         pm::LinkRule::AtItsName},
        {"the author's own link at a name the author chose", chosen, notes, false,
         "Confirm: The report file \"" + chosen + "\" already exists: it is a link to \""
             + notes + "\". Do you want to overwrite \"" + notes + "\"?",
         pm::LinkRule::FollowOwnLinks},
        {"a link another user planted in a shared folder", shared, notes, true,
         "Notice: The link \"" + shared + "\" to \"" + notes
             + "\" belongs to another user and is not followed. Please choose another name "
               "for the report.",
         pm::LinkRule::FollowOwnLinks},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        // Removes the link itself and not the file it leads to. The first two rows use the same
        // name, and a link cannot be made where one already lies.
        std::filesystem::remove(row.name);
        std::string why;
        if (row.theirs) {
            if (!pm::test::makeOthersLink(row.leadsTo, row.name, why))
                GTEST_SKIP() << why;
        } else {
            std::filesystem::create_symlink(row.leadsTo, row.name);
        }
        CProjectReportDialog dialog(profile);
        dialog.m_projectPath = dir.file("App.pmr");
        QString seen;
        bool stayedOpen = false;
        const int result = runDialog(dialog, [&](CProjectReportDialog &d) {
            d.NameEdit()->setText(QString::fromStdString(row.name));
            {
                pm::test::ModalDialogDriver box([&](QWidget &shown) {
                    auto *message = qobject_cast<QMessageBox *>(&shown);
                    ASSERT_NE(message, nullptr);
                    seen = message->windowTitle() + QStringLiteral(": ") + message->text();
                    EXPECT_TRUE(pm::test::clickButton(shown, QStringLiteral("OK")));
                });
                clickOk(d);
                EXPECT_TRUE(box.ran());
            }
            // With another user's link the dialog stays open after the notice. It is closed here
            // by rejecting it, which gives the Rejected result expected below.
            stayedOpen = d.isVisible();
            if (stayedOpen)
                d.reject();
        });
        EXPECT_EQ(seen.toStdString(), row.message);
        EXPECT_EQ(result, row.theirs ? QDialog::Rejected : QDialog::Accepted);
        EXPECT_EQ(stayedOpen, row.theirs);
        if (!row.theirs) {
            EXPECT_EQ(dialog.m_reportLinks, row.links);
        }
        // Accepting settles the name and the link rule and writes nothing: the notes keep their
        // text, and the file the second link leads to does not come into being.
        EXPECT_EQ(pm::test::readBytes(notes), "the author's notes");
        EXPECT_FALSE(std::filesystem::exists(missing));
    }
}

TEST_F(ReportDialogTest, Picture)
{
    CProjectReportDialog dialog(profile);
    // A fixed path instead of the temporary folder, with a fixed size and focus, because the
    // picture shows the proposed name and must look the same on each run.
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
