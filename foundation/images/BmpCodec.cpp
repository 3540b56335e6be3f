// Windows bitmap files: read through the bitmap loader, written here.
#include "foundation/images/ImageCodecs.h"

#include "foundation/images/BitmapFile.h"
#include "foundation/images/BitmapWriter.h"
#include "foundation/images/ImageDecoder.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace pm {

namespace {

// Limits the value to what a signed 32-bit header field holds, before the conversion, and drops
// the fraction: 2834.6 becomes 2834.
std::uint32_t perMetre(double value)
{
    return value <= 0 ? 0 : value >= 2147483647.0 ? 2147483647u : std::uint32_t(value);
}

} // namespace

// Reads the headers only, without decoding pixels, and leaves `info` untouched when they are
// refused. decodeBmpFile runs it first.
bool probeBmpFile(ByteView file, ImageFileInfo &info)
{
    BitmapInfo header;
    if (!readBitmapInfo(file, header).ok())
        return false;
    info.width = std::uint32_t(header.width);
    info.height = header.rows;
    info.bits = header.bitCount;
    const std::uint32_t x = file.u32(14 + 24).value_or(0), y = file.u32(14 + 28).value_or(0);
    // The header keeps pixels per metre; negative values mean nothing.
    const bool valid = x > 0 && x < 0x80000000u && y > 0 && y < 0x80000000u;
    // Both directions must be usable; if one is not, neither is kept.
    info.resolution = valid ? ImageResolution{double(x), double(y), 1} : ImageResolution{0, 0, 0};
    return true;
}

namespace {

// The loader's pixels become the image's in their own block, rows made
// unpadded and red first in place: a large bitmap is never held twice.
int takeDecodedPixels(DecodedImage &decoded, PixelImage &image)
{
    const std::uint32_t bits = decoded.bitsPerPixel;
    const std::uint32_t rowBytes = imageRowBytes(decoded.width, bits);
    const std::uint64_t bytes = imageBufferSize(decoded.width, decoded.height, bits);
    // Working in place needs a known depth, rows at least as long as the unpadded ones and a
    // buffer that holds them all. Anything else goes through the copying path, and its code is
    // passed on.
    if ((bits != 1 && bits != 8 && bits != 24) || decoded.stride < rowBytes ||
        decoded.pixels.size() < std::uint64_t(decoded.stride) * decoded.height ||
        decoded.width > kMaxImageSide || decoded.height > kMaxImageSide ||
        bytes > kMaxImageBytes)
        return pixelImageFromDecoded(decoded, image, 255);
    std::uint8_t *pixels = decoded.pixels.data();
    for (std::uint32_t y = 0; y < decoded.height; ++y) {
        // Each row moves down to its unpadded place, never over a row still to come.
        const std::uint8_t *source = pixels + std::size_t(y) * decoded.stride;
        // At width 5 and 24 bits the stride is 16 and the unpadded row 15, so row 2 moves from
        // byte 32 to byte 30. Going from the top down keeps each write behind the rows not yet
        // read.
        std::uint8_t *target = pixels + std::size_t(y) * rowBytes;
        if (bits == 24) {
            for (std::uint32_t x = 0; x < decoded.width; ++x) {
                // All three bytes are read before any is written, because source and target
                // overlap: in row 0 they are the same bytes, and a direct swap would lose one
                // colour.
                const std::uint8_t blue = source[3 * x], green = source[3 * x + 1],
                                   red = source[3 * x + 2];
                target[3 * x] = red;
                target[3 * x + 1] = green;
                target[3 * x + 2] = blue;
            }
        } else {
            // The two ranges can overlap, which memcpy does not allow.
            std::memmove(target, source, rowBytes);
        }
    }
    // Cuts off what the removed padding left at the end; shrinking keeps the same block, which is
    // then moved into the image.
    decoded.pixels.resize(static_cast<std::size_t>(bytes));
    image = PixelImage();
    image.pixels = std::move(decoded.pixels);
    image.width = decoded.width;
    image.height = decoded.height;
    image.bits = bits;
    const std::size_t colors = std::min<std::size_t>(decoded.palette.size(), 256);
    for (std::size_t i = 0; i < colors; ++i)
        image.palette[i] = {decoded.palette[i].blue, decoded.palette[i].green,
                            decoded.palette[i].red, 255};
    // A 24-bit image reports no colours, even when the file carried a table.
    image.colorCount = bits == 24 ? 0 : std::uint32_t(colors);
    return 0;
}

} // namespace

// Works in four steps: probe the headers, check the size, decode, then hand the pixels over. Once
// the probe has succeeded `info` stays filled, even if a later step fails.
int decodeBmpFile(ByteView file, PixelImage &image, ImageFileInfo &info,
                  const ImageStopCheck &stop)
{
    image = PixelImage();
    if (!probeBmpFile(file, info))
        return ImageCodeBadBmp;
    // Depth 1 stays 1, depths 4 and 8 count as 8, and 16, 24 and 32 count as 24. The size is
    // checked with this depth before the decoder is started.
    const std::uint32_t outBits = info.bits == 1 ? 1 : info.bits <= 8 ? 8 : 24;
    if (!imageSizeAllowed(info.width, info.height, outBits))
        return ImageCodeNoMemory;
    DecodedImage decoded;
    const int code = decodeBitmapImage(file, decoded, stop);
    if (code != 0)
        return code == ImageTooLarge  ? ImageCodeNoMemory
               : code == ImageStopped ? ImageCodeStopped
                                      : ImageCodeBadBmp;
    // Whatever code the handover fails with is reported as lack of memory.
    return takeDecodedPixels(decoded, image) ? ImageCodeNoMemory : ImageCodeOk;
}

