#pragma once

#include "project/screens/drawing/ScreenGeometry.h"

#include <string>

class CPMRScreenBase;

namespace pm {

class SessionVariables;

// The frame of a dialog window in the fixed look of the screens: the border
// on each side and the caption bar's height, at 96 pixels per inch.
struct DialogFrameMetrics
{
    int frameX = 3;
    int frameY = 3;
    int caption = 23;

    bool operator==(const DialogFrameMetrics &) const = default;
};
constexpr DialogFrameMetrics kDialogFrame{};

// The preview's client size for its start screen: the style's ScreenW and
// ScreenH, each below 1 (or without a screen) 497 and 362.
Size PreviewClientSize(const CPMRScreenBase *startScreen);

// The preview window for a client size: the frame added on every side and the
// caption on top, centred on a desktop of `desktop` (halves truncated toward
// zero).
Rect PreviewWindowRect(Size client, Size desktop, const DialogFrameMetrics &frame);

// How much the client area must grow so that it is the screen's ScreenW ×
// ScreenH; 0 for a side the style leaves unset (below 1, as for the start
// size).
Size ClientCorrection(Size client, const CPMRScreenBase &screen);

// The client size a preview shows for a wanted one on a desktop of `desktop`:
// no side beyond the desktop's (nor below 1). A screen larger than any display
// is shown from its top-left corner as far as the desktop reaches, and its
// window holds no more than the desktop can show.
Size ShownClientSize(Size wanted, Size desktop);

// The preview's first caption: "%ProductName% Setup" with the design-time
// variables expanded (as it stands without them).
std::string PreviewCaption(const SessionVariables *variables);

// A screen's caption: its "IDS_WINDOW_TITLE" message in its selected language
// with the design-time variables expanded.
std::string ScreenCaption(const CPMRScreenBase &screen);

} // namespace pm
