// The small drawn controls and the intro dialog.

#include "support/RecordingInteraction.h"
#include "support/TestSupport.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"

#include "foundation/files/SettingsProfile.h"
#include "desktop/common/controls/CBWISImageButton.h"
#include "desktop/common/controls/drawn/CBitmapPropertySheet.h"
#include "desktop/common/controls/drawn/CFontComboBox.h"
#include "desktop/common/controls/drawn/CPopupMenuButton.h"
#include "desktop/common/controls/drawn/CStaticBold.h"
#include "desktop/common/controls/drawn/CStaticImage.h"
#include "desktop/common/dialogs/CPMR7IntroDlg.h"
#include "desktop/common/interaction/InternetOptions.h"

#include <thread>
#include <filesystem>
#include <chrono>
#include <csignal>
#include <QBuffer>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zip.h>

namespace {

// A picture file of `size` in one colour.
std::string writePicture(const pm::test::TempDir &dir, const std::string &name, QSize size,
                         QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const std::string path = dir.file(name);
    // PNG keeps colours exactly, so tests can compare single pixels with the colour given here.
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG"));
    return path;
}

// The same kind of picture in memory, for callers that need bytes to pack or to write themselves.
QByteArray pngBytes(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A zip of the intro dialog's pictures, encrypted with `password`, without
// the entries named in `leaveOut`.
void writeIntroArchive(const std::string &path, const char *password,
                       const std::vector<std::string> &leaveOut = {})
{
    // Holds the bytes until the function ends. libzip does not copy a buffer source and reads it
    // when the archive is closed, so the entries have to outlive zip_close.
    std::vector<std::pair<std::string, QByteArray>> entries;
    entries.emplace_back("background.png", pngBytes(QSize(320, 300), QColor(40, 90, 160)));
    const char *states[] = {"button_", "button_over_", "button_down_", "button_disabled_"};
    // Four buttons with four states each make 16 pictures, 17 with the background.
    for (int i = 1; i <= 4; ++i) {
        for (const char *state : states) {
            // The green part is 60, 120, 180 or 240, so each button has its own colour.
            entries.emplace_back(std::string(state) + "0" + std::to_string(i) + ".png",
                                 pngBytes(QSize(120, 40), QColor(200, 60 * i % 255, 40)));
        }
    }
    int error = 0;
    // Truncating matters because a test writes the same path twice: the second archive must not
    // keep entries of the first.
    zip_t *archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // A failed ASSERT leaves just this helper; the calling test goes on.
    ASSERT_NE(archive, nullptr);
    for (const auto &[name, bytes] : entries) {
        if (std::find(leaveOut.begin(), leaveOut.end(), name) != leaveOut.end())
            continue;
        // The last argument, 0, leaves the bytes with their owner, so libzip does not free them.
        zip_source_t *source = zip_source_buffer(archive, bytes.constData(),
                                                 static_cast<zip_uint64_t>(bytes.size()), 0);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0);
        // Encryption covers an entry's contents and not its name. An entry can therefore be found
        // with a wrong password and still fail to be extracted, which the intro dialog reports
        // with a different message.
        ASSERT_EQ(zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index),
                                          ZIP_EM_AES_256, password),
                  0);
    }
    // The archive is written here, so errors in reading or encrypting an entry can show up as late
    // as this call.
    ASSERT_EQ(zip_close(archive), 0);
}

} // namespace

TEST(SmallControls, AStaticImageFitsItsPictureOrShowsOnlyItsBorder)
{
    pm::test::TempDir dir;
    CStaticImage missing;
    missing.resize(60, 40);
    missing.SetFileName(QString::fromStdString(dir.file("none.png")));
    // Painting comes before the checks, so they see the control after it has tried to draw its
    // picture.
    const QImage border = missing.grab().toImage();
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_EQ(border.pixelColor(0, 0), QColor(Qt::black));
    // The opposite corner of a control 60 by 40, so the border is seen at both ends.
    EXPECT_EQ(border.pixelColor(59, 39), QColor(Qt::black));
    EXPECT_NE(border.pixelColor(30, 20), QColor(Qt::black)) << "nothing inside the border";

    CStaticImage fitted;
    fitted.resize(200, 200);
    fitted.SetFileName(
        QString::fromStdString(writePicture(dir, "wide.png", QSize(100, 50), Qt::red)));
    // Without the border the picture reaches the last pixel, which is why 199,199 can be checked
    // for red.
    fitted.SetBorder(false);
    const QImage shown = fitted.grab().toImage();
    ASSERT_TRUE(fitted.IsLoaded());
    // 100 by 50 becomes 200 by 200: twice as wide but four times as high, so the proportions are
    // not kept.
    EXPECT_EQ(fitted.Image().size(), QSize(200, 200)) << "stretched to the control";
    EXPECT_EQ(shown.pixelColor(199, 199), QColor(Qt::red));
}

