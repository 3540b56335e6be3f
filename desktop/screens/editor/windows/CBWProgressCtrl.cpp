/*
 * Paints a progress bar from its range, position, style bits and colours. The setters only store a
 * value and ask for a repaint; paintEvent works out the filled fraction, picks the vertical or
 * horizontal painter and draws the text last, over the bar. The geometry comes from helper
 * functions that return rectangles, which are then filled flat, shaded or by the platform theme.
 */
#include "desktop/screens/editor/windows/CBWProgressCtrl.h"

#include "desktop/screens/editor/canvas/QtScreenCanvas.h"
#include "desktop/screens/editor/canvas/ScreenFonts.h"
#include "desktop/screens/editor/canvas/ThemePainter.h"
#include "desktop/screens/editor/core/controls/ProgressGeometry.h"
#include "desktop/screens/editor/core/controls/ScreenLook.h"
#include "desktop/screens/editor/core/controls/ThemeStates.h"

#include <QPainter>
#include <QPainterPath>

namespace pm {

namespace {

constexpr Colour kBlack = 0;

// Built from width and height, because QRect's own right and bottom edges are inclusive.
QRect toQRect(const Rect &r)
{
    return QRect(r.left, r.top, r.width(), r.height());
}

// The stripes of one gradient band, from `from` along the thickness.
void band(QPainter &painter, const Rect &block, bool across, int from, int length, Colour start,
          Colour end)
{
    // A thin bar may leave no room for a band, and then there is nothing to draw.
    if (length <= 0)
        return;
    for (const GradientStripe &stripe : GradientStripes(length, start, end)) {
        if (stripe.to <= stripe.from)
            continue;
        const QColor colour = ToQColor(stripe.colour);
        // Across means the colour changes from left to right, as in a vertical bar; otherwise it
        // changes from top to bottom. Each stripe spans the block's full extent the other way.
        if (across)
            painter.fillRect(QRect(block.left + from + stripe.from, block.top,
                                   stripe.to - stripe.from, block.height()),
                             colour);
        else
            painter.fillRect(QRect(block.left, block.top + from + stripe.from, block.width(),
                                   stripe.to - stripe.from),
                             colour);
    }
}

} // namespace

CBWProgressCtrl::CBWProgressCtrl()
{
    m_colours = DefaultWindowColours(WindowKind::ProgressBar, false);
}

void CBWProgressCtrl::SetColours(const ProgressBarColours &colours)
{
    m_colours.background = colours.barBack;
    m_colours.progress = colours.chunk;
    m_colours.progressBorder = colours.frame;
    m_colours.text = colours.text;
    // From here on GetColours returns these colours and no longer the defaults, whatever
    // SetFollowTheme says.
    m_customColours = true;
    update();
}

ProgressBarColours CBWProgressCtrl::GetColours() const
{
    // Without custom colours the defaults are looked up on each call, so a change of theme shows
    // at the next paint.
    const WindowColours c = m_customColours ? m_colours
                                            : DefaultWindowColours(WindowKind::ProgressBar,
                                                                   m_useTheme && IsAppThemed());
    return {c.background, c.progress, c.progressBorder, c.text};
}

void CBWProgressCtrl::SetFollowTheme(bool follow)
{
    m_useTheme = follow;
    update();
}

void CBWProgressCtrl::SetXPStyleBars(int rounded)
{
    m_xpStyle = rounded != 0;
    update();
}

void CBWProgressCtrl::SetRange(std::uint32_t packedRange)
{
    // The low 16 bits are the lower bound and the high 16 bits the upper: 0x00640000 gives 0 to
    // 100. Each bound is therefore between 0 and 65535.
    m_lower = static_cast<int>(packedRange & 0xFFFFu);
    m_upper = static_cast<int>(packedRange >> 16);
    update();
}

void CBWProgressCtrl::SetPos(int position)
{
    // Stored as given, without clamping to the range; the fraction is worked out when painting.
    m_position = position;
    update();
}

void CBWProgressCtrl::SetWindowText(std::string_view text)
{
    m_text = std::string(text);
    update();
}

void CBWProgressCtrl::shadedBlock(QPainter &painter, const Rect &block, bool vertical)
{
    const ProgressBarColours c = GetColours();
    const int thickness = vertical ? block.width() : block.height();
    // The thickness is split into three bands: from the background up to the chunk colour, solid
    // chunk colour, then back down. With bands of 4, 6 and 4 pixels, the solid part starts at 4
    // and the falling one at 10.
    const ShadeBands bands = ShadeBandsFor(thickness);
    band(painter, block, vertical, 0, bands.rising, c.barBack, c.chunk);
    const Rect solid = vertical ? Rect{block.left + bands.rising, block.top,
                                       block.left + bands.rising + bands.solid, block.bottom}
                                : Rect{block.left, block.top + bands.rising, block.right,
                                       block.top + bands.rising + bands.solid};
    painter.fillRect(toQRect(solid), ToQColor(c.chunk));
    band(painter, block, vertical, bands.rising + bands.solid, bands.falling, c.chunk, c.barBack);
}

void CBWProgressCtrl::paintVertical(QPainter &painter, double fraction)
{
    const ProgressBarColours c = GetColours();
    const Rect client{0, 0, width(), height()};
    // A vertical bar has no themed drawing and no outline, only the background and the fill.
    painter.fillRect(toQRect(client), ToQColor(c.barBack));
    const auto fill = [&](const Rect &part) {
        if (m_xpStyle)
            shadedBlock(painter, part, true);
        else
            painter.fillRect(toQRect(part), ToQColor(c.chunk));
    };
    if (m_style & PBS_SMOOTH) {
        const Rect filled = SmoothFill(client, fraction, true, false);
        if (!filled.isEmpty())
            fill(filled);
        return;
    }
    const ProgressBlocks blocks = VerticalBlocks(client, fraction, m_xpStyle);
    for (const Rect &block : blocks.blocks)
        fill(block);
    // The remainder is a last, separate piece next to the whole blocks, present only when the
    // geometry yields one.
    if (blocks.remainder)
        fill(*blocks.remainder);
}

void CBWProgressCtrl::paintHorizontal(QPainter &painter, double fraction, bool themed)
{
    const ProgressBarColours c = GetColours();
    const Rect client{0, 0, width(), height()};
    const bool smooth = m_style & PBS_SMOOTH;
    // When the theme cannot paint the bar, this fails and the code below draws it by hand. The
    // themed path uses none of the control's own bar colours, and asks for the same fill layout as
    // the rounded style.
    if (themed && ThemePainter::Paint(painter, "PROGRESS", PP_BAR, 0, toQRect(client))) {
        const auto chunk = [&](const Rect &part) {
            if (!part.isEmpty())
                ThemePainter::Paint(painter, "PROGRESS", PP_CHUNK, 0, toQRect(part));
        };
        if (smooth) {
            chunk(SmoothFill(client, fraction, false, true));
        } else {
            const ProgressBlocks blocks = HorizontalBlocks(client, fraction, true);
            for (const Rect &block : blocks.blocks)
                chunk(block);
            if (blocks.remainder)
                chunk(*blocks.remainder);
        }
        return;
    }
    // The box, then the fill clipped to it, then the box's outline again.
    const auto outline = [&] {
        painter.setBrush(Qt::NoBrush);
        if (m_xpStyle) {
            painter.setPen(QPen(ToQColor(c.frame), 0));
            // The rounded style has two lines: the frame colour one pixel in, and black on the
            // edge. Drawing an outline covers one pixel more than the size given, hence the minus
            // one: a 100 pixel wide control passes 99 and covers pixels 0 to 99.
            painter.drawRoundedRect(QRect(1, 1, width() - 2, height() - 2), 2.5, 2.5);
            painter.setPen(QPen(ToQColor(kBlack), 0));
            painter.drawRoundedRect(QRect(0, 0, width() - 1, height() - 1), 2.5, 2.5);
        } else {
            painter.setPen(QPen(ToQColor(kBlack), 0));
            painter.drawRect(QRect(0, 0, width() - 1, height() - 1));
        }
    };
    painter.fillRect(toQRect(client), ToQColor(c.barBack));
    outline();
    // The clip keeps the fill inside the rounded corners. It has to be undone before the last
    // outline, or the corners of that outline would be cut as well.
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, width(), height()), 2.5, 2.5);
    painter.setClipPath(clip);
    const auto fill = [&](const Rect &part) {
        if (part.isEmpty())
            return;
        if (m_xpStyle)
            shadedBlock(painter, part, false);
        else
            painter.fillRect(toQRect(part), ToQColor(c.chunk));
    };
    if (smooth) {
        fill(SmoothFill(client, fraction, false, m_xpStyle));
    } else {
        const ProgressBlocks blocks = HorizontalBlocks(client, fraction, m_xpStyle);
        for (const Rect &block : blocks.blocks)
            fill(block);
        if (blocks.remainder)
            fill(*blocks.remainder);
    }
    painter.restore();
    outline();
}

