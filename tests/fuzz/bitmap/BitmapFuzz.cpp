// Feeds arbitrary bytes to the bitmap loaders: the header checks, the pixel
// decoding of every depth and compression, and the in-memory bitmap's palette.
#include "foundation/images/BitmapFile.h"
#include "foundation/images/ImageDecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const pm::ByteView file(data, size);
    pm::BitmapInfo info;
    if (pm::readBitmapInfo(file, info).ok()) {
        // What the in-memory bitmap reads: every colour and the last pixel byte.
        const pm::ByteView block = file.from(14);
        unsigned sum = 0;
        for (std::uint32_t i = 0; i < info.colorCount && i < 256; ++i)
            sum += *block.u8(info.colorsOffset + 4ull * i + 2);
        if (info.pixelBytes > 0)
            sum += *block.u8(info.packedBitsOffset + info.pixelBytes - 1);
        (void)sum;
        // Huge pictures from a few run-length bytes only cost time here: the
        // refusal of images above the loader's limit has its own test.
        if (std::uint64_t(info.width) * info.rows > (4u << 20))
            return 0;
    }
    pm::DecodedImage image;
    (void)pm::decodeBitmapImage(file, image);
    return 0;
}
