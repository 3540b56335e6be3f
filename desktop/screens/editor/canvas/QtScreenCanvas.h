#pragma once

#include "desktop/screens/editor/canvas/QtTextMetrics.h"
#include "project/screens/drawing/ScreenCanvas.h"

#include <memory>

class QPainter;

namespace pm {

// The screens' canvas on a Qt painter: the model's drawing in the desktop's
// fonts (96 pixels per inch) with the Windows rules of pixels (a rectangle
// holds its left and top edges only, a line leaves out its end point).
class QtScreenCanvas : public ScreenCanvas
{
public:
    explicit QtScreenCanvas(QPainter &painter, std::shared_ptr<QtTextMetrics> metrics = nullptr);
    ~QtScreenCanvas() override;

    TextMetrics &Metrics() override { return *m_metrics; }
    void TextOut(int x, int y, std::string_view text) override;
    void FillSolidRect(const Rect &rect, Colour colour) override;
    void Line(Point from, Point to, Colour colour) override;
    void FrameRect(const Rect &rect, Colour colour) override;
    void Rectangle(const Rect &rect, PenColour pen, BrushColour brush) override;
    void RoundRect(const Rect &rect, Size ellipse, PenColour pen, BrushColour brush) override;
    // Shows the image's own rows (24 and 32 bits, 8 and 1 bit with their
    // palette) without copying them.
    void DrawImage(const CISImageEx &image, Point topLeft) override;
    bool DrawThemeBackground(std::string_view themeClass, int part, int state,
                             const Rect &rect) override;
    // A canvas over a drawing memory of `rect`, copied here when it goes.
    std::unique_ptr<ScreenCanvas> CreateBufferedCanvas(const Rect &rect) override;

    QPainter &Painter() { return m_painter; }
    const std::shared_ptr<QtTextMetrics> &SharedMetrics() const { return m_metrics; }

protected:
    void PaintTextLine(const DrawTextLine &line, const Rect &clip, std::uint32_t flags) override;

private:
    void drawRun(int x, int baseline, std::string_view text, std::uint32_t flags);

    QPainter &m_painter;
    std::shared_ptr<QtTextMetrics> m_metrics;
};

} // namespace pm
