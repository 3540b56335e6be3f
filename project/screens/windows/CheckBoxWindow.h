#pragma once

#include "project/screens/windows/ScreenWindow.h"

namespace pm {

struct CheckBoxColours
{
    Colour boxFill = 0;
    Colour checkMark = 0;  // also the box outline
    Colour caption = 0;
    Colour disabledCaption = 0;
    EdgeColours edges;

    bool operator==(const CheckBoxColours &) const = default;
};

// The owner-drawn check box window. When it paints it asks its owner model
// for ClipToWidth and ClipWidth.
class CheckBoxWindow : public ScreenWindow
{
public:
    WindowKind Kind() const override { return WindowKind::CheckBox; }

    // The caption the window paints.
    virtual void SetCaptionCopy(std::string_view text) = 0;
    virtual std::string GetCaptionCopy() const = 0;
    virtual void SetColours(const CheckBoxColours &colours) = 0;
    virtual void SetUseSystemColours(bool useSystem) = 0;
    // The screen's control area.
    virtual void SetControlArea(const Rect &area) = 0;
    // BM_SETCHECK and BM_GETCHECK.
    virtual void SetCheck(int state) = 0;
    virtual int GetCheck() const = 0;
    virtual void PostClick() = 0;
};

} // namespace pm
