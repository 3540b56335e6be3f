#pragma once

#include "desktop/screens/editor/windows/common/ScreenWidget.h"
#include "desktop/screens/editor/windows/edits/EditBox.h"
#include "project/screens/windows/ScrollingTextWindow.h"

namespace pm {

// The plain text of a scrolling-text control (a licence, a read-me) in an
// edit window of the screen's colours. A new text and the user's changes
// report 115 with the text; every scroll action of the reader reports 160
// when the last page is in view, else 155.
class CPMRScrollingEditCtrl final : public ScreenWidget<EditBox, ScrollingTextWindow>
{
public:
    CPMRScrollingEditCtrl();

    void SetColours(Colour background, Colour text) override;
    Colour GetBackgroundColour() const override { return m_background; }
    void RebuildBackgroundBrush() override { SetEditColours(m_background, m_textColour); }
    void SetConfigured(bool configured) override { m_configured = configured; }
    void SetReadOnly(bool readOnly) override { SetEditReadOnly(readOnly); }
    void SetLimitText(int limit) override { SetLimit(limit); }
    void SetSel(int start, int end) override { SetSelection(start, end); }
    void ReplaceSel(std::string_view text) override { ReplaceSelection(text); }
    void ScrollCaret() override { ScrollToCaret(); }
    int GetWindowTextLength() const override { return TextLength(); }
    void SetWindowText(std::string_view text) override;
    std::string GetWindowText() const override { return EditText(); }

protected:
    void OnCreate(const WindowCreateParams &params) override;

private:
    void scrolled();

    Colour m_background;
    Colour m_textColour;
    bool m_configured = false;
};

} // namespace pm
