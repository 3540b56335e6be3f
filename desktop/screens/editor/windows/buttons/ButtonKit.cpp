/*
 * Keeps a push button's colours and flags and paints from them on each paint event. The setters
 * and the mouse events only record state and ask for a repaint; paintEvent() then draws
 * background, border, caption and focus rectangle in that order, each over the last. The virtual
 * background and border steps let a derived button change those parts while the caption logic
 * stays here.
 */
#include "desktop/screens/editor/windows/buttons/ButtonKit.h"

#include "desktop/screens/editor/canvas/ClassicPainter.h"
#include "desktop/screens/editor/canvas/ScreenFonts.h"
#include "desktop/screens/editor/core/controls/ScreenLook.h"

#include "project/screens/drawing/ScreenSystemMetrics.h"

#include <QEnterEvent>
#include <QPainter>
#include <QStyle>

namespace pm {

ButtonKit::ButtonKit(QWidget *parent) : QAbstractButton(parent)
{
    const Colour face = GetSysColor(COLOR_BTNFACE);
    const Colour text = GetSysColor(COLOR_BTNTEXT);
    // Written directly rather than through SetColor(), so the button still counts as having no
    // custom colours.
    m_colours = {face, text, face, text, face, text};
    setMouseTracking(true);
}

void ButtonKit::SetColor(int slot, Colour colour, bool repaint)
{
    // A slot outside 0 to 5 is ignored without a repaint.
    if (slot < 0 || slot >= 6)
        return;
    m_colours[static_cast<std::size_t>(slot)] = colour;
    // Nothing resets this flag, so one call, even with the default colour, keeps the caption on
    // slot colours in the themed look.
    m_customColours = true;
    if (repaint)
        update();
}

void ButtonKit::SetFlat(bool flat, bool repaint)
{
    m_flat = flat;
    if (repaint)
        update();
}

void ButtonKit::SetFlatFocus(bool drawFocus, bool repaint)
{
    m_flatFocus = drawFocus;
    if (repaint)
        update();
}

void ButtonKit::SetThemeAttached(bool attached)
{
    m_themeAttached = attached;
    update();
}

void ButtonKit::SetDefault(bool isDefault, bool repaint)
{
    m_default = isDefault;
    if (repaint)
        update();
}

bool ButtonKit::ThemedNow() const
{
    // Asked afresh at each paint, so a theme switched on or off shows at the next repaint.
    return m_themeAttached && IsAppThemed();
}

void ButtonKit::enterEvent(QEnterEvent *event)
{
    m_hot = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ButtonKit::leaveEvent(QEvent *event)
{
    m_hot = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ButtonKit::DrawClassicBackground(QPainter &painter, const Rect &rect)
{
    Colour back = m_colours[BackOut];
    // Hover or a press wins over focus, and focus over the normal slot; the caption colour in
    // paintEvent() follows the same order.
    if (m_hot || isDown())
        back = m_colours[BackIn];
    else if (hasFocus())
        back = m_colours[BackFocus];
    painter.fillRect(QRect(rect.left, rect.top, rect.width(), rect.height()), ToQColor(back));
}

void ButtonKit::DrawThemedBackground(QPainter &painter, const Rect &rect)
{
    DrawClassicBackground(painter, rect);
}

void ButtonKit::DrawBorder(QPainter &painter, const Rect &rect)
{
    const QRect r(rect.left, rect.top, rect.width(), rect.height());
    if (isDown()) {
        painter.setPen(QPen(ToQColor(GetSysColor(COLOR_BTNSHADOW)), 0));
        // A one-pixel outline reaches one pixel past the rectangle's width and height, so both
        // shrink by one to stay inside.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        return;
    }
    if (m_flat && !m_hot)
        return;
    ClassicPainter::DrawRaisedEdge(painter, r, GetSysColor(COLOR_BTNHIGHLIGHT),
                                   GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNSHADOW),
                                   GetSysColor(COLOR_3DDKSHADOW));
}

void ButtonKit::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const Rect rect{0, 0, width(), height()};
    if (ThemedNow())
        DrawThemedBackground(painter, rect);
    else
        DrawClassicBackground(painter, rect);
    DrawBorder(painter, rect);

    // The caption, its mnemonic underlined; pushed one pixel in the classic look.
    Colour fore = m_colours[ForeOut];
    if (m_hot || isDown())
        fore = m_colours[ForeIn];
    else if (hasFocus())
        fore = m_colours[ForeFocus];
    // Disabled grey overrides every slot. The theme's text colour comes next, but only while no
    // custom colour was set.
    if (!isEnabled())
        fore = GetSysColor(COLOR_GRAYTEXT);
    else if (ThemedNow() && !m_customColours)
        fore = GetSysColor(COLOR_BTNTEXT);
    // The local variable rect hides the widget's rect(), hence this->.
    QRect textRect = this->rect();
    if (isDown() && !ThemedNow())
        textRect.translate(1, 1);
    painter.setFont(font());
    painter.setPen(ToQColor(fore));
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine,
                     text());

    if (hasFocus() && m_flatFocus) {
        QPen dotted(ToQColor(GetSysColor(COLOR_WINDOWTEXT)), 0, Qt::DotLine);
        painter.setPen(dotted);
        painter.setBrush(Qt::NoBrush);
        // Leaves three pixels free on each side: on a button 100 wide the outline runs from column
        // 3 to column 96.
        painter.drawRect(this->rect().adjusted(3, 3, -4, -4));
    }
}

} // namespace pm
