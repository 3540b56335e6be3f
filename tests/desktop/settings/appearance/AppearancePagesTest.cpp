/*
 * Works the background window page, the skin page and the image preview dialog through their real
 * widgets and checks what reaches the settings or the project data. A page is put into an
 * OnePageSheet; edits stay in its controls until the sheet is accepted, and rejecting the sheet
 * drops them. A modal dialog holds up the call that opens it, so a ModalDialogDriver is set up
 * beforehand and acts while the dialog is open. Picture and skin files are written to temporary
 * folders, and the preview switch is kept in a profile that outlasts a single dialog, which is why
 * PreviewProfile sets it around each preview test.
 */
#include "desktop/settings/appearance/CAppearanceBGWindowPage.h"
#include "desktop/settings/appearance/CBWColorButton.h"
#include "desktop/settings/appearance/CImagePreviewFileDlg.h"
#include "desktop/settings/appearance/CProjectSkinsPage.h"

#include "project/content/CProjectData.h"
#include "foundation/text/TextCodec.h"
#include "platform/pe/PeWriter.h"
#include "desktop/common/dialogs/CBWFontDialog.h"
#include "desktop/common/interaction/WindowProfile.h"
#include "desktop/common/sheets/CBWResizePropSheet.h"

#include "support/TestSupport.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/ReadOnlyFileDialog.h"
#include "support/ui/UserInput.h"

#include "foundation/images/ImageFiles.h"
#include "foundation/images/PixelImage.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTreeView>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Only builds a path in the system's temporary directory. Nothing is created or removed, so the
// same name leads to the same file again, one left by an earlier run included.
std::filesystem::path scratch(const std::string &name)
{
    return std::filesystem::temp_directory_path() / name;
}

// Gives each test a fresh copy with known values: window shown, style 1, solid colour, and only
// the headline's shadow on. Colours are Windows colour values with red in the lowest byte, so
// 0x000080 is a dark red and 0x808000 a teal.
CMainWindowSettings sampleSettings()
{
    CMainWindowSettings s;
    s.m_ShowBackGroundWindow = 1;
    s.m_WindowStyle = 1;
    s.m_WindowAppearance = 0;
    s.m_SolidBackColor = 0x808000;
    s.m_GradientBackColor = 0xE3C2B4;
    s.m_GradientForeColor = 0xB67159;
    s.m_Headline = "My Product";
    s.m_HeadlineTextColor = 0xFFFFFF;
    // Headline, sub heading and footer get the alignments 0, 1 and 2, so each line has its own and
    // a page that mixed up the lines would be noticed.
    s.m_HeadlineAlign = 0;
    s.m_Headline3d = 1;
    s.m_Headline3DColor = 0x000080;
    s.m_SubHeading = "Setup";
    s.m_SubHeadingTextColor = 0xFFFFFF;
    s.m_SubHeadingAlign = 1;
    s.m_SubHeading3d = 0;
    s.m_Footer = "(c) Someone";
    s.m_FooterTextColor = 0xC0C0C0;
    s.m_FooterAlign = 2;
    s.m_Footer3d = 0;
    s.m_AlwaysOnTop = 1;
    // A negative height is the character height in pixels. At 96 dots per inch, 32 * 72 / 96 = 24,
    // the "24pt" that the first test expects on the font button.
    s.m_HeadingFont.m_height = -32;
    s.m_HeadingFont.m_weight = 700;
    return s;
}

// The sheet a page runs in, as the settings commands make it.
struct OnePageSheet
{
    // Adds the page before the sheet is shown. The tests make pages with new and never delete
    // them, leaving that to the sheet. As a page writes back into the settings it was given, these
    // must be declared before the sheet so that they outlive it.
    explicit OnePageSheet(QWidget *page, const QString &title)
        : sheet(QStringLiteral("Project Settings"), nullptr, 0, 640, 520)
    {
        sheet.AddPage(page, title);
        sheet.show();
    }
    CBWResizePropSheet sheet;
};

// Compares a selection of fields. The sub heading, the gradient colours and the text colours are
// not among them, so a test that edits one of those has to compare it separately.
bool sameSettings(const CMainWindowSettings &a, const CMainWindowSettings &b)
{
    return a.m_ShowBackGroundWindow == b.m_ShowBackGroundWindow
           && a.m_WindowStyle == b.m_WindowStyle && a.m_WindowAppearance == b.m_WindowAppearance
           && a.m_SolidBackColor == b.m_SolidBackColor && a.m_ImageFile == b.m_ImageFile
           && a.m_Headline == b.m_Headline && a.m_HeadingFont == b.m_HeadingFont
           && a.m_Headline3d == b.m_Headline3d && a.m_Footer3d == b.m_Footer3d
           && a.m_Footer == b.m_Footer && a.m_FooterAlign == b.m_FooterAlign
           && a.m_Footer3DColor == b.m_Footer3DColor && a.m_AlwaysOnTop == b.m_AlwaysOnTop;
}

