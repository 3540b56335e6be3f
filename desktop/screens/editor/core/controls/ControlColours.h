#pragma once

#include "project/screens/windows/ScreenWindow.h"

class CStyleData;

namespace pm {

// The colours a control window paints with. Each kind uses some of them:
// `background` the field or list behind the text (and the interior of a check
// or radio mark), `text` its text (and the mark's ink), `label` and
// `disabledLabel` the captions of check boxes and radio buttons, `face` and
// `buttonText` a push button, `progress` and `progressBorder` a progress bar,
// `edges` the 3-D edges of buttons.
struct WindowColours
{
    Colour background = 0;
    Colour text = 0;
    Colour label = 0;
    Colour disabledLabel = 0;
    Colour face = 0;
    Colour buttonText = 0;
    Colour progress = 0;
    Colour progressBorder = 0;
    EdgeColours edges;

    bool operator==(const WindowColours &) const = default;
};

// The progress bar's own colours when neither the screen nor the desktop's
// style gives any.
constexpr Colour kProgressChunkColour = 0x2BD228;
constexpr Colour kProgressBorderColour = 0x359971;
// The fill-colour hints of the style's "PROGRESS" parts (bar and chunk), which
// a themed bar without custom colours takes.
constexpr Colour kThemedProgressBarColour = rgb(230, 230, 230);
constexpr Colour kThemedProgressChunkColour = rgb(6, 176, 37);

// What a window of that kind starts with: system colours, dark text on a
// light field. `themed` is whether the application is themed (the progress
// bar then takes the style's hints).
WindowColours DefaultWindowColours(WindowKind kind, bool themed);

// The colours a window of that kind gets from a screen's style: with the
// style's custom colours the keys "CBG", "CTEXT", "BDYTXT", "CDISTXT",
// "C3DFACE", "CBTNTXT", "CPRGRS", "C3DSH" and the four edge keys; without them
// the defaults.
WindowColours StyleWindowColours(WindowKind kind, const CStyleData &style, bool themed);

} // namespace pm
