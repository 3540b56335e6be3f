// Help > About and the web pages on the main window, and the error report the
// start after a crash offers.

#include "support/ScriptedAnswers.h"
#include "document/DocumentFixture.h"
#include "support/TestSupport.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"

#include "program/CommandTable.h"
#include "program/WebLinks.h"
#include "program/crash/CrashRecords.h"
#include "desktop/designer/CMainFrame.h"
#include "desktop/designer/Designer.h"
#include "desktop/designer/about/AboutCommands.h"
#include "desktop/designer/about/CAboutDlg.h"
#include "desktop/designer/about/CReportErrorDlg.h"
#include "document/CDesignDoc.h"
#include "foundation/files/SettingsProfile.h"
#include "desktop/common/controls/CBWStaticHyperlink.h"
#include "desktop/common/controls/drawn/CStaticImage.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QFont>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using pm::test::DocumentFixture;
using pm::test::ModalDialogDriver;
using pm::test::ScriptedAnswers;

// Header lines end in CRLF while the line under Backtrace ends in a bare LF, so a reader has to
// cope with both. The summary is expected to quote the code address, 0x1234, and not the
// exception's number.
const char kRecord[] = "Product: Pellmoor 9\r\nVersion: 9.0.0.0\r\n"
                       "Exception: EXCEPTION_ACCESS_VIOLATION (0xc0000005)\r\n"
                       "Address: 0x55d0c0de1234\r\nCode Address: 0x1234\r\n"
                       "Operating System: Linux 6.1.0 x86_64\r\n"
                       "Signal: SIGSEGV (11), code 1, fault address 0x10\r\n"
                       "Backtrace:\r\n./pellmoor(+0x1234)[0x55d0c0de1234]\n"
                       "End of record\r\n";

// The members are built from top to bottom and destroyed in reverse, so the frame goes first,
// while the document and profile it was given still exist. The constructor's body runs after all
// of them are built, so the scripted answers are already in place when the new document is made.
struct AboutCommandTest : ::testing::Test
{
    AboutCommandTest()
    {
        pm::useDesignerIcons();
        doc->OnNewDocument();
        doc->SetModifiedFlag(false);
        frame = std::make_unique<CMainFrame>(
            CMainFrame::Environment{*doc, profile, f.file("cmdbars.dat")});
    }

    // The command's entry of the Help menu, triggered as the menu does.
    bool triggerFromHelpMenu(int command)
    {
        // Finds the action under the Help title and triggers it there. The result is false when
        // Help does not hold the command or when it is disabled, so a caller also learns that the
        // entry was reachable. Titles are compared without their mnemonic mark: "&Help" counts as
        // "Help".
        QAction *action = frame->action(command);
        for (QAction *title : frame->menuBar()->actions()) {
            if (title->menu() == nullptr
                || title->text().remove(QLatin1Char('&')) != QStringLiteral("Help"))
                continue;
            // Membership is asked first, so a null action, which no menu holds, is not
            // dereferenced.
            if (title->menu()->actions().contains(action) && action->isEnabled()) {
                action->trigger();
                return true;
            }
        }
        return false;
    }

    DocumentFixture f;
    ScriptedAnswers ui;
    // Declared after ui and so destroyed before it; the reference handed over here stays valid for
    // the whole life of the scope.
    pm::ScopedUserInteraction scope{ui};
    pm::IniSettingsProfile profile{f.file("AppData.ini")};
    pm::ScopedOverride<pm::SettingsProfile> placements{profile};
    std::unique_ptr<CDesignDoc> doc = f.makeDocument();
    // Made in the constructor's body and not here, because the document must first have been set
    // up as a new one.
    std::unique_ptr<CMainFrame> frame;
};

} // namespace

TEST_F(AboutCommandTest, AboutShowsTheProgramsVersion)
{
    // The command exists from the start but stays disabled until installAboutCommands has given it
    // a handler.
    EXPECT_FALSE(frame->action(pm::ID_APP_ABOUT)->isEnabled()) << "nothing answers it yet";
    pm::installAboutCommands(*frame, profile);
    QString version;
    QSize size;
    // Triggering the command returns only after the box has closed, so the driver is armed before
    // and everything needed from the box is copied out by the callback.
    ModalDialogDriver driver([&](QWidget &shown) {
        auto *about = qobject_cast<CAboutDlg *>(&shown);
        ASSERT_NE(about, nullptr);
        version = about->VersionLine()->text();
        size = about->size();
        expectMatchesGolden(about->grab().toImage(), "about_box");
        about->OkButton()->click();
    });
    ASSERT_TRUE(triggerFromHelpMenu(pm::ID_APP_ABOUT));
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(version, QString::fromStdString(pm::aboutVersionText()));
    // The line above ties the box to aboutVersionText(), this one pins the text itself, so a new
    // version number means changing this literal too.
    EXPECT_EQ(version, QStringLiteral("Version: 9.0.0.0"));
    EXPECT_EQ(size, QSize(372, 190));
}

