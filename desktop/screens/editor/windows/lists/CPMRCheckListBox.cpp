/*
 * Adds check cells to the list box: a delegate draws each item's cell and text, and mouse or Space
 * turns the check on and off. The delegate reads the check state from the item's kCheckStateRole
 * and the colours from the list. Drawing and hit testing share CheckCell, so a click counts
 * exactly where the cell is drawn. The toggles end in SetCheck, and the base class still handles
 * selection for mouse events.
 */
#include "desktop/screens/editor/windows/lists/CPMRCheckListBox.h"

#include "desktop/screens/editor/canvas/ClassicPainter.h"
#include "desktop/screens/editor/canvas/GlyphPainter.h"
#include "desktop/screens/editor/canvas/ScreenFonts.h"
#include "desktop/screens/editor/canvas/ThemePainter.h"
#include "desktop/screens/editor/core/controls/CheckGlyphLayout.h"
#include "desktop/screens/editor/core/controls/ScreenLook.h"
#include "desktop/screens/editor/core/controls/ThemeStates.h"

#include "project/screens/drawing/ScreenSystemMetrics.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace pm {

namespace {

// Above Qt::UserRole, clear of the roles Qt uses itself.
constexpr int kCheckStateRole = Qt::UserRole + 1;
// The space between the cell and the text.
constexpr int kCellGap = 3;

QColor systemColor(int index)
{
    return ToQColor(GetSysColor(index));
}

// Draws an item of the check list: its cell and its text.
class CheckListDelegate final : public QStyledItemDelegate
{
public:
    explicit CheckListDelegate(CPMRCheckListBox &list) : QStyledItemDelegate(&list), m_list(list)
    {
    }

    // Cell and height are at least 13 pixels. A 13 pixel cell, the gap of 3, a text of 40 and
    // borders of 1 give 13 + 3 + 40 + 3 = 59.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QFontMetrics metrics(option.font);
        const int cell = std::max(kGlyphMetrics.cellWidth, 13);
        const int width = cell + kCellGap +
                          metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) +
                          3 * GetSystemMetrics(SM_CXBORDER);
        return {width, std::max(metrics.height(), 13)};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const QRect item = option.rect;
        const bool enabled = m_list.isEnabled() && (option.state & QStyle::State_Enabled);
        // A disabled item shows no highlight even while it is selected.
        const bool selected = (option.state & QStyle::State_Selected) && enabled;
        const bool hot = option.state & QStyle::State_MouseOver;
        const int check = index.data(kCheckStateRole).toInt();
        const QRect cell = m_list.CheckCell(item);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        const QColor background = ToQColor(m_list.BackgroundColour());
        // Meets the text's rectangle without a gap or overlap: for an item at 0 with a 13 pixel
        // cell this covers 0 to 16, and the text starts at 17. The extra 1 matches the cell's
        // shift in CheckCell.
        painter->fillRect(
            QRect(item.left(), item.top(), cell.width() + kCellGap + 1, item.height()),
            selected ? systemColor(COLOR_HIGHLIGHT) : background);
        const bool themed = m_list.UsesTheme() && IsAppThemed();
        const bool drawn =
            themed && ThemePainter::Paint(*painter, "BUTTON", BP_CHECKBOX,
                                          CheckListThemeState(check, !enabled, hot), cell);
        // The classic drawing also steps in when the theme painter reports that it drew nothing.
        if (!drawn) {
            // The glyph drawing is left for an enabled list that does not use themes; a disabled
            // one gets the inactive frame instead.
            if (m_list.UsesTheme() || !enabled) {
                std::uint32_t flags = CheckListFrameFlags(check);
                if (!enabled)
                    flags |= DFCS_INACTIVE;
                ClassicPainter::DrawFrameControl(*painter, cell, flags);
            } else {
                // The glyphs share one cell, so later ones lie over earlier ones. Just 'b' depends
                // on the state and is drawn for 1 alone.
                GlyphPainter::Draw(*painter, cell, 'g', systemColor(COLOR_BTNHIGHLIGHT));
                if (check == 1)
                    GlyphPainter::Draw(*painter, cell, 'b', systemColor(COLOR_WINDOWTEXT));
                GlyphPainter::Draw(*painter, cell, 'c', systemColor(COLOR_WINDOWTEXT));
                GlyphPainter::Draw(*painter, cell, 'd', systemColor(COLOR_WINDOWTEXT));
                GlyphPainter::Draw(*painter, cell, 'e', systemColor(COLOR_BTNHIGHLIGHT));
                GlyphPainter::Draw(*painter, cell, 'f', systemColor(COLOR_BTNHIGHLIGHT));
            }
        }
        // The text, opaque over the rest of the item.
        QRect textRect = item;
        textRect.setLeft(item.left() + cell.width() + kCellGap + 1);
        painter->fillRect(textRect, selected ? systemColor(COLOR_HIGHLIGHT) : background);
        QColor ink = enabled ? ToQColor(m_list.TextColour()) : QColor(0x80, 0x80, 0x80);
        if (selected)
            ink = systemColor(COLOR_HIGHLIGHTTEXT);
        painter->setPen(ink);
        painter->setFont(option.font);
        painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(systemColor(COLOR_WINDOWTEXT), 0, Qt::DotLine));
            painter->setBrush(Qt::NoBrush);
            // An outline reaches one pixel past its rectangle's size, so it is made smaller to
            // stay inside the item.
            painter->drawRect(item.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

private:
    // The list is also the delegate's parent and deletes it, so the reference holds while the
    // delegate is in use.
    CPMRCheckListBox &m_list;
};

} // namespace

