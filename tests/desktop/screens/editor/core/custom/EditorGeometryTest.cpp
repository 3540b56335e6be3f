// The custom-screen editor's plane: the simulated dialog, tool names, the
// size of a new control, ID ranges, the tracker, the scroll state and the
// slide list's size texts.
#include "desktop/screens/editor/core/custom/EditorGeometry.h"
#include "desktop/screens/editor/core/custom/PathAndSize.h"
#include "desktop/screens/editor/core/custom/ScrollState.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace pm;

// The frame takes 3 pixels on the left, right and bottom, and the top edge with the caption takes
// 26. So 497 + 6 = 503 and 362 + 29 = 391 for the outer size. The content adds 20 to both, which
// gives 523 x 411, the size the scroll test below starts from.
TEST(EditorFrame, AreaIsTheScreenSizeInsideFrameAndCaption)
{
    const EditorFrame f = ComputeEditorFrame(497, 362);
    EXPECT_EQ(f.outer, (Rect{0, 0, 503, 391}));
    EXPECT_EQ(f.area, (Rect{3, 26, 500, 388}));
    EXPECT_EQ(f.area.width(), 497);
    EXPECT_EQ(f.area.height(), 362);
    EXPECT_EQ(f.content, (Size{523, 411}));
}

// This is the way back from window to screen size: 503 - 6 = 497 and 391 - 29 = 362. A difference
// of zero or less becomes 1, so a window 4 wide, which would give -2, still yields a 1 x 1 screen.
TEST(EditorFrame, ATrackedWindowNeverAsksForAnEmptyScreen)
{
    struct Row
    {
        Rect window;
        Size size;
    };
    const Row rows[] = {
        {{0, 0, 503, 391}, {497, 362}},
        {{10, 10, 16, 39}, {1, 1}},   // exactly frame and caption
        {{0, 0, 4, 20}, {1, 1}},      // smaller than the frame
        {{50, 50, 40, 40}, {1, 1}},   // dragged inside out
    };
    for (const Row &row : rows)
        EXPECT_EQ(ScreenSizeFromWindowRect(row.window), row.size);
}

// The match is exact in case and length: a lower-case name or a trailing space gives 0, the answer
// for no control type. No tool in the table gives 9, and the ID test below finds no range for that
// type either.
TEST(EditorTools, ExactNamesGiveTheControlTypes)
{
    struct Row
    {
        const char *tool;
        int type;
    };
    const Row rows[] = {
        {"PushButton", 1}, {"Text", 2}, {"ScrollableText", 3}, {"ComboBox", 4},
        {"RadioButton", 5}, {"Edit", 6}, {"ProgressBar", 7}, {"SelectionTree", 8},
        {"CheckBox", 10}, {"ListBox", 11}, {"GroupBox", 12}, {"Billboard", 13},
        {"pushbutton", 0}, {"PUSHBUTTON", 0}, {"Line", 0}, {"Bitmap", 0}, {"Pointer", 0},
        {"", 0}, {"PushButton ", 0},
    };
    for (const Row &row : rows)
        EXPECT_EQ(ControlTypeFromToolName(row.tool), row.type) << row.tool;
}

