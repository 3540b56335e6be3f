#pragma once

#include "foundation/images/ImageCodecs.h"
#include "foundation/images/PixelImage.h"
#include "platform/ByteView.h"

#include <cstdint>
#include <vector>

namespace pm {

// Codes of the image loader, besides 0 for success. They are negative so that
// they never meet the small positive codes of the image classes themselves.
enum ImageError : int {
    ImageCannotRead = -3,  // the file could not be read
    ImageDamaged = -4,     // not a file of that kind, or damaged
    ImageUnsupported = -5, // a valid file of a kind the loader does not take
    ImageTooLarge = -6,    // larger than the loader keeps in memory
    ImageStopped = -7,     // a stop ended the decode
};

struct ImageColor
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// A decoded image: rows from the top, each padded to 32 bits; 1 and 8 bits per
// pixel index the palette, 24 bits hold blue, green, red.
struct DecodedImage
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t bitsPerPixel = 0;
    std::uint32_t stride = 0;
    std::vector<ImageColor> palette;
    std::vector<std::uint8_t> pixels;
};

// A Windows bitmap file: 1 bit stays 1 bit, 4 and 8 bits become 8 bits, 16, 24
// and 32 bits become 24 bits. Uncompressed, run-length and bit-field images.
// A stop is looked at between rows.
int decodeBitmapImage(ByteView file, DecodedImage &image, const ImageStopCheck &stop = {});
// A JPEG file: grey images become 8 bits with a grey palette, colour ones 24 bits.
int decodeJpegImage(ByteView file, DecodedImage &image);

} // namespace pm
