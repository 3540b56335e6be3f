#pragma once

#include "foundation/images/ImageDecoder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pm {

// A rectangle of a picture in its own pixels: left and top inside, right and
// bottom just outside.
struct ImageArea
{
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// The window a picture is shown in. A window that has been closed is no
// window any more, and nothing is drawn for it.
class ImageWindow
{
public:
    virtual ~ImageWindow() = default;
    virtual bool isWindow() const = 0;
};

// What a picture is drawn into: the desktop's painter of a window, or a
// buffer of pixels.
class ImageDeviceContext
{
public:
    virtual ~ImageDeviceContext() = default;

    // The palette a palette picture brings for one display: selected before
    // its rows are drawn and deleted once they are.
    virtual void selectPalette(const std::vector<ImageColor> &palette) { (void)palette; }
    virtual void deletePalette() {}
    // One row of colours, left to right, from (x, y) of the surface; the
    // surface clips what lies outside it.
    virtual void drawRow(std::int32_t x, std::int32_t y, const ImageColor *colors,
                         std::size_t count) = 0;
};

} // namespace pm
