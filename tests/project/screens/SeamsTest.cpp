// The screen model's seams: DrawText's layout rules, the measuring helper,
// the fixed system metrics, the factories, the project services' defaults and
// the fakes the other tests stand on.

#include "FakeCanvas.h"
#include "FakeProjectServices.h"
#include "FakeWindows.h"

#include "project/screens/controls/CPMRCtrlGroupBox.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/drawing/CScreenCrtrMeasure.h"
#include "project/screens/drawing/CStyleData.h"
#include "project/screens/controls/ControlFactory.h"
#include "project/screens/drawing/DrawTextLayout.h"
#include "project/screens/screens/ScreenFactory.h"
#include "project/screens/screens/ScreenProjectServices.h"
#include "project/screens/drawing/ScreenSystemMetrics.h"

#include <gtest/gtest.h>

using namespace pm;
using pm::test::FakeCanvas;
using pm::test::FakeParentWindow;
using pm::test::FakeTextMetrics;

namespace {

// The expected widths rest on the weight of 400: with it the fake metrics give 6 pixels a
// character, with 700 they give 7.
LogFont plainFont()
{
    LogFont f;
    f.faceName = "Arial";
    f.height = -13;
    f.weight = 400;
    return f;
}

} // namespace

TEST(DrawTextLayout, LinesAndSizesFollowDrawTextsRules)
{
    // Every character 6 pixels wide, every line 13 high.
    struct Row
    {
        const char *why;
        std::string text;
        int width;
        std::uint32_t flags;
        std::vector<std::string> lines;
        // Width of the widest expected line, counted from the left edge at 10; it is not a right
        // edge.
        int calcWidth;
    };
    const std::uint32_t wb = DT_WORDBREAK;
    // Widths are characters times 6. "Hello world" is 66 wide, so it breaks at 40, and the wider
    // line, "Hello", gives 30. In the tab row "a" ends at 6, the tab runs on to the stop at 48 and
    // "b" ends at 54. With DT_SINGLELINE the CR and LF count as characters, so four characters
    // make 24.
    const Row rows[] = {
        {"a text that fits is one line", "Hello world", 100, wb, {"Hello world"}, 66},
        {"breaks before the word that passes the edge", "Hello world", 40, wb,
         {"Hello", "world"}, 30},
        {"a word wider than the rectangle stays whole and widens the result",
         "Supercalifragilistic is long", 60, wb, {"Supercalifragilistic", "is long"}, 120},
        {"blanks at a break are dropped", "aaa   bbb", 30, wb, {"aaa", "bbb"}, 18},
        {"blanks that start a paragraph stay", "  ab", 100, wb, {"  ab"}, 24},
        {"blanks that end a paragraph stay", "ab  ", 100, wb, {"ab  "}, 24},
        {"CR LF, CR and LF each end a line", "a\r\nb\rc\nd", 100, 0, {"a", "b", "c", "d"}, 6},
        {"an empty line between two line ends", "a\r\n\r\nb", 100, 0, {"a", "", "b"}, 6},
        {"one line keeps its line ends as characters", "a\r\nb", 100, DT_SINGLELINE,
         {"a\r\nb"}, 24},
        {"without word breaks a long line stays whole", "Hello world", 40, 0,
         {"Hello world"}, 66},
        {"an ampersand marks a mnemonic and is not shown", "&Next", 100, 0, {"Next"}, 24},
        {"two ampersands show one", "&&Next", 100, 0, {"&Next"}, 30},
        {"no prefix shows the ampersand", "&Next", 100, DT_NOPREFIX, {"&Next"}, 30},
        {"tabs expand to eight average characters", "a\tb", 100, DT_EXPANDTABS, {"a\tb"}, 54},
        {"without expansion a tab is a character", "a\tb", 100, 0, {"a\tb"}, 18},
        {"an empty text is one empty line", "", 100, wb, {""}, 0},
        {"a zero-wide rectangle puts each word on its line", "a b c", 0, wb,
         {"a", "b", "c"}, 6},
    };
    FakeTextMetrics metrics;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        // The corner lies away from the origin, so a result that left out the left or top edge
        // would show.
        const Rect rect{10, 20, 10 + row.width, 40};
        const DrawTextResult r = LayoutDrawText(metrics, plainFont(), row.text, rect, row.flags);
        std::vector<std::string> lines;
        for (const DrawTextLine &line : r.lines)
            lines.push_back(line.text);
        EXPECT_EQ(lines, row.lines);
        // The height follows the lines and not the rectangle: four lines give 52 in a rectangle 20
        // high, and the empty text still counts as one line of 13.
        const int height = 13 * static_cast<int>(row.lines.size());
        EXPECT_EQ(r.height, height);
        // Left and top stay, right and bottom move: "Hello world" at width 40 goes in as
        // (10,20,50,40) and comes back as (10,20,40,46).
        EXPECT_EQ(r.calcRect, (Rect{10, 20, 10 + row.calcWidth, 20 + height}));
    }
}