// The placed rectangle keeps the band's top-left corner. A click takes the default size, so 40 +
// 90 = 130 and 30 + 25 = 55. For a real band the minimum applies to width and height separately:
// 100 x 3 keeps its width and becomes 100 x 10.
TEST(EditorInsertion, BandOrDefaultSize)
{
    struct Row
    {
        Rect band;
        Rect placed;
        const char *why;
    };
    const Size def{90, 25};
    const Size min{10, 10};
    const Row rows[] = {
        {{40, 30, 40, 30}, {40, 30, 130, 55}, "a click gives the default size"},
        {{40, 30, 41, 31}, {40, 30, 130, 55}, "a 1 x 1 band is a click"},
        {{40, 30, 45, 33}, {40, 30, 50, 40}, "a 5 x 3 band is widened to 10 x 10"},
        {{40, 30, 140, 33}, {40, 30, 140, 40}, "a flat band is heightened only"},
        {{40, 30, 100, 90}, {40, 30, 100, 90}, "a large band stands"},
        {{40, 30, 40, 31}, {40, 30, 130, 55}, "a zero-width band is a click"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(InsertionRect(row.band, def, min), row.placed) << row.why;
}

// The rows probe both ends of a range and the numbers just beyond them. Type 1 runs from 121 to
// 210 and type 2 starts right after it at 211, so an ID on the border belongs to one of the two
// only. Types 0 and 9 accept none of the IDs tried.
TEST(EditorIds, EachTypeHasItsOwnRange)
{
    struct Row
    {
        int type;
        int id;
        bool inRange;
    };
    const Row rows[] = {
        {1, 121, true},  {1, 210, true},   {1, 211, false}, {1, 120, false},
        {2, 211, true},  {2, 309, true},   {2, 310, false}, {5, 604, true},
        {13, 1700, true}, {13, 1798, true}, {13, 1799, false}, {9, 0, false},
        {0, 100, false}, {1, 0, false},
    };
    for (const Row &row : rows)
        EXPECT_EQ(IsIdInTypeRange(row.type, row.id), row.inRange) << row.type << " " << row.id;
}

// Handles lie outside the rectangle and the edge ones sit at the middle of their side: the top
// handle is hit at x = 149, beside the centre at 150. Between the handles the same distance out
// hits nothing, as at (120, 97), while one pixel out, as at (100, 99), counts as the middle and
// moves the control.
TEST(EditorTracker, HandlesOutsideTheRectangleAndItsFrameHit)
{
    const Rect r{100, 100, 200, 150};
    struct Row
    {
        Point p;
        int hit;
    };
    const Row rows[] = {
        {{150, 120}, kTrackMiddle},      {{100, 99}, kTrackMiddle},
        {{97, 97}, kTrackTopLeft},       {{201, 97}, kTrackTopRight},
        {{202, 151}, kTrackBottomRight}, {{97, 152}, kTrackBottomLeft},
        {{149, 97}, kTrackTop},          {{201, 124}, kTrackRight},
        {{149, 152}, kTrackBottom},      {{97, 124}, kTrackLeft},
        {{90, 90}, kTrackNothing},       {{120, 97}, kTrackNothing},
    };
    for (const Row &row : rows)
        EXPECT_EQ(TrackerHitTest(r, row.p), row.hit) << row.p.x << "," << row.p.y;
    // Too small for the edge handles: only the corners.
    EXPECT_EQ(TrackerHitTest({100, 100, 108, 108}, {103, 97}), kTrackNothing);
    // The sides are 8 long here, so x = 103 lies beside the centre just as 149 did above, yet only
    // the corner still answers.
    EXPECT_EQ(TrackerHitTest({100, 100, 108, 108}, {97, 97}), kTrackTopLeft);
}

// Moving must keep the size, so the whole rectangle shifts: {280, 190, 330, 220} is 30 too far
// right and 20 too low and lands at {250, 170}. Resizing cuts at the bounds instead and keeps at
// least 8 pixels a side, measured from the edge that is not dragged: the top handle with bottom 40
// gives top 32.
TEST(EditorTracker, MovedRectanglesShiftBackResizedOnesAreClipped)
{
    const Rect bounds{0, 0, 300, 200};
    struct Row
    {
        int handle;
        Rect tracked;
        Rect adjusted;
        const char *why;
    };
    const Row rows[] = {
        {kTrackMiddle, {10, 10, 60, 40}, {10, 10, 60, 40}, "inside stays"},
        {kTrackMiddle, {-20, -5, 30, 25}, {0, 0, 50, 30}, "moved past the top-left"},
        {kTrackMiddle, {280, 190, 330, 220}, {250, 170, 300, 200}, "past the bottom-right"},
        {kTrackMiddle, {-10, 0, 390, 20}, {-100, 0, 300, 20}, "wider: the right rule wins"},
        {kTrackBottomRight, {10, 10, 350, 260}, {10, 10, 300, 200}, "resized: clipped"},
        {kTrackTopLeft, {-30, -30, 60, 40}, {0, 0, 60, 40}, "resized: clipped"},
        {kTrackRight, {10, 10, 12, 40}, {10, 10, 18, 40}, "resized: minimum size"},
        {kTrackTop, {10, 38, 60, 40}, {10, 32, 60, 40}, "resized: minimum from the top"},
    };
    for (const Row &row : rows) {
        // The call changes the rectangle in place, so it works on a copy of the constant row.
        Rect r = row.tracked;
        AdjustTrackedRect(row.handle, r, bounds);
        EXPECT_EQ(r, row.adjusted) << row.why;
    }
    // Empty bounds switch the shifting off, so negative coordinates stand.
    Rect free{-50, -50, 10, 10};
    AdjustTrackedRect(kTrackMiddle, free, {});
    EXPECT_EQ(free, (Rect{-50, -50, 10, 10})) << "no bounds";
}

// With 523 of content and a page of 300 the position runs from 0 to 223, and the bar's maximum is
// the last pixel, 522. A line step is 60.
TEST(EditorScroll, LineStepClampAndGrowthBackToZero)
{
    ScrollState s;
    s.SetContentSize(523, 411);
    ScrollState::Amount a = s.UpdateBars(300, 500);
    EXPECT_EQ(s.Horizontal().page, 300);
    EXPECT_EQ(s.Horizontal().maximum, 522);
    EXPECT_EQ(s.Vertical().page, 0) << "the content fits: no bar";
    EXPECT_EQ(s.Vertical().maximum, 0);
    EXPECT_EQ(a.dx, 0);

    struct Step
    {
        int request;
        int track;
        int change;
        int position;
    };
    // The position carries over from row to row, so their order matters. The page step from 60
    // would reach 360 but stops at 223, hence a change of 163, and a thumb position of 900 stops
    // there too.
    const Step steps[] = {
        {kScrollLineDown, 0, 60, 60},    {kScrollLineDown, 0, 60, 120},
        {kScrollLineUp, 0, -60, 60},     {kScrollPageDown, 0, 163, 223},
        {kScrollLineDown, 0, 0, 223},    {kScrollThumbTrack, 100, -123, 100},
        {kScrollThumbPosition, 900, 123, 223}, {kScrollPageUp, 0, -223, 0},
        {kScrollLineUp, 0, 0, 0},        {kScrollEndScroll, 0, 0, 0},
        {kScrollThumbTrack, -40, 0, 0},
    };
    for (const Step &step : steps) {
        EXPECT_EQ(s.OnHScroll(step.request, step.track), step.change) << step.request;
        EXPECT_EQ(s.X(), step.position) << step.request;
    }
    EXPECT_EQ(s.OnVScroll(kScrollLineDown), 0) << "no vertical bar";

    s.OnHScroll(kScrollLineDown);
    s.OnHScroll(kScrollLineDown);
    ASSERT_EQ(s.X(), 120);
    // The amount is positive here, whereas OnHScroll reports a scroll back as a negative change.
    a = s.UpdateBars(600, 500);
    EXPECT_EQ(a.dx, 120) << "growing past the content scrolls back by the former position";
    EXPECT_EQ(s.X(), 0);
    EXPECT_EQ(s.Horizontal().page, 0);
}

TEST(EditorScroll, AShrinkingPageKeepsThePositionInOneRange)
{
    ScrollState s;
    s.SetContentSize(1000, 100);
    s.UpdateBars(400, 200);
    s.OnHScroll(kScrollThumbTrack, 600);
    ASSERT_EQ(s.X(), 600) << "the end: content - page";
    // In proportion to the page the position would be 600 * 800 / 400 = 1200, so the limit 1000 -
    // 800 = 200 decides. Going back to 400 halves it to 100, not to the former 600.
    s.UpdateBars(800, 200);
    EXPECT_EQ(s.X(), 200) << "the same rule as a scroll: at most content - page";
    s.UpdateBars(400, 200);
    EXPECT_EQ(s.X(), 100) << "kept in proportion to the page";
}

// One wheel notch is 120 and negative turns scroll down. With three lines a notch moves 60, and -1
// for the lines moves by the page height, 300. A state without content does not move.
TEST(EditorScroll, WheelStepsAreLineSteps)
{
    ScrollState s;
    s.SetContentSize(100, 1000);
    s.UpdateBars(200, 300);
    EXPECT_EQ(s.OnMouseWheel(-120, 3), 60);
    EXPECT_EQ(s.OnMouseWheel(120, 3), -60);
    EXPECT_EQ(s.OnMouseWheel(-120, -1), 300) << "page scrolling";
    ScrollState none;
    EXPECT_EQ(none.OnMouseWheel(-120, 3), 0);
}

// Kilobytes are rounded to whole numbers and carry no separator, so 1048575 reads "1024 KB" one
// byte before the unit changes. Megabytes are the largest unit tried, even for 5000000000.
TEST(SlideSizes, SizeTextsOfTheSlideList)
{
    struct Row
    {
        std::uint64_t size;
        const char *text;
    };
    const Row rows[] = {
        {0, "0 bytes"},          {1023, "1,023 bytes"},      {1024, "1 KB"},
        {1048575, "1024 KB"},    {1048576, "1.00 MB"},       {5000000000ULL, "4768.37 MB"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(FormatSizeText(row.size), row.text) << row.size;
    EXPECT_EQ(FormatNumberWithSeparators(1234567), "1,234,567");
    EXPECT_EQ(FormatNumberWithSeparators(123), "123");
}

TEST(SlideSizes, ARowMeasuresItsFile)
{
    pm::test::TempDir dir;
    const std::string path = dir.path() + "/slide.png";
    {
        // The inner block closes the stream, so all 1023 bytes are on disk before the row measures
        // the file.
        std::ofstream out(path, std::ios::binary);
        out << std::string(1023, 'x');
    }
    CPathAndSize row(path);
    EXPECT_EQ(row.GetSizeText(), "1,023 bytes");
    // A path without a file is kept as given and measures as zero bytes.
    row.SetPath(dir.path() + "/missing.png");
    EXPECT_EQ(row.GetSizeText(), "0 bytes");
    EXPECT_EQ(row.GetPath(), dir.path() + "/missing.png");
}