TEST(BackgroundWindowPage, FilledFromTheSettingsAndWrittenBackOnOk)
{
    ASSERT_NE(pm::test::testApplication(), nullptr);
    CMainWindowSettings settings = sampleSettings();
    auto *page = new CAppearanceBGWindowPage(settings);
    OnePageSheet s(page, QStringLiteral("Background Window"));

    EXPECT_TRUE(page->ShowCheck()->isChecked());
    EXPECT_TRUE(page->StyleButton(1)->isChecked());
    EXPECT_TRUE(page->AppearanceButton(0)->isChecked());
    EXPECT_EQ(page->TextEdit(0)->text(), QStringLiteral("My Product"));
    EXPECT_EQ(page->FontButton(0)->text(), QStringLiteral("Arial; 24pt"));
    EXPECT_EQ(page->ShadowColorButton(0)->GetColor(), 0x000080u);
    EXPECT_TRUE(page->AlignButton(2, 2)->isChecked());

    page->TextEdit(2)->setText(QStringLiteral("Pellmoor Setup"));
    page->AlignButton(2, 1)->click();
    page->ShadowCheck(2)->click();
    page->AppearanceButton(1)->click();
    page->StyleButton(2)->click();
    page->TextColorButton(1)->SetColor(0x00FF00);
    s.sheet.Buttons()->button(QDialogButtonBox::Ok)->click();

    EXPECT_EQ(settings.m_Footer, "Pellmoor Setup");
    EXPECT_EQ(settings.m_FooterAlign, 1);
    EXPECT_EQ(settings.m_Footer3d, 1);
    EXPECT_EQ(settings.m_WindowAppearance, 1);
    EXPECT_EQ(settings.m_WindowStyle, 2);
    EXPECT_EQ(settings.m_SubHeadingTextColor, 0x00FF00u);
    EXPECT_EQ(settings.m_Headline, "My Product");
    EXPECT_EQ(settings.m_HeadingFont.m_weight, 700);
    EXPECT_EQ(settings.m_AlwaysOnTop, 1) << "not the page's value";
}

TEST(BackgroundWindowPage, CancelWritesNothing)
{
    CMainWindowSettings settings = sampleSettings();
    // Copied before the page is made, so the comparison at the end also catches a write during
    // construction or editing, not just one on Cancel.
    const CMainWindowSettings before = settings;
    auto *page = new CAppearanceBGWindowPage(settings);
    OnePageSheet s(page, QStringLiteral("Background Window"));
    // The three edits touch the headline, the show box and the footer's shadow, fields that
    // sameSettings does compare.
    page->TextEdit(0)->setText(QStringLiteral("Changed"));
    page->ShowCheck()->click();
    page->ShadowCheck(2)->click();
    s.sheet.Buttons()->button(QDialogButtonBox::Cancel)->click();
    EXPECT_TRUE(sameSettings(settings, before));
}

// A shadow picker is enabled only when the page is available, the show box is ticked and the
// line's own shadow is on. The test changes these conditions one after another on a single page,
// so each step builds on the state the last one left.
TEST(BackgroundWindowPage, ShadowPickersFollowTheirBoxAndThePagesAvailability)
{
    // The uninstaller's page while the project makes no uninstaller: shown
    // and with every shadow on, still nothing may be edited.
    std::int32_t createUninstall = 0;
    CMainWindowSettings settings = sampleSettings();
    // The sample already has the headline's shadow on, so with these two all three are on. A
    // disabled picker can then only come from the uninstaller being off.
    settings.m_SubHeading3d = 1;
    settings.m_Footer3d = 1;
    // The page gets the address of the flag and reads it again later, which is how the change
    // further down reaches it. The flag is declared first so that it outlives the page.
    auto *page = new CAppearanceBGWindowPage(settings, &createUninstall);
    OnePageSheet s(page, QStringLiteral("Background Window"));
    EXPECT_FALSE(page->ShowCheck()->isEnabled());
    EXPECT_TRUE(page->ShowCheck()->isChecked()) << "the box keeps its state";
    for (int line = 0; line < 3; ++line) {
        EXPECT_FALSE(page->ShadowColorButton(line)->isEnabled()) << line;
        EXPECT_FALSE(page->TextEdit(line)->isEnabled()) << line;
    }
    EXPECT_FALSE(page->SolidColorButton()->isEnabled());

    // The uninstaller switched on elsewhere: the page follows when shown.
    createUninstall = 1;
    // Called by hand because the sheet has a single page and never switches to it again; changing
    // the int alone tells the page nothing.
    page->OnSetActive();
    EXPECT_TRUE(page->ShowCheck()->isEnabled());
    EXPECT_TRUE(page->SolidColorButton()->isEnabled());
    // The appearance is still 0, solid colour, so the gradient and image controls stay disabled
    // although the page is now available.
    EXPECT_FALSE(page->GradientTopButton()->isEnabled());
    EXPECT_FALSE(page->ImageEdit()->isEnabled());
    for (int line = 0; line < 3; ++line)
        EXPECT_TRUE(page->ShadowColorButton(line)->isEnabled()) << line;

    // Unticking a shadow disables its picker at once; the others stay.
    page->ShadowCheck(1)->click();
    EXPECT_FALSE(page->ShadowColorButton(1)->isEnabled());
    EXPECT_TRUE(page->ShadowColorButton(0)->isEnabled());
    EXPECT_TRUE(page->TextColorButton(1)->isEnabled());

    // The image: its edit and browse button, no background colours.
    page->AppearanceButton(2)->click();
    EXPECT_TRUE(page->ImageEdit()->isEnabled());
    EXPECT_TRUE(page->BrowseButton()->isEnabled());
    EXPECT_FALSE(page->SolidColorButton()->isEnabled());
    EXPECT_FALSE(page->GradientBottomButton()->isEnabled());

    // Not shown: everything but the box, shadow pickers included.
    page->ShowCheck()->click();
    EXPECT_TRUE(page->ShowCheck()->isEnabled());
    EXPECT_FALSE(page->StyleButton(0)->isEnabled());
    EXPECT_FALSE(page->ImageEdit()->isEnabled());
    for (int line = 0; line < 3; ++line)
        EXPECT_FALSE(page->ShadowColorButton(line)->isEnabled()) << line;
    s.sheet.reject();
}

