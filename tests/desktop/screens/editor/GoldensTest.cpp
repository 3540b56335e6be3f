// Pictures of the screens' windows: a sheet per control kind in its states,
// and a screen of every type, framed, themed and classic. golden/README.md
// says how they were made.

#include "support/ScreenRig.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/QtTestEnvironment.h"

#include "support/TestSupport.h"

#include "desktop/screens/editor/canvas/WindowFramePainter.h"
#include "desktop/screens/editor/core/controls/ScreenLook.h"
#include "desktop/screens/editor/preview/CScreenCanvasWnd.h"
#include "desktop/screens/editor/windows/CBWProgressCtrl.h"

#include "document/CDesignDoc.h"
#include "foundation/files/CDirectoryManager.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"
#include "project/shell/DesignApplication.h"
#include "project/screens/controls/CPMRCtrlCheckBox.h"
#include "project/screens/controls/CPMRCtrlComboBox.h"
#include "project/screens/controls/CPMRCtrlEditField.h"
#include "project/screens/controls/CPMRCtrlListBox.h"
#include "project/screens/controls/CPMRCtrlScrollingText.h"
#include "project/screens/controls/CustomCtrlRecords.h"
#include "project/screens/drawing/CStyleData.h"
#include "project/screens/languages/CPMRLanguageFile.h"
#include "project/screens/packages/CBWTreeNode.h"
#include "project/screens/packages/CPackageTreeData.h"
#include "project/screens/screens/ScreenFactory.h"
#include "project/screens/screens/ScreenProjectServices.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using namespace pm;
using namespace pm::test;

// The gap also stands at the right and bottom edges, so sheet() adds one more than there are
// columns or rows. The tests here all compare a sheet, so a change to this number or to kSheet
// alters their goldens.
constexpr int kGap = 8;
const QColor kSheet(200, 200, 210);

// A grid of pictures with a gap around each, rows of equal cells.
QImage sheet(const std::vector<std::vector<QImage>> &rows)
{
    // A first pass finds the widest and the tallest picture and the longest row, because all cells
    // share one size. Rows may differ in length: cells that a shorter row lacks stay in the
    // sheet's colour.
    int cellW = 0;
    int cellH = 0;
    std::size_t columns = 0;
    for (const auto &row : rows) {
        columns = std::max(columns, row.size());
        for (const QImage &cell : row) {
            cellW = std::max(cellW, cell.width());
            cellH = std::max(cellH, cell.height());
        }
    }
    // With two columns of cells 100 wide the sheet is 2 * (100 + 8) + 8 = 224 wide, and the second
    // column starts at 8 + 108 = 116.
    QImage out(static_cast<int>(columns) * (cellW + kGap) + kGap,
               static_cast<int>(rows.size()) * (cellH + kGap) + kGap, QImage::Format_ARGB32);
    out.fill(kSheet);
    QPainter painter(&out);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            // A picture smaller than the cell keeps its own size in the top-left corner of the
            // cell. Nothing is scaled, so the comparison sees the real pixels.
            painter.drawImage(kGap + static_cast<int>(c) * (cellW + kGap),
                              kGap + static_cast<int>(r) * (cellH + kGap), rows[r][c]);
        }
    }
    return out;
}

// A style with custom colours that tell every key apart.
void customColours(CPMRScreenBase &screen)
{
    // This is a copy, so none of the changes below reach the screen until SetStyle hands the style
    // back at the end.
    CStyleData style = screen.GetStyle();
    style.m_CstClrs = 1;
    style.m_colors[CStyleData::BDYBG] = rgb(236, 240, 246);
    style.m_colors[CStyleData::BDYTXT] = rgb(20, 40, 120);
    style.m_colors[CStyleData::CBG] = rgb(255, 250, 220);
    style.m_colors[CStyleData::CTEXT] = rgb(140, 20, 20);
    style.m_colors[CStyleData::C3DFACE] = rgb(180, 210, 240);
    style.m_colors[CStyleData::CBTNTXT] = rgb(0, 60, 0);
    style.m_colors[CStyleData::C3DHLT] = rgb(255, 255, 255);
    style.m_colors[CStyleData::C3DLIT] = rgb(220, 230, 250);
    style.m_colors[CStyleData::C3DSH] = rgb(90, 110, 150);
    style.m_colors[CStyleData::C3DSHDK] = rgb(20, 30, 60);
    style.m_colors[CStyleData::CDISTXT] = rgb(150, 150, 170);
    style.m_colors[CStyleData::CPRGRS] = rgb(230, 120, 20);
    screen.SetStyle(style);
}

