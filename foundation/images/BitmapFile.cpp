/*
 * Checks the headers of a bitmap held in memory and fills the BitmapInfo that the BMP codec and
 * CDib take their sizes and offsets from. The checks run from the outside in: signature, header
 * length, dimensions, depth with compression, colour table, row length, pixel data. Each step
 * relies on the ones before it, so their order matters. Counts are multiplied and added in 64
 * bits, so a huge value cannot wrap round and pass a bounds check.
 */
#include "foundation/images/BitmapFile.h"

#include <cstdlib>

namespace pm {

Status readBitmapInfo(ByteView file, BitmapInfo &info)
{
    info = BitmapInfo();
    // The four bytes at 14 must exist before the header size is read from them; the other fields
    // wait until that size is checked.
    if (!file.startsWith(0, "BM") || !file.holds(14, 4))
        return Status::failure("The file does not start with a bitmap header.");
    const ByteView block = file.from(14);
    info.headerSize = *block.u32(0);
    // The fields read here are those of the 40-byte header; the older 12-byte
    // form does not have them.
    if (info.headerSize < 40 || !block.holds(0, info.headerSize))
        return Status::failure("The bitmap's information header has an impossible size.");
    info.width = static_cast<std::int32_t>(*block.u32(4));
    info.height = static_cast<std::int32_t>(*block.u32(8));
    info.bitCount = *block.u16(14);
    info.compression = *block.u32(16);
    info.sizeImage = *block.u32(20);
    info.colorsUsed = *block.u32(32);
    // INT32_MIN has no positive counterpart, so std::abs below could not represent its row count.
    if (info.width <= 0 || info.height == 0 || info.height == INT32_MIN)
        return Status::failure("The bitmap's width or height is impossible.");
    info.rows = static_cast<std::uint32_t>(std::abs(info.height));

    switch (info.bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return Status::failure("The bitmap's colour depth is unknown.");
    }
    const bool compressed = info.compression == BitmapRle8 || info.compression == BitmapRle4;
    const bool fits =
        info.compression == BitmapRgb || (info.compression == BitmapRle8 && info.bitCount == 8) ||
        (info.compression == BitmapRle4 && info.bitCount == 4) ||
        (info.compression == BitmapBitFields && (info.bitCount == 16 || info.bitCount == 32));
    if (!fits || (compressed && info.height < 0))
        return Status::failure("The bitmap's compression is unknown or does not fit its depth.");

    // A stored 0 means a full table: 256 entries at 8 bits, none at 24. Any other count is taken
    // as it stands, even above 256, as long as the file holds it.
    info.colorCount =
        info.colorsUsed ? info.colorsUsed : (info.bitCount <= 8 ? 1u << info.bitCount : 0u);
    // With the 40-byte header, the three colour masks follow it before any colours.
    const std::uint64_t masks =
        info.compression == BitmapBitFields && info.headerSize == 40 ? 12 : 0;
    info.colorsOffset = info.headerSize + masks;
    if (!block.holds(info.colorsOffset, 4ull * info.colorCount))
        return Status::failure("The bitmap's colour table runs past the end of the file.");
    info.packedBitsOffset = info.colorsOffset + 4ull * info.colorCount;

    // Rounds the row's bits up to whole 32-bit units: width 5 at 24 bits is 120 bits, and 151 / 32
    // * 4 gives 16 bytes.
    const std::uint64_t stride = (std::uint64_t(info.width) * info.bitCount + 31) / 32 * 4;
    if (stride > UINT32_MAX)
        return Status::failure("The bitmap's width is impossible.");
    info.stride = static_cast<std::uint32_t>(stride);
    info.pixelBytes = compressed ? info.sizeImage : stride * info.rows;
    if (compressed && info.sizeImage == 0)
        return Status::failure("The compressed bitmap does not give the size of its data.");
    if (!block.holds(info.packedBitsOffset, info.pixelBytes))
        return Status::failure("The bitmap's pixel data runs past the end of the file.");

    // The file header's offset of the pixels, when it is sound; else the pixels
    // follow the colour table, as in a bitmap held in memory.
    const std::uint32_t declared = *file.u32(10);
    info.fileBitsOffset = info.packedBitsOffset;
    // With a 40-byte header and 256 colours the packed offset is 1064, so a declared offset below
    // 1078 would overlap the table and is ignored.
    if (declared >= 14 + info.packedBitsOffset && block.holds(declared - 14ull, info.pixelBytes))
        info.fileBitsOffset = declared - 14ull;
    return Status::success();
}

} // namespace pm
