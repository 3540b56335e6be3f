/*
 * Keeps a rectangle of 24-bit pixels in memory and copies or blends callers' buffers into and out
 * of it. Each transfer clips the buffer to the covered rectangle in target coordinates, then turns
 * every shared point into two offsets: one from the rectangle's corner with padded rows, one from
 * the buffer's corner without padding. Colour bytes are swapped on the way, since rows here start
 * with blue and the callers' with red.
 */
#include "desktop/screens/editor/core/slides/CDIBSMemDC.h"

#include <algorithm>

namespace pm {

CDIBSMemDC::CDIBSMemDC(const Rect &rect) : m_rect(rect)
{
    // Leaves the row length 0 and the pixels empty, which is how IsValid tells this case.
    if (rect.isEmpty())
        return;
    m_rowLength = RowLength(rect.width());
    m_pixels.assign(
        static_cast<std::size_t>(m_rowLength) * static_cast<std::size_t>(rect.height()), 0);
}

int CDIBSMemDC::RowLength(int width)
{
    if (width <= 0)
        return 0;
    // Adding 31 bits and then clearing the low two bits of the byte count rounds up to a multiple
    // of 4: width 5 gives 151 / 8 = 18, then 16 for its 15 colour bytes. The sum is 64-bit because
    // width * 24 can exceed an int.
    const std::int64_t bytes = (std::int64_t{width} * 24 + 31) / 8;
    return static_cast<int>(bytes & ~std::int64_t{3});
}

void CDIBSMemDC::Fill(Colour colour)
{
    for (int y = 0; y < Height(); ++y) {
        for (int x = 0; x < Width(); ++x) {
            std::uint8_t *p = pixel(x, y);
            // Colour holds red in its lowest byte and blue in bits 16 to 23. Row padding is not
            // written.
            p[0] = static_cast<std::uint8_t>((colour >> 16) & 0xFF);
            p[1] = static_cast<std::uint8_t>((colour >> 8) & 0xFF);
            p[2] = static_cast<std::uint8_t>(colour & 0xFF);
        }
    }
}

std::uint8_t *CDIBSMemDC::pixel(int x, int y)
{
    // Takes coordinates relative to the rectangle's corner and checks no range, so callers must
    // clip first.
    return m_pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_rowLength) +
           static_cast<std::size_t>(x) * 3;
}

Colour CDIBSMemDC::PixelAt(Point point) const
{
    const int x = point.x - m_rect.left;
    const int y = point.y - m_rect.top;
    if (!IsValid() || x < 0 || y < 0 || x >= Width() || y >= Height())
        return 0;
    // The cast only reaches the non-const pixel(); nothing is written through it.
    const std::uint8_t *p = const_cast<CDIBSMemDC *>(this)->pixel(x, y);
    return rgb(p[2], p[1], p[0]);
}

Rect CDIBSMemDC::overlap(int width, int height, Point at) const
{
    const Rect buffer = Rect::fromExtent(at.x, at.y, width, height);
    // A buffer 10 wide placed at x -4 over a rectangle from 0 to 100 shares x 0 up to, but not
    // including, 6.
    const Rect r{std::max(buffer.left, m_rect.left), std::max(buffer.top, m_rect.top),
                 std::min(buffer.right, m_rect.right), std::min(buffer.bottom, m_rect.bottom)};
    return r.isEmpty() ? Rect{} : r;
}

bool CDIBSMemDC::CopyToRGB(std::uint8_t *rgbBuffer, int width, int height, Point at) const
{
    if (!rgbBuffer)
        return false;
    // Without pixels, only an empty rectangle counts as success.
    if (!IsValid())
        return m_rect.isEmpty();
    const Rect r = overlap(width, height, at);
    auto *self = const_cast<CDIBSMemDC *>(this);
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            const std::uint8_t *s = self->pixel(x - m_rect.left, y - m_rect.top);
            // The buffer must hold width * height * 3 bytes, as its rows follow each other
            // directly.
            std::uint8_t *d =
                rgbBuffer + (static_cast<std::size_t>(y - at.y) * static_cast<std::size_t>(width) +
                             static_cast<std::size_t>(x - at.x)) *
                                3;
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
        }
    }
    return true;
}

bool CDIBSMemDC::DrawRGB(const std::uint8_t *rgbBuffer, int width, int height, Point at)
{
    if (!rgbBuffer)
        return false;
    if (!IsValid())
        return m_rect.isEmpty();
    const Rect r = overlap(width, height, at);
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            const std::uint8_t *s =
                rgbBuffer + (static_cast<std::size_t>(y - at.y) * static_cast<std::size_t>(width) +
                             static_cast<std::size_t>(x - at.x)) *
                                3;
            std::uint8_t *d = pixel(x - m_rect.left, y - m_rect.top);
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
        }
    }
    return true;
}

bool CDIBSMemDC::AlphaBlendRGBA(const std::uint8_t *rgba, int width, int height, Point at)
{
    // Opacity 255 skips the scaling, so each pixel's alpha is used unchanged.
    return AlphaBlendRGBAOpacity(rgba, width, height, at, 255);
}

bool CDIBSMemDC::AlphaBlendRGBAOpacity(const std::uint8_t *rgba, int width, int height, Point at,
                                       int opacity)
{
    if (!rgba)
        return false;
    // Comes after the null check, so a null buffer fails even at opacity 0.
    if (opacity <= 0)
        return true;
    if (!IsValid())
        return m_rect.isEmpty();
    const Rect r = overlap(width, height, at);
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            const std::uint8_t *s =
                rgba + (static_cast<std::size_t>(y - at.y) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(x - at.x)) *
                           4;
            int alpha = s[3];
            // Opacity 128 turns alpha 255 into 127. Opacity 255 must not come here: 255 * 255 >> 8
            // is 254, and opaque pixels would miss the plain copy below.
            if (opacity < 255)
                alpha = (alpha * opacity) >> 8;
            std::uint8_t *d = pixel(x - m_rect.left, y - m_rect.top);
            // Copied directly because the blend divides by 256 and would fall short: from 0
            // towards 255 it reaches only 254.
            if (alpha == 255) {
                d[0] = s[2];
                d[1] = s[1];
                d[2] = s[0];
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                const int dst = d[c];
                const int src = s[2 - c];
                // The difference may be negative and the shift rounds down: from 200 towards 100
                // at alpha 128, -12800 >> 8 is -50, giving 150. The result stays between the old
                // value and the source, so the narrowing loses nothing.
                d[c] = static_cast<std::uint8_t>(dst + (((src - dst) * alpha) >> 8));
            }
        }
    }
    return true;
}

} // namespace pm
