#pragma once

#include "desktop/screens/editor/windows/lists/CPMRListBox.h"

namespace pm {

// The list box of a screen whose items carry a check box: its own check cell
// (themed, classic, or the glyph painter's glyphs in the system colours), a
// click on the cell or Space toggles the check, and the horizontal extent
// counts the cell.
class CPMRCheckListBox final : public CPMRListBox
{
public:
    CPMRCheckListBox();

    WindowKind Kind() const override { return WindowKind::CheckList; }
    // The check cell of an item's rectangle, as drawn (one pixel in).
    QRect CheckCell(const QRect &item) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool toggleAt(const QPoint &point);
    void toggle(int row);

    bool m_inDoubleClick = false;
};

} // namespace pm