void CBWProgressCtrl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const double fraction = ProgressFraction(m_lower, m_upper, m_position);
    if (m_style & PBS_VERTICAL)
        paintVertical(painter, fraction);
    else
        paintHorizontal(painter, fraction, m_useTheme && IsAppThemed());
    QtScreenCanvas canvas(painter);
    DrawProgressText(canvas, {0, 0, width(), height()});
}

void CBWProgressCtrl::DrawProgressText(ScreenCanvas &canvas, const Rect &rect)
{
    if (m_text.empty())
        return;
    // Mode, colour and font are remembered here and put back at the end, so the caller's canvas is
    // left as it was.
    const int oldMode = canvas.SetBkMode(TRANSPARENT);
    const Colour oldColour = canvas.SetTextColor(GetColours().text);
    LogFont font = m_logFont;
    // Without a face name of its own, the control uses the canvas's current font.
    if (font.faceName.empty())
        font = canvas.GetFont();
    const bool vertical = m_style & PBS_VERTICAL;
    if (vertical) {
        // Angles are in tenths of a degree, so 900 turns the text a quarter turn and it reads from
        // bottom to top.
        font.escapement = 900;
        font.orientation = 900;
    }
    const LogFont oldFont = canvas.SelectFont(font);
    if (vertical) {
        const int textWidth = canvas.Metrics().textWidth(font, m_text);
        const int lineHeight = canvas.Metrics().lineHeight(font);
        const int x = rect.left + (rect.width() - lineHeight) / 2;
        const int y = rect.top + (rect.height() + textWidth) / 2;
        canvas.TextOut(x, y, m_text);
    } else {
        Rect r = rect;
        canvas.DrawText(m_text, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    canvas.SelectFont(oldFont);
    canvas.SetTextColor(oldColour);
    canvas.SetBkMode(oldMode);
}

} // namespace pm
