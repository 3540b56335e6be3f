#pragma once

#include "project/screens/windows/ScreenWindow.h"

#include <cstdint>

namespace pm {

struct ProgressBarColours
{
    Colour barBack = 0;
    Colour chunk = 0;
    Colour frame = 0;
    Colour text = 0;

    bool operator==(const ProgressBarColours &) const = default;
};

// The custom-painted progress bar window.
class ProgressBarWindow : public ScreenWindow
{
public:
    WindowKind Kind() const override { return WindowKind::ProgressBar; }

    virtual void SetColours(const ProgressBarColours &colours) = 0;
    virtual ProgressBarColours GetColours() const = 0;
    virtual void SetFollowTheme(bool follow) = 0;
    virtual bool FollowsTheme() const = 0;
    // "XPStyleBars": the frame is drawn as rounded rectangles.
    virtual void SetXPStyleBars(int rounded) = 0;
    // PBM_SETRANGE: the low end in the low 16 bits, the high end in the high 16.
    virtual void SetRange(std::uint32_t packedRange) = 0;
    // Draws the window text centred in `rect`, transparent, in the text colour
    // and the window's font (turned by 90 degrees for a vertical bar); nothing
    // for an empty text.
    virtual void DrawProgressText(ScreenCanvas &canvas, const Rect &rect) = 0;
};

} // namespace pm
