#pragma once

#include "project/screens/windows/ScreenWindow.h"

namespace pm {

// Button messages and styles.
enum ButtonStyles : std::uint32_t {
    BS_PUSHBUTTON = 0x0,
    BS_DEFPUSHBUTTON = 0x1,
    BS_CHECKBOX = 0x2,
    BS_AUTOCHECKBOX = 0x3,
    BS_RADIOBUTTON = 0x4,
    BS_GROUPBOX = 0x7,
    BS_AUTORADIOBUTTON = 0x9,
    BS_OWNERDRAW = 0xB,
    BS_FLAT = 0x8000,
};

enum ButtonCheckState : int { BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2 };

// The state colours of a push button: background and text when normal, hot
// (under the mouse) and focused.
struct ButtonStateColours
{
    Colour normalBack = 0;
    Colour normalText = 0;
    Colour hotBack = 0;
    Colour hotText = 0;
    Colour focusBack = 0;
    Colour focusText = 0;

    bool operator==(const ButtonStateColours &) const = default;
};

// The push-button window of a button control.
class ButtonWindow : public ScreenWindow
{
public:
    WindowKind Kind() const override { return WindowKind::Button; }

    // Set with repaint.
    virtual void SetStateColours(const ButtonStateColours &colours) = 0;
    virtual void SetEdgeColours(const EdgeColours &colours) = 0;
    // Hands the application's theme helper over: the button then follows the
    // visual style whenever the application is themed.
    virtual void SetThemeHelper(bool attach) = 0;
    virtual void SetFlat(bool flat, bool repaint) = 0;
    virtual void SetFlatFocus(bool drawFocus, bool repaint) = 0;
    // BM_SETSTYLE with BS_DEFPUSHBUTTON (true) or BS_PUSHBUTTON (false).
    virtual void SetDefaultButtonStyle(bool isDefault, bool redraw) = 0;
    virtual bool IsDefaultButtonStyle() const = 0;
    // BM_CLICK, posted.
    virtual void PostClick() = 0;
};

} // namespace pm
