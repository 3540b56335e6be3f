#pragma once

#include "project/screens/drawing/ScreenGeometry.h"

#include <string_view>

// The custom-screen editor's plane without a window: the simulated dialog
// around the screen, the palette's tool names, the size a new control takes,
// the ID ranges of the control types and the rectangle tracker's geometry.
namespace pm {

// The simulated dialog: `outer` is the window with frame and caption, its
// top-left corner at (0, 0) of the canvas; `area` is the screen's client area
// inside it (exactly width x height), whose top-left corner is the origin of
// control coordinates; `content` is what the canvas scrolls: the window plus
// a margin of 20 pixels to the right and below.
struct EditorFrame
{
    Rect outer;
    Rect area;
    Size content;
};
constexpr int kEditorMargin = 20;
// The sizes the page starts the canvas with.
constexpr int kEditorStartWidth = 497;
constexpr int kEditorStartHeight = 362;

EditorFrame ComputeEditorFrame(int width, int height);

// The screen size a tracked window rectangle asks for: its width less the
// frame on both sides, its height less the frame and the caption. Never less
// than 1 pixel each way, however small the rectangle is dragged.
Size ScreenSizeFromWindowRect(const Rect &window);

// The control type of a palette tool (exact names, letter case counts): 1
// "PushButton", 2 "Text", 3 "ScrollableText", 4 "ComboBox", 5 "RadioButton",
// 6 "Edit", 7 "ProgressBar", 8 "SelectionTree", 10 "CheckBox", 11
// "ListBox", 12 "GroupBox", 13 "Billboard"; 0 for every other name.
int ControlTypeFromToolName(std::string_view tool);
// The one tool that arms nothing.
constexpr std::string_view kPointerTool = "Pointer";

// Where a control drawn as `band` (control coordinates) goes: a band more
// than 1 pixel wide or high stands, widened and heightened to `minimum`
// where it is smaller; a plain click (or a band drawn up or to the left,
// which the tracker leaves empty) gives `defaultSize` from its top-left
// corner.
Rect InsertionRect(const Rect &band, Size defaultSize, Size minimum);

// Whether `id` lies in the ID range of the control type: from the type's base
// ID to the item number 99, and below the next type's base ID. False for a
// type without IDs.
bool IsIdInTypeRange(int type, int id);

// The rectangle tracker's parts, as the hit codes of a tracker with solid
// lines and handles outside the rectangle.
enum TrackerHit : int {
    kTrackNothing = -1,
    kTrackTopLeft = 0,
    kTrackTopRight = 1,
    kTrackBottomRight = 2,
    kTrackBottomLeft = 3,
    kTrackTop = 4,
    kTrackRight = 5,
    kTrackBottom = 6,
    kTrackLeft = 7,
    kTrackMiddle = 8,
};
// The handles' side; a resized rectangle is never smaller than twice that.
constexpr int kTrackerHandleSize = 4;

// The tracker's part under `p`: a handle square outside a corner, or outside
// an edge's middle when the rectangle is large enough for it, else the middle
// for a point on the rectangle or its one-pixel frame, else nothing.
int TrackerHitTest(const Rect &rect, Point p);
// The tracker's adjustment at every mouse move: while resizing (any handle
// but the middle) the dragged edges keep the minimum size; then, with
// `bounds` not empty, each edge that lies outside the bounds is put on them,
// a moved rectangle keeping its size (the right and bottom rules win when it
// is larger than the bounds) and a resized one being clipped.
void AdjustTrackedRect(int handle, Rect &rect, const Rect &bounds);

} // namespace pm
