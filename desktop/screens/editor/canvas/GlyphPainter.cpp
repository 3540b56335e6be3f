/*
 * Draws the parts of check boxes and radio buttons pixel by pixel, one letter and one colour per
 * call. Draw finds the glyph's corner with GlyphBox, then uses straight lines for the square parts
 * and the run tables for the round ones. Since all letters share that corner, calls with the same
 * rectangle stack up exactly into a whole control.
 */
#include "desktop/screens/editor/canvas/GlyphPainter.h"

#include <QPainter>

#include <initializer_list>

namespace pm {

namespace {

// A run of pixels on one row: y, first x, last x (inclusive).
struct Run
{
    int y;
    int first;
    int last;
};

// The radio circle, 12 × 12: the outer ring, the inner ring and the interior
// inside them, as runs. The top-left half of a ring holds the pixels with
// x + y below 11, the bottom-right half the rest.
constexpr Run kOuterRing[] = {
    {0, 4, 7},   {1, 2, 3},  {1, 8, 9},   {2, 1, 1},  {2, 10, 10}, {3, 1, 1},
    {3, 10, 10}, {4, 0, 0},  {4, 11, 11}, {5, 0, 0},  {5, 11, 11}, {6, 0, 0},
    {6, 11, 11}, {7, 0, 0},  {7, 11, 11}, {8, 1, 1},  {8, 10, 10}, {9, 1, 1},
    {9, 10, 10}, {10, 2, 3}, {10, 8, 9},  {11, 4, 7},
};
constexpr Run kInnerRing[] = {
    {1, 4, 7},   {2, 2, 3}, {2, 8, 9},   {3, 2, 2}, {3, 9, 9},   {4, 1, 1},
    {4, 10, 10}, {5, 1, 1}, {5, 10, 10}, {6, 1, 1}, {6, 10, 10}, {7, 1, 1},
    {7, 10, 10}, {8, 2, 2}, {8, 9, 9},   {9, 2, 3}, {9, 8, 9},   {10, 4, 7},
};
constexpr Run kInterior[] = {
    {1, 4, 7},  {2, 2, 9},  {3, 2, 9}, {4, 1, 10}, {5, 1, 10},
    {6, 1, 10}, {7, 1, 10}, {8, 2, 9}, {9, 2, 9},  {10, 4, 7},
};
constexpr Run kDot[] = {{4, 5, 6}, {5, 4, 7}, {6, 4, 7}, {7, 5, 6}};

// drawLine paints both end pixels, so the inclusive last column is passed as it stands.
template <std::size_t N>
void runs(QPainter &p, QPoint o, const Run (&table)[N])
{
    for (const Run &r : table)
        p.drawLine(o.x() + r.first, o.y() + r.y, o.x() + r.last, o.y() + r.y);
}

template <std::size_t N>
void halfRing(QPainter &p, QPoint o, const Run (&table)[N], bool topLeft)
{
    for (const Run &r : table) {
        for (int x = r.first; x <= r.last; ++x) {
            // Tested per pixel because the diagonal can cut a run: in the inner ring's row 2, x 8
            // gives 10 and belongs to the top left, while x 9 gives 11 and belongs to the bottom
            // right.
            if ((x + r.y < 11) == topLeft)
                p.drawPoint(o.x() + x, o.y() + r.y);
        }
    }
}

} // namespace

// Left-aligned and centred by height; the width of rect is not used. With 5 rows to spare the box
// starts 2 rows down, and in a rectangle lower than the glyph it can start above the top.
QRect GlyphPainter::GlyphBox(const QRect &rect)
{
    return QRect(rect.left(), rect.top() + (rect.height() - kSize) / 2, kSize, kSize);
}

void GlyphPainter::Draw(QPainter &painter, const QRect &rect, char glyph, const QColor &colour)
{
    const QPoint o = GlyphBox(rect).topLeft();
    const int x = o.x();
    const int y = o.y();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(colour, 0));
    painter.setBrush(Qt::NoBrush);
    switch (glyph) {
    case 'g':
        // Covers columns and rows 2 to 10, just inside the two frames at 0 and 12 and at 1 and 11.
        painter.fillRect(QRect(x + 2, y + 2, 9, 9), colour);
        break;
    case 'c':
        // Stops at 11, leaving the top-right and bottom-left corners to 'd'; the inner pair 'e'
        // and 'f' shares its corners the same way, so no pixel is drawn twice.
        painter.drawLine(x, y, x + 11, y);
        painter.drawLine(x, y, x, y + 11);
        break;
    case 'd':
        painter.drawLine(x, y + 12, x + 12, y + 12);
        painter.drawLine(x + 12, y, x + 12, y + 12);
        break;
    case 'e':
        painter.drawLine(x + 1, y + 1, x + 10, y + 1);
        painter.drawLine(x + 1, y + 1, x + 1, y + 10);
        break;
    case 'f':
        painter.drawLine(x + 1, y + 11, x + 11, y + 11);
        painter.drawLine(x + 11, y + 1, x + 11, y + 11);
        break;
    case 'b':
        // Seven columns, each three pixels high: down to the right, then up.
        for (int i = 0; i < 7; ++i) {
            // The top row goes 5, 6, 7 for the first three columns, then 6, 5, 4, 3, so the tick
            // turns at its third column.
            const int top = y + 3 + (i <= 2 ? 2 + i : 6 - i);
            painter.drawLine(x + 3 + i, top, x + 3 + i, top + 2);
        }
        break;
    case 'n':
        runs(painter, o, kInterior);
        break;
    case 'i':
        runs(painter, o, kDot);
        break;
    case 'j':
        halfRing(painter, o, kOuterRing, true);
        break;
    case 'k':
        halfRing(painter, o, kOuterRing, false);
        break;
    case 'l':
        halfRing(painter, o, kInnerRing, true);
        break;
    case 'm':
        halfRing(painter, o, kInnerRing, false);
        break;
    // An unknown letter draws nothing, and the painter's state is still restored below.
    default:
        break;
    }
    painter.restore();
}

} // namespace pm
