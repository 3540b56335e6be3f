/*
 * Checks property sheets from the outside: where they open and what placement they save, which
 * buttons they carry, and how F1 and Help lead to pages in the help window. The sheets get their
 * pages from one helper; the tests then show or run them and read back geometry, profile text or
 * the help window's current page. Tests that press F1 first load the topic map into a displayer,
 * then put it and a help window in force through scoped objects that end before what they refer
 * to. The last tests read pixels, states and signals of the small controls directly.
 */
#include "desktop/common/controls/CBWISImageButton.h"
#include "desktop/common/sheets/CBWResizePropSheet.h"
#include "desktop/common/controls/CBWStaticHyperlink.h"
#include "desktop/common/controls/CBWThemeHelperST.h"
#include "desktop/common/sheets/CBWTopBannerPropSheet.h"
#include "desktop/common/controls/CBWXTPopupButton.h"
#include "desktop/common/controls/DialogButtons.h"
#include "desktop/common/help/ContextHelp.h"
#include "desktop/common/help/HelpWindow.h"
#include "desktop/common/interaction/WindowProfile.h"

#include "platform/HostFile.h"
#include "support/RecordingInteraction.h"
#include "support/TestSupport.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

// Returns a widget without a parent, so the caller has to hand it to an owner. The layout makes
// the label and the check box children of the widget, and they are deleted with it.
QWidget *page(const QString &text)
{
    auto *widget = new QWidget;
    auto *layout = new QVBoxLayout(widget);
    layout->addWidget(new QLabel(text));
    layout->addWidget(new QCheckBox(QStringLiteral("Show the hidden columns")));
    layout->addStretch(1);
    return widget;
}

// The screen without the space kept for panels and docks. It is asked for afresh at each call, so
// expected positions follow the screen the tests run on and are not fixed numbers.
QRect workArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

TEST(Sheet, KeepsItsPlacementOnScreenUnderItsCaption)
{
    // Qt cannot build a widget before the application object exists, so the test stops here if
    // there is none.
    ASSERT_NE(pm::test::testApplication(), nullptr);
    pm::IniSettingsProfile profile;
    // Puts this profile in force for the sheets below, so what they save can be read from it. It
    // is declared after the profile and therefore ends before it.
    pm::ScopedOverride<pm::SettingsProfile> placements(profile);
    const QString caption = QStringLiteral("Multiple Folder Reference Properties");

    // No saved placement: the default size, centred.
    {
        CBWResizePropSheet sheet(caption, nullptr, 0, 400, 300);
        sheet.AddPage(page(QStringLiteral("General")), QStringLiteral("General"));
        sheet.show();
        // The centre of a QRect is rounded down: 400 by 300 pixels starting at 0,0 have their
        // centre at 199,149. Taking that off the work area's centre gives the top left corner of a
        // centred sheet.
        EXPECT_EQ(sheet.geometry(), QRect(workArea().center() - QPoint(199, 149), QSize(400, 300)));
        // The key is made from the caption, with underscores for its blanks.
        EXPECT_EQ(sheet.PlacementName(), "Multiple_Folder_Reference_Properties");
        // Moved and resized before closing, so the text saved below can come from neither the
        // default size nor the centring.
        sheet.setGeometry(30, 40, 420, 310);
        sheet.accept();
    }
    // The text is x, y, width and height, in the order given to setGeometry.
    EXPECT_EQ(profile.GetProfileString("Placement", "Multiple_Folder_Reference_Properties"),
              "30,40,420,310");

    // The next sheet with that caption comes back where the last one was.
    {
        // The same default size as before, so coming back at 420 by 310 shows that the saved size
        // wins over the constructor's.
        CBWResizePropSheet sheet(caption, nullptr, 0, 400, 300);
        sheet.AddPage(page(QStringLiteral("General")), QStringLiteral("General"));
        sheet.show();
        EXPECT_EQ(sheet.geometry(), QRect(30, 40, 420, 310));
        sheet.reject();
    }

    // A placement off the screen (a monitor that is gone) comes back on it.
    profile.WriteProfileString("Placement", "Multiple_Folder_Reference_Properties", "5000,4000,420,310");
    {
        CBWResizePropSheet sheet(caption, nullptr, 0, 400, 300);
        sheet.AddPage(page(QStringLiteral("General")), QStringLiteral("General"));
        sheet.show();
        // The position depends on the screen, so the check asks that the whole sheet lies inside
        // the work area and prints where it went if not.
        EXPECT_TRUE(workArea().contains(sheet.geometry())) << sheet.geometry().x() << ","
                                                           << sheet.geometry().y();
        // Just the position is corrected; the saved size of 420 by 310 is kept.
        EXPECT_EQ(sheet.size(), QSize(420, 310));
        sheet.reject();
    }

    // A placement name given by the owner wins over the caption; the banner
    // sheet keeps none.
    {
        CBWResizePropSheet sheet(QStringLiteral("Build Settings"));
        // Without this name the caption would give the key Build_Settings, which is checked below
        // to stay empty.
        sheet.SetPlacementName("BuildSettingsSheet");
        sheet.AddPage(page(QStringLiteral("Setup File")), QStringLiteral("Setup File"));
        sheet.show();
        sheet.accept();
        // The wizard goes through the same show and accept as the sheet above, so the missing
        // entry comes from the kind of sheet and not from how it was closed.
        CBWTopBannerPropSheet wizard(QStringLiteral("New Project Wizard"));
        wizard.AddPage(page(QStringLiteral("Welcome")), QStringLiteral("Welcome"));
        wizard.show();
        wizard.accept();
    }
    // This sheet was never moved, so the saved numbers depend on the screen. The check asks just
    // that something was saved.
    EXPECT_NE(profile.GetProfileString("Placement", "BuildSettingsSheet"), "");
    EXPECT_EQ(profile.GetProfileString("Placement", "Build_Settings"), "");
    EXPECT_EQ(profile.GetProfileString("Placement", "New_Project_Wizard"), "");
}