// A picture behind another user's link is not shown: the area says why,
// naming the link and its owner. The author's own link shows the picture.
TEST(SmallControls, AStaticImageBehindAnotherUsersLinkSaysWhyInstead)
{
    pm::test::TempDir dir;
    const QByteArray png = pngBytes(QSize(20, 10), Qt::red);
    pm::test::LinkedPrivateFile linked;
    std::string why;
    // Skipped with the helper's reason where a link of another user cannot be made.
    if (!pm::test::linkPrivateFileIntoTeamFolder(dir.path(), "side.png",
                                                 std::string_view(png.data(), png.size()),
                                                 linked, why))
        GTEST_SKIP() << why;
    CStaticImage refused;
    refused.resize(200, 120);
    refused.SetFileName(QString::fromStdString(linked.othersLink));
    (void)refused.grab();
    EXPECT_FALSE(refused.IsLoaded());
    // The control puts the path it was given in front of the refusal, so the reader learns which
    // picture is concerned.
    EXPECT_EQ(refused.Problem().toStdString(),
              "Cannot show " + linked.othersLink + ": " + linked.refusal);
    EXPECT_FALSE(refused.toolTip().isEmpty());

    CStaticImage own;
    // The size of the picture itself, so nothing is stretched and the pixel checked below is one
    // of the original.
    own.resize(20, 10);
    own.SetFileName(QString::fromStdString(linked.ownLink));
    (void)own.grab();
    EXPECT_TRUE(own.IsLoaded());
    EXPECT_TRUE(own.Problem().isEmpty());
    EXPECT_EQ(own.Image().pixelColor(5, 5), QColor(Qt::red));
}

TEST(SmallControls, APopupMenuButtonAsksForItsMenuOnlyFromTheArrow)
{
    CPopupMenuButton button(QStringLiteral("Add"));
    button.resize(80, 30);
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button, pm::test::kEventGuardMs));
    QSignalSpy menus(&button, &CPopupMenuButton::menuRequested);
    QSignalSpy clicks(&button, &QPushButton::clicked);
    // x is 66, inside the arrow's area. Such a press asks for the menu and must not count as a
    // click as well.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(80 - 14, 15));
    EXPECT_EQ(menus.count(), 1) << "14 pixels from the right edge";
    EXPECT_EQ(clicks.count(), 0);
    // The press on the arrow must not leave the button looking pressed.
    EXPECT_FALSE(button.isDown());
    // x is 64, just left of the area. The menu count stays at 1 and the ordinary click arrives.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(80 - 16, 15));
    EXPECT_EQ(menus.count(), 1);
    EXPECT_EQ(clicks.count(), 1) << "16 pixels from it: a normal click";
}

TEST(SmallControls, BoldTextAndTheFontListAndTheSheetsTabPictures)
{
    CStaticBold bold(QStringLiteral("Heading"));
    EXPECT_EQ(bold.font().weight(), QFont::Bold);

    CFontComboBox fonts;
    ASSERT_GT(fonts.count(), 0);
    // The list has to leave out bitmap and symbol fonts, and each entry carries its own family as
    // its font, so a name is shown in the typeface it stands for.
    for (int i = 0; i < fonts.count(); ++i) {
        const QString family = fonts.itemText(i);
        EXPECT_TRUE(QFontDatabase::isScalable(family)) << family.toStdString();
        EXPECT_FALSE(QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol))
            << family.toStdString();
        EXPECT_EQ(fonts.itemData(i, Qt::FontRole).value<QFont>().family(), family);
    }
    QFont chosen;
    // With nothing selected the call returns -1; otherwise it returns the index and fills in the
    // font.
    fonts.setCurrentIndex(-1);
    EXPECT_EQ(fonts.GetSelectedFont(chosen), -1);
    fonts.setCurrentIndex(0);
    EXPECT_EQ(fonts.GetSelectedFont(chosen), 0);
    EXPECT_EQ(chosen.pointSize(), 10);

    // A strip of two 13-pixel pictures: red with a magenta corner, then blue.
    QImage strip(26, 13, QImage::Format_RGB32);
    strip.fill(Qt::red);
    strip.setPixel(0, 0, qRgb(255, 0, 255));
    for (int y = 0; y < 13; ++y) {
        for (int x = 13; x < 26; ++x)
            strip.setPixel(x, y, qRgb(0, 0, 255));
    }
    // Cuts out picture number 0 of width 13. Picture n starts at x = 13 * n: number 1 covers x 13
    // to 25, and number 2 would start at 26, where the strip ends, so it comes back null.
    const QImage first = CBitmapPropertySheet::ImageAt(strip, 0, 13, qRgb(255, 0, 255));
    EXPECT_EQ(qAlpha(first.pixel(0, 0)), 0) << "the mask colour is transparent";
    EXPECT_EQ(first.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(CBitmapPropertySheet::ImageAt(strip, 1, 13, 0).pixel(3, 3), qRgb(0, 0, 255));
    EXPECT_TRUE(CBitmapPropertySheet::ImageAt(strip, 2, 13, 0).isNull()) << "past the strip";

    CBitmapPropertySheet sheet(QStringLiteral("Pictures"));
    sheet.AddPage(new QLabel(QStringLiteral("one")), QStringLiteral("One"));
    sheet.AddPage(new QLabel(QStringLiteral("two")), QStringLiteral("Two"));
    // One strip serves both tabs, picture i for tab i. The pages are added first, so the tabs
    // exist when the pictures are applied.
    sheet.SetBitmap(strip);
    sheet.ApplyTabImages();
    auto *tabs = sheet.findChild<QTabWidget *>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_FALSE(tabs->tabIcon(0).isNull());
    EXPECT_FALSE(tabs->tabIcon(1).isNull());
}

