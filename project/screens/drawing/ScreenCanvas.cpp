/*
 * Keeps the selected font, text colour and background mode, handing back the old value on each
 * change so a caller can restore it, and paints laid-out text line by line through PaintTextLine.
 */
#include "project/screens/drawing/ScreenCanvas.h"

#include <utility>

namespace pm {

LogFont ScreenCanvas::SelectFont(const LogFont &font)
{
    return std::exchange(m_font, font);
}

Colour ScreenCanvas::SetTextColor(Colour colour)
{
    return std::exchange(m_textColour, colour);
}

int ScreenCanvas::SetBkMode(int mode)
{
    return std::exchange(m_bkMode, mode);
}

int ScreenCanvas::DrawText(std::string_view text, Rect &rect, std::uint32_t flags)
{
    const DrawTextResult layout = LayoutDrawText(Metrics(), m_font, text, rect, flags);
    if (flags & DT_CALCRECT) {
        rect = layout.calcRect;
        return layout.height;
    }
    // The caller's rectangle goes along only as the clip.
    for (const DrawTextLine &line : layout.lines)
        PaintTextLine(line, rect, flags);
    return layout.height;
}

} // namespace pm
