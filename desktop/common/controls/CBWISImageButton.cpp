/*
 * Draws a button from one of four images picked by m_nState, over a cached cut of the parent's
 * background. Mouse events and the owner's SetState both end in setVisualState, which repaints
 * only on a real change. The cut is made when first painted and dropped when the background, the
 * images or the position change. Clicks themselves are left to QAbstractButton, to which the event
 * handlers pass their events on.
 */
#include "desktop/common/controls/CBWISImageButton.h"

#include <QMouseEvent>
#include <QPainter>

CBWISImageButton::CBWISImageButton(QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover, true);
}

void CBWISImageButton::SetImages(const QImage &normal, const QImage &hover,
                                 const QImage &pressed, const QImage &disabled)
{
    m_imgNormal = normal;
    m_imgHover = hover;
    m_imgPressed = pressed;
    m_imgDisabled = disabled;
    if (!m_imgNormal.isNull() && size() != m_imgNormal.size())
        resize(m_imgNormal.size());
    // The size may have changed, so the old cut may no longer cover the button.
    m_backgroundCopy = QImage();
    updateGeometry();
    update();
}

void CBWISImageButton::SetBackground(const QImage *background)
{
    // Only the pointer is kept, so the image must outlive its use here.
    m_pBackground = background;
    m_backgroundCopy = QImage();
    update();
}

void CBWISImageButton::SetState(int state)
{
    // setEnabled is what stops the clicks; setVisualState alone would change only the picture.
    setEnabled(state != Disabled);
    setCursor(state == Disabled ? Qt::ArrowCursor : Qt::PointingHandCursor);
    setVisualState(state);
}

void CBWISImageButton::setVisualState(int state)
{
    if (m_nState == state)
        return;
    m_nState = state;
    update();
}

QSize CBWISImageButton::sizeHint() const
{
    return m_imgNormal.isNull() ? QSize(16, 16) : m_imgNormal.size();
}

void CBWISImageButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // geometry() is in the parent's coordinates: a button of 100 by 20 at (40, 30) copies that
    // rectangle of the background and draws it at its own (0, 0).
    if (m_backgroundCopy.isNull() && m_pBackground && !m_pBackground->isNull())
        m_backgroundCopy = m_pBackground->copy(geometry());
    if (!m_backgroundCopy.isNull())
        painter.drawImage(0, 0, m_backgroundCopy);
    const QImage *image = nullptr;
    switch (m_nState) {
    case Hover:
        image = &m_imgHover;
        break;
    case Pressed:
        image = &m_imgPressed;
        break;
    case Disabled:
        image = &m_imgDisabled;
        break;
    default:
        image = &m_imgNormal;
        break;
    }
    if (!image->isNull())
        painter.drawImage(0, 0, *image);
}

void CBWISImageButton::enterEvent(QEnterEvent *event)
{
    if (m_nState == Normal)
        setVisualState(Hover);
    QAbstractButton::enterEvent(event);
}

void CBWISImageButton::leaveEvent(QEvent *event)
{
    // Disabled has to survive the pointer leaving, so just these two states go back to Normal.
    if (m_nState == Hover || m_nState == Pressed)
        setVisualState(Normal);
    QAbstractButton::leaveEvent(event);
}

void CBWISImageButton::mousePressEvent(QMouseEvent *event)
{
    if (m_nState != Disabled && event->button() == Qt::LeftButton)
        setVisualState(Pressed);
    QAbstractButton::mousePressEvent(event);
}

void CBWISImageButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_nState != Disabled && event->button() == Qt::LeftButton)
        setVisualState(rect().contains(event->position().toPoint()) ? Hover : Normal);
    QAbstractButton::mouseReleaseEvent(event);
}

void CBWISImageButton::moveEvent(QMoveEvent *event)
{
    // The part of the background under the button changed.
    m_backgroundCopy = QImage();
    QAbstractButton::moveEvent(event);
}