// Copies the pixels and leaves `decoded` as it was, unlike takeDecodedPixels. The caller picks the
// alpha given to every palette entry: the BMP codec passes 255, CBWVictorImage passes 0.
int pixelImageFromDecoded(const DecodedImage &decoded, PixelImage &image,
                          std::uint8_t paletteAlpha)
{
    if (int code = createPixelImage(image, decoded.width, decoded.height, decoded.bitsPerPixel))
        return code;
    // The loader keeps blue first and pads its rows; the image does neither.
    const std::uint32_t rowBytes = image.rowBytes();
    for (std::uint32_t y = 0; y < image.height; ++y) {
        const std::uint8_t *source = decoded.pixels.data() + std::size_t(y) * decoded.stride;
        std::uint8_t *target = image.row(y);
        if (image.bits == 24) {
            for (std::uint32_t x = 0; x < image.width; ++x) {
                target[3 * x] = source[3 * x + 2];
                target[3 * x + 1] = source[3 * x + 1];
                target[3 * x + 2] = source[3 * x];
            }
        } else {
            std::copy(source, source + rowBytes, target);
        }
    }
    // At most 256 entries are copied; further colours of a longer table are dropped.
    const std::size_t colors = std::min<std::size_t>(decoded.palette.size(), 256);
    for (std::size_t i = 0; i < colors; ++i)
        image.palette[i] = {decoded.palette[i].blue, decoded.palette[i].green,
                            decoded.palette[i].red, paletteAlpha};
    image.colorCount = image.bits == 24 ? 0 : std::uint32_t(colors);
    return 0;
}

// Appends the file to `out` and keeps what is already there; a failure adds nothing.
int encodeBmpFile(const PixelImage &image, const ImageEncodeSettings &settings, std::string &out)
{
    if (image.empty() || (image.bits != 24 && image.bits != 8 && image.bits != 1))
        return ImageCodeBadParam;
    BitmapLayout layout;
    layout.width = std::int32_t(image.width);
    layout.height = std::int32_t(image.height); // rows from the bottom
    layout.bitCount = std::uint16_t(image.bits);
    layout.pixelsPerMeter = std::int32_t(perMetre(settings.resolution.x));
    // perMetre never exceeds the signed maximum, so this cast cannot turn negative. That matters
    // because the writer takes a negative vertical value to mean the horizontal one.
    layout.pixelsPerMeterY = std::int32_t(perMetre(settings.resolution.y));
    std::uint32_t colors = 0;
    if (image.bits == 1) {
        colors = 2;
    } else if (image.bits == 8) {
        // The table must cover every index the pixels use: with colorCount 10 and a pixel of value
        // 200, 201 entries are written.
        colors = std::clamp(image.colorCount, 1u, 256u);
        for (std::uint8_t v : image.pixels)
            colors = std::max(colors, std::uint32_t(v) + 1);
    }
    layout.colorsUsed = colors;
    const std::uint32_t stride = bitmapStride(layout.width, layout.bitCount);
    // The file header holds the total size in 32 bits. The sum, with 54 bytes for the two headers,
    // is made in 64 bits and checked before the rows are allocated.
    if (std::uint64_t(stride) * image.height + 54 + 4 * colors > 0xFFFFFFFFull)
        return ImageCodeBadParam;
    try {
        for (std::uint32_t i = 0; i < colors; ++i) {
            const PaletteEntry &e = image.palette[i];
            layout.colors.push_back(std::uint32_t(e.red) << 16 | std::uint32_t(e.green) << 8 |
                                    e.blue);
        }
        // Zero-filled, so the padding at the end of each row needs no writing of its own.
        std::string rows(std::size_t(stride) * image.height, '\0');
        for (std::uint32_t y = 0; y < image.height; ++y) {
            const std::uint8_t *source = image.row(y);
            // The image's top row goes last: with height 3, y = 0 fills stored row 2.
            char *row = rows.data() + std::size_t(stride) * (image.height - 1 - y);
            if (image.bits == 24) {
                for (std::uint32_t x = 0; x < image.width; ++x) {
                    row[3 * x] = char(source[3 * x + 2]);
                    row[3 * x + 1] = char(source[3 * x + 1]);
                    row[3 * x + 2] = char(source[3 * x]);
                }
            } else {
                std::copy(source, source + image.rowBytes(), row);
            }
        }
        out += writeBitmapFile(layout, rows);
    } catch (const std::bad_alloc &) {
        return ImageCodeNoMemory;
    }
    return ImageCodeOk;
}

} // namespace pm
