/*
 * Holds the editor's geometry and control type rules as functions without state. One group
 * converts between a screen size and the simulated dialog's frame, another picks a new control's
 * type and rectangle, and the last finds and limits the tracker handles during a drag. Rectangles
 * exclude their right and bottom edges. The editor class feeds these functions canvas or client
 * coordinates, and they work in whichever it passes.
 */
#include "desktop/screens/editor/core/custom/EditorGeometry.h"

#include "desktop/screens/editor/core/preview/PreviewWindowGeometry.h"
#include "project/screens/controls/CPMRCtrlBase.h"

#include <algorithm>
#include <array>

namespace pm {

namespace {

struct ToolRow
{
    std::string_view name;
    int type;
};

// Names must be spelled as PaletteToolForCommand returns them. A tool without a row, such as
// "Bitmap", gets type 0 and inserts nothing.
constexpr std::array<ToolRow, 12> kTools = {{
    {"PushButton", 1},
    {"Text", 2},
    {"ScrollableText", 3},
    {"ComboBox", 4},
    {"RadioButton", 5},
    {"Edit", 6},
    {"ProgressBar", 7},
    {"SelectionTree", 8},
    {"CheckBox", 10},
    {"ListBox", 11},
    {"GroupBox", 12},
    {"Billboard", 13},
}};

constexpr int kLastItemNumber = 99;

} // namespace

// The outer rectangle starts at 0,0 and the area inside it has exactly the given size. With a
// frame of 4 and a caption of 20, a 400 by 300 screen has an outer size of 408 by 328 and an area
// from 4,24 to 404,324.
EditorFrame ComputeEditorFrame(int width, int height)
{
    const DialogFrameMetrics &f = kDialogFrame;
    EditorFrame frame;
    frame.outer = Rect::fromExtent(0, 0, width + 2 * f.frameX, height + 2 * f.frameY + f.caption);
    frame.area = {frame.outer.left + f.frameX, frame.outer.top + f.frameY + f.caption,
                  frame.outer.right - f.frameX, frame.outer.bottom - f.frameY};
    frame.content = {frame.outer.right + kEditorMargin - frame.outer.left,
                     frame.outer.bottom + kEditorMargin - frame.outer.top};
    return frame;
}

// Inverse of the outer size in ComputeEditorFrame; a window smaller than its own frame still gives
// at least 1 by 1.
Size ScreenSizeFromWindowRect(const Rect &window)
{
    const DialogFrameMetrics &f = kDialogFrame;
    return {std::max(1, window.width() - 2 * f.frameX),
            std::max(1, window.height() - 2 * f.frameY - f.caption)};
}

int ControlTypeFromToolName(std::string_view tool)
{
    for (const ToolRow &row : kTools) {
        if (row.name == tool)
            return row.type;
    }
    return 0;
}

Rect InsertionRect(const Rect &band, Size defaultSize, Size minimum)
{
    // More than one pixel in either direction counts as a drawn band; anything less is a click and
    // takes the default size. A band of 60 by 1 with a minimum of 20 by 14 becomes 60 by 14,
    // growing right and down from its corner.
    if (band.width() > 1 || band.height() > 1) {
        Rect rect = band;
        if (rect.width() < minimum.cx)
            rect.right = rect.left + minimum.cx;
        if (rect.height() < minimum.cy)
            rect.bottom = rect.top + minimum.cy;
        return rect;
    }
    return Rect::fromExtent(band.left, band.top, defaultSize.cx, defaultSize.cy);
}

bool IsIdInTypeRange(int type, int id)
{
    const int base = GetControlBaseId(type);
    if (base == CPMRCtrlBase::kNoType)
        return false;
    // At most 99 IDs from the base, cut short before the next higher base: base 500 gives 500 to
    // 598, but only up to 549 if another type starts at 550.
    int last = base + kLastItemNumber - 1;
    for (int other = 1; other <= 13; ++other) {
        const int otherBase = GetControlBaseId(other);
        if (otherBase != CPMRCtrlBase::kNoType && otherBase > base)
            last = std::min(last, otherBase - 1);
    }
    return id >= base && id <= last;
}

namespace {

bool inside(const Rect &r, Point p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

Rect handleAt(int x, int y)
{
    return Rect::fromExtent(x, y, kTrackerHandleSize, kTrackerHandleSize);
}

} // namespace

// The array index is the returned part, so the handles must stay in the order of the kTrack
// values, corners before edges. They lie outside the rectangle.
int TrackerHitTest(const Rect &rect, Point p)
{
    const int h = kTrackerHandleSize;
    const int midX = rect.left + (rect.width() - h) / 2;
    const int midY = rect.top + (rect.height() - h) / 2;
    const bool edgesShown = rect.width() >= 3 * h && rect.height() >= 3 * h;
    const Rect handles[8] = {
        handleAt(rect.left - h, rect.top - h), handleAt(rect.right, rect.top - h),
        handleAt(rect.right, rect.bottom), handleAt(rect.left - h, rect.bottom),
        handleAt(midX, rect.top - h), handleAt(rect.right, midY),
        handleAt(midX, rect.bottom), handleAt(rect.left - h, midY),
    };
    for (int i = 0; i < 8; ++i) {
        // On a rectangle under three handles wide or high the edge handles do not count, only the
        // corners do.
        if (i >= kTrackTop && !edgesShown)
            break;
        if (inside(handles[i], p))
            return i;
    }
    // The one-pixel border around the rectangle belongs to the middle part, so it can be grabbed
    // to move.
    const Rect framed{rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1};
    return inside(framed, p) ? kTrackMiddle : kTrackNothing;
}

void AdjustTrackedRect(int handle, Rect &rect, const Rect &bounds)
{
    const bool moving = handle == kTrackMiddle;
    if (!moving) {
        const int minimum = 2 * kTrackerHandleSize;
        const bool left = handle == kTrackTopLeft || handle == kTrackBottomLeft
                          || handle == kTrackLeft;
        const bool top = handle == kTrackTopLeft || handle == kTrackTopRight
                         || handle == kTrackTop;
        const bool right = handle == kTrackTopRight || handle == kTrackBottomRight
                           || handle == kTrackRight;
        const bool bottom = handle == kTrackBottomLeft || handle == kTrackBottomRight
                            || handle == kTrackBottom;
        // The dragged edge gives way and the opposite one stays: with a minimum of 10, dragging
        // the left edge of 100 to 103 sets it to 93.
        if (left && rect.width() < minimum)
            rect.left = rect.right - minimum;
        if (right && rect.width() < minimum)
            rect.right = rect.left + minimum;
        if (top && rect.height() < minimum)
            rect.top = rect.bottom - minimum;
        if (bottom && rect.height() < minimum)
            rect.bottom = rect.top + minimum;
    }
    // Empty bounds mean no limit.
    if (bounds.isEmpty())
        return;
    // Taken before any edge changes, since a move must keep this size. A resize only cuts the edge
    // that crosses: within 0 to 400, a rectangle from 380 to 430 becomes 350 to 400 when moved,
    // but 380 to 400 when resized.
    const int width = rect.width();
    const int height = rect.height();
    if (rect.left < bounds.left) {
        rect.left = bounds.left;
        if (moving)
            rect.right = bounds.left + width;
    }
    if (rect.top < bounds.top) {
        rect.top = bounds.top;
        if (moving)
            rect.bottom = bounds.top + height;
    }
    if (rect.right > bounds.right) {
        rect.right = bounds.right;
        if (moving)
            rect.left = bounds.right - width;
    }
    if (rect.bottom > bounds.bottom) {
        rect.bottom = bounds.bottom;
        if (moving)
            rect.top = bounds.bottom - height;
    }
}

} // namespace pm
