/*
 * Draws and sizes the mark and label that check boxes and radio buttons share, while derived
 * classes supply the text, font, width limit and background key. The check is a plain number kept
 * here, apart from Qt's own checked state, and clicks don't change it in this class.
 * FitWidthToLabel() measures the label, resizes the widget and leaves the label's right edge for
 * paintEvent(). Hover is switched on by mouse moves and off by a leave event or a polling timer,
 * whichever comes first.
 */
#include "desktop/screens/editor/windows/buttons/CheckMarkButton.h"

#include "desktop/screens/editor/canvas/ClassicPainter.h"
#include "desktop/screens/editor/canvas/GlyphPainter.h"
#include "desktop/screens/editor/canvas/MeasureCanvas.h"
#include "desktop/screens/editor/canvas/QtScreenCanvas.h"
#include "desktop/screens/editor/canvas/ScreenFonts.h"
#include "desktop/screens/editor/canvas/ThemePixmapRenderer.h"
#include "desktop/screens/editor/core/controls/CheckGlyphLayout.h"
#include "desktop/screens/editor/core/controls/ScreenLook.h"
#include "desktop/screens/editor/core/controls/ThemeStates.h"

#include "project/screens/drawing/ScreenSystemMetrics.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

namespace pm {

namespace {

QRect toQRect(const Rect &r)
{
    return QRect(r.left, r.top, r.width(), r.height());
}

} // namespace

CheckMarkButton::CheckMarkButton(QWidget *parent) : QAbstractButton(parent)
{
    m_colours = DefaultWindowColours(WindowKind::CheckBox, true);
    setMouseTracking(true);
    m_hoverTimer.setInterval(kHoverMs);
    QObject::connect(&m_hoverTimer, &QTimer::timeout, this, [this] { hoverTick(); });
}

void CheckMarkButton::StoreCheck(int state)
{
    m_check = state;
    update();
}

void CheckMarkButton::SetMarkColours(const WindowColours &colours)
{
    m_colours = colours;
    update();
}

void CheckMarkButton::SetUseTheme(bool useTheme)
{
    m_useTheme = useTheme;
    update();
}

void CheckMarkButton::SetArea(const Rect &controlArea)
{
    m_area = controlArea;
    FitWidthToLabel();
}

void CheckMarkButton::FitWidthToLabel()
{
    // Without a parent or before SetArea() has given a width there is nothing to fit to, so early
    // calls from text or font changes do no harm.
    if (!parentWidget() || m_area.width() <= 0)
        return;
    const Rect client{0, 0, width(), height()};
    Rect label = LayoutCheckCell(client, kGlyphMetrics).label;
    MeasureCanvas measure;
    measure.SelectFont(LabelFont());
    // DT_CALCRECT draws nothing and writes the measured size into its rectangle, so a copy is
    // passed to keep the cell's label as it was.
    Rect calc = label;
    measure.DrawText(LabelText(), calc, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
    int maximum = 0;
    const bool hasMaximum = MaximumWidth(maximum);
    // Gets the cell's label, the measured one, the width of the control's area and the optional
    // limit; an empty result means the widget keeps its width.
    const std::optional<Rect> window =
        WidthFollowsLabel(client, label, calc, m_area.width(), hasMaximum, maximum);
    // Kept even when the width stays the same. paintEvent() lays out the cell anew and puts this
    // edge in place of the layout's.
    m_labelRight = label.right;
    if (window)
        resize(window->width(), height());
    update();
}

void CheckMarkButton::hoverTick()
{
    // Ends the hover if the cursor is off the widget or the widget is no longer the one under the
    // mouse, for instance when another window covers it.
    if (!rect().contains(mapFromGlobal(QCursor::pos())) || !underMouse()) {
        m_hover = false;
        m_hoverTimer.stop();
        update();
    }
}

void CheckMarkButton::mouseMoveEvent(QMouseEvent *event)
{
    QAbstractButton::mouseMoveEvent(event);
    m_hover = true;
    // Only the first move of a hover starts the timer and repaints; later moves would change
    // nothing on screen.
    if (!m_hoverTimer.isActive()) {
        m_hoverTimer.start();
        update();
    }
}

void CheckMarkButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    // Skipped when the timer has already ended the hover, which saves a repaint.
    if (m_hover) {
        m_hover = false;
        m_hoverTimer.stop();
        update();
    }
}

void CheckMarkButton::focusInEvent(QFocusEvent *event)
{
    QAbstractButton::focusInEvent(event);
    update();
}

void CheckMarkButton::focusOutEvent(QFocusEvent *event)
{
    QAbstractButton::focusOutEvent(event);
    update();
}

void CheckMarkButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const Rect client{0, 0, width(), height()};
    const CheckCellLayout layout = LayoutCheckCell(client, kGlyphMetrics);
    const bool disabled = !isEnabled();
    const bool pressed = isDown();
    // Only 1 draws as checked; another nonzero state is stored but looks unchecked.
    const bool checked = m_check == 1;
    // The setting and the system's theme are both needed. With the setting on and no theme, the
    // classic frame below is used.
    const bool themed = m_useTheme && IsAppThemed();

