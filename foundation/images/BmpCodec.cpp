// Windows bitmap files: read through the bitmap loader, written here.
#include "foundation/images/ImageCodecs.h"

#include "foundation/images/BitmapFile.h"
#include "foundation/images/ImageDecoder.h"

#include <algorithm>
#include <new>

namespace pm {

namespace {

void putLe16(std::string &out, std::uint32_t v)
{
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8 & 0xFF));
}

void putLe32(std::string &out, std::uint32_t v)
{
    putLe16(out, v & 0xFFFF);
    putLe16(out, v >> 16);
}

std::uint32_t perMetre(double value)
{
    return value <= 0 ? 0 : value >= 2147483647.0 ? 2147483647u : std::uint32_t(value);
}

} // namespace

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
    info.resolution = valid ? ImageResolution{double(x), double(y), 1} : ImageResolution{0, 0, 0};
    return true;
}

int decodeBmpFile(ByteView file, PixelImage &image, ImageFileInfo &info)
{
    image = PixelImage();
    if (!probeBmpFile(file, info))
        return ImageCodeBadBmp;
    const std::uint32_t outBits = info.bits == 1 ? 1 : info.bits <= 8 ? 8 : 24;
    if (!imageSizeAllowed(info.width, info.height, outBits))
        return ImageCodeNoMemory;
    DecodedImage decoded;
    const int code = decodeBitmapImage(file, decoded);
    if (code != 0)
        return code == ImageTooLarge ? ImageCodeNoMemory : ImageCodeBadBmp;
    if (createPixelImage(image, decoded.width, decoded.height, decoded.bitsPerPixel))
        return ImageCodeNoMemory;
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
    const std::size_t colors = std::min<std::size_t>(decoded.palette.size(), 256);
    for (std::size_t i = 0; i < colors; ++i)
        image.palette[i] = {decoded.palette[i].blue, decoded.palette[i].green,
                            decoded.palette[i].red, 255};
    image.colorCount = image.bits == 24 ? 0 : std::uint32_t(colors);
    return ImageCodeOk;
}

int encodeBmpFile(const PixelImage &image, const ImageEncodeSettings &settings, std::string &out)
{
    if (image.empty() || (image.bits != 24 && image.bits != 8 && image.bits != 1))
        return ImageCodeBadParam;
    std::uint32_t colors = 0;
    if (image.bits == 1) {
        colors = 2;
    } else if (image.bits == 8) {
        colors = std::clamp(image.colorCount, 1u, 256u);
        for (std::uint8_t v : image.pixels)
            colors = std::max(colors, std::uint32_t(v) + 1);
    }
    const std::uint32_t stride = (image.width * image.bits + 31) / 32 * 4;
    const std::uint64_t bitsOffset = 14 + 40 + 4ull * colors;
    const std::uint64_t total = bitsOffset + std::uint64_t(stride) * image.height;
    if (total > 0xFFFFFFFFull)
        return ImageCodeBadParam;
    try {
        out.reserve(out.size() + std::size_t(total));
        out += "BM";
        putLe32(out, std::uint32_t(total));
        putLe32(out, 0);
        putLe32(out, std::uint32_t(bitsOffset));
        putLe32(out, 40);
        putLe32(out, image.width);
        putLe32(out, image.height); // rows from the bottom
        putLe16(out, 1);
        putLe16(out, image.bits);
        putLe32(out, 0);
        putLe32(out, std::uint32_t(stride) * image.height);
        putLe32(out, perMetre(settings.resolution.x));
        putLe32(out, perMetre(settings.resolution.y));
        putLe32(out, colors);
        putLe32(out, 0);
        for (std::uint32_t i = 0; i < colors; ++i) {
            const PaletteEntry &e = image.palette[i];
            out.push_back(char(e.blue));
            out.push_back(char(e.green));
            out.push_back(char(e.red));
            out.push_back(0);
        }
        std::string row(stride, '\0');
        for (std::uint32_t y = image.height; y-- > 0;) {
            const std::uint8_t *source = image.row(y);
            if (image.bits == 24) {
                for (std::uint32_t x = 0; x < image.width; ++x) {
                    row[3 * x] = char(source[3 * x + 2]);
                    row[3 * x + 1] = char(source[3 * x + 1]);
                    row[3 * x + 2] = char(source[3 * x]);
                }
            } else {
                std::copy(source, source + image.rowBytes(), row.begin());
            }
            out += row;
        }
    } catch (const std::bad_alloc &) {
        return ImageCodeNoMemory;
    }
    return ImageCodeOk;
}

} // namespace pm