CPMRCheckListBox::CPMRCheckListBox()
{
    setItemDelegate(new CheckListDelegate(*this));
    setMouseTracking(true);
}

// QRect's right and bottom name the last pixel, while Rect wants the edge after it: an item at 0
// with width 100 has right() 99 and passes 100. The result is moved one pixel to the right.
QRect CPMRCheckListBox::CheckCell(const QRect &item) const
{
    const Rect cell = CheckListCell({item.left(), item.top(), item.right() + 1, item.bottom() + 1},
                                    kGlyphMetrics);
    return QRect(cell.left + 1, cell.top, cell.width(), cell.height());
}

// True if a check was changed. A point beside the items or outside the cell, or a disabled list,
// changes nothing.
bool CPMRCheckListBox::toggleAt(const QPoint &point)
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid() || !isEnabled())
        return false;
    if (!CheckCell(visualRect(index)).contains(point))
        return false;
    toggle(index.row());
    return true;
}

void CPMRCheckListBox::toggle(int row)
{
    // Any state other than 1 becomes 1, so a state of 2 would turn to checked and then to 0.
    SetCheck(row, GetCheck(row) == 1 ? 0 : 1);
}

void CPMRCheckListBox::mousePressEvent(QMouseEvent *event)
{
    // Qt's double-click handling can pass the event on as a press; without the flag that press
    // would undo the toggle just made. A press outside the cell goes to the base class alone.
    if (event->button() == Qt::LeftButton && !m_inDoubleClick)
        toggleAt(event->position().toPoint());
    CPMRListBox::mousePressEvent(event);
}

void CPMRCheckListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click toggles too, once.
    if (event->button() == Qt::LeftButton)
        toggleAt(event->position().toPoint());
    // Raised only around the base call, so later single presses toggle again.
    m_inDoubleClick = true;
    CPMRListBox::mouseDoubleClickEvent(event);
    m_inDoubleClick = false;
}

void CPMRCheckListBox::keyPressEvent(QKeyEvent *event)
{
    // Needs a current row; otherwise Space goes to the base class like other keys.
    if (event->key() == Qt::Key_Space && currentRow() >= 0 && isEnabled()) {
        toggle(currentRow());
        // Reported after the toggle, so a receiver that asks for the check finds the new state.
        if (Reporting())
            ReportItem(currentRow());
        event->accept();
        return;
    }
    CPMRListBox::keyPressEvent(event);
}

} // namespace pm
