#pragma once

#include "project/screens/windows/ScreenWindow.h"

#include <cstdint>

namespace pm {

enum EditStyles : std::uint32_t {
    ES_LEFT = 0x0,
    ES_CENTER = 0x1,
    ES_RIGHT = 0x2,
    ES_MULTILINE = 0x4,
    ES_PASSWORD = 0x20,
    ES_AUTOVSCROLL = 0x40,
    ES_AUTOHSCROLL = 0x80,
    ES_READONLY = 0x800,
    ES_WANTRETURN = 0x1000,
};

// The edit field window: a masked edit that takes a mask and a prompt symbol
// as the control stores them and gives back the text typed.
class MaskedEditWindow : public ScreenWindow
{
public:
    WindowKind Kind() const override { return WindowKind::MaskedEdit; }

    virtual void SetPromptSymbol(char symbol) = 0;
    virtual void SetMask(std::string_view mask) = 0;
    // Puts text in through the mask from `position`; prompt symbols allowed
    // in the input when `allowPrompt`.
    virtual void SetInputData(std::string_view text, int position, bool allowPrompt) = 0;
    virtual void SetColours(Colour background, Colour text) = 0;
    virtual Colour GetBackgroundColour() const = 0;
    virtual void SetBackgroundBrush(Colour colour) = 0;
    // EM_SETREADONLY.
    virtual void SetReadOnly(bool readOnly) = 0;
    // EM_SETSEL and EM_SCROLLCARET.
    virtual void SetSel(int start, int end) = 0;
    virtual void ScrollCaret() = 0;
};

} // namespace pm
