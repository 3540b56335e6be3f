/*
 * Builds a bitmap file in one string: the headers and colour table are written at fixed offsets
 * into a zero-filled prefix, then the caller's rows are appended unchanged. The put helpers
 * overwrite bytes and never grow the string, so the prefix gets its full size first. Fields not
 * written stay zero.
 */
#include "foundation/images/BitmapWriter.h"

namespace pm {

namespace {

void put16(std::string &out, std::size_t at, std::uint32_t value)
{
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string &out, std::size_t at, std::uint32_t value)
{
    put16(out, at, value & 0xFFFF);
    put16(out, at + 2, value >> 16);
}

} // namespace

std::uint32_t bitmapStride(std::int32_t width, std::uint16_t bitCount)
{
    // A 1-bit row of 33 pixels needs two 32-bit units: (33 + 31) / 32 * 4 = 8 bytes.
    return (static_cast<std::uint32_t>(width) * bitCount + 31) / 32 * 4;
}

std::string writeBitmapFile(const BitmapLayout &layout, std::string_view pixels)
{
    const auto colors = static_cast<std::uint32_t>(layout.colors.size());
    const std::uint32_t bitsOffset = 14 + 40 + 4 * colors;
    const auto pixelBytes = static_cast<std::uint32_t>(pixels.size());

    std::string file(bitsOffset, '\0');
    file[0] = 'B';
    file[1] = 'M';
    put32(file, 2, bitsOffset + pixelBytes);
    put32(file, 10, bitsOffset);
    put32(file, 14, 40);
    put32(file, 18, static_cast<std::uint32_t>(layout.width));
    put32(file, 22, static_cast<std::uint32_t>(layout.height));
    put16(file, 26, 1);
    put16(file, 28, layout.bitCount);
    put32(file, 30, layout.compression);
    put32(file, 34, layout.storeImageSize ? pixelBytes : 0);
    put32(file, 38, static_cast<std::uint32_t>(layout.pixelsPerMeter));
    put32(file, 42, static_cast<std::uint32_t>(layout.pixelsPerMeterY < 0 ? layout.pixelsPerMeter
                                                                         : layout.pixelsPerMeterY));
    put32(file, 46, layout.colorsUsed);
    // Written low byte first, 0x00RRGGBB lands as blue, green, red and a zero byte, the order the
    // file's table uses.
    for (std::uint32_t i = 0; i < colors; ++i)
        put32(file, 54 + 4 * std::size_t(i), layout.colors[i] & 0xFFFFFF);
    file.append(pixels);
    return file;
}

} // namespace pm