TEST(DrawTextLayout, PlacesLinesByTheAlignmentFlags)
{
    FakeTextMetrics metrics;
    // "ab" is 12 by 13 in this rectangle of 100 by 20. Centring gives (100 - 12) / 2 = 44, right
    // alignment 100 - 12 = 88.
    const Rect rect{0, 0, 100, 20};
    auto first = [&](std::uint32_t flags) {
        return LayoutDrawText(metrics, plainFont(), "ab", rect, flags);
    };
    EXPECT_EQ(first(DT_LEFT).lines[0].x, 0);
    EXPECT_EQ(first(DT_CENTER).lines[0].x, 44);
    EXPECT_EQ(first(DT_RIGHT).lines[0].x, 88);
    // (20 - 13) / 2 is 3 in whole pixels, and the height is then 3 + 13 = 16. At the bottom the
    // line starts at 20 - 13 = 7.
    const DrawTextResult centred = first(DT_SINGLELINE | DT_VCENTER);
    EXPECT_EQ(centred.lines[0].y, 3);
    EXPECT_EQ(centred.height, 16) << "from the top of the rectangle to the bottom of the text";
    EXPECT_EQ(first(DT_SINGLELINE | DT_BOTTOM).lines[0].y, 7);

    EXPECT_EQ(metrics.radioIndicatorGlyphs(), (RadioIndicatorGlyphs{4, 13, 13}));
    // The index counts in the shown text "Exit", where x is at 1; in the source text, with its
    // ampersand, x is at 2.
    const DrawTextResult mnemonic = LayoutDrawText(metrics, plainFont(), "E&xit", rect, 0);
    EXPECT_EQ(mnemonic.lines[0].underlineAt, 1);
    LogFont bold = plainFont();
    bold.weight = 700;
    EXPECT_EQ(LayoutDrawText(metrics, bold, "ab", rect, 0).lines[0].width, 14);
}

TEST(DrawTextLayout, TheCanvasMeasuresWithCalcRectAndPaintsOtherwise)
{
    FakeCanvas canvas;
    canvas.SelectFont(plainFont());
    Rect rect{0, 0, 40, 10};
    // DT_CALCRECT writes the result back into the rectangle: the right edge shrinks from 40 to 30
    // and the bottom grows from 10 to 26.
    EXPECT_EQ(canvas.DrawText("Hello world", rect, DT_WORDBREAK | DT_CALCRECT), 26);
    EXPECT_EQ(rect, (Rect{0, 0, 30, 26}));
    // Drops whatever selecting and measuring recorded, so the count below covers the painting
    // alone.
    canvas.calls.clear();
    Rect paint{0, 0, 40, 30};
    canvas.DrawText("Hello world", paint, DT_WORDBREAK);
    ASSERT_EQ(canvas.calls.size(), 3u);
    EXPECT_EQ(canvas.calls[0], "Line \"Hello\" at 0,0");
    EXPECT_EQ(canvas.calls[1], "Line \"world\" at 0,13");
    EXPECT_EQ(paint, (Rect{0, 0, 40, 30})) << "painting leaves the rectangle alone";
}