// On a desktop with a larger font, or with a long address for the web site,
// every line of the box is shown whole and OK stays inside it.
TEST_F(AboutCommandTest, EveryLineOfTheAboutBoxIsShownWhole)
{
    pm::installAboutCommands(*frame, profile);
    const QFont before = QApplication::font();
    for (int points : {before.pointSize(), before.pointSize() + 4}) {
        SCOPED_TRACE(points);
        QFont larger = before;
        larger.setPointSize(points);
        // Set before the box is opened, so the box is built and laid out with this font: with a
        // usual size of 10 points the rounds use 10 and 14.
        QApplication::setFont(larger);
        profile.WriteProfileString("WebLinks", "WebSite",
                                   "https://www.brackwater.example/pellmoor/downloads/");
        // Gathers the texts of the lines that do not fit, so a failed comparison names them
        // instead of only counting them.
        std::vector<std::string> cut;
        bool okInside = false;
        ModalDialogDriver driver([&](QWidget &shown) {
            auto *about = qobject_cast<CAboutDlg *>(&shown);
            ASSERT_NE(about, nullptr);
            for (QLabel *line : about->findChildren<QLabel *>()) {
                if (line->text().isEmpty())
                    continue;
                // A line counts as cut when it is narrower or lower than its size hint or reaches
                // out of the box: with a hint of 200 by 16, a label 180 wide is reported.
                const QSize need = line->sizeHint();
                if (line->width() < need.width() || line->height() < need.height()
                    || !about->rect().contains(line->geometry()))
                    cut.push_back(line->text().toStdString());
            }
            okInside = about->rect().contains(about->OkButton()->geometry());
            about->OkButton()->click();
        });
        ASSERT_TRUE(triggerFromHelpMenu(pm::ID_APP_ABOUT));
        EXPECT_TRUE(driver.ran());
        EXPECT_EQ(cut, std::vector<std::string>{});
        EXPECT_TRUE(okInside);
    }
    // The application font is shared by the whole process, so it is put back for the tests that
    // follow.
    QApplication::setFont(before);
}

TEST_F(AboutCommandTest, TheWebPagesOpenTheirAddressesAndSayWhenTheyCannot)
{
    // One address is set in the profile and two are left out, so the test covers both the user's
    // own address and the built-in defaults.
    ASSERT_TRUE(profile.WriteProfileString("WebLinks", "UserForum", "https://forum.example/p"));
    pm::installAboutCommands(*frame, profile);
    ASSERT_TRUE(triggerFromHelpMenu(pm::ID_HOME_PAGE));
    ASSERT_TRUE(triggerFromHelpMenu(pm::ID_SUPPORT_PAGE));
    ASSERT_TRUE(triggerFromHelpMenu(pm::ID_USER_FORUM));
    // The list is in the order of the triggers, and its exact comparison also rules out a page
    // opened twice.
    EXPECT_EQ(ui.openedDocuments,
              (std::vector<std::string>{pm::defaultWebPageAddress(pm::WebPage::Home),
                                        pm::defaultWebPageAddress(pm::WebPage::Support),
                                        "https://forum.example/p"}));
    EXPECT_TRUE(ui.messages.empty());

    // From here the scripted desktop refuses to open anything; the message must then name the
    // address, so that the user can open it by hand.
    ui.openSucceeds = false;
    ASSERT_TRUE(triggerFromHelpMenu(pm::ID_USER_FORUM));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Could not open Web page:\nhttps://forum.example/p");
    EXPECT_EQ(ui.messages[0].caption, "Open Error");
}

