#pragma once

#include "desktop/screens/editor/windows/common/ScreenWidget.h"
#include "desktop/screens/editor/windows/edits/EditBox.h"
#include "project/screens/windows/MaskedEditWindow.h"

namespace pm {

// The edit field of a screen on our masked-edit kit: plain, password or
// masked input, one line or several, aligned, right to left, read-only on the
// button face. The user's changes report 115 with the field's text; getting
// the focus selects the whole text. Enter belongs to the screen (its default
// button), except in a multi-line field of a Custom or Custom Progress screen,
// where it starts a new line.
class CPMREditScreenCtrl final : public ScreenWidget<EditBox, MaskedEditWindow>
{
public:
    CPMREditScreenCtrl();

    void SetPromptSymbol(char symbol) override;
    void SetMask(std::string_view mask) override;
    void SetInputData(std::string_view text, int position, bool allowPrompt) override;
    void SetColours(Colour background, Colour text) override;
    Colour GetBackgroundColour() const override { return m_background; }
    void SetBackgroundBrush(Colour colour) override;
    void SetReadOnly(bool readOnly) override { SetEditReadOnly(readOnly); }
    void SetSel(int start, int end) override { SetSelection(start, end); }
    void ScrollCaret() override { ScrollToCaret(); }
    void SetWindowText(std::string_view text) override;
    std::string GetWindowText() const override { return EditText(); }

protected:
    void OnCreate(const WindowCreateParams &params) override;

private:
    bool takesEnter() const;

    Colour m_background;
    Colour m_textColour;
};

} // namespace pm