TEST(ScreenMeasure, MeasuresThroughTheWindowsDeviceContext)
{
    const CScreenCrtrMeasure measure;
    FakeParentWindow parent;
    const Rect rect{0, 0, 40, 13};
    Rect calc = rect;
    // The flags are 0, yet the text breaks at 40 into two lines of 13. Unbroken it would be 66
    // wide and 13 high.
    EXPECT_EQ(measure.CalcTextRect(&parent, plainFont(), calc, "Hello world", 0), 26)
        << "word breaks are always on";
    EXPECT_EQ(calc, (Rect{0, 0, 30, 26}));
    EXPECT_EQ(measure.GetTextHeight(&parent, plainFont(), rect, "Hello world", 0), 26);

    // With no device context to measure with, the answer is -1 and the rectangle keeps its values;
    // a null window gives -1 too. A caller has to test for it before using the result as a height.
    parent.hasDC = false;
    Rect untouched = rect;
    EXPECT_EQ(measure.CalcTextRect(&parent, plainFont(), untouched, "Hello", 0), -1);
    EXPECT_EQ(untouched, rect);
    EXPECT_EQ(measure.GetTextHeight(nullptr, plainFont(), rect, "Hello", 0), -1);
}

TEST(SystemMetrics, AreTheFixedWindowsDefaults)
{
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), rgb(240, 240, 240));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), rgb(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), rgb(0, 120, 215));
    EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), rgb(105, 105, 105));
    // Indexes off either end answer 0, which is black; 31 is one past COLOR_MENUBAR, the last
    // Windows colour index.
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(31), 0u);
    EXPECT_EQ(GetSystemMetrics(SM_CYBORDER), 1);
    EXPECT_EQ(GetSystemMetrics(SM_CYEDGE), 2);
    EXPECT_EQ(GetSystemMetrics(0), 0);
    EXPECT_EQ(kPixelsPerInch, 96);
    EXPECT_EQ(DefaultGuiFont().faceName, "MS Shell Dlg");
    EXPECT_EQ(DefaultGuiFont().height, -11);
}

TEST(SystemMetrics, StyleDefaultsComeFromTheSameTable)
{
    // The style's colours are stored in every project: they must be the fixed
    // table's, whatever the desktop shows.
    const CStyleData style;
    // Several style entries share one system colour. C3DFACE and C3DHLT both take COLOR_BTNFACE,
    // while COLOR_BTNHIGHLIGHT belongs to C3DLIT, which is easily mixed up.
    const std::pair<int, int> expected[] = {
        {CStyleData::BDYBG, COLOR_BTNFACE},     {CStyleData::FTBG, COLOR_BTNFACE},
        {CStyleData::TBTXT, COLOR_BTNTEXT},     {CStyleData::BDYTXT, COLOR_WINDOWTEXT},
        {CStyleData::CBG, COLOR_WINDOW},        {CStyleData::C3DFACE, COLOR_BTNFACE},
        {CStyleData::C3DHLT, COLOR_BTNFACE},    {CStyleData::C3DLIT, COLOR_BTNHIGHLIGHT},
        {CStyleData::C3DSH, COLOR_BTNSHADOW},   {CStyleData::CBTNTXT, COLOR_BTNTEXT},
        {CStyleData::CTEXT, COLOR_WINDOWTEXT},  {CStyleData::CDISTXT, COLOR_GRAYTEXT},
        {CStyleData::CPRGRS, COLOR_HIGHLIGHT},  {CStyleData::C3DSHDK, COLOR_3DDKSHADOW},
    };
    for (const auto &[index, system] : expected)
        EXPECT_EQ(style.m_colors[static_cast<std::size_t>(index)], GetSysColor(system))
            << CStyleData::GetColorKey(index);
    EXPECT_EQ(style.m_colors[CStyleData::TBBG], rgb(255, 255, 255));
}

