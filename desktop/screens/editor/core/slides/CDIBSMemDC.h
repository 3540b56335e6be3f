#pragma once

#include "project/screens/drawing/ScreenGeometry.h"

#include <cstdint>
#include <vector>

namespace pm {

// The pixels of a flicker-free drawing: a 24-bit picture (blue, green, red,
// rows from the top, each row padded to a multiple of 4 bytes) covering a
// rectangle in the target's coordinates. What is drawn into it reaches the
// target when its canvas is destroyed. Callers hand pixels in and out as
// rows of red, green, blue (and alpha) from the top, without padding.
class CDIBSMemDC
{
public:
    explicit CDIBSMemDC(const Rect &rect);

    // The bytes of one row of a picture `width` pixels wide.
    static int RowLength(int width);

    // An empty rectangle gives no pixels.
    bool IsValid() const { return !m_pixels.empty(); }
    const Rect &GetRect() const { return m_rect; }
    int Width() const { return m_rect.width(); }
    int Height() const { return m_rect.height(); }
    int RowBytes() const { return m_rowLength; }
    std::uint8_t *Bits() { return m_pixels.data(); }
    const std::uint8_t *Bits() const { return m_pixels.data(); }
    void Fill(Colour colour);
    // The pixel at a point of the target's coordinates; 0 outside.
    Colour PixelAt(Point point) const;

    // Only the part of the buffer (placed at `at`) inside the covered
    // rectangle takes part; nothing to do counts as success. False for a
    // null buffer.
    bool CopyToRGB(std::uint8_t *rgb, int width, int height, Point at) const;
    bool DrawRGB(const std::uint8_t *rgb, int width, int height, Point at);
    // Alpha 255 replaces a pixel; any other alpha a moves it towards the
    // source by a / 256.
    bool AlphaBlendRGBA(const std::uint8_t *rgba, int width, int height, Point at);
    // The same with every alpha scaled by opacity / 256 first (255: as
    // above; 0: nothing).
    bool AlphaBlendRGBAOpacity(const std::uint8_t *rgba, int width, int height, Point at,
                               int opacity);

private:
    // The part of a buffer at `at` inside the covered rectangle.
    Rect overlap(int width, int height, Point at) const;
    std::uint8_t *pixel(int x, int y);

    Rect m_rect;
    int m_rowLength = 0;
    std::vector<std::uint8_t> m_pixels;
};

// A canvas that draws into a CDIBSMemDC, so that a slide can be blended into
// what is already there.
class DibCanvas
{
public:
    virtual ~DibCanvas() = default;
    virtual CDIBSMemDC &Dib() = 0;
};

} // namespace pm