TEST(Sheet, HasOkCancelAndHelpButNoApply)
{
    CBWResizePropSheet sheet(QStringLiteral("Columns"));
    sheet.AddPage(page(QStringLiteral("Archive")), QStringLiteral("Archive"));
    sheet.AddPage(page(QStringLiteral("External")), QStringLiteral("External"));
    // One icon for two tabs on purpose: the list may be shorter than the row of tabs, and the
    // second tab shows what happens then.
    sheet.SetTabIcons({QApplication::style()->standardIcon(QStyle::SP_FileIcon)});
    const QDialogButtonBox *buttons = sheet.Buttons();
    EXPECT_NE(buttons->button(QDialogButtonBox::Ok), nullptr);
    EXPECT_NE(buttons->button(QDialogButtonBox::Cancel), nullptr);
    EXPECT_NE(buttons->button(QDialogButtonBox::Help), nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Apply), nullptr);
    EXPECT_FALSE(sheet.TabControl()->tabIcon(0).isNull()) << "icon i goes to tab i";
    EXPECT_TRUE(sheet.TabControl()->tabIcon(1).isNull()) << "a tab without an icon stays without";
}

// A dialog without a help topic ends with OK and Cancel alone: no Help
// button, and F1 opens no help.
TEST(DialogButtons, WithoutATopicTheRowIsOkAndCancelAndF1OpensNoHelp)
{
    const std::string data = std::string(PELLMOOR_SOURCE_DIR) + "/data";
    pm::RecordingInteraction messages;
    pm::ScopedUserInteraction answering(messages);
    CPMRHelpTopicDisplayer help;
    ASSERT_TRUE(help.LoadTopicMap(data + "/Data/_help_map.xml", "pmrhelp.chm", data + "/Docs/pmrhelp.chm"));
    // The displayer and the viewer are in force although the dialog names no topic. Otherwise F1
    // could open nothing simply because there was no help to show.
    pm::ScopedOverride<CPMRHelpTopicDisplayer> displayer(help);
    pm::HelpWindow window;
    // Declared after the window, so the viewer is withdrawn before the window it points to is
    // destroyed.
    pm::ScopedHelpViewer viewer(window);

    for (const bool inLayout : {false, true}) {
        SCOPED_TRACE(inLayout ? "added to the layout" : "placed by the dialog");
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        // The first call puts the row into the layout itself; the second just makes it, which is
        // why the dialog adds it in the next step. Both must give the same buttons and the same
        // behaviour.
        QDialogButtonBox *buttons = inLayout ? pm::addDialogButtons(dialog, *layout)
                                             : pm::newDialogButtons(dialog);
        if (!inLayout)
            layout->addWidget(buttons);
        EXPECT_NE(buttons->button(QDialogButtonBox::Ok), nullptr);
        EXPECT_NE(buttons->button(QDialogButtonBox::Cancel), nullptr);
        // The two buttons found above are the whole row, which rules out Help and anything else.
        EXPECT_EQ(buttons->buttons().size(), 2);
        dialog.show();
        dialog.activateWindow();
        // Qt matches a window's shortcuts just while that window is active. Pressing F1 earlier
        // could open nothing for that reason alone and prove little.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, pm::test::kEventGuardMs));
        QTest::keyClick(&dialog, Qt::Key_F1);
        EXPECT_FALSE(window.isVisible());
        pm::test::clickAsUser(*buttons->button(QDialogButtonBox::Ok));
        // Nothing in the test connects the button, so the result shows that the helper joined OK
        // to accepting the dialog.
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_TRUE(messages.messages.empty());
}

TEST(Sheet, F1AndHelpShowTheActivePagesMappedPage)
{
    const std::string data = std::string(PELLMOOR_SOURCE_DIR) + "/data";
    pm::RecordingInteraction messages;
    pm::ScopedUserInteraction answering(messages);
    CPMRHelpTopicDisplayer help;
    ASSERT_TRUE(help.LoadTopicMap(data + "/Data/_help_map.xml", "pmrhelp.chm", data + "/Docs/pmrhelp.chm"));
    pm::ScopedOverride<CPMRHelpTopicDisplayer> displayer(help);
    pm::HelpWindow window;
    pm::ScopedHelpViewer viewer(window);

    CBWResizePropSheet sheet(QStringLiteral("Columns"));
    // The last argument is the page's help topic, a key that the loaded map turns into a path. The
    // third page has a key the map does not hold.
    sheet.AddPage(page(QStringLiteral("Archive")), QStringLiteral("Archive"), "COLUMNS_ARCHIVE");
    sheet.AddPage(page(QStringLiteral("Start")), QStringLiteral("Start"), "PROJECT_WIZARD_START");
    sheet.AddPage(page(QStringLiteral("Other")), QStringLiteral("Other"), "NOT_IN_THE_MAP");
    // Starts on the second page, so F1 has to follow the active page and cannot pass by using the
    // first.
    sheet.SetActivePage(1);
    sheet.show();
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet, pm::test::kEventGuardMs));

    QTest::keyClick(&sheet, Qt::Key_F1);
    EXPECT_TRUE(window.isVisible());
    // Compared by its end because the path starts with the source folder, which differs between
    // machines.
    EXPECT_TRUE(window.currentPage().endsWith(QStringLiteral("/Docs/help/Getting_Started/Start_Up.htm")))
        << window.currentPage().toStdString();
    EXPECT_TRUE(window.browser()->toPlainText().contains(QStringLiteral("Starting Pellmoor")));

    sheet.SetActivePage(0);
    // The same window is used again: after the page change it shows the other topic.
    sheet.Buttons()->button(QDialogButtonBox::Help)->click();
    EXPECT_TRUE(window.currentPage().endsWith(QStringLiteral("/Docs/help/Dialogs/Columns.htm")));

    // A key without a page says so in the help window, without a message box.
    sheet.SetActivePage(2);
    sheet.Buttons()->button(QDialogButtonBox::Help)->click();
    EXPECT_TRUE(window.isVisible());
    // The notice is text in the browser and not a page, so there is no current page while it
    // stands.
    EXPECT_TRUE(window.currentPage().isEmpty());
    EXPECT_EQ(window.browser()->toPlainText().trimmed().toStdString(), "No help is available for this topic.");
    EXPECT_TRUE(messages.messages.empty());

    // Back, forward and contents.
    window.browser()->backward();
    // The history holds Start_Up and then Columns, and the notice has no entry of its own. One
    // step back from the notice therefore gives Start_Up, not Columns, and one step forward gives
    // Columns again.
    EXPECT_TRUE(window.currentPage().endsWith(QStringLiteral("/Getting_Started/Start_Up.htm")));
    window.browser()->forward();
    EXPECT_TRUE(window.currentPage().endsWith(QStringLiteral("/Dialogs/Columns.htm")));
    window.showContents();
    EXPECT_TRUE(window.currentPage().endsWith(QStringLiteral("/Docs/help/index.htm")));

    // A page that is not there, or outside the help, is not shown.
    EXPECT_FALSE(help.ShowTopicPath("/Missing.htm"));
    EXPECT_FALSE(help.ShowTopicPath("/../Data/_help_map.xml"));
    // After both refusals the contents page shown before is still there.
    EXPECT_TRUE(window.currentPage().endsWith(QStringLiteral("/Docs/help/index.htm")));
}

