/*
 * Measures text with the same cached Qt fonts that the canvas draws with. Each call looks up its
 * font through Font(), which converts a logical font on first use and keeps it under the key from
 * fontKey.
 */
#include "desktop/screens/editor/canvas/QtTextMetrics.h"

#include "desktop/screens/editor/canvas/ScreenFonts.h"
#include "desktop/screens/editor/core/controls/CheckGlyphLayout.h"

#include "desktop/common/interaction/QtText.h"

#include <QFontMetrics>

namespace pm {

namespace {

// A key that tells logical fonts apart.
std::string fontKey(const LogFont &f)
{
    // Two fonts that differ in any field ToQFont reads must get different keys. Escapement is left
    // out because the canvas turns the painter, not the font.
    return f.faceName + "|" + std::to_string(f.height) + "|" + std::to_string(f.weight) + "|" +
           std::to_string(f.italic) + std::to_string(f.underline) + std::to_string(f.strikeOut) +
           "|" + std::to_string(f.quality);
}

} // namespace

const QFont &QtTextMetrics::Font(const LogFont &font)
{
    const std::string key = fontKey(font);
    auto it = m_fonts.find(key);
    if (it == m_fonts.end())
        it = m_fonts.emplace(key, ToQFont(font)).first;
    // Adding to a map doesn't move its entries, so the reference stays good as long as this object
    // lives.
    return it->second;
}

RadioIndicatorGlyphs QtTextMetrics::radioIndicatorGlyphs()
{
    return {kGlyphMetrics.spaceWidth, kGlyphMetrics.cellWidth, kGlyphMetrics.cellHeight};
}

int QtTextMetrics::textWidth(const LogFont &font, std::string_view text)
{
    return QFontMetrics(Font(font)).horizontalAdvance(toQString(text));
}

int QtTextMetrics::lineHeight(const LogFont &font)
{
    return QFontMetrics(Font(font)).height();
}

int QtTextMetrics::averageCharWidth(const LogFont &font)
{
    return QFontMetrics(Font(font)).averageCharWidth();
}

int QtTextMetrics::ascent(const LogFont &font)
{
    return QFontMetrics(Font(font)).ascent();
}

} // namespace pm
