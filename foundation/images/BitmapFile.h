#pragma once

#include "platform/Status.h"
#include "platform/ByteView.h"

#include <cstdint>

namespace pm {

// The headers of a Windows bitmap file, checked against the file: every size,
// count and offset below lies inside it.
struct BitmapInfo
{
    std::uint32_t headerSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0; // negative: rows stored top-down
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;  // as stored
    std::uint32_t colorsUsed = 0; // as stored
    std::uint32_t colorCount = 0; // colours in the table
    std::uint32_t rows = 0;
    std::uint32_t stride = 0;           // bytes per stored row of an uncompressed image
    std::uint64_t pixelBytes = 0;       // bytes of pixel data the image needs
    std::uint64_t colorsOffset = 0;     // offsets count from the end of the 14-byte file header
    std::uint64_t packedBitsOffset = 0; // right after the header, masks and colours
    std::uint64_t fileBitsOffset = 0;   // where the file header says the pixels are
};

enum BitmapCompression : std::uint32_t {
    BitmapRgb = 0,
    BitmapRle8 = 1,
    BitmapRle4 = 2,
    BitmapBitFields = 3,
};

// Checks the file header ("BM"), the information header (40 bytes or longer),
// the depth and compression, and that the colour table and the pixel data fit
// in the file. A failure's text says what is wrong.
[[nodiscard]] Status readBitmapInfo(ByteView file, BitmapInfo &info);

} // namespace pm
