#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// What the headers of a Windows bitmap file say about its pixels.
struct BitmapLayout
{
    std::int32_t width = 0;
    std::int32_t height = 0; // negative: rows stored top-down
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    // The colour table, each entry 0x00RRGGBB.
    std::vector<std::uint32_t> colors;
    // The stored "colours used" count; 0 with a full table.
    std::uint32_t colorsUsed = 0;
    // Whether the header states the size of the pixel data (0 is allowed for
    // uncompressed bitmaps).
    bool storeImageSize = true;
    // Pixels per metre across (3780 is 96 dots per inch).
    std::int32_t pixelsPerMeter = 3780;
    // The vertical value when it differs; -1 for the same as pixelsPerMeter.
    std::int32_t pixelsPerMeterY = -1;
};

// Bytes of one stored row: rows are padded to 32 bits.
std::uint32_t bitmapStride(std::int32_t width, std::uint16_t bitCount);

// A whole bitmap file: the 14-byte file header, the 40-byte information
// header, the colour table and `pixels` (the rows as stored, padded).
std::string writeBitmapFile(const BitmapLayout &layout, std::string_view pixels);

// A 24-bit bitmap of `width` x `height` pixels whose colour at (x, y), counted
// from the top-left corner, is `color(x, y)` as 0x00RRGGBB.
template <class ColorAt>
std::string writeBitmapFile24(std::int32_t width, std::int32_t height, ColorAt color)
{
    BitmapLayout layout;
    layout.width = width;
    layout.height = height;
    const std::uint32_t stride = bitmapStride(width, 24);
    std::string pixels(std::size_t(stride) * std::uint32_t(height), '\0');
    for (std::int32_t y = 0; y < height; ++y) {
        // Stored bottom-up.
        char *row = pixels.data() + std::size_t(stride) * std::uint32_t(height - 1 - y);
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint32_t rgb = color(x, y);
            row[3 * x] = static_cast<char>(rgb & 0xFF);
            row[3 * x + 1] = static_cast<char>((rgb >> 8) & 0xFF);
            row[3 * x + 2] = static_cast<char>((rgb >> 16) & 0xFF);
        }
    }
    return writeBitmapFile(layout, pixels);
}

} // namespace pm
