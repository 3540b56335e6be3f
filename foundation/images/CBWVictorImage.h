#pragma once

#include "foundation/images/ImageDecoder.h"

#include <cstdint>
#include <string_view>

// A BMP or JPEG picture loaded into memory, chosen by the file's extension.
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
    int LoadFile(std::string_view hostPath);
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