// Three dialogs run in turn: a font accepted, a font cancelled and a colour accepted. Each driver
// has its own block and is gone before the next one is set up. The choices stay in the page until
// the sheet is accepted.
TEST(BackgroundWindowPage, FontsAndColoursThroughTheirDialogs)
{
    CMainWindowSettings settings = sampleSettings();
    auto *page = new CAppearanceBGWindowPage(settings);
    OnePageSheet s(page, QStringLiteral("Background Window"));

    {
        // Set up before the click, because click() does not return until the dialog is closed. The
        // callback's checks count only if a dialog really came up, which ran() confirms
        // afterwards.
        pm::test::ModalDialogDriver driver([](QWidget &dialog) {
            auto *fonts = qobject_cast<CBWFontDialog *>(&dialog);
            ASSERT_NE(fonts, nullptr);
            QFont font = fonts->currentFont();
            font.setBold(true);
            font.setItalic(true);
            fonts->setCurrentFont(font);
            fonts->accept();
        });
        page->FontButton(1)->click();
        EXPECT_TRUE(driver.ran());
    }
    {
        // Cancelled: nothing changes.
        pm::test::ModalDialogDriver driver([](QWidget &dialog) {
            auto *fonts = qobject_cast<CBWFontDialog *>(&dialog);
            ASSERT_NE(fonts, nullptr);
            QFont font = fonts->currentFont();
            font.setPointSize(40);
            fonts->setCurrentFont(font);
            fonts->reject();
        });
        page->FontButton(2)->click();
        EXPECT_TRUE(driver.ran());
    }
    {
        pm::test::ModalDialogDriver driver([](QWidget &dialog) {
            auto *colours = qobject_cast<QColorDialog *>(&dialog);
            ASSERT_NE(colours, nullptr);
            colours->setCurrentColor(QColor(0xFF, 0x80, 0x00));
            colours->accept();
        });
        page->ShadowColorButton(0)->click();
        EXPECT_TRUE(driver.ran());
    }
    // Taken before accept(), while the settings still hold the original font, so that the 40 point
    // font of the cancelled dialog would show up as a difference.
    const CBWFont footerBefore = settings.m_FooterFont;
    s.sheet.accept();
    // Bold arrives as the Windows weight 700 and italic as 1, not as Qt's own flags.
    EXPECT_EQ(settings.m_SubHeadingFont.m_weight, 700);
    EXPECT_EQ(settings.m_SubHeadingFont.m_italic, 1);
    EXPECT_TRUE(settings.m_FooterFont == footerBefore);
    // Red 0xFF, green 0x80 and blue 0x00 are stored with red lowest: 0xFF + 0x80 * 256 = 0x0080FF.
    EXPECT_EQ(settings.m_Headline3DColor, 0x0080FFu) << "a Windows colour value";
}

// Follows one path from the file on disk through the dialog into the page's edit, and from there
// into the settings once the sheet is accepted.
TEST(BackgroundWindowPage, TheImageIsChosenThroughThePreviewDialog)
{
    const std::filesystem::path image = scratch("background.png");
    QImage(100, 50, QImage::Format_RGB32).save(QString::fromStdString(image.string()));
    CMainWindowSettings settings = sampleSettings();
    // The browse button is enabled only for the image appearance. With the sample's solid colour
    // it would be disabled, and a click on a disabled button does nothing.
    settings.m_WindowAppearance = 2;
    auto *page = new CAppearanceBGWindowPage(settings);
    OnePageSheet s(page, QStringLiteral("Background Window"));
    QString title;
    pm::test::ModalDialogDriver driver([&](QWidget &dialog) {
        auto *files = qobject_cast<CImagePreviewFileDlg *>(&dialog);
        ASSERT_NE(files, nullptr);
        pm::test::expectReadOnlyFileDialog(*files, "Select Image File");
        title = files->windowTitle();
        // The folder is set first, so that the file is among those shown when it is selected.
        files->setDirectory(QString::fromStdString(image.parent_path().string()));
        pm::test::selectFileAsUser(*files, QString::fromStdString(image.string()));
        // QFileDialog makes accept() protected. Through the base class it is public, and being
        // virtual it still runs the file dialog's own version.
        static_cast<QDialog *>(files)->accept();
    });
    page->BrowseButton()->click();
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(title, QStringLiteral("Select Image File"));
    EXPECT_EQ(page->ImageEdit()->text().toStdString(), image.string());
    s.sheet.accept();
    EXPECT_EQ(settings.m_ImageFile, image.string());
}

