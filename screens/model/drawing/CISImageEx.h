#pragma once

#include "screens/model/drawing/ScreenGeometry.h"

#include <cstdint>
#include <string_view>

namespace pm {
class ScreenCanvas;
}

// The program's image object over the imaging kit. Results are the kit's
// codes: 0 success, 1 out of memory, 5 no image loaded.
class CISImageEx
{
public:
    enum Result : int { ResultOk = 0, ResultOutOfMemory = 1, ResultNoImage = 5 };
    // The format code the screens load their prepared images with.
    static constexpr int kFormatAuto = 22;

    virtual ~CISImageEx() = default;

    // An image is loaded while its pixel buffer exists.
    virtual bool IsLoaded() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual int BitsPerPixel() const = 0;
    // Rows of pixels, bottom-up as the kit keeps them; null when not loaded.
    virtual std::uint8_t *PixelData() = 0;

    virtual int LoadFile(std::string_view path, int format, int flags) = 0;
    // Releases the image and allocates an empty one of that size and depth.
    virtual int Create(int width, int height, int bitsPerPixel) = 0;
    // Releases the image and makes it an exact copy of `source`.
    virtual int Copy(const CISImageEx &source) = 0;
    // Crops to the rectangle (its edges put in order first).
    virtual int Crop(const pm::Rect &rect) = 0;
    // Draws the image unscaled with its top-left corner at the point.
    virtual int Draw(pm::ScreenCanvas &canvas, pm::Point topLeft) const = 0;
    // Frees the pixel data.
    virtual void Release() = 0;
};
