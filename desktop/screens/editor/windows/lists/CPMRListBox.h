#pragma once

#include "desktop/screens/editor/windows/common/ScreenWidget.h"
#include "project/screens/windows/ListWindow.h"

#include <QListWidget>

namespace pm {

// The plain list box of a screen (and the base of the check-list box): the
// screen's colours (dark text on white without them), a horizontal extent
// for its widest item, message 130 when the user changes the selection and
// 110 with the item's details when the left button is released over an item.
// When it is destroyed its items go back into the model with their
// selection, check and value.
class CPMRListBox : public ScreenWidget<QListWidget, ListWindow>
{
public:
    CPMRListBox();

    WindowKind Kind() const override { return WindowKind::List; }
    void SetColours(Colour background, Colour text) override;
    void SetBackgroundBrush(Colour colour) override;
    void SetUseSystemColours(bool useSystem) override { m_useTheme = useSystem; }

    int AddString(std::string_view text) override;
    int InsertString(int index, std::string_view text) override;
    int DeleteString(int index) override;
    int GetCount() const override { return count(); }
    std::string GetText(int index) const override;
    void ResetContent() override;
    int GetSel(int index) const override;
    void SetSel(int index, bool selected) override;
    void SetCurSel(int index) override;
    int GetCurSel() const override;
    void SetItemData(int index, std::uintptr_t data) override;
    std::uintptr_t GetItemData(int index) const override;
    void SetCheck(int index, int state) override;
    int GetCheck(int index) const override;
    void SetRedraw(bool redraw) override { setUpdatesEnabled(redraw); }
    void UpdateHorizontalExtent() override;
    void DestroyWindow() override;

    Colour BackgroundColour() const { return m_background; }
    Colour TextColour() const { return m_textColour; }
    bool UsesTheme() const { return m_useTheme; }

protected:
    void OnCreate(const WindowCreateParams &params) override;
    // A press below the last item keeps the selection, as a list box does.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Whether a programmatic change runs now (it reports nothing).
    bool Programmatic() const { return m_programmatic > 0; }
    void ReportItem(int index);

    // A scope in which selection changes are the program's, not the user's.
    struct ProgrammaticChange
    {
        explicit ProgrammaticChange(CPMRListBox &list) : m_list(list) { ++m_list.m_programmatic; }
        ~ProgrammaticChange() { --m_list.m_programmatic; }
        CPMRListBox &m_list;
    };

private:
    void applyPalette();

    Colour m_background;
    Colour m_textColour;
    bool m_brush = false;
    bool m_useTheme = true;
    int m_programmatic = 0;
};

} // namespace pm