TEST(BackgroundWindowPage, Picture)
{
    CMainWindowSettings settings = sampleSettings();
    auto *page = new CAppearanceBGWindowPage(settings);
    OnePageSheet s(page, QStringLiteral("Background Window"));
    // Grabs the page alone, so the sheet's frame and buttons are no part of the picture.
    expectMatchesGolden(page->grab().toImage(), "background_window_page");
    s.sheet.reject();
}

// The image preview dialog's panel, with the switch kept in the profile.
struct PreviewProfile
{
    // Writes the switch as on both before and after a test, because unticking the box is stored
    // and would otherwise carry over into later dialogs. It always writes 1 and does not restore
    // an earlier value. Declare it first in a test, so that its destructor runs after the dialogs
    // are gone.
    PreviewProfile() { pm::windowProfile().WriteProfileInt("Prefs", "ShowImagePreview", 1); }
    ~PreviewProfile() { pm::windowProfile().WriteProfileInt("Prefs", "ShowImagePreview", 1); }
};

TEST(ImagePreviewFileDialog, ThePanelShowsTheSelectedImageScaledIntoItsFrame)
{
    PreviewProfile profile;
    const std::string wide = scratch("wide.png").string();
    const std::string small = scratch("small.bmp").string();
    const std::string text = scratch("notes.txt").string();
    // RGB32 has no alpha channel, so the PNG is written with 24 bits per pixel, which is the depth
    // expected below, not 32.
    QImage wideImage(100, 50, QImage::Format_RGB32);
    wideImage.fill(Qt::darkCyan);
    wideImage.save(QString::fromStdString(wide));
    // Only two colours are set, but the BMP stores 8 bits per pixel. The label follows the storage
    // depth, hence "256 Colors".
    QImage smallImage(40, 30, QImage::Format_Indexed8);
    smallImage.setColorCount(2);
    smallImage.setColor(0, qRgb(0, 0, 0));
    smallImage.setColor(1, qRgb(255, 255, 0));
    smallImage.fill(1);
    smallImage.save(QString::fromStdString(small));
    std::ofstream(text) << "not an image\n";

    CImagePreviewFileDlg dialog(true, {}, QStringLiteral("*.png; *.bmp"),
                                "Pictures|*.png; *.bmp|All Files (*.*)|*.*||");
    // The preview controls are widgets inside Qt's own dialog, and a native dialog would have no
    // place for them.
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_TRUE(dialog.ShowPreviewCheck()->isChecked()) << "on unless the profile says off";

    struct Case
    {
        std::string path;
        const char *width, *height, *depth;
        bool loaded;
        int drawWidth, drawHeight;
    };
    const std::vector<Case> cases = {
        {wide, "Width: 100", "Height: 50", "24 bit (16M Colors)", true, 71, 36},
        {small, "Width: 40", "Height: 30", "8 bit (256 Colors)", true, 40, 30},
        {text, "Width:", "Height:", "", false, 0, 0},
    };
    // The order counts: the text file comes after two loaded pictures, so its bare labels and the
    // 0 x 0 size show that the previous picture is cleared and not left standing.
    for (const Case &c : cases) {
        dialog.OnFileNameChange(QString::fromStdString(c.path));
        EXPECT_EQ(dialog.WidthLabel()->text(), QString::fromLatin1(c.width)) << c.path;
        EXPECT_EQ(dialog.HeightLabel()->text(), QString::fromLatin1(c.height)) << c.path;
        EXPECT_EQ(dialog.DepthLabel()->text(), QString::fromLatin1(c.depth)) << c.path;
        EXPECT_EQ(dialog.IsLoaded(), c.loaded) << c.path;
        EXPECT_EQ(dialog.DrawWidth(), c.drawWidth) << c.path;
        EXPECT_EQ(dialog.DrawHeight(), c.drawHeight) << c.path;
    }
    // The loop ended on the file that is no picture, so one is loaded again before the panel is
    // grabbed.
    dialog.OnFileNameChange(QString::fromStdString(wide));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, pm::test::kEventGuardMs));
    expectMatchesGolden(dialog.PreviewPanel()->grab().toImage(), "image_preview_panel");

    // Switched off: the five preview controls go, and the next dialog starts off.
    dialog.ShowPreviewCheck()->click();
    // The labels are cast because a braced list in a range loop needs a single element type.
    for (QWidget *widget : {static_cast<QWidget *>(dialog.WidthLabel()),
                            static_cast<QWidget *>(dialog.HeightLabel()),
                            static_cast<QWidget *>(dialog.DepthCaption()),
                            static_cast<QWidget *>(dialog.DepthLabel()), dialog.PreviewFrame()})
        EXPECT_FALSE(widget->isVisible());
    dialog.reject();
    // The default passed here is 1, so a 0 can only be the stored value. The switch is a
    // preference and is kept although the dialog was rejected.
    EXPECT_EQ(pm::windowProfile().GetProfileInt("Prefs", "ShowImagePreview", 1), 0);
    CImagePreviewFileDlg next(true, {}, {}, "All Files (*.*)|*.*||");
    EXPECT_FALSE(next.ShowPreviewCheck()->isChecked());
    next.OnFileNameChange(QString::fromStdString(wide));
    EXPECT_FALSE(next.IsLoaded()) << "no preview while switched off";
}