// One control kind: how to place it on a screen.
struct Kind
{
    // The name is part of the golden's name and also the test's parameter name. GoogleTest takes
    // only letters, digits and underscores there, and no name twice.
    const char *name;
    // Runs again for each picture, on a new screen each time, so it must set up all it needs and
    // keep nothing from an earlier call. The control it returns is used for as long as that screen
    // lives.
    std::function<CPMRCtrlBase *(CPMRScreenBase &)> place;
};

// The control in one state, as a picture of its window.
QImage stateOf(const Kind &kind, bool themed, const std::string &state)
{
    // Each picture gets its own windows, look and screen, so a hover, a press or a disabled window
    // cannot leak into the next one. The look is chosen before the control is placed and shown.
    QtWindows windows;
    const ScopedScreenLook look(themed);
    std::vector<std::unique_ptr<CPMRScreenBase>> list;
    list.push_back(MakeCustomScreen());
    // The colours go into the screen before the control is placed and its window shown, so no
    // repaint for a later change is needed.
    if (state == "custom")
        customColours(*list.front());
    CPMRCtrlBase *control = kind.place(*list.front());
    PreviewRig rig;
    EXPECT_TRUE(rig.Show(list));
    QWidget *widget = WidgetOf(*control);
    // These are EXPECT checks because an ASSERT can only be used in a function that returns void.
    // Without a widget the function gives back an empty picture, which takes no room in the sheet.
    EXPECT_NE(widget, nullptr) << kind.name;
    if (!widget)
        return {};
    // The focus stays on the canvas, so no focus rectangle comes into it.
    rig.Canvas().setFocus();
    // In a scroll area the viewport gets the mouse events, not the area itself. The area may lie
    // inside the control's widget or be that widget, and both cases are tried before the widget
    // itself is used.
    QWidget *target = widget;
    if (auto *area = widget->findChild<QAbstractScrollArea *>())
        target = area->viewport();
    else if (auto *scrolled = qobject_cast<QAbstractScrollArea *>(widget))
        target = scrolled->viewport();
    // Half the height keeps the point inside low controls: a target 10 high is hit at y = 5, one
    // of 17 or more at y = 8.
    const QPoint inside(8, std::min(8, target->height() / 2));
    // "normal" and "custom" match none of the branches that follow. A state name that is misspelt
    // would do the same and give a picture like "normal".
    if (state == "hover")
        QTest::mouseMove(target, inside);
    if (state == "pressed")
        QTest::mousePress(target, Qt::LeftButton, {}, inside);
    if (state == "disabled")
        control->GetWnd()->EnableWindow(false);
    // Lets the events that the state change left waiting run before the picture is taken.
    QApplication::processEvents();
    // The picture is cut from the canvas, not from the widget, to show the control on its
    // background with 3 pixels around it: 160 x 17 becomes 166 x 23. geometry() is in the parent's
    // coordinates, so the control's widget has to be a direct child of the canvas.
    const QImage picture = rig.Canvas().grab(widget->geometry().adjusted(-3, -3, 3, 3)).toImage();
    // The button was held down while the picture was taken. It is let go at a point outside the
    // target, so the press is ended without a release on the control.
    if (state == "pressed")
        QTest::mouseRelease(target, Qt::LeftButton, {}, {-50, -50});
    return picture;
}

struct ControlSheets : ::testing::TestWithParam<int>
{
};

