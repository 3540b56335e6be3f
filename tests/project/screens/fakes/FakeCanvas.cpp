/*
 * Stands in for a drawing surface in tests by turning drawing calls into text entries appended to
 * `calls`, in the order they arrive. Text output goes through the ScreenCanvas base for layout,
 * with PaintTextLine as the hook that records single lines, while the other calls record their
 * arguments directly. The describe helpers fix how rectangles and colours are spelled, so a change
 * there alters the strings that tests compare. Two requests can be turned down: themed drawing
 * while `m_themed` is off, and buffered canvases.
 */
#include "FakeCanvas.h"

#include "project/screens/drawing/CISImageEx.h"

#include "foundation/text/CrtNumbers.h"

namespace pm::test {

int FakeTextMetrics::textWidth(const LogFont &font, std::string_view text)
{
    int characters = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter counts
    // once. With the default width 6, three characters at weight 700 measure 3 * 7 = 21.
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80)
            ++characters;
    }
    return characters * (m_charWidth + (font.weight >= 700 ? 1 : 0));
}

std::string describe(const Rect &rect)
{
    return "(" + formatInt(rect.left) + "," + formatInt(rect.top) + "," + formatInt(rect.right)
           + "," + formatInt(rect.bottom) + ")";
}

std::string describeColour(Colour colour)
{
    // Colour holds red in its lowest byte, so red and blue change places for the written form:
    // 0x332211 becomes 0x112233.
    const unsigned rgbValue = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    return "#" + formatHex(rgbValue, 6);
}

// Serves brushes as well as pens; one without a colour is written as "null".
static std::string describePen(const PenColour &pen)
{
    return pen ? describeColour(*pen) : "null";
}

// A null argument is replaced by default metrics, because Metrics() dereferences the pointer
// without a test.
FakeCanvas::FakeCanvas(std::shared_ptr<TextMetrics> metrics)
    : m_metrics(metrics ? std::move(metrics) : std::make_shared<FakeTextMetrics>())
{
}

int FakeCanvas::DrawText(std::string_view text, Rect &rect, std::uint32_t flags)
{
    // The base call may change the rectangle, so the entry needs a copy of what the caller passed
    // in.
    const Rect before = rect;
    const int height = ScreenCanvas::DrawText(text, rect, flags);
    // Written after the base call, so lines that PaintTextLine records during that call stand
    // before this entry. The resulting rectangle is added only for DT_CALCRECT.
    calls.push_back("DrawText \"" + std::string(text) + "\" " + describe(before) + " flags "
                    + formatHex(flags) + " font " + GetFont().faceName + " "
                    + formatInt(GetFont().height) + " " + formatInt(GetFont().weight) + " colour "
                    + describeColour(GetTextColor()) + " mode " + formatInt(GetBkMode())
                    + " -> " + formatInt(height)
                    + ((flags & DT_CALCRECT) ? " " + describe(rect) : std::string()));
    return height;
}

void FakeCanvas::PaintTextLine(const DrawTextLine &line, const Rect &, std::uint32_t)
{
    calls.push_back("Line \"" + line.text + "\" at " + formatInt(line.x) + "," + formatInt(line.y));
}

void FakeCanvas::TextOut(int x, int y, std::string_view text)
{
    calls.push_back("TextOut \"" + std::string(text) + "\" at " + formatInt(x) + ","
                    + formatInt(y) + " escapement " + formatInt(GetFont().escapement));
}

void FakeCanvas::FillSolidRect(const Rect &rect, Colour colour)
{
    calls.push_back("FillSolidRect " + describe(rect) + " " + describeColour(colour));
}

void FakeCanvas::Line(Point from, Point to, Colour colour)
{
    calls.push_back("Line " + formatInt(from.x) + "," + formatInt(from.y) + " to "
                    + formatInt(to.x) + "," + formatInt(to.y) + " " + describeColour(colour));
}

void FakeCanvas::FrameRect(const Rect &rect, Colour colour)
{
    calls.push_back("FrameRect " + describe(rect) + " " + describeColour(colour));
}

void FakeCanvas::Rectangle(const Rect &rect, PenColour pen, BrushColour brush)
{
    calls.push_back("Rectangle " + describe(rect) + " pen " + describePen(pen) + " brush "
                    + describePen(brush));
}

void FakeCanvas::RoundRect(const Rect &rect, Size ellipse, PenColour pen, BrushColour brush)
{
    calls.push_back("RoundRect " + describe(rect) + " " + formatInt(ellipse.cx) + "x"
                    + formatInt(ellipse.cy) + " pen " + describePen(pen) + " brush "
                    + describePen(brush));
}

void FakeCanvas::DrawImage(const CISImageEx &image, Point topLeft)
{
    calls.push_back("DrawImage " + formatInt(image.Width()) + "x" + formatInt(image.Height())
                    + " at " + formatInt(topLeft.x) + "," + formatInt(topLeft.y));
}

bool FakeCanvas::DrawThemeBackground(std::string_view themeClass, int part, int state,
                                     const Rect &rect)
{
    // A refusal leaves no entry, so the log then holds only what the caller draws instead.
    if (!m_themed)
        return false;
    calls.push_back("DrawThemeBackground " + std::string(themeClass) + " " + formatInt(part) + " "
                    + formatInt(state) + " " + describe(rect));
    return true;
}

std::unique_ptr<ScreenCanvas> FakeCanvas::CreateBufferedCanvas(const Rect &rect)
{
    calls.push_back("CreateBufferedCanvas " + describe(rect));
    return nullptr;
}

} // namespace pm::test