// A picture that is another user's link to the author's private picture is
// not previewed: the author is told once, the link and its owner named. The
// author's own link is previewed.
TEST(ImagePreviewFileDialog, APictureThroughAnotherUsersLinkIsNotPreviewedAndIsTold)
{
    PreviewProfile profile;
    pm::test::TempDir dir;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const std::string png = dir.file("made.png");
    ASSERT_TRUE(picture.save(QString::fromStdString(png), "PNG"));
    pm::test::LinkedPrivateFile linked;
    std::string why;
    // The set-up may be impossible on the machine at hand; the test is then skipped with the
    // reason in why, and not failed.
    if (!pm::test::linkPrivateFileIntoTeamFolder(dir.path(), "picture.png",
                                                 pm::test::readBytes(png), linked, why))
        GTEST_SKIP() << why;
    CImagePreviewFileDlg dialog(true, {}, QStringLiteral("*.png"),
                                "Pictures|*.png|All Files (*.*)|*.*||");
    QString told;
    {
        // The message box opens inside OnFileNameChange and holds it up, so the driver must be
        // ready before that call. The text is copied first, as the click on OK closes the box.
        pm::test::ModalDialogDriver box([&](QWidget &shown) {
            if (auto *message = qobject_cast<QMessageBox *>(&shown))
                told = message->text();
            pm::test::clickButton(shown, QStringLiteral("OK"));
        });
        dialog.OnFileNameChange(QString::fromStdString(linked.othersLink));
        EXPECT_TRUE(box.ran());
    }
    EXPECT_EQ(told.toStdString(), linked.refusal);
    EXPECT_FALSE(dialog.IsLoaded()) << "nothing of the private picture";
    EXPECT_EQ(dialog.WidthLabel()->text(), QStringLiteral("Width:"));
    // Selected again (the dialog tells its selection more than once): no
    // second message.
    dialog.OnFileNameChange(QString::fromStdString(linked.othersLink));
    // The driver's block has ended, so a second message would find nothing here to answer it.
    EXPECT_FALSE(dialog.IsLoaded());

    dialog.OnFileNameChange(QString::fromStdString(linked.ownLink));
    EXPECT_TRUE(dialog.IsLoaded());
    EXPECT_EQ(dialog.WidthLabel()->text(), QStringLiteral("Width: 40"));
}

// Moving onto a folder's row, clicked or with the arrow keys, previews
// nothing and reads nothing of it, though the folder be another user's link
// in a team folder; a picture chosen through that link is refused and told.
TEST(ImagePreviewFileDialog, AFolderRowIsNotPreviewedThoughItIsAnotherUsersLink)
{
    PreviewProfile profile;
    pm::test::TempDir dir;
    const std::string own = dir.file("own");
    std::filesystem::create_directories(own);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(QString::fromStdString(own + "/made.png"), "PNG"));
    const std::string team = dir.file("team");
    // The team folder gets two rows: plain, an ordinary folder, and work, a link to own that
    // belongs to another user.
    pm::test::makeSharedFolder(team);
    std::filesystem::create_directories(team + "/plain");
    std::string why;
    if (!pm::test::makeOthersLink(own, team + "/work", why))
        GTEST_SKIP() << why;
    CImagePreviewFileDlg dialog(true, {}, QStringLiteral("*.png"),
                                "Pictures|*.png|All Files (*.*)|*.*||");
    // Fixed to list mode so that listView is the visible view; the callback below looks for that
    // view and no other.
    dialog.setViewMode(QFileDialog::List);
    dialog.setDirectory(QString::fromStdString(team));
    int told = 0;
    pm::test::ModalDialogDriver look([&](QWidget &) {
        auto *list = dialog.findChild<QListView *>(QStringLiteral("listView"));
        ASSERT_TRUE(list != nullptr && list->isVisible());
        QModelIndex work;
        // Qt's file model reads a folder in the background, so the row may not be there at first.
        // The search is repeated until it appears or the guard time runs out.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Rows are counted under the view's root index, which stands for the folder on
                // show; the model itself reaches beyond it.
                for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
                    const QModelIndex at = list->model()->index(row, 0, list->rootIndex());
                    if (at.data().toString() == QStringLiteral("work"))
                        work = at;
                }
                return work.isValid();
            },
            pm::test::kEventGuardMs));
        // Every message that comes is answered and counted.
        QTimer messages;
        messages.setInterval(10);
        // A message box runs an event loop of its own inside the click or key press, and the code
        // below would wait for it. The timer still fires in that loop, so it can count the box and
        // close it.
        QObject::connect(&messages, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                ++told;
                box->done(QMessageBox::Ok);
            }
        });
        messages.start();
        list->scrollTo(work);
        // The click needs the row inside the viewport, hence the scroll before it. The keys then
        // move up and down twice, so that plain and work are both passed by keyboard as well.
        pm::test::clickAsUser(*list->viewport(), list->visualRect(work).center());
        for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Up, Qt::Key_Down})
            pm::test::pressKey(*list, key);
        pm::test::processPendingEvents();
        // Proves that the selection really was on a folder; otherwise the count of 0 messages
        // would say nothing. Either folder will do, as the check does not depend on where the keys
        // end.
        EXPECT_TRUE(dialog.selectedFiles().contains(QString::fromStdString(team + "/work")) ||
                    dialog.selectedFiles().contains(QString::fromStdString(team + "/plain")))
            << "the author moved over the folders";
        EXPECT_FALSE(dialog.IsLoaded());
        // Lets the exec() below return, since this callback runs inside it.
        dialog.reject();
    });
    dialog.exec();
    // Asserted first, because told stays 0 as well when the callback never ran.
    ASSERT_TRUE(look.ran());
    EXPECT_EQ(told, 0) << "no message for a folder";

    // The picture through that link is refused, once.
    QString refusal;
    {
        pm::test::ModalDialogDriver box([&](QWidget &shown) {
            if (auto *message = qobject_cast<QMessageBox *>(&shown))
                refusal = message->text();
            pm::test::clickButton(shown, QStringLiteral("OK"));
        });
        // The dialog is closed by now, but the object still takes a file name, so no list is
        // needed. The link that was passed over as a folder is now part of a picture's path, and
        // that is refused.
        dialog.OnFileNameChange(QString::fromStdString(team + "/work/made.png"));
        EXPECT_TRUE(box.ran());
    }
    EXPECT_TRUE(refusal.contains(QStringLiteral("belongs to another user"))) << refusal.toStdString();
    EXPECT_FALSE(dialog.IsLoaded());
}