// The list is built on the first call, so it is ready whenever the test registration asks for its
// size or its names. The order sets only the test's index; the golden goes by the name.
const std::vector<Kind> &kinds()
{
    static const std::vector<Kind> all{
        {"button",
         [](CPMRScreenBase &s) { return Place(s, 1, {100, 100, 175, 123}, "&Install"); }},
        {"check_box",
         [](CPMRScreenBase &s) {
             CPMRCtrlBase *c = Place(s, 10, {100, 100, 260, 117}, "&Desktop shortcut");
             c->GetWnd();
             // A cast to a reference throws when the type is wrong, so a control of another class
             // fails the test here and does not yield a picture without its tick.
             dynamic_cast<CPMRCtrlCheckBox &>(*c).m_Checked = 1;
             return c;
         }},
        {"radio_button",
         [](CPMRScreenBase &s) { return Place(s, 5, {100, 100, 260, 117}, "&Everyone"); }},
        {"combo_box",
         [](CPMRScreenBase &s) {
             CPMRCtrlBase *c = Place(s, 4, {100, 100, 260, 200});
             // Place gets no text for this control. Its entries are a message of their own, stored
             // under the id that the control itself gives, so the control must exist first.
             s.m_LanguageManager.SetMessage(
                 dynamic_cast<CPMRCtrlComboBox &>(*c).GetItemsMessageId(), "Typical\r\nCustom");
             return c;
         }},
        {"edit_field",
         [](CPMRScreenBase &s) { return Place(s, 6, {100, 100, 260, 121}, "C:\\Program Files"); }},
        {"list_box",
         [](CPMRScreenBase &s) {
             return Place(s, 11, {100, 100, 260, 170}, "Readme\r\nLicence\r\nRelease notes");
         }},
        {"check_list",
         [](CPMRScreenBase &s) {
             auto *c = dynamic_cast<CPMRCtrlListBox *>(
                 Place(s, 11, {100, 100, 260, 170}, "Readme\r\nLicence\r\nRelease notes"));
             // The only difference from "list_box" above, which has the same place and text, so
             // the two goldens can be held side by side.
             c->m_ListType = 1;
             return c;
         }},
        {"scrolling_text",
         [](CPMRScreenBase &s) {
             return Place(s, 3, {100, 100, 300, 170},
                          "Please read the following licence.\r\nIt is short.\r\n\r\nThe end.");
         }},
        {"group_box",
         [](CPMRScreenBase &s) { return Place(s, 12, {100, 100, 300, 170}, "&Options"); }},
        {"package_tree",
         [](CPMRScreenBase &s) {
             CPMRCtrlBase *tree = Place(s, 8, {100, 100, 300, 200});
             auto category = std::make_unique<CPackageTreeData>();
             // The fields are set before the move: afterwards the node owns the data and category
             // is null.
             category->type = 0;
             category->Expanded = 1;
             auto root = std::make_unique<CBWTreeNode>(std::move(category));
             // The screen keeps the tree under the control's id and takes ownership of it, so the
             // control is placed first. The category's words are not given to the node here but go
             // into the message table.
             dynamic_cast<CustomCtrlRecords &>(s).SetPackageTree(tree->GetID(), std::move(root));
             s.m_LanguageManager.SetMessage("IDS_CTRL_CATEGORY_NAME_01_001", "Program files");
             return tree;
         }},
    };
    return all;
}

TEST_P(ControlSheets, EachKindInItsStates)
{
    // The parameter is an index into kinds(). One golden holds ten pictures: the themed row above
    // the classic one, with the five states as columns.
    const Kind &kind = kinds()[static_cast<std::size_t>(GetParam())];
    std::vector<std::vector<QImage>> rows;
    for (bool themed : {true, false}) {
        std::vector<QImage> row;
        for (const char *state : {"normal", "hover", "pressed", "disabled", "custom"})
            row.push_back(stateOf(kind, themed, state));
        rows.push_back(std::move(row));
    }
    expectMatchesGolden(sheet(rows), std::string("control_") + kind.name);
}

