/*
 * Keeps one decoded picture in m_image, with padded rows and blue first, and resizes, reduces or
 * draws it. LoadFile must succeed first; until then the operations return 1. Resize and
 * ReduceTo8Bits convert the picture to a PixelImage, work on that, and convert the result back
 * only once everything has succeeded. Draw reads m_image directly and changes nothing in it.
 */
#include "foundation/images/CBWVictorImage.h"

#include "foundation/images/ImageCodecs.h"
#include "foundation/images/ImageConvert.h"
#include "foundation/text/CaseFold.h"
#include "platform/HostFile.h"

#include <algorithm>
#include <string>
#include <sys/stat.h>

// The old picture is freed before anything is checked, so it is lost even when the new path turns
// out to be missing. The decoder is chosen by the extension alone, not by the file's contents.
int CBWVictorImage::LoadFile(const pm::HostPath &path)
{
    Free();
    struct stat info
    {};
    // Another user's link on the way is a file there that cannot be read.
    if (const pm::Status looked = pm::lookAtFile(path, info); !looked.ok())
        return pm::isRefusedLink(looked) ? pm::ImageCannotRead : 1;

    const std::string_view name = path.fileName();
    const std::size_t dot = name.rfind('.');
    // Only the part after the last dot counts, in any letter case. A name without a dot gives an
    // empty extension and ends in code 2.
    const std::string extension =
        dot == std::string_view::npos ? "" : pm::toUpperCase(name.substr(dot + 1));
    int type = TypeNone;
    if (extension == "BMP")
        type = TypeBmp;
    else if (extension == "JPG" || extension == "JPEG")
        type = TypeJpeg;
    else
        return 2;

    std::string bytes;
    if (!pm::readWholeFile(path, bytes, pm::kImageFileLimit).ok())
        return pm::ImageCannotRead;
    const pm::ByteView file(bytes.data(), bytes.size());
    const int code = type == TypeBmp ? pm::decodeBitmapImage(file, m_image)
                                     : pm::decodeJpegImage(file, m_image);
    // A decoder may have filled part of m_image before failing, so it is emptied again. m_loaded
    // and m_type are set only after success.
    if (code != 0) {
        Free();
        return code;
    }
    m_loaded = true;
    m_type = type;
    return 0;
}

void CBWVictorImage::Free()
{
    m_image = pm::DecodedImage();
    m_loaded = false;
    m_type = TypeNone;
}

namespace {

// The pixel operations work on unpadded rows, red first.
int toPixelImage(const pm::DecodedImage &decoded, pm::PixelImage &image)
{
    // The alpha of 0 goes no further than the operation: toDecodedImage copies back only red,
    // green and blue.
    return pm::pixelImageFromDecoded(decoded, image, 0);
}

void toDecodedImage(const pm::PixelImage &image, pm::DecodedImage &decoded)
{
    decoded = pm::DecodedImage();
    decoded.width = image.width;
    decoded.height = image.height;
    decoded.bitsPerPixel = static_cast<std::uint16_t>(image.bits);
    // Rounds up to a multiple of four by clearing the low two bits: 15 bytes become 18 and then
    // 16.
    decoded.stride = (image.rowBytes() + 3) & ~3u;
    decoded.pixels.assign(std::size_t(decoded.stride) * image.height, 0);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        const std::uint8_t *source = image.row(y);
        std::uint8_t *target = decoded.pixels.data() + std::size_t(y) * decoded.stride;
        if (image.bits == 24) {
            for (std::uint32_t x = 0; x < image.width; ++x) {
                target[3 * x] = source[3 * x + 2];
                target[3 * x + 1] = source[3 * x + 1];
                target[3 * x + 2] = source[3 * x];
            }
        } else {
            std::copy(source, source + image.rowBytes(), target);
        }
    }
    if (image.bits <= 8) {
        // Never more entries than the depth can index: 2 at 1 bit, 256 at 8.
        const std::uint32_t colors = std::min(image.colorCount, 1u << image.bits);
        for (std::uint32_t i = 0; i < colors; ++i)
            decoded.palette.push_back(
                {image.palette[i].red, image.palette[i].green, image.palette[i].blue});
    }
}

// The colour of pixel x of a loaded row.
pm::ImageColor pixelColor(const pm::DecodedImage &image, const std::uint8_t *row, std::uint32_t x)
{
    std::uint32_t index = 0;
    switch (image.bitsPerPixel) {
    case 24:
        return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
    case 1:
        // The leftmost pixel sits in the highest bit: x = 10 is in byte 1, shifted right by 7 - 2
        // = 5.
        index = (row[x / 8] >> (7 - x % 8)) & 1u;
        break;
    default:
        index = row[x];
    }
    // An index past the end of the palette gives a default colour instead of reading outside it.
    return index < image.palette.size() ? image.palette[index] : pm::ImageColor{};
}

} // namespace

int CBWVictorImage::Resize(std::uint32_t width, std::uint32_t height)
{
    if (!m_loaded)
        return 1;
    if (width == m_image.width && height == m_image.height)
        return 0;
    pm::PixelImage source;
    if (int code = toPixelImage(m_image, source))
        return code;
    pm::PixelImage resized;
    if (int code = pm::resizePixelImage(source, resized, width, height, false))
        return code;
    // The first change to m_image; every return above leaves the picture as it was.
    toDecodedImage(resized, m_image);
    return 0;
}

int CBWVictorImage::ReduceTo8Bits()
{
    if (!m_loaded)
        return 1;
    pm::PixelImage source;
    if (int code = toPixelImage(m_image, source))
        return code;
    pm::PixelImage reduced;
    if (int code = pm::convertTo8Bit(source, reduced, nullptr, 0))
        return code;
    toDecodedImage(reduced, m_image);
    return 0;
}

// The window is only tested for being there; all drawing goes through the context.
int CBWVictorImage::Draw(const pm::ImageWindow *window, pm::ImageDeviceContext *context,
                         std::int32_t x, std::int32_t y, const pm::ImageArea &area)
{
    if (!m_loaded)
        return 1;
    if (window == nullptr || !window->isWindow())
        return 2;
    if (context == nullptr)
        return 3;
    // Clips in 64 bits, where the signed area and the unsigned picture size compare correctly and
    // the differences below cannot overflow.
    const std::int64_t left = std::max<std::int64_t>(area.left, 0);
    const std::int64_t top = std::max<std::int64_t>(area.top, 0);
    const std::int64_t right = std::min<std::int64_t>(area.right, m_image.width);
    const std::int64_t bottom = std::min<std::int64_t>(area.bottom, m_image.height);
    if (left >= right || top >= bottom)
        return pm::ImageCodeBadParam;

    const bool paletted = m_image.bitsPerPixel <= 8;
    // Selected before the first row and deleted after the last; no return lies between, so the two
    // calls stay paired.
    if (paletted)
        context->selectPalette(m_image.palette);
    std::vector<pm::ImageColor> colors(std::size_t(right - left));
    for (std::int64_t row = top; row < bottom; ++row) {
        const std::uint8_t *pixels = m_image.pixels.data() + std::size_t(row) * m_image.stride;
        for (std::int64_t column = left; column < right; ++column)
            colors[std::size_t(column - left)] =
                pixelColor(m_image, pixels, std::uint32_t(column));
        // Clipped pixels still take up room: with area.left = -10 and x = 100, picture column 0 is
        // drawn at 110, so the visible part keeps its place.
        context->drawRow(std::int32_t(x + (left - area.left)),
                         std::int32_t(y + (row - area.top)), colors.data(), colors.size());
    }
    if (paletted)
        context->deletePalette();
    return 0;
}