// Pictures of every kind the image filter offers, written by the program's
// own writers, chosen in the dialog by a click on their row: the preview
// reads them as the screens do, at their own depth.
TEST(ImagePreviewFileDialog, PreviewsEveryKindItsFilterOffersAtItsOwnDepth)
{
    PreviewProfile profile;
    // The name is fixed, so the folder is emptied first; files from an earlier run would otherwise
    // add rows to the list.
    const std::filesystem::path folder = scratch("preview-kinds");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    pm::PixelImage colour;
    ASSERT_EQ(pm::createPixelImage(colour, 30, 20, 24), 0);
    // Fills the bytes with a pattern in which neighbours differ. The cast keeps the low byte, so
    // byte 36 is 252 and byte 37, at 259, wraps to 3.
    for (std::size_t i = 0; i < colour.pixels.size(); ++i)
        colour.pixels[i] = static_cast<std::uint8_t>(i * 7);
    pm::PixelImage palette;
    ASSERT_EQ(pm::createPixelImage(palette, 16, 12, 8), 0);
    for (std::size_t i = 0; i < 256; ++i)
        palette.palette[i] = {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2), 0};
    // The remainder keeps each index below 200 and so within the 256 palette entries filled above.
    for (std::size_t i = 0; i < palette.pixels.size(); ++i)
        palette.pixels[i] = static_cast<std::uint8_t>(i % 200);
    struct Case
    {
        const char *file;
        std::uint32_t type;
        const pm::PixelImage *image;
        const char *width, *height, *depth;
    };
    const Case cases[] = {
        {"shot.pcx", ImageTypePcx, &colour, "Width: 30", "Height: 20", "24 bit (16M Colors)"},
        {"shot.psd", ImageTypePsd, &colour, "Width: 30", "Height: 20", "24 bit (16M Colors)"},
        {"shot.tga", ImageTypeTga, &colour, "Width: 30", "Height: 20", "24 bit (16M Colors)"},
        {"shot.tif", ImageTypeTiff, &colour, "Width: 30", "Height: 20", "24 bit (16M Colors)"},
    };
    for (const Case &c : cases) {
        std::string bytes;
        ASSERT_EQ(pm::encodeImageData(*c.image, c.type, {}, bytes), 0) << c.file;
        // Binary mode keeps the platform from translating bytes that look like line ends. The
        // temporary stream closes at the end of the statement, so the file is complete before the
        // dialog opens.
        std::ofstream((folder / c.file).string(), std::ios::binary) << bytes;
    }

    CMainWindowSettings settings = sampleSettings();
    settings.m_WindowAppearance = 2;
    auto *page = new CAppearanceBGWindowPage(settings);
    OnePageSheet s(page, QStringLiteral("Background Window"));
    s.sheet.show();
    std::vector<std::vector<std::string>> seen;
    pm::test::ModalDialogDriver driver([&](QWidget &dialog) {
        auto *files = qobject_cast<CImagePreviewFileDlg *>(&dialog);
        ASSERT_NE(files, nullptr);
        files->setDirectory(QString::fromStdString(folder.string()));
        // The dialog shows its files as a list or in detail, as it was left.
        QAbstractItemView *view = files->findChild<QListView *>(QStringLiteral("listView"));
        ASSERT_NE(view, nullptr);
        if (!view->isVisible())
            view = files->findChild<QTreeView *>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->isVisible());
        // From the last row up: the list may make its first row current on its own, and a
        // click on the current row changes nothing.
        for (auto it = std::rbegin(cases); it != std::rend(cases); ++it) {
            const Case &c = *it;
            // Filled in by the search and used straight after it; a QModelIndex is not meant to be
            // kept while the model changes.
            QModelIndex row;
            const bool listed = QTest::qWaitFor([&] {
                QAbstractItemModel *model = view->model();
                for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
                    const QModelIndex index = model->index(r, 0, view->rootIndex());
                    if (index.data().toString() == QString::fromLatin1(c.file)) {
                        row = index;
                        return true;
                    }
                }
                return false;
            }, pm::test::kEventGuardMs);
            ASSERT_TRUE(listed) << c.file;
            view->scrollTo(row);
            // The list lays its rows out after the folder is read: click once the row has its place.
            ASSERT_TRUE(QTest::qWaitFor([&] {
                const QRect place = view->visualRect(row);
                return place.isValid() && view->viewport()->rect().contains(place.center());
            }, pm::test::kEventGuardMs)) << c.file;
            pm::test::clickAsUser(*view->viewport(), view->visualRect(row).center());
            // The row by its name: the list may sort its rows again meanwhile. A file
            // that cannot load never is: the labels below tell either way.
            (void)QTest::qWaitFor([&] {
                // Both conditions are needed: IsLoaded() may still be true from the file clicked
                // before, and the row can become current before its picture is loaded.
                return view->currentIndex().data().toString() == QString::fromLatin1(c.file)
                    && files->IsLoaded();
            }, pm::test::kEventGuardMs);
            // Inserted at the front because the rows are visited from last to first. This puts
            // seen into the order of cases, so that the two can be compared by index.
            seen.insert(seen.begin(), {files->WidthLabel()->text().toStdString(),
                            files->HeightLabel()->text().toStdString(),
                            files->DepthLabel()->text().toStdString(),
                            files->IsLoaded() ? "loaded" : "not loaded"});
        }
        static_cast<QDialog *>(files)->reject();
    });
    page->BrowseButton()->click();
    EXPECT_TRUE(driver.ran());
    // A palette GIF keeps its depth.
    {
        std::string bytes;
        // GIF stores palette pictures of up to 256 colours, so this uses the 8 bit image and not
        // the 24 bit one. The file name goes directly to a second dialog, without a list or a
        // click.
        ASSERT_EQ(pm::encodeImageData(palette, ImageTypeGif, {}, bytes), 0);
        const std::string gif = (folder / "icons.gif").string();
        std::ofstream(gif, std::ios::binary) << bytes;
        CImagePreviewFileDlg dialog(true, {}, {}, "All Files (*.*)|*.*||");
        dialog.OnFileNameChange(QString::fromStdString(gif));
        EXPECT_EQ(dialog.WidthLabel()->text(), QStringLiteral("Width: 16"));
        EXPECT_EQ(dialog.DepthLabel()->text(), QStringLiteral("8 bit (256 Colors)"));
    }
    // Asserted before the loop, which indexes both lists. A callback that stopped early leaves too
    // few entries and is reported here.
    ASSERT_EQ(seen.size(), std::size(cases));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i], (std::vector<std::string>{cases[i].width, cases[i].height,
                                                     cases[i].depth, "loaded"}))
            << cases[i].file;
    }
    s.sheet.reject();
}

