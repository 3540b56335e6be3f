#pragma once

#include "project/screens/drawing/DrawTextLayout.h"
#include "project/screens/drawing/ScreenFont.h"
#include "project/screens/drawing/ScreenGeometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

class CISImageEx;

namespace pm {

// Background modes of text output.
enum BackgroundMode : int { TRANSPARENT = 1, OPAQUE = 2 };

// Stock GDI objects a drawing may select instead of a colour.
using PenColour = std::optional<Colour>;    // nullopt: the null pen
using BrushColour = std::optional<Colour>;  // nullopt: the null (hollow) brush

// Where screens and their windowless controls paint: a device context of the
// screen editor, the preview or an off-screen picture. It keeps the selected
// font, text colour and background mode as a device context does; every
// primitive paints with them. Text is laid out by the model's DrawText rules
// (LayoutDrawText) with the canvas's metrics, so layouts come out the same on
// every desktop for the same metrics.
class ScreenCanvas
{
public:
    virtual ~ScreenCanvas() = default;

    // Each returns what was selected before, as SelectObject and its kin do.
    LogFont SelectFont(const LogFont &font);
    Colour SetTextColor(Colour colour);
    int SetBkMode(int mode);
    const LogFont &GetFont() const { return m_font; }
    Colour GetTextColor() const { return m_textColour; }
    int GetBkMode() const { return m_bkMode; }

    virtual TextMetrics &Metrics() = 0;

    // DrawText: with DT_CALCRECT the rectangle receives the text's size and
    // nothing is painted; otherwise every laid-out line goes to PaintTextLine.
    // Returns the text's height (see DrawTextResult).
    virtual int DrawText(std::string_view text, Rect &rect, std::uint32_t flags);
    // TextOut: one line at (x, y), no prefix processing. A font with an
    // escapement of 900 turns the text by 90 degrees.
    virtual void TextOut(int x, int y, std::string_view text) = 0;

    virtual void FillSolidRect(const Rect &rect, Colour colour) = 0;
    // A one-pixel solid line from `from` to `to`, the end pixel excluded.
    virtual void Line(Point from, Point to, Colour colour) = 0;
    virtual void FrameRect(const Rect &rect, Colour colour) = 0;
    virtual void Rectangle(const Rect &rect, PenColour pen, BrushColour brush) = 0;
    virtual void RoundRect(const Rect &rect, Size ellipse, PenColour pen, BrushColour brush) = 0;
    // Draws an image unscaled with its top-left corner at `topLeft`.
    virtual void DrawImage(const CISImageEx &image, Point topLeft) = 0;
    // Paints a part of the desktop's visual style; false when visual styles are
    // off or the part cannot be drawn (the caller then draws its own look).
    virtual bool DrawThemeBackground(std::string_view themeClass, int part, int state,
                                     const Rect &rect) = 0;
    // A flicker-free buffer over `rect`: what is drawn into it reaches this
    // canvas when it is destroyed. Null: draw here directly.
    virtual std::unique_ptr<ScreenCanvas> CreateBufferedCanvas(const Rect &rect) = 0;

protected:
    // One line laid out by DrawText, in the selected font, colour and mode,
    // clipped to `clip` unless `flags` hold DT_NOCLIP.
    virtual void PaintTextLine(const DrawTextLine &line, const Rect &clip,
                               std::uint32_t flags) = 0;

private:
    LogFont m_font;
    Colour m_textColour = 0;
    int m_bkMode = OPAQUE;
};

} // namespace pm
