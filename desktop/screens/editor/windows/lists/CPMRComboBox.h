#pragma once

#include "desktop/screens/editor/windows/common/ScreenWidget.h"
#include "project/screens/windows/ComboBoxWindow.h"

#include <QComboBox>

namespace pm {

// The combo box of a screen: an editable drop-down or a drop-down list, in
// the screen's colours. Typing in the edit part reports 115 with its text; a
// change of the selection by the user reports 130 with "CurSel" (1-based) and
// the item's "Text", and clearing the selection (also from the program)
// reports "CurSel" -1 with an empty text. Its height is the selection field;
// the rest of the height it is given is the drop-down list's.
class CPMRComboBox final : public ScreenWidget<QComboBox, ComboBoxWindow>
{
public:
    CPMRComboBox();

    void SetColours(Colour background, Colour text) override;
    void SetBackgroundBrush(Colour colour) override;
    int AddString(std::string_view text) override;
    int InsertString(int index, std::string_view text) override;
    int FindStringExact(int startAfter, std::string_view text) const override;
    int GetCount() const override { return count(); }
    std::string GetLBText(int index) const override;
    int SetCurSel(int index) override;
    int GetCurSel() const override { return currentIndex(); }
    void SetItemData(int index, std::uintptr_t data) override;
    std::uintptr_t GetItemData(int index) const override;
    int GetItemHeight(int index) const override;
    void ResetContent() override;
    void SetEditSel(int start, int end) override;
    void SetWindowText(std::string_view text) override;
    std::string GetWindowText() const override;
    void MoveWindow(const Rect &rect, bool repaint) override;
    void SetWindowSize(int width, int height) override;

protected:
    void OnCreate(const WindowCreateParams &params) override;
    // Draws the box as far as it is shown: a theme may give a screen any
    // size, and the style draws a box through a picture of its whole size.
    void paintEvent(QPaintEvent *event) override;
    void OnFontChanged() override;

private:
    void applyPalette();
    // The selection field's height for the window height asked for; the rest
    // sets how many items the list shows.
    int fieldHeight(int askedHeight);
    void reportSelection(int index);

    Colour m_background;
    Colour m_textColour;
    int m_programmatic = 0;
};

} // namespace pm