// A skin file whose "Themes.ini" offers these styles.
std::string writeSkin(const std::string &name, const std::vector<std::string> &styles)
{
    // Each style becomes one section: NormalBlue gives [File.NormalBlue] with one colour scheme
    // and one size. The sections keep the order of the argument, and an empty list gives an empty
    // text.
    std::string ini;
    for (const std::string &style : styles)
        ini += "[File." + style + "]\r\nColorSchemes=Blue\r\nSizes=Normal\r\n";
    // The text travels as a single resource of type TEXTFILE named THEMES_INI. Resource names in a
    // PE file are UTF-16LE, hence the conversion, while the ini text itself goes in byte for byte.
    pm::PeResource resource;
    resource.type = pm::PeResourceId::fromName(pm::utf8ToUtf16le("TEXTFILE"));
    resource.name = pm::PeResourceId::fromName(pm::utf8ToUtf16le("THEMES_INI"));
    resource.data = ini;
    pm::PeImage image;
    image.addResourceSection({resource});
    const std::string path = scratch(name).string();
    std::ofstream(path, std::ios::binary) << pm::writePeImage(image);
    return path;
}

// Returns the texts in list order with blank ones included, so that a comparison also covers the
// empty first entry of the style list.
QStringList entries(const QComboBox &list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.itemText(i);
    return texts;
}

