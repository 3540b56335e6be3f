/*
 * Joins the button kit to the screen's button interface. Clicks, whether from the user or posted,
 * arrive through Qt's clicked signal and go to the owning control as a message. Painting stays
 * with the kit, which calls back here for the themed face and the border; the two are
 * alternatives, as the bevel is drawn only in the classic look.
 */
#include "desktop/screens/editor/windows/buttons/CPMRButton.h"

#include "desktop/screens/editor/canvas/ThemePixmapRenderer.h"
#include "desktop/screens/editor/core/controls/ControlMessages.h"
#include "desktop/screens/editor/core/controls/ThemeStates.h"

#include "project/screens/drawing/ScreenSystemMetrics.h"

#include <QPainter>
#include <QTimer>

namespace pm {

CPMRButton::CPMRButton()
    : m_edges{GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DLIGHT),
              GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_3DDKSHADOW)}
{
    QObject::connect(this, &QAbstractButton::clicked, this, [this] {
        // Reporting() is tested before m_owner is used, so a click that isn't to be reported
        // doesn't touch the owner.
        if (Reporting())
            ControlMessages::Deliver(m_owner, ControlMessages::Click(m_owner->GetID()));
    });
}

void CPMRButton::OnCreate(const WindowCreateParams &params)
{
    SetWindowText(params.text);
}

void CPMRButton::SetWindowText(std::string_view text)
{
    m_text = std::string(text);
    setText(toQString(text));
    // The screen offers Alt+letter to its controls itself.
    setShortcut(QKeySequence());
}

void CPMRButton::SetStateColours(const ButtonStateColours &c)
{
    SetColor(BackIn, c.hotBack, true);
    SetColor(ForeIn, c.hotText, true);
    SetColor(BackOut, c.normalBack, true);
    SetColor(ForeOut, c.normalText, true);
    SetColor(BackFocus, c.focusBack, true);
    SetColor(ForeFocus, c.focusText, true);
}

void CPMRButton::SetEdgeColours(const EdgeColours &colours)
{
    m_edges = colours;
    update();
}

void CPMRButton::SetThemeHelper(bool attach)
{
    SetThemeAttached(attach);
}

void CPMRButton::SetFlat(bool flat, bool repaint)
{
    // The qualified name reaches the kit's method; without it this method would call itself
    // endlessly.
    ButtonKit::SetFlat(flat, repaint);
}

void CPMRButton::SetFlatFocus(bool drawFocus, bool repaint)
{
    ButtonKit::SetFlatFocus(drawFocus, repaint);
}

void CPMRButton::SetDefaultButtonStyle(bool isDefault, bool redraw)
{
    // The style bit and the kit's flag change together: the flag is what IsDefaultButtonStyle()
    // and the themed face read.
    m_style =
        isDefault ? (m_style | BS_DEFPUSHBUTTON) : (m_style & ~std::uint32_t{BS_DEFPUSHBUTTON});
    SetDefault(isDefault, redraw);
}

void CPMRButton::PostClick()
{
    // The click runs from the event loop, after the present caller has returned. With this as
    // context it is dropped if the button is deleted first, and IsWindow() covers a window
    // destroyed while the object lives on.
    QTimer::singleShot(0, this, [this] {
        if (IsWindow())
            click();
    });
}

void CPMRButton::DrawThemedBackground(QPainter &painter, const Rect &rect)
{
    const int state =
        PushButtonThemeState(hasFocus(), IsHot(), !isEnabled(), isDown(), IsDefault());
    // Handed to the cache with the state, so a face can be told apart by the screen background it
    // was drawn on; 0 without a screen parent.
    const std::uint64_t background = Screen() ? Screen()->BackgroundGeneration() : 0;
    // If the theme can't draw the face, the slot's plain colour fills it.
    if (!ThemePixmapRenderer::DrawCached(m_cache, painter, rect, rect, BP_PUSHBUTTON, state,
                                         background))
        DrawClassicBackground(painter, rect);
}

void CPMRButton::DrawBorder(QPainter &painter, const Rect &rect)
{
    if (ThemedNow())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    if (isDown()) {
        painter.setPen(QPen(ToQColor(m_edges.shadow), 0));
        painter.drawRect(l, t, rect.width() - 1, rect.height() - 1);
        painter.restore();
        return;
    }
    // Each edge from its first point through the second to the third, the
    // last point left out as a line of the desktop leaves it.
    const auto polyline = [&](Colour colour, QPoint a, QPoint m, QPoint e) {
        painter.setPen(QPen(ToQColor(colour), 0));
        painter.drawLine(a, m);
        // One pixel along the second leg, as a sign per axis. With r = 10 and t = 0 the highlight
        // runs to (10, 0), the step is (1, 0), and the line ends at (9, 0), the last column
        // inside.
        const QPoint step((e.x() > m.x()) - (e.x() < m.x()), (e.y() > m.y()) - (e.y() < m.y()));
        if (e != m)
            painter.drawLine(m, e - step);
    };
    // The order matters where lines share pixels: the dark shadow covers the ends of the highlight
    // at bottom left and top right, and the shadow does the same to the light line.
    polyline(m_edges.highlight, {l, b - 1}, {l, t}, {r, t});
    polyline(m_edges.light, {l + 1, b - 1}, {l + 1, t + 1}, {r, t + 1});
    polyline(m_edges.darkShadow, {l, b - 1}, {r - 1, b - 1}, {r - 1, t - 1});
    polyline(m_edges.shadow, {l + 1, b - 2}, {r - 2, b - 2}, {r - 2, t});
    painter.restore();
}

} // namespace pm
