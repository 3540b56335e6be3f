#pragma once

#include "project/screens/drawing/ScreenFont.h"
#include "project/screens/drawing/ScreenGeometry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// DrawText's format flags.
enum DrawTextFlags : std::uint32_t {
    DT_TOP = 0x0,
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_EXPANDTABS = 0x40,
    DT_TABSTOP = 0x80,
    DT_NOCLIP = 0x100,
    DT_EXTERNALLEADING = 0x200,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
    DT_INTERNAL = 0x1000,
    DT_EDITCONTROL = 0x2000,
    DT_END_ELLIPSIS = 0x8000,
};

// The radio button indicator's glyphs (Marlett, 13 pixels high): the width of
// a space, and the largest width and height of the indicator's four glyphs.
struct RadioIndicatorGlyphs
{
    int spaceWidth = 0;
    int glyphWidth = 0;
    int glyphHeight = 0;

    bool operator==(const RadioIndicatorGlyphs &) const = default;
};

// What the screen model needs to know about a font on a device: the width of
// a run of text and the height of a line. The desktop answers with its real
// fonts; the tests answer with fixed numbers.
class TextMetrics
{
public:
    virtual ~TextMetrics() = default;

    // The indicator's glyph sizes, in one query: fixed sizes for a screen of
    // 96 pixels per inch unless the device measures its own.
    virtual RadioIndicatorGlyphs radioIndicatorGlyphs() { return {4, 13, 13}; }

    // Width in pixels of `text` in `font`, every byte as it stands.
    virtual int textWidth(const LogFont &font, std::string_view text) = 0;
    // The height of one line of `font` (its cell height).
    virtual int lineHeight(const LogFont &font) = 0;
    // The average character width; a tab stop is eight of them.
    virtual int averageCharWidth(const LogFont &font) = 0;
};

// One line of text as DrawText places it.
struct DrawTextLine
{
    std::string text;      // shown characters: prefixes taken out, tabs kept
    int x = 0;             // where the line starts
    int y = 0;             // top of the line
    int width = 0;
    int underlineAt = -1;  // byte offset in `text` of the mnemonic, -1 when none
};

struct DrawTextResult
{
    std::vector<DrawTextLine> lines;
    // What DrawText returns: the height of the text, or, with DT_VCENTER or
    // DT_BOTTOM on one line, the offset from the top of the rectangle to the
    // bottom of the text.
    int height = 0;
    // The rectangle DT_CALCRECT gives back.
    Rect calcRect;
};

// Lays text out by DrawText's rules: lines end at CR LF, CR or LF (unless
// DT_SINGLELINE); with DT_WORDBREAK a line breaks before a word that would pass
// the rectangle's right edge and the blanks at the break are dropped, while a
// word wider than the rectangle stays whole and widens the result; "&" marks
// a mnemonic and "&&" shows one "&" unless DT_NOPREFIX; DT_EXPANDTABS sets
// tabs to every eighth average character width. An empty text is one empty
// line.
DrawTextResult LayoutDrawText(TextMetrics &metrics, const LogFont &font, std::string_view text,
                              const Rect &rect, std::uint32_t flags);

} // namespace pm