TEST_F(AboutCommandTest, TheStartOffersARecordOnceAndSendsNothingUnasked)
{
    pm::test::TempDir user;
    const pm::HostPath folder = pm::crashRecordFolder(pm::HostPath::fromNative(user.path()));
    // An output stream does not create missing folders, so without this the record would not be
    // written.
    std::filesystem::create_directories(folder.native());
    const std::string record = pm::crashRecordPath(folder, 2147483601).native();
    // Binary mode keeps the CRLFs as they are, and the temporary stream closes at the end of the
    // statement, so the whole record is on disk before it is looked for.
    std::ofstream(record, std::ios::binary) << kRecord;

    std::string details;
    ModalDialogDriver driver([&](QWidget &shown) {
        auto *dialog = qobject_cast<CReportErrorDlg *>(&shown);
        ASSERT_NE(dialog, nullptr);
        details = dialog->GetDetails();
        EXPECT_EQ(dialog->GetSummary(), "PMR9 (9.0.0.0): EXCEPTION_ACCESS_VIOLATION (0x1234)");
        EXPECT_TRUE(pm::test::clickButton(*dialog, QStringLiteral("Don't Send")));
    });
    EXPECT_EQ(pm::offerCrashReports(frame.get(), profile, pm::HostPath::fromNative(user.path()),
                                    pm::HostPath::fromNative(f.file("data"))),
              1);
    EXPECT_TRUE(driver.ran());
    EXPECT_NE(details.find("Exception: EXCEPTION_ACCESS_VIOLATION (0xc0000005)\r\n"),
              std::string::npos);
    EXPECT_TRUE(ui.messages.empty()) << "Don't Send sends nothing and says nothing";
    EXPECT_FALSE(std::filesystem::exists(record)) << "offered once";
    // The same call with the same folders: the record is gone after its one offer, so there is
    // nothing left to count.
    EXPECT_EQ(pm::offerCrashReports(frame.get(), profile, pm::HostPath::fromNative(user.path()),
                                    pm::HostPath::fromNative(f.file("data"))),
              0);
}

TEST_F(AboutCommandTest, TheReportDialogsLinkAndItsSend)
{
    const pm::CrashDescription crash = pm::describeCrashRecord(kRecord);
    pm::CrashReportSettings settings;
    CReportErrorDlg dialog(crash, settings, QString::fromStdString(f.file("none.jpi")));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, pm::test::kEventGuardMs));
    expectMatchesGolden(dialog.grab().toImage(), "error_report_dialog");
    EXPECT_FALSE(dialog.HeaderImage()->IsLoaded()) << "a missing picture leaves the border";

    // Beside the link nothing happens; on it the details show.
    CBWStaticHyperlink *link = dialog.DetailsLink();
    // The point lies 20 pixels to the right of the link at half its height: for a link from x 10
    // to 109 that is x 129. The link's geometry is in the dialog's coordinates, so the click goes
    // to the dialog.
    QTest::mouseClick(&dialog, Qt::LeftButton, {},
                      link->geometry().topRight() + QPoint(20, link->height() / 2));
    EXPECT_TRUE(ui.messages.empty());
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Error Details");
    EXPECT_EQ(ui.messages[0].text, crash.details);
    // Emptied so that the count below belongs to Send alone.
    ui.messages.clear();

    // Without an address Send says so; nothing thanks the user for a report never sent.
    dialog.Send();
    EXPECT_EQ(dialog.m_strDescription, "Description not provided by user.");
    EXPECT_EQ(dialog.m_strEmail, "EmailAddressNotSupplied");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("No address is set for error reports"), std::string::npos);
    EXPECT_EQ(ui.messages[0].text.find("Thank you"), std::string::npos);
    // The dialog ends as accepted even though nothing was sent, so its result does not tell
    // whether a report went out.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // A plain http address is refused before anything is sent.
    ui.messages.clear();
    // Loopback, so a request that got past the check would still not leave this machine. The
    // dialog made before is finished with; the changed settings are for the next one.
    settings.address = "http://127.0.0.1:9/prodscripts/scoutSubmit.php";
    CReportErrorDlg plain(crash, settings, {});
    // The double semicolons look like separators between fields; the member must hold them exactly
    // as typed.
    plain.DescriptionEdit()->setPlainText(QStringLiteral("Saving;;Email;;x"));
    plain.EmailEdit()->setText(QStringLiteral("me@example.org"));
    plain.Send();
    EXPECT_EQ(plain.m_strDescription, "Saving;;Email;;x");
    EXPECT_EQ(plain.m_strEmail, "me@example.org");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("only over HTTPS"), std::string::npos);
}
