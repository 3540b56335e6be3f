#pragma once

#include "platform/Paths.h"
#include "project/screens/drawing/ScreenGeometry.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pm {
class ScreenCanvas;
}

// The program's image object. Results are the image codes: 0 success, 1 out of
// memory, 5 no image loaded or a bad argument, otherwise the code of the file
// format (GetImageErrorText gives their texts).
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
    // Rows of pixels from the top, without padding: 24 bits red, green, blue,
    // 32 bits red, green, blue, alpha, 1 and 8 bits palette indexes. Null when
    // not loaded.
    virtual std::uint8_t *PixelData() = 0;
    // The format code of the file the image was read from (22 when none).
    virtual int GetFormat() const = 0;

    // Reads a file of this machine, named as it stands; format 22 detects it
    // from the data.
    virtual int LoadFile(const pm::HostPath &path, int format, int page) = 0;
    // Reads an image file held in memory; its file name becomes "memory".
    virtual int LoadMemory(const void *data, std::size_t size, int format, int page) = 0;
    // Writes the image as a file of that format (22: from the name's
    // extension). A failed save leaves an existing file as it was.
    virtual int SaveFile(const pm::HostPath &path, int format) = 0;
    // Releases the image and allocates an empty one of that size and depth.
    virtual int Create(int width, int height, int bitsPerPixel) = 0;
    // Releases the image and makes it an exact copy of `source`.
    virtual int Copy(const CISImageEx &source) = 0;
    // Crops to the rectangle (its edges put in order and clipped to the image).
    virtual int Crop(const pm::Rect &rect) = 0;
    // Makes the image 24 bits (red, green, blue); nothing when it already is.
    virtual int ConvertTo24Bit() = 0;
    // Draws the image unscaled with its top-left corner at the point.
    virtual int Draw(pm::ScreenCanvas &canvas, pm::Point topLeft) const = 0;
    // Frees the pixel data.
    virtual void Release() = 0;
};