TEST(SmallControls, ThePicture)
{
    pm::test::TempDir dir;
    QWidget panel;
    panel.resize(300, 110);
    auto *bold = new CStaticBold(QStringLiteral("Bold heading"), &panel);
    bold->setGeometry(10, 10, 180, 20);
    auto *right = new CPopupMenuButton(QStringLiteral("Options"), &panel);
    right->setGeometry(10, 40, 110, 28);
    auto *down = new CPopupMenuButton(QStringLiteral("Add"), &panel);
    down->SetArrowDown(true);
    down->setGeometry(130, 40, 90, 28);
    auto *image = new CStaticImage(&panel);
    image->SetFileName(
        QString::fromStdString(writePicture(dir, "p.png", QSize(20, 10), QColor(0, 128, 96))));
    image->setGeometry(230, 10, 60, 60);
    // Never given a file name, so the golden picture also holds the look of a control without a
    // picture.
    auto *missing = new CStaticImage(&panel);
    missing->setGeometry(10, 78, 280, 24);
    panel.show();
    // Waits until the panel is on the screen before it is painted into the picture for comparison.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel, pm::test::kEventGuardMs));
    expectMatchesGolden(panel.grab().toImage(), "small_controls");
}

TEST(IntroDialog, ItsPicturesComeFromTheArchiveWithThePasswordOfTheSettings)
{
    pm::test::TempDir dir;
    pm::RecordingInteraction interaction;
    const pm::ScopedUserInteraction scope(interaction);
    pm::IniSettingsProfile profile;
    // The dialog reads the password from here; the archives below are packed with the same word.
    ASSERT_TRUE(profile.WriteProfileString("IntroDialog", "ArchivePassword", "sesame"));

    {
        // No archive: the first picture fails, the dialog keeps its size.
        CPMR7IntroDlg intro(nullptr, &profile);
        const QSize before = intro.size();
        EXPECT_FALSE(intro.LoadImages());
        // One message, although every picture is missing: loading stops at the first failure.
        ASSERT_EQ(interaction.messages.size(), 1u);
        EXPECT_EQ(interaction.messages[0].text, "Failed to init archive image: background.png");
        EXPECT_TRUE(intro.LoadImages()) << "loaded once: the first attempt counts";
        EXPECT_EQ(interaction.messages.size(), 1u);
        // Without a background there is no size to take over, so the dialog must stay as it was
        // built.
        intro.Prepare();
        EXPECT_EQ(intro.size(), before);
    }
    interaction.messages.clear();

    const std::string archive = dir.file("intro.zip");
    // Leaves out one state of the second button, so loading gets through the background and the
    // first button and then fails.
    writeIntroArchive(archive, "sesame", {"button_over_02.png"});
    {
        CPMR7IntroDlg intro(nullptr, &profile);
        intro.m_strArchivePath = archive;
        EXPECT_FALSE(intro.LoadImages());
        ASSERT_EQ(interaction.messages.size(), 1u);
        EXPECT_EQ(interaction.messages[0].text, "Failed to find image: button_over_02.png");
        EXPECT_FALSE(intro.m_imgBackground.isNull()) << "what came before stays";
        EXPECT_FALSE(intro.Button(0)->m_imgHover.isNull());
        // button_02.png is in the archive, yet the second button has no normal image: the missing
        // hover picture keeps it from getting that one too. Button(1) goes with the files numbered
        // 02.
        EXPECT_TRUE(intro.Button(1)->m_imgNormal.isNull());
    }
    interaction.messages.clear();

    writeIntroArchive(archive, "sesame");
    {
        // Another password in the settings: nothing can be extracted.
        pm::IniSettingsProfile wrong;
        ASSERT_TRUE(wrong.WriteProfileString("IntroDialog", "ArchivePassword", "other"));
        CPMR7IntroDlg intro(nullptr, &wrong);
        intro.m_strArchivePath = archive;
        EXPECT_FALSE(intro.LoadImages());
        ASSERT_EQ(interaction.messages.size(), 1u);
        // The entry is found but cannot be decrypted, and the background is the first one tried.
        EXPECT_EQ(interaction.messages[0].text, "Failed to extract image: background.png");
    }
    interaction.messages.clear();
    {
        CPMR7IntroDlg intro(nullptr, &profile);
        intro.m_strArchivePath = archive;
        // Set before the dialog is shown, so the Restore button is already disabled when it
        // appears.
        intro.m_bRestoreDisabled = true;
        // LoadImages is not called here: showing the dialog is enough to load the pictures.
        intro.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&intro, pm::test::kEventGuardMs));
        EXPECT_TRUE(interaction.messages.empty());
        EXPECT_EQ(intro.size(), QSize(320, 300)) << "the background's size";
        EXPECT_EQ(intro.Button(CPMR7IntroDlg::Open)->pos(), QPoint(13, 132));
        EXPECT_EQ(intro.Button(CPMR7IntroDlg::Restore)->GetState(), CBWISImageButton::Disabled);
        intro.Button(CPMR7IntroDlg::Exit)->click();
        EXPECT_EQ(intro.m_nChoice, CPMR7IntroDlg::Exit);
        // Leaving through Exit also counts as accepted. A caller has to read m_nChoice to learn
        // which button was pressed.
        EXPECT_EQ(intro.result(), QDialog::Accepted);
    }
}

