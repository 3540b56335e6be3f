#include "desktop/common/controls/CBWStaticHyperlink.h"
#include "desktop/common/interaction/PlainText.h"

#include <QEvent>
#include <QMouseEvent>

CBWStaticHyperlink::CBWStaticHyperlink(const QString &text, QWidget *parent) : QLabel(parent)
{
    // A click on the whole label is its link; nothing in its text is one.
    pm::showAsPlainText(*this);
    setText(text);
    underline();
}

void CBWStaticHyperlink::underline()
{
    // The window's own font, underlined; colours and cursor stay as they are.
    if (font().underline())
        return;
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
}

void CBWStaticHyperlink::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        underline();
}

void CBWStaticHyperlink::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