INSTANTIATE_TEST_SUITE_P(Screens, ControlSheets,
                         ::testing::Range(0, static_cast<int>(kinds().size())),
                         [](const ::testing::TestParamInfo<int> &info) {
                             const auto at = static_cast<std::size_t>(info.param);
                             return std::string(kinds()[at].name);
                         });

// The progress bar's own painter: its styles at 60 %, themed and classic.
TEST(ControlSheets, ProgressBarStyles)
{
    std::vector<std::vector<QImage>> rows;
    for (bool themed : {true, false}) {
        const ScopedScreenLook look(themed);
        ScreenParentWidget host;
        host.resize(420, 60);
        host.show();
        std::vector<QImage> row;
        struct Setup
        {
            // style is added to the window's style bits when the bar is created. custom does two
            // things: it stops the bar from following the theme and gives it four colours.
            std::uint32_t style;
            bool xp;
            bool custom;
            bool enabled;
            const char *text;
        };
        for (const Setup &setup : {Setup{0, false, false, true, ""},
                                   Setup{CBWProgressCtrl::PBS_SMOOTH, false, false, true, "60 %"},
                                   Setup{0, true, false, true, ""},
                                   Setup{CBWProgressCtrl::PBS_SMOOTH, true, true, true, "60 %"},
                                   Setup{0, true, true, false, ""}}) {
            CBWProgressCtrl bar;
            WindowCreateParams params;
            params.parent = &host;
            params.style = WS_CHILD | WS_VISIBLE | setup.style;
            params.rect = {10, 10, 170, 30};
            EXPECT_TRUE(bar.Create(params));
            LogFont font;
            // As in a Windows LOGFONT, a negative height asks for characters 12 high; a positive
            // one would measure the whole line cell.
            font.height = -12;
            font.faceName = "Arial";
            bar.SetFont(font, true);
            // The upper limit sits in the high 16 bits and the lower one in the low 16 bits, so
            // 100 << 16 is the range 0 to 100. Position 60 is then the 60 % that the texts show.
            bar.SetRange(100u << 16);
            bar.SetPos(60);
            bar.SetXPStyleBars(setup.xp);
            bar.SetFollowTheme(!setup.custom);
            if (setup.custom)
                bar.SetColours({rgb(255, 250, 220), rgb(230, 120, 20), rgb(90, 110, 150),
                                rgb(140, 20, 20)});
            bar.SetWindowText(setup.text);
            bar.EnableWindow(setup.enabled);
            // The picture is taken before DestroyWindow, and the next bar is created at the same
            // place in the same host.
            row.push_back(bar.grab().toImage());
            bar.DestroyWindow();
        }
        // The sixth cell of each row. It is taller than the five bars before it and so sets the
        // cell height of the whole sheet; the others have blank space below them.
        CBWProgressCtrl vertical;
        WindowCreateParams params;
        params.parent = &host;
        params.style = WS_CHILD | WS_VISIBLE | CBWProgressCtrl::PBS_VERTICAL;
        params.rect = {10, 10, 34, 130};
        EXPECT_TRUE(vertical.Create(params));
        LogFont font;
        font.height = -12;
        font.faceName = "Arial";
        vertical.SetFont(font, true);
        vertical.SetRange(100u << 16);
        vertical.SetPos(100);
        vertical.SetXPStyleBars(1);
        vertical.SetWindowText("Done");
        row.push_back(vertical.grab().toImage());
        vertical.DestroyWindow();
        rows.push_back(std::move(row));
    }
    expectMatchesGolden(sheet(rows), "control_progress_bar");
}

// The new project's screens (the data folder's default screens, with the
// Default theme), and a new screen of every type they lack.
struct ScreenPictures : ::testing::TestWithParam<int>
{
    static void SetUpTestSuite() {}
};