// Three outcomes for a stored style. "normalb" selects NormalBlue, so the beginning of a name is
// enough and case does not matter. "Silver" is not in the skin, so selection and kept style become
// empty. When the skin file does not exist there is nothing to check against: the list has just
// its blank entry, but "Silver" is kept.
TEST(SkinPage, TheStyleListComesFromTheSkinFile)
{
    // The styles stand unsorted in the file, while the expected lists have them in alphabetical
    // order behind the blank entry.
    const std::string skin = writeSkin("Office.cjstyles", {"NormalBlue", "Black", "NormalAqua"});
    struct Case
    {
        std::string file;
        std::string stored;
        QStringList list;
        QString selected;
        // The style reported by GetSkinSettings. It can differ from the selection, as in the last
        // case, where nothing is selected and the stored name survives.
        std::string kept;
    };
    const std::vector<Case> cases = {
        {skin, "normalb", {QString(), QStringLiteral("Black"), QStringLiteral("NormalAqua"),
                           QStringLiteral("NormalBlue")},
         QStringLiteral("NormalBlue"), "NormalBlue"},
        {skin, "Silver", {QString(), QStringLiteral("Black"), QStringLiteral("NormalAqua"),
                          QStringLiteral("NormalBlue")},
         QString(), ""},
        {scratch("gone.msstyles").string(), "Silver", {QString()}, QString(), "Silver"},
    };
    for (const Case &c : cases) {
        CProjectData data;
        data.SetSkin(true, c.file, c.stored);
        auto *page = new CProjectSkinsPage(data);
        OnePageSheet s(page, QStringLiteral("Skin"));
        EXPECT_EQ(entries(*page->SubStyleList()), c.list) << c.file << " " << c.stored;
        EXPECT_EQ(page->SubStyleList()->currentText(), c.selected) << c.stored;
        EXPECT_EQ(page->GetSkinSettings().subStyle, c.kept) << c.stored;
        EXPECT_TRUE(page->FileEdit()->isEnabled());
        s.sheet.reject();
    }
}

// Presses OK twice on one sheet. The first time the box is ticked without a file, so a message
// appears and nothing is stored; the second time file and style are set, and all three values
// reach the project.
TEST(SkinPage, OkStoresTheSkinAndAnEmptyFileIsRefused)
{
    const std::string skin = writeSkin("Vista.cjstyles", {"Blue", "Silver"});
    CProjectData data;
    auto *page = new CProjectSkinsPage(data);
    OnePageSheet s(page, QStringLiteral("Skin"));
    // A project without a skin starts with the box unticked, which keeps file and style disabled
    // until the click below.
    EXPECT_FALSE(page->FileEdit()->isEnabled());
    EXPECT_FALSE(page->SubStyleList()->isEnabled());
    page->UseCheck()->click();
    EXPECT_TRUE(page->FileEdit()->isEnabled());

    QString text;
    {
        pm::test::ModalDialogDriver driver([&](QWidget &dialog) {
            auto *box = qobject_cast<QMessageBox *>(&dialog);
            ASSERT_NE(box, nullptr);
            text = box->text();
            pm::test::clickButton(dialog, QStringLiteral("OK"));
        });
        s.sheet.Buttons()->button(QDialogButtonBox::Ok)->click();
        EXPECT_TRUE(driver.ran());
    }
    EXPECT_EQ(text, QStringLiteral(
                        "To apply a skin to the runtime, you must specify a skin filename."));
    // The refusal has to keep the sheet open for a correction and leave the project untouched,
    // although the box is ticked.
    EXPECT_TRUE(s.sheet.isVisible());
    EXPECT_EQ(data.m_UseSkinFile, 0);

    page->FileEdit()->setText(QString::fromStdString(skin));
    // Two clicks leave the box ticked as before, but switching it off and on makes the page read
    // the styles from the file just entered.
    page->UseCheck()->click();
    page->UseCheck()->click(); // the list follows the typed file
    EXPECT_EQ(entries(*page->SubStyleList()),
              (QStringList{QString(), QStringLiteral("Blue"), QStringLiteral("Silver")}));
    // Index 0 is the blank entry and 1 is Blue, so 2 picks Silver.
    page->SubStyleList()->setCurrentIndex(2);
    s.sheet.Buttons()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(data.m_UseSkinFile, 1);
    EXPECT_EQ(data.m_SkinFilename, skin);
    EXPECT_EQ(data.m_SkinSubStyle, "Silver");
}

// The project keeps a file and a style although the skin is switched off. Ticking the box and
// entering another file must leave all three stored values alone once the sheet is rejected.
TEST(SkinPage, CancelWritesNothing)
{
    CProjectData data;
    data.SetSkin(false, "C:\\skins\\old.cjstyles", "Blue");
    auto *page = new CProjectSkinsPage(data);
    OnePageSheet s(page, QStringLiteral("Skin"));
    page->UseCheck()->click();
    // The sandbox's paths differ from run to run: the picture shows a stored one.
    expectMatchesGolden(page->grab().toImage(), "skin_page");
    page->FileEdit()->setText(QStringLiteral("other.msstyles"));
    s.sheet.reject();
    EXPECT_EQ(data.m_UseSkinFile, 0);
    EXPECT_EQ(data.m_SkinFilename, "C:\\skins\\old.cjstyles");
    EXPECT_EQ(data.m_SkinSubStyle, "Blue");
}

} // namespace
