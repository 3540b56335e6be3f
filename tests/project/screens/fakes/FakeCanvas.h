#pragma once

#include "project/screens/drawing/ScreenCanvas.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace pm::test {

// Text metrics without fonts: every character (not byte) is `charWidth`
// pixels wide, bold ones (weight 700 and more) one pixel wider, and a line is
// `lineHeight` pixels high whatever the font.
class FakeTextMetrics : public TextMetrics
{
public:
    explicit FakeTextMetrics(int charWidth = 6, int lineHeight = 13)
        : m_charWidth(charWidth), m_lineHeight(lineHeight)
    {
    }

    int textWidth(const LogFont &font, std::string_view text) override;
    int lineHeight(const LogFont &) override { return m_lineHeight; }
    int averageCharWidth(const LogFont &) override { return m_charWidth; }

    int m_charWidth;
    int m_lineHeight;
};

// A canvas that paints nothing and writes one line per call into `calls`, so
// tests compare what a screen draws. Colours are written as #rrggbb,
// rectangles as (left,top,right,bottom).
class FakeCanvas : public ScreenCanvas
{
public:
    explicit FakeCanvas(std::shared_ptr<TextMetrics> metrics = nullptr);

    TextMetrics &Metrics() override { return *m_metrics; }
    int DrawText(std::string_view text, Rect &rect, std::uint32_t flags) override;
    void TextOut(int x, int y, std::string_view text) override;
    void FillSolidRect(const Rect &rect, Colour colour) override;
    void Line(Point from, Point to, Colour colour) override;
    void FrameRect(const Rect &rect, Colour colour) override;
    void Rectangle(const Rect &rect, PenColour pen, BrushColour brush) override;
    void RoundRect(const Rect &rect, Size ellipse, PenColour pen, BrushColour brush) override;
    void DrawImage(const CISImageEx &image, Point topLeft) override;
    bool DrawThemeBackground(std::string_view themeClass, int part, int state,
                             const Rect &rect) override;
    std::unique_ptr<ScreenCanvas> CreateBufferedCanvas(const Rect &rect) override;

    // Visual styles are off unless a test turns them on.
    bool m_themed = false;
    std::vector<std::string> calls;

protected:
    void PaintTextLine(const DrawTextLine &line, const Rect &clip, std::uint32_t flags) override;

private:
    std::shared_ptr<TextMetrics> m_metrics;
};

std::string describe(const Rect &rect);
std::string describeColour(Colour colour);

} // namespace pm::test

namespace pm {

// Readable values in test failures.
inline void PrintTo(const Rect &rect, std::ostream *out)
{
    *out << test::describe(rect);
}
inline void PrintTo(const Point &p, std::ostream *out)
{
    *out << "(" << p.x << "," << p.y << ")";
}
inline void PrintTo(const Size &s, std::ostream *out)
{
    *out << s.cx << "x" << s.cy;
}

} // namespace pm
