#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace pm {

// Our drawing of the check and radio glyphs, in place of a symbol font's
// letters. Each glyph is 13 × 13 pixels, placed at the rectangle's left and
// centred in its height; the glyphs of one mark are drawn over each other,
// each in its own colour:
//
//   check box:    "g" interior, "b" check mark, "c" outer top-left edge,
//                 "d" outer bottom-right edge, "e" inner top-left edge,
//                 "f" inner bottom-right edge
//   radio button: "n" interior, "i" dot, "j" outer top-left edge,
//                 "k" outer bottom-right edge, "l" inner top-left edge,
//                 "m" inner bottom-right edge
class GlyphPainter
{
public:
    static constexpr int kSize = 13;

    static void Draw(QPainter &painter, const QRect &rect, char glyph, const QColor &colour);
    // The glyph's own 13 × 13 box for a rectangle.
    static QRect GlyphBox(const QRect &rect);
};

} // namespace pm
