/*
 * Draws buttons from system colours, reading them afresh at each call. DrawFrameControl sorts the
 * flags into push button, radio button or check box. A push button is a filled face with a bevel
 * from DrawRaisedEdge or a flat border; the other two are layers of one-colour glyphs that
 * GlyphPainter places in the same rectangle.
 */
#include "desktop/screens/editor/canvas/ClassicPainter.h"

#include "desktop/screens/editor/canvas/GlyphPainter.h"
#include "desktop/screens/editor/canvas/ScreenFonts.h"
#include "desktop/screens/editor/core/controls/ThemeStates.h"

#include "project/screens/drawing/ScreenSystemMetrics.h"

#include <QPainter>

namespace pm {

namespace {

QColor sys(int index)
{
    return ToQColor(GetSysColor(index));
}

} // namespace

void ClassicPainter::DrawRaisedEdge(QPainter &p, const QRect &r, Colour highlight, Colour light,
                                    Colour shadow, Colour darkShadow)
{
    // QRect's right and bottom are the last pixels inside it. For a 10 by 10 rectangle at 0,0 the
    // highlight runs over 0 to 8 on the top and left, and the dark shadow fills row 9 and column 9
    // with their corners. The inner pair does the same between 1 and 8.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const int l = r.left(), t = r.top(), rr = r.right(), b = r.bottom();
    p.setPen(QPen(ToQColor(highlight), 0));
    p.drawLine(l, b - 1, l, t);
    p.drawLine(l, t, rr - 1, t);
    p.setPen(QPen(ToQColor(light), 0));
    p.drawLine(l + 1, b - 2, l + 1, t + 1);
    p.drawLine(l + 1, t + 1, rr - 2, t + 1);
    p.setPen(QPen(ToQColor(darkShadow), 0));
    p.drawLine(l, b, rr, b);
    p.drawLine(rr, t, rr, b);
    p.setPen(QPen(ToQColor(shadow), 0));
    p.drawLine(l + 1, b - 1, rr - 1, b - 1);
    p.drawLine(rr - 1, t + 1, rr - 1, b - 1);
    p.restore();
}

void ClassicPainter::DrawFrameControl(QPainter &p, const QRect &rect, std::uint32_t flags)
{
    const bool inactive = flags & DFCS_INACTIVE;
    const bool pushed = flags & DFCS_PUSHED;
    const bool checked = flags & DFCS_CHECKED;
    // Push buttons look only at the pushed flag; inactive and checked change nothing here.
    if (flags & DFCS_BUTTONPUSH) {
        p.fillRect(rect, sys(COLOR_BTNFACE));
        if (pushed) {
            p.save();
            p.setPen(QPen(sys(COLOR_BTNSHADOW), 0));
            // An outlined rectangle covers one pixel more than its width and height, so it is
            // shrunk by one to stay inside rect.
            p.drawRect(rect.adjusted(0, 0, -1, -1));
            p.restore();
        } else {
            DrawRaisedEdge(p, rect, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DLIGHT),
                           GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_3DDKSHADOW));
        }
        return;
    }
    const QColor interior = inactive || pushed ? sys(COLOR_BTNFACE) : sys(COLOR_WINDOW);
    const QColor mark = inactive ? sys(COLOR_GRAYTEXT) : sys(COLOR_WINDOWTEXT);
    if (flags & DFCS_BUTTONRADIO) {
        // The interior goes first because it also covers the inner ring's pixels and the dot's;
        // drawn later it would wipe them out.
        GlyphPainter::Draw(p, rect, 'n', interior);
        if (checked)
            GlyphPainter::Draw(p, rect, 'i', mark);
        GlyphPainter::Draw(p, rect, 'j', sys(COLOR_BTNSHADOW));
        GlyphPainter::Draw(p, rect, 'k', sys(COLOR_BTNHIGHLIGHT));
        GlyphPainter::Draw(p, rect, 'l', sys(COLOR_3DDKSHADOW));
        GlyphPainter::Draw(p, rect, 'm', sys(COLOR_3DLIGHT));
        return;
    }
    // Whatever has neither the push nor the radio bit is drawn as a check box.
    GlyphPainter::Draw(p, rect, 'g', interior);
    if (checked)
        GlyphPainter::Draw(p, rect, 'b', mark);
    GlyphPainter::Draw(p, rect, 'c', sys(COLOR_BTNSHADOW));
    GlyphPainter::Draw(p, rect, 'd', sys(COLOR_BTNHIGHLIGHT));
    GlyphPainter::Draw(p, rect, 'e', sys(COLOR_3DDKSHADOW));
    GlyphPainter::Draw(p, rect, 'f', sys(COLOR_3DLIGHT));
}

} // namespace pm