std::unique_ptr<CPMRScreenBase> copyOf(CPMRScreenBase &screen)
{
    // The copy is made by storing the screen to memory and loading it again, so it carries what
    // Serialize writes and shares no objects with the document's screen.
    MemoryFile image(8192);
    {
        // The inner block ends the storing archive before the image is read back.
        Archive ar(image, Archive::Store);
        screen.Serialize(ar);
    }
    // Serialize fills an object that already exists, so the new screen is made with the same type
    // and the same installing mode as the one that was stored.
    std::unique_ptr<CPMRScreenBase> copy =
        CreateScreenOfType(screen.m_Type, screen.IsWhileInstallingMode());
    // Storing left the position at the end of the data, so it goes back to the start before
    // loading.
    image.seekToBegin();
    Archive ar(image, Archive::Load);
    copy->Serialize(ar);
    return copy;
}

TEST_P(ScreenPictures, FramedThemedAndClassic)
{
    const int type = GetParam();
    TempDir dir;
    // Only the data folder comes from the build tree. The user and documents folders lie in the
    // temporary folder, so the test does not depend on the account it runs under. The objects
    // below refer to those above them, and C++ destroys them in the reverse order.
    CDirectoryManager folders{CDirectoryManager::Roots{PELLMOOR_BINARY_DIR "/data",
                                                       dir.file("user"), dir.file("documents")}};
    const ScopedOverride<CDirectoryManager> inUse(folders);
    HeadlessApplication app;
    CDesignDoc doc(CDesignDoc::Environment{app, folders});
    // As the designer has it: the screens ask the open document.
    const ScopedScreenProjectServices project(doc);
    doc.OnNewDocument();
    doc.Workspace().m_Preferences.m_TempFilesFolder = dir.file("temp");
    // The preference only names the folder; it is created here.
    std::filesystem::create_directories(dir.file("temp"));
    QtWindows windows;

    std::unique_ptr<CPMRScreenBase> screen;
    // The first screen of the type in this order wins, and later ones are passed over. It is
    // copied because the document's lists keep their own screens, while the preview list below
    // needs one it owns.
    for (CPMRScreenList *list : {&doc.m_Content.m_BeforeScreens, &doc.m_Content.m_DuringInstScreenData.m_Screens,
                                 &doc.m_Content.m_AfterScreens, &doc.m_Content.m_UninstallData.m_BeforeScreens,
                                 &doc.m_Content.m_UninstallData.m_AfterScreens}) {
        for (const auto &candidate : *list) {
            if (!screen && candidate->m_Type == type)
                screen = copyOf(*candidate);
        }
    }
    if (!screen) {
        // A screen from the document's lists brings its languages and its theme along. A new one
        // has to be given both here, or it would not look like the others.
        screen = CreateScreenOfType(type, 0);
        screen->SyncLanguages(&doc.m_Content.m_Languages);
        doc.Workspace().m_Themes.ApplyTheme(screen.get(), nullptr);
    }
    // The table belongs to the screen. The move into the list below moves only the pointer to the
    // screen, so the selected table stays where it is.
    if (!screen->GetLanguages().empty())
        screen->m_LanguageManager.SelectLanguageFile(screen->GetLanguages().front().get());
    std::vector<std::unique_ptr<CPMRScreenBase>> list;
    list.push_back(std::move(screen));

    std::vector<QImage> pictures;
    for (bool themed : {true, false}) {
        // The same screen is shown twice, with a new rig for each look, and the preview is closed
        // before that look ends.
        const ScopedScreenLook look(themed);
        PreviewRig rig;
        ASSERT_TRUE(rig.Show(list));
        rig.Canvas().setFocus();
        QApplication::processEvents();
        const QImage client = rig.Canvas().grab().toImage();
        // The grabbed canvas has no window frame, so the frame is painted around it, with the
        // canvas's title and in the same look.
        pictures.push_back(
            WindowFramePainter::Framed(client, rig.Canvas().windowTitle(), themed));
        rig.controller.Close();
    }
    // The braces make a single row of the two pictures: themed on the left, classic on the right.
    expectMatchesGolden(sheet({pictures}), "screen_" + std::to_string(type));
}

// The end is left out, so the types are 100, 105 and so on up to 175: sixteen tests.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenPictures, ::testing::Range(100, 180, 5),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return "Type" + std::to_string(info.param);
                         });

} // namespace
