/*
 * Turns a stored font record into a logical font and holds it in a ScreenFont, whose made flag,
 * not the font's contents, tells whether there is a font.
 */
#include "project/screens/drawing/ScreenFont.h"

#include "foundation/records/BWFont.h"

namespace pm {

// CLIP_EMBEDDED: the font may be embedded in documents.
static constexpr std::uint8_t kClipEmbedded = 128;

LogFont MakeLogFont(const CBWFont &font, std::uint8_t quality)
{
    LogFont lf;
    lf.height = font.m_height;
    lf.width = 0;
    // Escapement and orientation share one angle in tenths of a degree, so 900 is a quarter turn.
    lf.escapement = font.m_angle;
    lf.orientation = font.m_angle;
    lf.weight = font.m_weight;
    lf.italic = font.m_italic;
    lf.underline = font.m_underline;
    lf.strikeOut = font.m_strikeOut;
    lf.charSet = font.m_charSet;
    lf.outPrecision = 0;
    lf.clipPrecision = kClipEmbedded;
    lf.quality = quality;
    lf.pitchAndFamily = 0;
    lf.faceName = font.m_faceName;
    return lf;
}

bool ScreenFont::CreateFontIndirect(const LogFont &logFont)
{
    m_logFont = logFont;
    m_made = true;
    return true;
}

bool ScreenFont::CreateFromFont(const CBWFont &font, std::uint8_t quality)
{
    return CreateFontIndirect(MakeLogFont(font, quality));
}

void ScreenFont::DeleteObject()
{
    // The fields are reset too, so logFont() gives defaults afterwards.
    m_logFont = LogFont{};
    m_made = false;
}

} // namespace pm
