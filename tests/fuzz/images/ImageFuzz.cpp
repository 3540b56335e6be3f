// Feeds arbitrary bytes to the image file readers of one family (chosen when
// the target is built): detection, decoding at every depth the formats have,
// and, for small pictures, writing them back and reading the result again.
#include "foundation/images/ImageFiles.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

#if defined(IMAGE_FUZZ_OWN)
const std::uint32_t kTypes[] = {ImageTypeBmp,  ImageTypeBmp8,  ImageTypeBmp1,
                                ImageTypePcx,  ImageTypePcx8,  ImageTypeTga,
                                ImageTypeTga8, ImageTypePsd,   ImageTypePsd8,
                                ImageTypeWbmp};
#elif defined(IMAGE_FUZZ_PNG)
const std::uint32_t kTypes[] = {ImageTypePng, ImageTypePng8, ImageTypePng1};
#elif defined(IMAGE_FUZZ_JPEG)
const std::uint32_t kTypes[] = {ImageTypeJpeg, ImageTypeJpegGrey};
#elif defined(IMAGE_FUZZ_GIF)
const std::uint32_t kTypes[] = {ImageTypeGif};
#elif defined(IMAGE_FUZZ_TIFF)
const std::uint32_t kTypes[] = {ImageTypeTiff, ImageTypeTiff8, ImageTypeTiff1};
#endif

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const pm::ByteView file(data, size);
    (void)pm::detectImageType(file, "picture.tga");
    for (const std::uint32_t type : kTypes) {
        pm::PixelImage image;
        pm::ImageReadResult result;
        if (pm::readImageData(file, type, 0, image, result) != 0)
            continue;
        // Writing back costs time in proportion to the picture only.
        if (std::uint64_t(image.width) * image.height > (1u << 16))
            continue;
        std::string written;
        if (pm::encodeImageData(image, type, pm::ImageWriteOptions(), written) == 0) {
            pm::PixelImage again;
            (void)pm::readImageData(pm::ByteView(written.data(), written.size()), type, 0, again,
                                    result);
        }
    }
    return 0;
}