// A help page that is another user's link, in a help folder others may
// write, is not shown: the window says why in its place, naming the link and
// its owner, also when a page's link leads there. The user's own link is
// shown.
TEST(Sheet, AHelpPageThroughAnotherUsersLinkIsNotShownAndSaysWhy)
{
    pm::test::TempDir dir;
    std::filesystem::create_directories(dir.file("home/private"));
    const std::string secret = dir.file("home/private/Notes.htm");
    pm::test::writeBytes(secret, "<html><body><p>private notes</p></body></html>");
    // Closes the folder with the note to other users, while the help folder made next is shared.
    // The link leads from the one into the other.
    ASSERT_EQ(::chmod(dir.file("home/private").c_str(), 0700), 0);
    const std::string help = dir.file("Docs/help");
    pm::test::makeSharedFolder(help);
    const std::string link = help + "/Page.htm";
    std::string why;
    // Making a link owned by somebody else is not possible everywhere. The helper then gives the
    // reason, and the test is skipped instead of failing.
    if (!pm::test::makeOthersLink(secret, link, why))
        GTEST_SKIP() << why;
    // Leads to the same file as the other link. The owner is the one thing that differs, so it
    // alone decides between showing and refusing.
    std::filesystem::create_symlink(secret, help + "/Mine.htm");
    pm::test::writeBytes(help + "/index.htm",
                         "<html><body><a href=\"Page.htm\">on</a></body></html>");
    const std::string refusal = "The link \"" + link + "\" to \"" + secret +
                                "\" belongs to another user (" +
                                pm::ownerName(pm::test::kAnotherUser) + ") and is not followed";
    // No such file is created. The path tells the window where the help lies: the pages are read
    // from the help folder beside it.
    const std::string helpFile = dir.file("Docs/pmrhelp.chm");

    pm::HelpWindow window;
    // True although the page is refused, because the window has something to show: the reason.
    EXPECT_TRUE(window.ShowHelpPage(helpFile, "/Page.htm")) << "told in the window";
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.currentPage().isEmpty());
    EXPECT_EQ(window.browser()->toPlainText().trimmed().toStdString(), refusal);

    window.showContents();
    EXPECT_TRUE(window.currentPage().endsWith(QStringLiteral("/index.htm")));
    // A relative address is resolved against the page now shown, index.htm, just as a click on its
    // link would be.
    window.browser()->setSource(QUrl(QStringLiteral("Page.htm")));
    EXPECT_EQ(window.browser()->toPlainText().trimmed().toStdString(), refusal)
        << "a page's link is read as the window reads its pages";

    // Comes after two refusals, so it also shows that a refusal does not keep the window from
    // showing later pages.
    EXPECT_TRUE(window.ShowHelpPage(helpFile, "/Mine.htm"));
    EXPECT_EQ(window.browser()->toPlainText().trimmed(), QStringLiteral("private notes"));
}

