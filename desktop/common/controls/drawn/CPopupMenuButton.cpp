/*
 * Draws a push button with the style's own parts, adds the lines of an arrow at its right, and
 * divides left releases between the two areas. Painting and the hit test use the same
 * m_nArrowWidth, so they stay in step when it changes.
 */
#include "desktop/common/controls/drawn/CPopupMenuButton.h"

#include "desktop/common/core/PopupMenuArrow.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

CPopupMenuButton::CPopupMenuButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
}

void CPopupMenuButton::SetArrowDown(bool down)
{
    m_bArrowDown = down;
    update();
}

void CPopupMenuButton::SetArrowWidth(int width)
{
    m_nArrowWidth = width;
    update();
}

void CPopupMenuButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The face across the whole button; the text and icon end at the arrow area.
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    QStyleOptionButton label = option;
    label.rect = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // The label is only ever narrowed: a button 100 wide with an arrow area of 15 ends it at 84 or
    // earlier.
    label.rect.setRight(std::min(label.rect.right(), width() - m_nArrowWidth - 1));
    painter.drawControl(QStyle::CE_PushButtonLabel, label);

    painter.setPen(QPen(Qt::black, 1));
    const bool pressed = isDown() || isChecked();
    for (const pm::ArrowLine &line :
         pm::popupMenuArrow(width(), height(), m_nArrowWidth, m_bArrowDown, pressed)) {
        // x2 lies just past the line, while drawLine() paints its end point too, hence x2 - 1; an
        // empty line is skipped.
        if (line.x2 > line.x1)
            painter.drawLine(line.x1, line.y, line.x2 - 1, line.y);
    }
}

void CPopupMenuButton::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && rect().contains(point)
        && pm::inPopupMenuArrow(point.x(), width(), m_nArrowWidth)) {
        // The arrow asks for the menu; the button is not clicked.
        setDown(false);
        event->accept();
        emit menuRequested(point);
        // Leaving before the base class's handler keeps clicked() from being sent.
        return;
    }
    QPushButton::mouseReleaseEvent(event);
}