namespace {

class FlagScreen : public CPMRScreenBase
{
public:
    explicit FlagScreen(int flag) : m_flag(flag) {}
    int m_flag;
};

std::unique_ptr<CPMRScreenBase> makeFlagScreen(int flag)
{
    return std::make_unique<FlagScreen>(flag);
}

// Makes a plain base control, which a dynamic_cast tells apart from the group box it stands in
// for.
std::unique_ptr<CPMRCtrlBase> makeBaseControl()
{
    return std::make_unique<CPMRCtrlBase>();
}

} // namespace

TEST(Factories, ControlCodesMakeTheirClassesAndNineMakesNone)
{
    // Codes without a class give null, so a caller has to check the pointer.
    for (int code : {-99, -1, 0, 9, 14, 99, 1000})
        EXPECT_EQ(CreateControlOfType(code), nullptr) << code;
    const auto groupBox = CreateControlOfType(12);
    ASSERT_NE(groupBox, nullptr);
    EXPECT_NE(dynamic_cast<CPMRCtrlGroupBox *>(groupBox.get()), nullptr);
    EXPECT_EQ(groupBox->GetType(), 12);

    // Code 9 takes no class, even when asked.
    EXPECT_EQ(RegisterControlType(9, &makeBaseControl), nullptr);
    // The null return above does not by itself show that nothing was stored, so the factory is
    // asked too.
    EXPECT_EQ(CreateControlOfType(9), nullptr);
    {
        // The registration outlives a single call, so the scope object puts the built-in maker
        // back at the end of the block; otherwise later users of code 12 would get the base class.
        const ScopedControlType scoped(12, &makeBaseControl);
        const auto replaced = CreateControlOfType(12);
        ASSERT_NE(replaced, nullptr);
        EXPECT_EQ(dynamic_cast<CPMRCtrlGroupBox *>(replaced.get()), nullptr);
    }
    EXPECT_NE(dynamic_cast<CPMRCtrlGroupBox *>(CreateControlOfType(12).get()), nullptr)
        << "the built-in class is back after the scope";
}

TEST(Factories, ScreenCodesRunFrom100To175InStepsOf5)
{
    struct Row
    {
        int code;
        bool isScreen;
    };
    // The rows cover both ends, the multiples of 5 just outside them (95 and 180) and 101, which
    // is in range but off the step.
    const Row rows[] = {{100, true},  {105, true},  {170, true}, {175, true}, {95, false},
                        {101, false}, {180, false}, {0, false},  {-1, false}};
    for (const Row &row : rows)
        EXPECT_EQ(IsScreenTypeCode(row.code), row.isScreen) << row.code;

    EXPECT_EQ(RegisterScreenType(101, &makeFlagScreen), nullptr);
    EXPECT_EQ(CreateScreenOfType(101, 1), nullptr);
    // Both makers stay registered to the end of the test. The static_casts below need that: they
    // are valid only while these codes make a FlagScreen.
    const ScopedScreenType progress(175, &makeFlagScreen);
    const ScopedScreenType text(100, &makeFlagScreen);
    auto custom = CreateScreenOfType(175, 1);
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(static_cast<FlagScreen &>(*custom).m_flag, 1) << "the flag reaches 175";
    auto plain = CreateScreenOfType(100, 1);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(static_cast<FlagScreen &>(*plain).m_flag, 0) << "and no other type";
    EXPECT_NE(screenProjectServices().CreateScreenOfType(175, 1), nullptr)
        << "the project makes its screens with the screen model's factory";
    // A null maker takes away whatever was registered for 105 while the scope lasts, and creating
    // then answers null.
    const ScopedScreenType unregistered(105, nullptr);
    EXPECT_EQ(CreateScreenOfType(105, 0), nullptr) << "a type nobody registered";
}

