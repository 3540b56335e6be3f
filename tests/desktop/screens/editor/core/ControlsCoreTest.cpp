// The control windows' rules without a window: messages, colours, the
// editor's mouse routing, the check cell, theme states, the theme cache and
// the progress bar's geometry.

#include "desktop/screens/editor/core/controls/CCtrlThemeCacheManager.h"
#include "desktop/screens/editor/core/controls/CheckGlyphLayout.h"
#include "desktop/screens/editor/core/controls/ControlColours.h"
#include "desktop/screens/editor/core/controls/ControlMessages.h"
#include "desktop/screens/editor/core/controls/DesignModeForwarding.h"
#include "desktop/screens/editor/core/controls/ProgressGeometry.h"
#include "desktop/screens/editor/core/controls/ScreenLook.h"
#include "desktop/screens/editor/core/controls/ThemeStates.h"

#include "project/screens/controls/CScreenCtrlMsg.h"
#include "project/screens/drawing/CStyleData.h"
#include "project/screens/drawing/ScreenSystemMetrics.h"
#include "project/screens/screens/CPMRScreenBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace pm;

// "name=value(kind)" per detail, as the screen's script would receive them.
std::string describe(const CScreenCtrlMsg &message)
{
    // The control and message ids come first, then the details in the order the message stores
    // them, so comparing this one string also checks the order. In the expected strings kind 0
    // goes with text, 1 with a boolean and 2 with a number.
    std::string text = std::to_string(message.m_CtrlID) + ":" + std::to_string(message.m_MsgID);
    for (const auto &detail : message.m_Details)
        text += " " + detail->m_Name + "=" + detail->m_Value + "("
                + std::to_string(detail->m_ValueKind) + ")";
    return text;
}

