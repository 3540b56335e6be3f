#pragma once

#include "foundation/images/ImageDecoder.h"
#include "foundation/images/ImageDevice.h"
#include "platform/Paths.h"

#include <cstdint>
#include <string_view>

// A BMP or JPEG picture loaded into memory, chosen by the file's extension,
// that can be resized, reduced to 256 colours and drawn.
class CBWVictorImage
{
public:
    enum Type {
        TypeNone = 0,
        TypeBmp = 1,
        TypeJpeg = 2,
    };

    CBWVictorImage() = default;
    virtual ~CBWVictorImage() = default;

    // 0 on success; 1 when the path is empty or does not exist; 2 when the
    // extension is neither "BMP", "JPG" nor "JPEG"; else the loader's code
    // (pm::ImageError). Any failure leaves the object empty.
    int LoadFile(const pm::HostPath &path);
    // 1 when nothing is loaded; 0 when the picture already has that size;
    // else the resampler's code (pm::ImageCode), the picture unchanged on a
    // failure. Colour pictures are interpolated, palette pictures take the
    // nearest pixel.
    int Resize(std::uint32_t width, std::uint32_t height);
    // 1 when nothing is loaded; else 0 with the picture in 8 bits over a
    // palette of its own colours (the best 256 when it has more), or the
    // conversion's code with the picture unchanged.
    int ReduceTo8Bits();
    // Draws the part of the picture inside `area` (its own pixels, clipped to
    // it) with its top-left corner at (x, y) of the context. 1 when nothing is
    // loaded, 2 when the window is missing or no window any more, 3 when the
    // context is missing; else 0, or pm::ImageCodeBadParam when the area
    // holds no pixel of the picture. A palette picture's palette is selected
    // into the context for the display and deleted after it.
    int Draw(const pm::ImageWindow *window, pm::ImageDeviceContext *context, std::int32_t x,
             std::int32_t y, const pm::ImageArea &area);
    void Free();

    bool IsLoaded() const { return m_loaded; }
    int GetType() const { return m_type; }
    std::uint32_t GetWidth() const { return m_image.width; }
    std::uint32_t GetHeight() const { return m_image.height; }
    std::uint32_t GetBitsPerPixel() const { return m_image.bitsPerPixel; }
    const pm::DecodedImage &GetImage() const { return m_image; }

private:
    pm::DecodedImage m_image;
    bool m_loaded = false;
    int m_type = TypeNone;
};
