/*
 * Paints a push button in three layers: the style's bevel, then an optional 16-pixel icon with the
 * text, then an arrow drawn line by line at the right edge. sizeHint and paintEvent share
 * m_nArrowWidth, so the width added to the hint is the strip the text keeps clear of.
 */
#include "desktop/common/controls/CBWXTPopupButton.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

CBWXTPopupButton::CBWXTPopupButton(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
}

void CBWXTPopupButton::SetArrowStyle(int style)
{
    m_nArrowStyle = style;
    update();
}

QSize CBWXTPopupButton::sizeHint() const
{
    QSize hint = QPushButton::sizeHint();
    hint.rwidth() += m_nArrowWidth;
    return hint;
}

void CBWXTPopupButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Only the bevel comes from the style; its label would bring its own layout, so icon and text
    // are placed by hand.
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    // The image near the left edge, the text after it, both centred in height.
    const int textHeight = QFontMetrics(font()).height();
    int textLeft = 10;
    if (!icon().isNull()) {
        const int iconTop = (height() - 16) / 2;
        painter.drawPixmap((height() - 16) / 2 + 2, iconTop,
                           icon().pixmap(16, 16, isEnabled() ? QIcon::Normal : QIcon::Disabled));
        // At a height of 24 the icon starts at 4 + 2 = 6 and the text at 6 + 16 + 10 = 32.
        textLeft = (height() - 16) / 2 + 2 + 16 + 10;
    }
    const int textTop = (height() - textHeight) / 2 + 1;
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   QPalette::ButtonText));
    painter.drawText(QRect(textLeft, textTop, width() - textLeft - m_nArrowWidth, textHeight),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text());

    // The arrow: black one-pixel lines, one pixel lower and to the right while pressed.
    painter.setPen(QPen(Qt::black, 1));
    const int shift = isDown() ? 1 : 0;
    const QRect area = rect().adjusted(0, 5, 0, -5).translated(shift, shift);
    if (m_nArrowStyle != 0) {
        const int left = area.right() + 1 - m_nArrowWidth;
        const int top = area.top() + (area.height() - 5) / 2;
        // Pointing down: rows of 9, 7, 5, 3 and 1 pixels, each starting one pixel further right.
        for (int k = 0; k < 5; ++k)
            painter.drawLine(left + k, top + k, left + 8 - k, top + k);
    } else {
        const int left = area.right() + 1 - m_nArrowWidth + 5;
        const int top = area.top() + (area.height() - 9) / 2;
        // Pointing right: nine rows from a common left edge, 5 pixels into the strip, longest in
        // the middle.
        static const int lengths[9] = {1, 2, 3, 4, 5, 4, 3, 2, 1};
        for (int i = 0; i < 9; ++i)
            painter.drawLine(left, top + i, left + lengths[i] - 1, top + i);
    }
}
