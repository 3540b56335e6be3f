/*
 * Works out how large rows and pixel blocks are, decides which sizes may be allocated, and makes
 * the empty images the decoders fill. Decoders ask imageSizeAllowed about a file's declared size,
 * then createPixelImage allocates the block. Both apply the same limits from the header.
 */
#include "foundation/images/PixelImage.h"

#include <new>

namespace pm {

std::uint32_t imageRowBytes(std::uint32_t width, std::uint32_t bits)
{
    switch (bits) {
    case 1:
        // Rounds up to whole bytes: 9 pixels take 2.
        return (width + 7) / 8;
    case 8:
        return width;
    case 24:
        return 3 * width;
    case 32:
        return 4 * width;
    default:
        return 0;
    }
}

std::uint64_t imageBufferSize(std::uint32_t width, std::uint32_t height, std::uint32_t bits)
{
    if (bits == 1)
        return std::uint64_t(height) * ((std::uint64_t(width) + 7) / 8);
    // Computed in 64 bits, as 65535 by 65535 pixels would overflow 32.
    return std::uint64_t(width) * (bits / 8) * height;
}

std::uint32_t PixelImage::rowBytes() const { return imageRowBytes(width, bits); }

bool imageSizeAllowed(std::uint64_t width, std::uint64_t height, std::uint32_t bits)
{
    if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide)
        return false;
    // Depths between the supported ones count as the next larger: 4 bits as 8, 16 as 24.
    const std::uint32_t rounded = bits <= 1 ? 1 : bits <= 8 ? 8 : bits <= 24 ? 24 : 32;
    return imageBufferSize(std::uint32_t(width), std::uint32_t(height), rounded) <=
           kMaxImageBytes;
}

int createPixelImage(PixelImage &image, std::uint32_t width, std::uint32_t height,
                     std::uint32_t bits)
{
    // Lets go of the old block first, so two large ones need not exist together.
    image.pixels.clear();
    image.pixels.shrink_to_fit();
    image.width = image.height = image.bits = image.colorCount = 0;
    const std::uint64_t bytes = imageBufferSize(width, height, bits);
    if (width > kMaxImageSide || height > kMaxImageSide || bytes > kMaxImageBytes)
        return ImageCodeNoMemory;
    try {
        image.pixels.assign(static_cast<std::size_t>(bytes), 0);
    } catch (const std::bad_alloc &) {
        return ImageCodeNoMemory;
    }
    // Set once the allocation has succeeded, so a failure leaves all sizes zero.
    image.width = width;
    image.height = height;
    image.bits = bits;
    image.colorCount = bits <= 8 ? 1u << bits : 0;
    return ImageCodeOk;
}

void setGreyRamp(PixelImage &image)
{
    for (unsigned i = 0; i < 256; ++i) {
        const auto v = static_cast<std::uint8_t>(i);
        image.palette[i] = {v, v, v, v};
    }
    image.colorCount = 256;
}

} // namespace pm