TEST(Sheet, HelpFromTheRunningSheetStandsAboveItOnScreenAndTakesInput)
{
    const std::string data = std::string(PELLMOOR_SOURCE_DIR) + "/data";
    pm::RecordingInteraction messages;
    pm::ScopedUserInteraction answering(messages);
    CPMRHelpTopicDisplayer help;
    ASSERT_TRUE(help.LoadTopicMap(data + "/Data/_help_map.xml", "pmrhelp.chm",
                                  data + "/Docs/pmrhelp.chm"));
    pm::ScopedOverride<CPMRHelpTopicDisplayer> displayer(help);

    // The two ways of asking for help. Each runs with a sheet and a help window of its own, so
    // nothing carries over from the first to the second.
    struct Case
    {
        const char *name;
        std::function<void(CBWResizePropSheet &)> ask;
    };
    const Case cases[] = {
        {"F1", [](CBWResizePropSheet &sheet) { pm::test::pressKey(sheet, Qt::Key_F1); }},
        {"the Help button",
         [](CBWResizePropSheet &sheet) {
             pm::test::clickAsUser(*sheet.Buttons()->button(QDialogButtonBox::Help));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pm::HelpWindow window;
        pm::ScopedHelpViewer viewer(window);
        // The help window was open already, off to a side of the screen.
        window.move(workArea().right() - 100, workArea().bottom() - 80);
        // Just about 100 by 80 pixels of the work area are left right of and below the window's
        // corner. A larger window has to be moved to pass the check for being on screen.
        CBWResizePropSheet sheet(QStringLiteral("Columns"), nullptr, 0, 360, 240);
        sheet.AddPage(page(QStringLiteral("Archive")), QStringLiteral("Archive"),
                      "COLUMNS_ARCHIVE");

        // Filled in while the sheet runs and checked after it has closed. They start as false and
        // empty, so a handler that stops early makes the checks below fail.
        bool owned = false;
        bool onScreen = false;
        QString pageAfterClick;
        // Set up before exec, which does not return until the sheet is closed. The handler has to
        // run inside that call.
        pm::test::ModalDialogDriver driver([&](QWidget &dialog) {
            c.ask(sheet);
            // A failed ASSERT leaves the handler, not the test.
            ASSERT_TRUE(window.isVisible());
            // While a modal dialog runs, Qt blocks input to other windows except those that have
            // the dialog as a transient ancestor. This parent is what lets the click on Contents
            // below get through, besides keeping the help above the sheet.
            owned = window.windowHandle()->transientParent() == dialog.windowHandle();
            // The frame counts too, so the title bar must also be on the screen.
            onScreen = workArea().contains(window.frameGeometry());
            // A click on the help's Contents button while the sheet runs.
            QAbstractButton *contents = pm::test::findButton(window, QStringLiteral("Contents"));
            ASSERT_NE(contents, nullptr);
            pm::test::clickAsUser(*contents);
            // Read at once, while the sheet is still running. The contents page can be here just
            // if the click was taken.
            pageAfterClick = window.currentPage();
        });
        sheet.exec();
        // Without this check a handler that was never called would show up merely as wrong values
        // below.
        EXPECT_TRUE(driver.ran());
        EXPECT_TRUE(owned) << "the help belongs to the sheet and stands above it";
        EXPECT_TRUE(onScreen) << window.frameGeometry().x() << "," << window.frameGeometry().y();
        EXPECT_TRUE(pageAfterClick.endsWith(QStringLiteral("/Docs/help/index.htm")))
            << "the help takes input: " << pageAfterClick.toStdString();
    }
}

TEST(Sheet, LooksAsItsGolden)
{
    CBWResizePropSheet sheet(QStringLiteral("Columns"), nullptr, 0, 360, 240);
    sheet.AddPage(page(QStringLiteral("Choose the columns of the Archive list.")), QStringLiteral("Archive"));
    sheet.AddPage(page(QStringLiteral("External")), QStringLiteral("External"));
    sheet.show();
    // A picture of another size could not match, so a wrong size is reported here by its numbers
    // first.
    ASSERT_EQ(sheet.size(), QSize(360, 240));
    expectMatchesGolden(sheet.grab().toImage(), "small_sheet");
}

// The black pixels of the arrow, as a bounding box.
QRect arrowPixels(CBWXTPopupButton &button)
{
    // grab() paints the button into a picture, so the test sees what is really drawn.
    const QImage image = button.grab().toImage();
    // Starts as a null rectangle, and uniting that with another gives the other one. A button
    // without black pixels there returns it null.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        // Just the last 16 columns are searched, so a black caption further left does not widen
        // the box. For a button 100 wide these are x 84 to 99.
        for (int x = image.width() - 16; x < image.width(); ++x) {
            // Pixels must be exactly black; a softened edge would not count.
            if (image.pixel(x, y) == qRgb(0, 0, 0))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

TEST(SmallControls, PopupButtonArrowsAndTheirPressedPlace)
{
    CBWXTPopupButton button(QStringLiteral("Add"));
    button.resize(100, 26);
    button.show();
    const QRect right = arrowPixels(button);
    EXPECT_EQ(right.size(), QSize(5, 9)) << "the right arrow: 1 to 5 pixels wide, 9 lines";

    button.SetArrowStyle(1);
    const QRect down = arrowPixels(button);
    EXPECT_EQ(down.size(), QSize(9, 5)) << "the down arrow: 9 pixels wide, 5 lines";
    // Sets the pressed look without a click, so no mouse position plays a part.
    button.setDown(true);
    EXPECT_EQ(arrowPixels(button), down.translated(1, 1)) << "pressed: one pixel right and down";
}

TEST(SmallControls, ImageButtonStatesAndClicks)
{
    QWidget parent;
    parent.resize(100, 60);
    QImage background(100, 60, QImage::Format_RGB32);
    background.fill(Qt::red);
    QImage normal(20, 10, QImage::Format_RGB32);
    normal.fill(Qt::blue);
    auto *button = new CBWISImageButton(&parent);
    button->move(10, 10);
    // Only the normal image is given. The three null images let the steps below show what a state
    // without a picture looks like.
    button->SetImages(normal, QImage(), QImage(), QImage());
    button->SetBackground(&background);
    parent.show();
    EXPECT_EQ(button->size(), QSize(20, 10)) << "the normal image gives the size";
    // Blue, not red: the normal image covers the background.
    EXPECT_EQ(button->grab().toImage().pixel(5, 5), qRgb(0, 0, 255));

    // Hovered without a hover image: only the background shows.
    QEnterEvent enter(QPointF(5, 5), QPointF(15, 15), QPointF(15, 15));
    // Delivered directly and handled before the call returns, so the test does not depend on where
    // the real pointer is.
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(button->GetState(), CBWISImageButton::Hover);
    EXPECT_EQ(button->grab().toImage().pixel(5, 5), qRgb(255, 0, 0));

    QSignalSpy clicks(button, &QAbstractButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    // The hand marks a button that can be clicked; the disabled state below has to take it away
    // again.
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);

    // Disabled: clicks are ignored and the cursor stays the arrow.
    button->SetState(CBWISImageButton::Disabled);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(button->GetState(), CBWISImageButton::Disabled);
    EXPECT_EQ(button->cursor().shape(), Qt::ArrowCursor);
}

TEST(SmallControls, HyperlinkAndThemeColours)
{
    CBWStaticHyperlink link(QStringLiteral("www.example.com"));
    EXPECT_TRUE(link.font().underline());
    QSignalSpy clicks(&link, &CBWStaticHyperlink::clicked);
    // mouseClick aims at the middle of the widget, and at its preferred size the middle lies
    // within the text.
    link.resize(link.sizeHint());
    QTest::mouseClick(&link, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);

    const QColor window = QApplication::palette().color(QPalette::Active, QPalette::Base);
    // Red sits in the lowest byte and blue in the third. Red 255, green 128 and blue 0 give 255 +
    // 128 * 256 = 0x0080FF.
    const CBWThemeHelperST::ColorRef expected = static_cast<CBWThemeHelperST::ColorRef>(
        window.red() | window.green() << 8 | window.blue() << 16);
    EXPECT_EQ(themeHelper().GetThemeSysColor(nullptr, 5), expected) << "5: the window colour";
    // A value set beforehand, so the check after the failed call can tell an untouched colour from
    // one that was cleared.
    CBWThemeHelperST::ColorRef colour = 0x123456;
    EXPECT_EQ(themeHelper().GetThemeColor(nullptr, 1, 1, 3803, colour), CBWThemeHelperST::kFailed);
    EXPECT_EQ(colour, 0x123456u) << "a failed call leaves the colour";
}

} // namespace