    bool drawn = false;
    if (themed) {
        const int state = CheckMarkThemeState(pressed, checked, disabled, m_hover);
        drawn = ThemePixmapRenderer::DrawCached(m_cache, painter, client, layout.mark,
                                                m_radio ? BP_RADIOBUTTON : BP_CHECKBOX, state,
                                                BackgroundKey());
    }
    // Reached in the classic look, and also when the theme renderer reports that it couldn't draw
    // the mark.
    if (!drawn) {
        const QRect mark = toQRect(layout.mark);
        // Custom mark colours apply only to an enabled button with the theme setting off; a
        // disabled one gets the system's frame whatever its colours.
        if (m_useTheme || disabled) {
            ClassicPainter::DrawFrameControl(
                painter, mark, CheckMarkFrameFlags(m_radio, pressed, checked, disabled));
        } else if (m_radio) {
            // The glyphs share one rectangle and paint over each other, so the background has to
            // come first or it would cover the check and the edges.
            GlyphPainter::Draw(painter, mark, 'n', ToQColor(m_colours.background));
            if (checked)
                GlyphPainter::Draw(painter, mark, 'i', ToQColor(m_colours.text));
            GlyphPainter::Draw(painter, mark, 'k', ToQColor(m_colours.edges.highlight));
            GlyphPainter::Draw(painter, mark, 'l', ToQColor(m_colours.edges.darkShadow));
            GlyphPainter::Draw(painter, mark, 'j', ToQColor(m_colours.edges.shadow));
            GlyphPainter::Draw(painter, mark, 'm', ToQColor(m_colours.edges.light));
        } else {
            GlyphPainter::Draw(painter, mark, 'g', ToQColor(m_colours.background));
            if (checked)
                GlyphPainter::Draw(painter, mark, 'b', ToQColor(m_colours.text));
            GlyphPainter::Draw(painter, mark, 'c', ToQColor(m_colours.text));
            GlyphPainter::Draw(painter, mark, 'd', ToQColor(m_colours.text));
            GlyphPainter::Draw(painter, mark, 'e', ToQColor(m_colours.background));
            GlyphPainter::Draw(painter, mark, 'f', ToQColor(m_colours.background));
        }
    }

    Rect label = layout.label;
    // The initial layout edge stands until FitWidthToLabel() has stored one; negative means not
    // yet measured.
    if (m_labelRight >= 0)
        label.right = m_labelRight;
    Colour ink;
    // The first match decides. Disabled text is system grey only under a theme, otherwise the
    // colour from m_colours. With the theme setting on but no theme, a check box takes the window
    // text colour, while a radio button keeps its own label colour.
    if (themed)
        ink = GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
    else if (disabled)
        ink = m_colours.disabledLabel;
    else if (m_useTheme && !m_radio)
        ink = GetSysColor(COLOR_WINDOWTEXT);
    else
        ink = m_colours.label;
    QtScreenCanvas canvas(painter);
    canvas.SelectFont(LabelFont());
    canvas.SetBkMode(TRANSPARENT);
    canvas.SetTextColor(ink);
    Rect textRect = label;
    canvas.DrawText(LabelText(), textRect, DT_VCENTER | DT_SINGLELINE);

    if (hasFocus()) {
        painter.setPen(QPen(ToQColor(GetSysColor(COLOR_WINDOWTEXT)), 0, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // Reaches one pixel past the label on the left and right: for a label from 15 up to 55 the
        // outline runs from column 14 to column 55. The last adjustment offsets the extra pixel a
        // one-pixel outline adds.
        painter.drawRect(QRect(label.left - 1, label.top, label.width() + 2, label.height())
                             .adjusted(0, 0, -1, -1));
    }
}

} // namespace pm