// Runs one text per row through TextChanged and compares the whole message, so a wrong id, detail
// name or kind fails here as well as a wrong escape.
TEST(ControlMessages, TextsReachTheScriptEscaped)
{
    struct Row
    {
        const char *why;
        std::string text;
        std::string expected;
    };
    // The expected values are escaped twice, once for the script and once for the C++ literal: the
    // four backslashes after "C:" are the two the script receives for the single one in the text.
    // CR and LF have to arrive as backslash sequences, not as raw line breaks.
    const Row rows[] = {
        {"plain", "Hello", "7:115 Text=Hello(0)"},
        {"double quote", "say \"hi\"", "7:115 Text=say \\\"hi\\\"(0)"},
        {"backslash", "C:\\temp\\", "7:115 Text=C:\\\\temp\\\\(0)"},
        {"CR LF", "one\r\ntwo", "7:115 Text=one\\r\\ntwo(0)"},
        {"single quote and tab", "it's\tok", "7:115 Text=it\\'s\\tok(0)"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(describe(*ControlMessages::TextChanged(7, row.text)), row.expected) << row.why;
}

TEST(ControlMessages, EachMessageCarriesItsDetailsInOrder)
{
    EXPECT_EQ(describe(*ControlMessages::Click(100)), "100:110");
    EXPECT_EQ(describe(*ControlMessages::Checked(1001, true)), "1001:110 Checked=true(1)");
    EXPECT_EQ(describe(*ControlMessages::Checked(1001, false)), "1001:110 Checked=false(1)");
    // CurSel counts from 1, so index 0 is reported as 1. The -1 below is passed on unshifted,
    // since adding one there too would give 0, and the text handed in with it is dropped.
    EXPECT_EQ(describe(*ControlMessages::ComboSelection(502, 0, "First")),
              "502:130 CurSel=1(2) Text=First(0)");
    EXPECT_EQ(describe(*ControlMessages::ComboSelection(502, -1, "ignored")),
              "502:130 CurSel=-1(2) Text=(0)")
        << "no selection: -1 and an empty text";
    EXPECT_EQ(describe(*ControlMessages::ListSelection(900)), "900:130");
    PackageItemReport item;
    item.type = 1;
    item.nCtrlID = 0;
    item.packageId = "core";
    item.state = 2;
    // Larger than 4294967295, so a size cut to 32 bits anywhere on its way into the text would
    // show.
    item.size = 5000000000;
    item.description = "The \"core\"";
    item.totalSizeVisible = true;
    // Expanded was not set above, so this also pins its default of false. The package id travels
    // as strCtrlID beside the numeric nCtrlID, and the description gets the same escaping as the
    // control texts.
    EXPECT_EQ(describe(*ControlMessages::PackageItem(300, 135, item)),
              "300:135 Type=1(2) nCtrlID=0(2) strCtrlID=core(0) State=2(2) Size=5000000000(2) "
              "Description=The \\\"core\\\"(0) Expanded=false(1) TotalSizeVisible=true(1)");
}

TEST(ControlMessages, ScrollingReportsTheEndOnlyWhenTheLastPageIsInView)
{
    struct Row
    {
        ScrollPosition scroll;
        int expected;
    };
    // The end is reported once pos + page goes past max: 90 + 10 = 100 is more than 99, while 89 +
    // 10 = 99 is not. A page that covers the whole range is at its end from the start (0 + 10 >
    // 9), but an all-zero position is not (0 + 0 > 0 fails).
    const Row rows[] = {
        {{0, 99, 10, 0}, 155},  {{0, 99, 10, 89}, 155}, {{0, 99, 10, 90}, 160},
        {{0, 9, 10, 0}, 160},   {{0, 0, 0, 0}, 155},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(ControlMessages::Scrolled(3, row.scroll, "x")->m_MsgID, row.expected)
            << row.scroll.max << " " << row.scroll.page << " " << row.scroll.pos;
    }
}

TEST(ControlMessages, WithoutAModelNothingIsDelivered)
{
    // The message is built as usual, but with a null model the call has to return 0 instead of
    // using the pointer.
    EXPECT_EQ(ControlMessages::Deliver(nullptr, ControlMessages::Click(1)), 0);
}

TEST(ControlColours, EveryKeyReachesItsWindowColour)
{
    CStyleData style;
    // Switches the style's own colours on; with 0, as in the next test, the stored colours are
    // ignored.
    style.m_CstClrs = 1;
    // Gives each key its own value, starting at 0x010101 for index 0, so a field filled from the
    // wrong key cannot match by accident and none of them is plain black.
    for (int i = 0; i < CStyleData::ColorCount; ++i)
        style.m_colors[static_cast<std::size_t>(i)] = 0x010101u * static_cast<unsigned>(i + 1);
    const auto key = [&](int index) { return style.m_colors[static_cast<std::size_t>(index)]; };
    const WindowColours c = StyleWindowColours(WindowKind::CheckBox, style, true);
    EXPECT_EQ(c.background, key(CStyleData::CBG));
    EXPECT_EQ(c.text, key(CStyleData::CTEXT));
    EXPECT_EQ(c.label, key(CStyleData::BDYTXT));
    EXPECT_EQ(c.disabledLabel, key(CStyleData::CDISTXT));
    EXPECT_EQ(c.face, key(CStyleData::C3DFACE));
    EXPECT_EQ(c.buttonText, key(CStyleData::CBTNTXT));
    EXPECT_EQ(c.progress, key(CStyleData::CPRGRS));
    // The same key also feeds edges.shadow below, so changing it alters both the progress border
    // and the 3D edge.
    EXPECT_EQ(c.progressBorder, key(CStyleData::C3DSH));
    EXPECT_EQ(c.edges.highlight, key(CStyleData::C3DHLT));
    EXPECT_EQ(c.edges.light, key(CStyleData::C3DLIT));
    EXPECT_EQ(c.edges.shadow, key(CStyleData::C3DSH));
    EXPECT_EQ(c.edges.darkShadow, key(CStyleData::C3DSHDK));
}

// The stored colours are filled with a value that no row expects, so one that leaks through
// although m_CstClrs is 0 is noticed.
TEST(ControlColours, WithoutCustomColoursEveryWindowShowsDarkTextOnLight)
{
    CStyleData style;
    style.m_CstClrs = 0;
    style.m_colors.fill(0x123456);
    struct Row
    {
        WindowKind kind;
        Colour background;
        Colour text;
    };
    // The list-like and text windows have fixed white and black, whereas the check box follows the
    // system colours, which is why its expected values are read when the test runs.
    const Row rows[] = {
        // The plain list too: its own defaults were white text on black.
        {WindowKind::List, 0xFFFFFF, 0},
        {WindowKind::CheckList, 0xFFFFFF, 0},
        {WindowKind::ComboBox, 0xFFFFFF, 0},
        {WindowKind::MaskedEdit, 0xFFFFFF, 0},
        {WindowKind::ScrollingText, 0xFFFFFF, 0},
        {WindowKind::PackageTree, 0xFFFFFF, 0},
        {WindowKind::CheckBox, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT)},
    };
    for (const Row &row : rows) {
        const WindowColours c = StyleWindowColours(row.kind, style, false);
        EXPECT_EQ(c.background, row.background) << int(row.kind);
        EXPECT_EQ(c.text, row.text) << int(row.kind);
        // Compares the whole structure, so the fields without a column in the table have to equal
        // the defaults too.
        EXPECT_EQ(c, DefaultWindowColours(row.kind, false)) << int(row.kind);
    }
    // The chunk colour is the one default checked here for both values of the flag; the two
    // constants must be chosen by it.
    EXPECT_EQ(DefaultWindowColours(WindowKind::ProgressBar, false).progress, kProgressChunkColour);
    EXPECT_EQ(DefaultWindowColours(WindowKind::ProgressBar, true).progress,
              kThemedProgressChunkColour);
    EXPECT_EQ(DefaultWindowColours(WindowKind::RadioButton, false).label,
              GetSysColor(COLOR_WINDOWTEXT));
}

// A route pairs what to do with the message number to pass on. Only a forwarded message carries a
// number; Handle and Drop leave it at 0, and the comparison covers both parts.
TEST(DesignModeForwarding, EachWindowKindForwardsItsMessages)
{
    using R = DesignModeRoute;
    struct Row
    {
        WindowKind kind;
        int message;
        R route;
    };
    // The kinds differ in detail, so a row cannot be carried over to another kind. The lists and
    // the progress bar drop the right button, which the package tree forwards. Non-client clicks
    // on a list or tree become client clicks, yet a list forwards WM_NCMOUSEMOVE unchanged while
    // the progress bar turns it into WM_MOUSEMOVE.
    const Row rows[] = {
        {WindowKind::CheckBox, WM_LBUTTONDOWN, {R::Forward, WM_LBUTTONDOWN}},
        {WindowKind::Button, WM_RBUTTONUP, {R::Forward, WM_RBUTTONUP}},
        {WindowKind::MaskedEdit, WM_MOUSEMOVE, {R::Forward, WM_MOUSEMOVE}},
        {WindowKind::GroupBox, WM_LBUTTONDBLCLK, {R::Forward, WM_LBUTTONDBLCLK}},
        {WindowKind::ComboBox, WM_RBUTTONDOWN, {R::Forward, WM_RBUTTONDOWN}},
        {WindowKind::ScrollingText, WM_NCLBUTTONDOWN, {R::Handle, 0}},
        {WindowKind::List, WM_LBUTTONUP, {R::Forward, WM_LBUTTONUP}},
        {WindowKind::List, WM_RBUTTONDOWN, {R::Drop, 0}},
        {WindowKind::CheckList, WM_RBUTTONUP, {R::Drop, 0}},
        {WindowKind::List, WM_NCLBUTTONDOWN, {R::Forward, WM_LBUTTONDOWN}},
        {WindowKind::List, WM_NCMOUSEMOVE, {R::Forward, WM_NCMOUSEMOVE}},
        {WindowKind::ProgressBar, WM_NCMOUSEMOVE, {R::Forward, WM_MOUSEMOVE}},
        {WindowKind::ProgressBar, WM_RBUTTONDOWN, {R::Drop, 0}},
        {WindowKind::PackageTree, WM_RBUTTONDOWN, {R::Forward, WM_RBUTTONDOWN}},
        {WindowKind::PackageTree, WM_NCLBUTTONDBLCLK, {R::Forward, WM_LBUTTONDBLCLK}},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(RouteDesignModeMessage(row.kind, row.message), row.route)
            << int(row.kind) << " " << row.message;
    }
}

TEST(DesignModeForwarding, PointsLeftOfAndAboveTheEditorKeepTheirSign)
{
    // The window's origin is added to the point: -20 + 10 = -10 and 5 + 10 = 15. A negative result
    // is kept, not clamped to 0.
    EXPECT_EQ(ToParentClient({-20, 5}, {10, 10}), (Point{-10, 15}));
    // Packing keeps 16 bits for each coordinate, so -32768 and 32767 are the outermost values that
    // can survive the round trip.
    for (const Point p : {Point{-10, -3}, Point{0, 0}, Point{640, 480}, Point{-32768, 32767}})
        EXPECT_EQ(UnpackPoint(PackPoint(p)), p) << p.x << "," << p.y;
    // The low word is x and the high word is y, both read as signed: 0x0005 gives 5 and 0xFFFF
    // gives -1. Read unsigned, y would come out as 65535.
    EXPECT_EQ(UnpackPoint(0xFFFF0005u), (Point{5, -1}));
}

TEST(CheckGlyphLayout, TheMarkSitsLeftAndTheLabelFollows)
{
    // The mark column is 13 wide, and the label starts at 17, which leaves a gap of 4. The label
    // keeps the full height of the cell, while the mark ends at 21 - 2 = 19.
    const CheckCellLayout layout = LayoutCheckCell({0, 0, 120, 21}, kGlyphMetrics);
    // (21 - 13 - 4) / 2 = 2 above and below the mark.
    EXPECT_EQ(layout.mark, (Rect{0, 2, 13, 19}));
    EXPECT_EQ(layout.label, (Rect{17, 0, 120, 21}));
}

// Checks both results of one call: the returned window rectangle, which is empty when the window
// can stay as it is, and the label rectangle, which the call adjusts in place.
TEST(CheckGlyphLayout, TheWidthFollowsTheLabel)
{
    struct Row
    {
        const char *why;
        int measuredRight;
        int areaWidth;
        bool hasMaximum;
        int maximum;
        std::optional<Rect> window;
        int labelRight;
    };
    // The window ends one past the measured text: 60 gives 61 and 180 gives 181. If the control
    // area or the maximum cuts it, the label is set to end 2 before the new edge, as in 300 - 2 =
    // 298 and 150 - 2 = 148; otherwise its right side stays at 120.
    const Row rows[] = {
        {"a shorter label makes the window narrower", 60, 400, false, 0, Rect{0, 0, 61, 17}, 120},
        {"a longer label widens it", 180, 400, false, 0, Rect{0, 0, 181, 17}, 120},
        {"at most the control area, the label 2 before the edge", 500, 300, false, 0,
         Rect{0, 0, 300, 17}, 298},
        {"at most the maximum width", 180, 400, true, 150, Rect{0, 0, 150, 17}, 148},
        {"a label ending at the edge keeps the window", 120, 400, false, 0, std::nullopt, 120},
    };
    for (const Row &row : rows) {
        const Rect client{0, 0, 120, 17};
        // Declared anew for each row because the call may change it; a label shared by the rows
        // would carry 298 into the next one.
        Rect label{17, 0, 120, 17};
        const Rect measured{17, 0, row.measuredRight, 17};
        const std::optional<Rect> window =
            WidthFollowsLabel(client, label, measured, row.areaWidth, row.hasMaximum, row.maximum);
        EXPECT_EQ(window, row.window) << row.why;
        EXPECT_EQ(label.right, row.labelRight) << row.why;
    }
}

TEST(CheckGlyphLayout, TheCheckListCellIsCentredRoundingHalfUp)
{
    struct Row
    {
        Rect item;
        Rect cell;
    };
    // Plain integer division would give 1 and 3 for the first two rows, so they pin the rounding.
    // The offset is added to the item's top, 20 + 4 = 24 in the second. In the third the cell
    // reaches below its item, to 13 instead of 10.
    const Row rows[] = {
        {{0, 0, 100, 16}, {0, 2, 13, 15}},    // (16 - 13) / 2 = 1.5 -> 2
        {{0, 20, 100, 40}, {0, 24, 13, 37}},  // (20 - 13) / 2 = 3.5 -> 4
        {{5, 0, 100, 10}, {5, 0, 18, 13}},    // a low item counts as 13 high
    };
    for (const Row &row : rows)
        EXPECT_EQ(CheckListCell(row.item, kGlyphMetrics), row.cell) << row.item.bottom;
}

TEST(ThemeStates, CheckMarksPushButtonsListsAndTrees)
{
    // pressed, checked, disabled, hot
    EXPECT_EQ(CheckMarkThemeState(true, true, false, false), 7);
    // Pressed wins over disabled, and disabled over hot. Within a group the order is normal 1, hot
    // 2, pressed 3, disabled 4, and a checked mark adds 4: pressed and checked is 3 + 4 = 7,
    // disabled and checked 4 + 4 = 8.
    EXPECT_EQ(CheckMarkThemeState(true, false, true, true), 3);
    EXPECT_EQ(CheckMarkThemeState(false, true, true, true), 8);
    EXPECT_EQ(CheckMarkThemeState(false, true, false, true), 6);
    EXPECT_EQ(CheckMarkThemeState(false, true, false, false), 5);
    EXPECT_EQ(CheckMarkThemeState(false, false, true, false), 4);
    EXPECT_EQ(CheckMarkThemeState(false, false, false, true), 2);
    EXPECT_EQ(CheckMarkThemeState(false, false, false, false), 1);
    // Unlike the theme state, where one condition wins, the frame flags are combined, so pressed,
    // checked and disabled all appear. Hot has no flag of its own.
    EXPECT_EQ(CheckMarkFrameFlags(true, true, true, true),
              DFCS_BUTTONRADIO | DFCS_INACTIVE | DFCS_PUSHED | DFCS_CHECKED);

    // focused, hot, disabled, pressed, default
    EXPECT_EQ(PushButtonThemeState(true, false, false, true, false), PBS_DEFAULTED)
        << "focused without the mouse, even while pressed with the keyboard";
    EXPECT_EQ(PushButtonThemeState(true, true, false, true, false), PBS_PRESSED);
    // Disabled wins over hot here, and in the next line hot wins over default, so the order of the
    // tests inside the function matters.
    EXPECT_EQ(PushButtonThemeState(false, true, true, false, false), PBS_DISABLED);
    EXPECT_EQ(PushButtonThemeState(false, true, false, false, true), PBS_HOT);
    EXPECT_EQ(PushButtonThemeState(false, false, false, false, true), PBS_DEFAULTED)
        << "the Next button";
    EXPECT_EQ(PushButtonThemeState(false, false, false, false, false), PBS_NORMAL);

    // The state is four times the check value plus an offset: 1 with no flag set, 2 for the last
    // flag, 4 for the middle one. So 0 * 4 + 4 = 4, 1 * 4 + 2 = 6 and 2 * 4 + 4 = 12.
    EXPECT_EQ(CheckListThemeState(0, true, false), 4);
    EXPECT_EQ(CheckListThemeState(1, false, true), 6);
    EXPECT_EQ(CheckListThemeState(2, false, false), 9);
    EXPECT_EQ(CheckListThemeState(2, true, false), 12);
    // Check value 2 is drawn greyed and without DFCS_CHECKED in the classic look.
    EXPECT_EQ(CheckListFrameFlags(2), DFCS_BUTTONCHECK | DFCS_INACTIVE);

    // Tree indexes start at 1, unlike the check list's values, and 4 to 6 repeat 1 to 3 for
    // disabled items. The flag selects offset 3 within a group of four, so index 3 gives 8 + 3 =
    // 11, but a disabled item takes offset 4 whatever the flag says: index 5 gives 4 + 4 = 8.
    EXPECT_EQ(TreeItemCheckLook(1, true), (TreeCheckLook{DFCS_BUTTONCHECK, 3}));
    EXPECT_EQ(TreeItemCheckLook(2, false), (TreeCheckLook{DFCS_CHECKED, 5}));
    EXPECT_EQ(TreeItemCheckLook(3, true), (TreeCheckLook{DFCS_INACTIVE, 11}));
    EXPECT_EQ(TreeItemCheckLook(5, true), (TreeCheckLook{DFCS_CHECKED | DFCS_INACTIVE, 8}));
    EXPECT_EQ(TreeItemCheckLook(6, false), (TreeCheckLook{DFCS_INACTIVE, 12}));
}

// A renderer that counts its work and fails when told to.
struct FakeRenderer : ThemePartRenderer
{
    struct Item : CCtrlThemeCacheItem
    {
        int state = 0;
    };
    // Theme data exists for one class only, so a cache that asks for another class name gets
    // nothing to draw with.
    bool HasThemeData(std::string_view themeClass) override
    {
        return themed && themeClass == "BUTTON";
    }
    std::unique_ptr<CCtrlThemeCacheItem> Render(std::string_view, const Rect &, const Rect &, int,
                                                int stateId) override
    {
        // Counted before the failure check, so failed attempts are included in the numbers the
        // tests compare.
        ++renders;
        if (fail)
            return nullptr;
        // A new item for every call, handed over to the caller; a repeated address from the cache
        // therefore means that it kept the item.
        auto item = std::make_unique<Item>();
        item->state = stateId;
        return item;
    }
    bool themed = true;
    bool fail = false;
    int renders = 0;
};

TEST(ThemeCache, RendersEachStateOnceForOneRectangle)
{
    FakeRenderer renderer;
    CCtrlThemeCacheManager cache("BUTTON");
    const Rect r{0, 0, 75, 23};
    const auto *first = cache.DrawThemedPart(renderer, r, r, 1, 2);
    const auto *again = cache.DrawThemedPart(renderer, r, r, 1, 2);
    // Checked first, because two null results would also be equal and the comparison below would
    // pass for nothing.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, again);
    EXPECT_EQ(renderer.renders, 1) << "painting the same state twice renders once";
    // Another state with the same rectangle is added next to the first one, which gives two
    // entries and a second rendering.
    cache.DrawThemedPart(renderer, r, r, 1, 3);
    EXPECT_EQ(cache.CachedCount(), 2);
    // Only the first rectangle differs, 80 wide instead of 75. State 2 was cached before but has
    // to be rendered again, the third time in all. The old items go with the change, so first and
    // again must not be read after it.
    cache.DrawThemedPart(renderer, {0, 0, 80, 23}, r, 1, 2);
    EXPECT_EQ(cache.CachedCount(), 1) << "a new rectangle drops every state";
    EXPECT_EQ(renderer.renders, 3);
}

TEST(ThemeCache, AFailureIsNotKeptAndChangesOfLookOrBackgroundDropTheStates)
{
    FakeRenderer renderer;
    CCtrlThemeCacheManager cache("BUTTON");
    const Rect r{0, 0, 75, 23};
    renderer.fail = true;
    EXPECT_EQ(cache.DrawThemedPart(renderer, r, r, 1, 1), nullptr);
    EXPECT_EQ(cache.CachedCount(), 0) << "a failed rendering is not cached as success";
    renderer.fail = false;
    EXPECT_NE(cache.DrawThemedPart(renderer, r, r, 1, 1), nullptr) << "the next call tries again";
    // One failed attempt and one that succeeded.
    EXPECT_EQ(renderer.renders, 2);

    // The calls above left the background at its default. Rectangle, part and state stay the same,
    // so the new value alone must cause the rendering.
    cache.DrawThemedPart(renderer, r, r, 1, 1, /*background*/ 7);
    EXPECT_EQ(renderer.renders, 3) << "a new parent background renders again";
    {
        // Both guards live until the closing brace, so the draw runs under the inner one. The
        // background stays at 7, which leaves the look as the only thing changed since the last
        // draw.
        const ScopedScreenLook classic(false);
        const ScopedScreenLook themedAgain(true);
        cache.DrawThemedPart(renderer, r, r, 1, 1, 7);
        EXPECT_EQ(renderer.renders, 4) << "a change of the look renders again";
    }

    renderer.themed = false;
    // A fresh cache, so that no item rendered while the theme was available can answer the calls
    // below.
    CCtrlThemeCacheManager classicCache("BUTTON");
    EXPECT_EQ(classicCache.DrawThemedPart(renderer, r, r, 1, 1), nullptr)
        << "without theme data the window draws the part itself";
    EXPECT_EQ(classicCache.DrawThemedPart(renderer, r, r, 1, 39), nullptr);
}

TEST(ProgressGeometry, TheFractionIsClampedAndAnEmptyRangeIsEmpty)
{
    struct Row
    {
        int lower, upper, position;
        double fraction;
    };
    // Equal limits give 0 for every position tried, which also avoids a division by zero. A
    // reversed range works by its signs: (25 - 100) / (0 - 100) = 0.75.
    const Row rows[] = {
        {0, 100, 50, 0.5}, {0, 100, -5, 0.0}, {0, 100, 150, 1.0},
        {20, 20, 20, 0.0}, {20, 20, 99, 0.0}, {100, 0, 25, 0.75},
    };
    for (const Row &row : rows) {
        EXPECT_DOUBLE_EQ(ProgressFraction(row.lower, row.upper, row.position), row.fraction)
            << row.lower << " " << row.upper << " " << row.position;
    }
}

TEST(ProgressGeometry, BandsFillTheThicknessAndNeverGoNegative)
{
    struct Row
    {
        int thickness;
        ShadeBands bands;
    };
    // The outer bands take (thickness - 4) / 2 rounded down, but not less than 0, and the middle
    // gets the rest: 17 gives 6, 17 - 12 = 5 and 6. From 4 downwards the middle is all there is,
    // and a negative thickness gives three zeros.
    const Row rows[] = {
        {17, {6, 5, 6}}, {16, {6, 4, 6}}, {8, {2, 4, 2}}, {4, {0, 4, 0}},
        {3, {0, 3, 0}},  {1, {0, 1, 0}},  {0, {0, 0, 0}}, {-2, {0, 0, 0}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(ShadeBandsFor(row.thickness), row.bands) << row.thickness;
}

TEST(ProgressGeometry, GradientStripesCoverTheLengthFromStartToEnd)
{
    // 512 pixels over 256 stripes make 2 pixels each, so stripe 128 starts at 256. Its colour is
    // 128/255 of the way, and the first and last stripes show exactly the two end colours.
    const std::vector<GradientStripe> stripes =
        GradientStripes(512, rgb(0, 0, 0), rgb(255, 0, 255));
    ASSERT_EQ(stripes.size(), 256u);
    EXPECT_EQ(stripes.front(), (GradientStripe{0, 2, rgb(0, 0, 0)}));
    EXPECT_EQ(stripes[128], (GradientStripe{256, 258, rgb(128, 0, 128)}));
    EXPECT_EQ(stripes.back(), (GradientStripe{510, 512, rgb(255, 0, 255)}));
    // Shorter than the number of colour steps. The stripes must still begin at 0 and end at 10,
    // without leaving the last pixels bare.
    const std::vector<GradientStripe> short_ = GradientStripes(10, 0, 0xFFFFFF);
    EXPECT_EQ(short_.back().to, 10);
    EXPECT_EQ(short_.front().from, 0);
    EXPECT_EQ(MulDiv(3, 5, 2), 8) << "7.5 rounds away from zero";
    EXPECT_EQ(MulDiv(-3, 5, 2), -8);
    // A zero divisor has no result and is answered with -1, so a caller cannot tell it from a true
    // quotient of -1.
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

TEST(ProgressGeometry, BlocksAndTheRemainderOfAFullBar)
{
    const Rect bar{0, 0, 100, 18};
    const ProgressBlocks half = HorizontalBlocks(bar, 0.5, true);
    // Blocks of 8 follow each other at a distance of 10, a gap of 2 between them. The first starts
    // at 3, so the fifth starts at 3 + 4 * 10 = 43 and ends at 51.
    EXPECT_EQ(half.blockSize, 8);
    ASSERT_EQ(half.blocks.size(), 5u);
    EXPECT_EQ(half.blocks[0], (Rect{3, 3, 11, 16}));
    EXPECT_EQ(half.blocks[4], (Rect{43, 3, 51, 16}));
    EXPECT_FALSE(half.remainder);

    const ProgressBlocks full = HorizontalBlocks(bar, 1.0, true);
    ASSERT_FALSE(full.blocks.empty());
    EXPECT_LE(full.blocks.back().right, 99) << "no block passes the box";
    EXPECT_EQ(HorizontalBlocks(bar, 0.0, false).blocks.size(), 0u);
    // Without the last flag the block is 18 * 2 / 3 = 12 wide, from 3 to 15, and takes the bar's
    // full height instead of staying inside a border.
    const ProgressBlocks classic = HorizontalBlocks(bar, 0.5, false);
    EXPECT_EQ(classic.blockSize, 12) << "two thirds of the height";
    EXPECT_EQ(classic.blocks.front(), (Rect{3, 0, 15, 18}));

    // A vertical bar fills from the bottom, so the first block is the lowest: 96 to 104, then 10
    // higher each time up to 96 - 90 = 6. The remainder above it keeps the gap of 2 and covers
    // what is left, from 4 up to 1.
    const ProgressBlocks vertical = VerticalBlocks({0, 0, 18, 105}, 1.0, true);
    ASSERT_EQ(vertical.blocks.size(), 10u);
    EXPECT_EQ(vertical.blocks.front(), (Rect{0, 96, 18, 104}));
    EXPECT_EQ(vertical.blocks.back(), (Rect{0, 6, 18, 14}));
    // The remainder is optional and must be present before it is dereferenced below.
    ASSERT_TRUE(vertical.remainder);
    EXPECT_EQ(*vertical.remainder, (Rect{0, 1, 18, 4}));

    // Half of 100 ends at 50. With the last flag the fill has the same inset and the same end, 51,
    // as the five blocks above. The vertical fill takes 25 of 100 from the bottom, so its top is
    // 75.
    EXPECT_EQ(SmoothFill(bar, 0.5, false, false), (Rect{0, 0, 50, 18}));
    EXPECT_EQ(SmoothFill(bar, 0.5, false, true), (Rect{3, 3, 51, 16}));
    EXPECT_EQ(SmoothFill({0, 0, 18, 100}, 0.25, true, false), (Rect{0, 75, 18, 100}));
}

} // namespace
