#pragma once

#include "project/screens/windows/ScreenWindow.h"

namespace pm {

// The plain-text window of a scrolling text: an edit window.
class ScrollingTextWindow : public ScreenWindow
{
public:
    WindowKind Kind() const override { return WindowKind::ScrollingText; }

    virtual void SetColours(Colour background, Colour text) = 0;
    virtual Colour GetBackgroundColour() const = 0;
    // Remakes the background brush from the background colour.
    virtual void RebuildBackgroundBrush() = 0;
    virtual void SetConfigured(bool configured) = 0;
    // EM_SETREADONLY, EM_LIMITTEXT (0 lifts the limit), EM_SETSEL,
    // EM_REPLACESEL, EM_SCROLLCARET.
    virtual void SetReadOnly(bool readOnly) = 0;
    virtual void SetLimitText(int limit) = 0;
    virtual void SetSel(int start, int end) = 0;
    virtual void ReplaceSel(std::string_view text) = 0;
    virtual void ScrollCaret() = 0;
    virtual int GetWindowTextLength() const = 0;
};

} // namespace pm