TEST(InternetOptions, TheButtonIsEnabledOnlyWhenTheDesktopHasANetworkSettingsTool)
{
    pm::test::TempDir dir;
    const pm::test::ScopedEnv desktop("XDG_CURRENT_DESKTOP", "XFCE");
    {
        // The search path holds just an empty folder, so no tool can be found whatever is
        // installed. The old path comes back at the end of the block.
        const pm::test::ScopedEnv path("PATH", dir.path());
        QPushButton button(QStringLiteral("Internet Options..."));
        pm::setUpInternetOptionsButton(button);
        EXPECT_FALSE(button.isEnabled());
        EXPECT_NE(button.toolTip().indexOf(QStringLiteral("No network settings program")), -1);
        EXPECT_EQ(pm::ShowInternetOptions(nullptr), 0);
    }
    // The tool tells which signals it ignores: none the designer ignores for
    // itself (a write past the file-size limit) reaches it.
    const std::string tool = dir.file("nm-connection-editor");
    const std::string told = dir.file("told");
    // The script writes to a .part file and then renames it, so the file waited for below appears
    // complete. It calls grep and mv by full path because PATH is about to hold nothing but this
    // folder.
    pm::test::writeBytes(tool, "#!/bin/sh\n/bin/grep SigIgn /proc/$$/status > '" + told +
                                   ".part' && /bin/mv '" + told + ".part' '" + told + "'\n");
    ASSERT_EQ(::chmod(tool.c_str(), 0755), 0);
    const pm::test::ScopedEnv path("PATH", dir.path());
    QPushButton button(QStringLiteral("Internet Options..."));
    pm::setUpInternetOptionsButton(button);
    EXPECT_TRUE(button.isEnabled());
    EXPECT_NE(button.toolTip().indexOf(QStringLiteral("Network Connections")), -1);

    // The old action is kept in `before` and put back right after the call, so later tests do not
    // run with the signal ignored.
    struct sigaction ignored{}, before{};
    ignored.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignored, &before);
    // An ignored signal stays ignored in a program started through exec. Unless the launch resets
    // it, the tool would inherit the setting made above.
    EXPECT_EQ(pm::ShowInternetOptions(nullptr), 1);
    ::sigaction(SIGXFSZ, &before, nullptr);
    // The tool runs on its own, so the test looks for its file every 50 ms, at most 200 times:
    // about 10 seconds.
    for (int waited = 0; waited < 200 && !std::filesystem::exists(told); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string line = pm::test::readBytes(told);
    ASSERT_EQ(line.rfind("SigIgn:", 0), 0u) << line;
    // Skips the 7 characters of "SigIgn:"; stoull passes over the blank space after it and reads
    // the mask as hexadecimal.
    const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
    // Signal n has bit n - 1 in the mask. With SIGXFSZ as 25, its usual number on Linux, that is
    // bit 24, or 0x1000000.
    EXPECT_EQ(mask & (1ULL << (SIGXFSZ - 1)), 0u) << line;
}
