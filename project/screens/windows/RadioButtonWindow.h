#pragma once

#include "project/screens/windows/ScreenWindow.h"

namespace pm {

struct RadioButtonColours
{
    Colour background = 0;
    Colour text = 0;
    Colour bodyText = 0;
    Colour darkShadow = 0;
    Colour highlight = 0;
    Colour light = 0;
    Colour shadow = 0;
    Colour disabledText = 0;

    bool operator==(const RadioButtonColours &) const = default;
};

// The owner-drawn radio button window. Its owner is the radio-button model it
// shows; when it paints it asks that model for ClipToWidth and ClipWidth.
class RadioButtonWindow : public ScreenWindow
{
public:
    WindowKind Kind() const override { return WindowKind::RadioButton; }

    virtual void SetColours(const RadioButtonColours &colours) = 0;
    virtual void SetControlArea(const Rect &area) = 0;
    virtual void SetFollowTheme(bool follow) = 0;
    // Checks this button and clears the others of its group: the parent
    // checks this window's ID among the IDs `first` to `last` (the owner's
    // StartID and EndID).
    virtual void CheckInGroup(int first, int last) = 0;
    // BM_SETCHECK and BM_GETCHECK.
    virtual void SetCheck(int state) = 0;
    virtual int GetCheck() const = 0;
    // After a text change: the whole window when themed, else its rectangle
    // on the parent.
    virtual void RedrawText() = 0;
    virtual void PostClick() = 0;
};

} // namespace pm
