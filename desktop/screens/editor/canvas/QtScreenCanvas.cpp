/*
 * Turns the screens' Windows-style drawing calls into calls on a Qt painter. The canvas holds the
 * painter by reference, so the painter must be active when the canvas is built and must outlive
 * it. Text takes its font, ascent and widths from the shared metrics, so drawn and measured text
 * agree; PaintTextLine sets clip, font and pen, then hands runs to drawRun. Pictures pass through
 * viewOf, themed parts go to ThemePainter, and buffered drawing goes to a DibScreenCanvas that
 * receives the same painter and metrics.
 */
#include "desktop/screens/editor/canvas/QtScreenCanvas.h"

#include "desktop/screens/editor/canvas/DibScreenCanvas.h"
#include "desktop/screens/editor/canvas/ScreenFonts.h"
#include "desktop/screens/editor/canvas/ThemePainter.h"

#include "project/screens/drawing/HeadlessImage.h"
#include "desktop/common/interaction/QtText.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <cstdlib>

namespace pm {

namespace {

QRect toQRect(const Rect &r)
{
    return QRect(r.left, r.top, r.width(), r.height());
}

int sign(int v)
{
    return (v > 0) - (v < 0);
}

// A read-only view of an image's rows; null when the depth has no view.
QImage viewOf(const HeadlessImage &image)
{
    const PixelImage &px = image.Pixels();
    if (px.empty())
        return {};
    const auto *bits = px.pixels.data();
    const int w = static_cast<int>(px.width);
    const int h = static_cast<int>(px.height);
    // Qt would otherwise expect each row to fill whole 32-bit words, so the image's own row length
    // is passed along.
    const auto stride = static_cast<qsizetype>(px.rowBytes());
    QImage view;
    switch (px.bits) {
    case 32:
        // The 32 and 24 bit views point straight into the image's rows, so they must not be used
        // after the image is gone or its pixels change.
        return QImage(bits, w, h, stride, QImage::Format_RGBA8888);
    case 24:
        return QImage(bits, w, h, stride, QImage::Format_RGB888);
    case 8:
        view = QImage(bits, w, h, stride, QImage::Format_Indexed8);
        break;
    case 1:
        view = QImage(bits, w, h, stride, QImage::Format_Mono);
        break;
    default:
        return {};
    }
    QList<QRgb> colours;
    // One bit can index two colours and eight bits 256; the table is filled to that size so that
    // each possible pixel value has a colour.
    const std::uint32_t count = px.bits == 1 ? 2 : 256;
    for (std::uint32_t i = 0; i < count; ++i) {
        const PaletteEntry &e = px.palette[i];
        colours.push_back(qRgb(e.red, e.green, e.blue));
    }
    view.setColorTable(colours);
    return view;
}

} // namespace

// Without metrics from the caller the canvas makes its own, so m_metrics is never null and
// Metrics() can dereference it.
QtScreenCanvas::QtScreenCanvas(QPainter &painter, std::shared_ptr<QtTextMetrics> metrics)
    : m_painter(painter),
      m_metrics(metrics ? std::move(metrics) : std::make_shared<QtTextMetrics>())
{
    m_painter.setRenderHint(QPainter::Antialiasing, false);
}

QtScreenCanvas::~QtScreenCanvas() = default;

void QtScreenCanvas::FillSolidRect(const Rect &rect, Colour colour)
{
    if (!rect.isEmpty())
        m_painter.fillRect(toQRect(rect), ToQColor(colour));
}

void QtScreenCanvas::Line(Point from, Point to, Colour colour)
{
    if (from == to)
        return;
    // The end point is not drawn.
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    // Qt paints both ends of a line, so the end moves back one pixel along the longer axis: (0,0)
    // to (5,2) has dx 5 and dy 2 and is drawn to (4,2).
    Point last = to;
    if (std::abs(dx) >= std::abs(dy))
        last.x -= sign(dx);
    else
        last.y -= sign(dy);
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    // Width 0 is Qt's cosmetic pen: one pixel wide whatever the painter's scale.
    m_painter.setPen(QPen(ToQColor(colour), 0));
    m_painter.drawLine(from.x, from.y, last.x, last.y);
    m_painter.restore();
}

void QtScreenCanvas::FrameRect(const Rect &rect, Colour colour)
{
    if (rect.isEmpty())
        return;
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setPen(QPen(ToQColor(colour), 0));
    m_painter.setBrush(Qt::NoBrush);
    // An outlined QRect covers one pixel more than its width and height. With left 10 and width 5,
    // passing 4 puts the outline on columns 10 to 14, inside the rectangle.
    m_painter.drawRect(QRect(rect.left, rect.top, rect.width() - 1, rect.height() - 1));
    m_painter.restore();
}

void QtScreenCanvas::Rectangle(const Rect &rect, PenColour pen, BrushColour brush)
{
    if (rect.isEmpty())
        return;
    if (brush) {
        // As in Windows, a rectangle without a pen loses its last column and row: 10 × 10 fills 9
        // × 9. With a pen the whole area is filled and the frame then covers its edge pixels.
        const int inset = pen ? 0 : 1;
        m_painter.fillRect(QRect(rect.left, rect.top, rect.width() - inset, rect.height() - inset),
                           ToQColor(*brush));
    }
    if (pen)
        FrameRect(rect, *pen);
}

void QtScreenCanvas::RoundRect(const Rect &rect, Size ellipse, PenColour pen, BrushColour brush)
{
    if (rect.isEmpty())
        return;
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setPen(pen ? QPen(ToQColor(*pen), 0) : QPen(Qt::NoPen));
    m_painter.setBrush(brush ? QBrush(ToQColor(*brush)) : QBrush(Qt::NoBrush));
    // The ellipse holds the full width and height of a corner's curve while Qt wants radii, so a
    // width of 8 becomes a radius of 4.
    m_painter.drawRoundedRect(QRect(rect.left, rect.top, rect.width() - 1, rect.height() - 1),
                              ellipse.cx / 2.0, ellipse.cy / 2.0);
    m_painter.restore();
}

void QtScreenCanvas::DrawImage(const CISImageEx &image, Point topLeft)
{
    // An image of another class, or one with a depth viewOf doesn't handle, draws nothing and
    // reports nothing.
    const auto *headless = dynamic_cast<const HeadlessImage *>(&image);
    if (!headless)
        return;
    const QImage view = viewOf(*headless);
    if (!view.isNull())
        m_painter.drawImage(topLeft.x, topLeft.y, view);
}

bool QtScreenCanvas::DrawThemeBackground(std::string_view themeClass, int part, int state,
                                         const Rect &rect)
{
    // False means that nothing was painted, for instance in the classic look or for an unknown
    // part.
    return ThemePainter::Paint(m_painter, themeClass, part, state, toQRect(rect));
}

std::unique_ptr<ScreenCanvas> QtScreenCanvas::CreateBufferedCanvas(const Rect &rect)
{
    // An empty rectangle gives no buffer, so the caller must test for null.
    if (rect.isEmpty())
        return nullptr;
    return std::make_unique<DibScreenCanvas>(rect, m_painter, m_metrics);
}

void QtScreenCanvas::drawRun(int x, int baseline, std::string_view text, std::uint32_t)
{
    // The point is the left end of the baseline, not the top of the text; font and pen are those
    // set by PaintTextLine.
    m_painter.drawText(QPoint(x, baseline), toQString(text));
}

void QtScreenCanvas::TextOut(int x, int y, std::string_view text)
{
    const LogFont &font = GetFont();
    m_painter.save();
    m_painter.setFont(m_metrics->Font(font));
    m_painter.setPen(ToQColor(GetTextColor()));
    const int ascent = m_metrics->ascent(font);
    // Escapement counts tenths of a degree. Only 900 is turned; any other value is drawn level.
    if (font.escapement == 900) {
        // Turned by 90 degrees: the text reads from bottom to top.
        m_painter.translate(x, y);
        // After the turn, the local x axis runs up the screen and the local y axis to the right,
        // so an ascent of 10 puts the baseline 10 pixels right of x.
        m_painter.rotate(-90);
        m_painter.drawText(QPoint(0, ascent), toQString(text));
    } else {
        m_painter.drawText(QPoint(x, y + ascent), toQString(text));
    }
    m_painter.restore();
}

void QtScreenCanvas::PaintTextLine(const DrawTextLine &line, const Rect &clip, std::uint32_t flags)
{
    const LogFont &font = GetFont();
    m_painter.save();
    // Intersecting keeps a clip that the painter already has; the restore at the end brings the
    // old one back.
    if (!(flags & DT_NOCLIP))
        m_painter.setClipRect(toQRect(clip), Qt::IntersectClip);
    const QFont &qfont = m_metrics->Font(font);
    m_painter.setFont(qfont);
    m_painter.setPen(ToQColor(GetTextColor()));
    const int baseline = line.y + m_metrics->ascent(font);
    if ((flags & DT_EXPANDTABS) && line.text.find('\t') != std::string::npos) {
        // Tab stops are eight average characters apart, and at least one pixel per character keeps
        // the division below from dividing by zero.
        const int stop = 8 * std::max(1, m_metrics->averageCharWidth(font));
        int x = line.x;
        std::size_t start = 0;
        while (true) {
            const std::size_t tab = line.text.find('\t', start);
            const std::string_view piece = std::string_view(line.text).substr(
                start, tab == std::string::npos ? std::string::npos : tab - start);
            drawRun(x, baseline, piece, flags);
            if (tab == std::string::npos)
                break;
            x += m_metrics->textWidth(font, piece);
            // Stops count from the line's start. With line.x 10, a stop of 48 and a piece ending
            // at 70, 60 / 48 + 1 gives 2 and the next piece starts at 106. A piece ending right on
            // a stop moves to the next one.
            x = line.x + ((x - line.x) / stop + 1) * stop;
            start = tab + 1;
        }
    } else {
        drawRun(line.x, baseline, line.text, flags);
    }
    if (line.underlineAt >= 0 && static_cast<std::size_t>(line.underlineAt) < line.text.size()) {
        const std::string_view text(line.text);
        const auto at = static_cast<std::size_t>(line.underlineAt);
        std::size_t end = at + 1;
        // The index counts bytes of UTF-8. Bytes of the form 10xxxxxx continue a character, so a
        // two-byte letter is measured and underlined as a whole.
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
        const int from = line.x + m_metrics->textWidth(font, text.substr(0, at));
        const int width = m_metrics->textWidth(font, text.substr(at, end - at));
        const int y = baseline + 1;
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.setPen(QPen(ToQColor(GetTextColor()), 0));
        m_painter.drawLine(from, y, from + width - 1, y);
    }
    m_painter.restore();
}

} // namespace pm
