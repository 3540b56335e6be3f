/*
 * Draws a label as a clickable link and turns a left-button release on it into clicked(); an empty
 * label shows the arrow cursor and emits nothing.
 */
#include "desktop/scripteditor/actions/ActionLinkLabel.h"
#include "desktop/common/interaction/PlainText.h"

#include <QMouseEvent>

ActionLinkLabel::ActionLinkLabel(QWidget *parent) : QLabel(parent)
{
    // It shows an action's name, which a plugin or the data folder gives.
    pm::showAsPlainText(*this);
    QFont bold = font();
    bold.setWeight(QFont::Bold);
    bold.setUnderline(true);
    setFont(bold);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, QColor(0, 0, 255));
    setPalette(colours);
}

void ActionLinkLabel::enterEvent(QEnterEvent *event)
{
    // Chosen on entry, so a text set while the pointer is already inside changes the cursor at the
    // next entry.
    setCursor(text().isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    QLabel::enterEvent(event);
}

void ActionLinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !text().isEmpty())
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}