TEST(ProjectServices, WithoutAProjectTheDefaultsAnswer)
{
    // Taken while no scoped services are installed, so this is the default object.
    ScreenProjectServices &none = screenProjectServices();
    EXPECT_EQ(none.DesignVariables(), nullptr);
    EXPECT_EQ(none.IsBuilding(), 0);
    EXPECT_EQ(none.UserProfile(), 1);
    EXPECT_TRUE(none.Packages().empty());
    EXPECT_EQ(none.GetThemeFilePath("top.bmp", 0), "top.bmp");
    EXPECT_EQ(none.TempFilesFolder(), "");
    EXPECT_EQ(none.LanguageMapManager(), nullptr);
    EXPECT_EQ(ExpandCtrlDesignVariables("%ProductName%"), "%ProductName%");

    pm::test::FakeProjectServices project;
    project.variables.SetVariable("%ProductName%", "Demo", 10);
    {
        // The fake project is declared outside the block, so it outlives the scope that refers to
        // it.
        const ScopedScreenProjectServices scoped(project);
        EXPECT_EQ(ExpandCtrlDesignVariables("%ProductName% Setup"), "Demo Setup");
    }
    EXPECT_EQ(ExpandCtrlDesignVariables("%ProductName%"), "%ProductName%");
}

TEST(Fakes, ParentWindowKeepsTabOrderFocusAndRadioChecks)
{
    FakeParentWindow parent;
    test::FakeScreenWindowFactory factory;
    // The order of these calls becomes the tab order. The caller owns the window it gets back,
    // while the parent finds it by its id.
    auto make = [&](int id, std::uint32_t style) {
        auto w = factory.CreateRadioButtonWindow();
        WindowCreateParams p;
        p.style = WS_CHILD | WS_VISIBLE | style;
        p.parent = &parent;
        p.id = id;
        EXPECT_TRUE(w->Create(p));
        return w;
    };
    auto a = make(600, WS_TABSTOP);
    auto b = make(601, 0);
    auto c = make(602, WS_TABSTOP);
    auto d = make(603, WS_TABSTOP);
    // Leaves a and c as the only windows a tab search can reach: b lacks WS_TABSTOP and d is
    // disabled.
    d->EnableWindow(false);

    EXPECT_EQ(parent.GetNextDlgTabItem(a.get(), false), c.get()) << "skips a non-tab stop";
    EXPECT_EQ(parent.GetNextDlgTabItem(c.get(), false), a.get())
        << "skips a disabled window and wraps round";
    // With true the search runs backwards: from a it wraps to the end, passes over the disabled d
    // and lands on c.
    EXPECT_EQ(parent.GetNextDlgTabItem(a.get(), true), c.get());
    EXPECT_EQ(parent.GetNextDlgTabItem(nullptr, false), a.get());

    c->SetFocus();
    EXPECT_EQ(parent.GetFocus(), c.get());
    parent.CheckRadioButton(600, 602, 601);
    EXPECT_EQ(parent.IsDlgButtonChecked(601), 1);
    EXPECT_EQ(parent.IsDlgButtonChecked(600), 0);
    // Checking c clears the rest of the range 600 to 603, and with it b, which the call before had
    // checked.
    c->CheckInGroup(600, 603);
    EXPECT_EQ(b->GetCheck(), 0);
    EXPECT_EQ(c->GetCheck(), 1);
    EXPECT_EQ(parent.GetDlgItem(603), d.get());

    c->DestroyWindow();
    EXPECT_EQ(parent.GetFocus(), nullptr) << "a destroyed window loses the focus";
    EXPECT_EQ(parent.GetDlgItem(602), nullptr);
    // Deleting the object without calling DestroyWindow takes it out of the parent as well; four
    // windows less c and d leave two.
    d.reset();
    EXPECT_EQ(parent.children.size(), 2u);
}
