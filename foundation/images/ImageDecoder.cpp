/*
 * Turns the bytes of a bitmap or JPEG file into a DecodedImage whose rows run from the top and are
 * padded to 32 bits. Both entry points clear the image, read the file's description, let allocate
 * test the size and set the fields, and then fill the rows. Run-length bitmaps go through
 * decodeRunLength; other bitmaps are unpacked row by row, with Channel scaling the colours of 16
 * and 32 bits. JPEG data is decoded into a PixelImage first and then copied over. Results are
 * negative ImageError codes or 0.
 */
#include "foundation/images/ImageDecoder.h"

#include "foundation/images/BitmapFile.h"
#include "foundation/images/ImageCodecs.h"
#include "platform/LittleEndian.h"

#include <algorithm>
#include <climits>

namespace pm {

namespace {

// Bytes of one row padded to 32 bits: 10 pixels at 1 bit give (10 + 31) / 32 * 4 = 4. The product
// is formed in 64 bits because width times depth can pass 32.
std::uint32_t strideFor(std::uint32_t width, unsigned bitsPerPixel)
{
    return static_cast<std::uint32_t>((std::uint64_t(width) * bitsPerPixel + 31) / 32 * 4);
}

// Sizes the pixel buffer, or refuses an image that would need too much memory.
int allocate(DecodedImage &image, std::uint32_t width, std::uint32_t height,
             std::uint16_t bitsPerPixel)
{
    // The size is tested before a field is set, so a refused image stays as it was passed in.
    const std::uint64_t stride = (std::uint64_t(width) * bitsPerPixel + 31) / 32 * 4;
    if (stride * height > kMaxImageBytes)
        return ImageTooLarge;
    image.width = width;
    image.height = height;
    image.bitsPerPixel = bitsPerPixel;
    image.stride = static_cast<std::uint32_t>(stride);
    // The zeros matter for run-length pictures: pixels that the data skips or never reaches keep
    // index 0.
    image.pixels.assign(static_cast<std::size_t>(stride * height), 0);
    return 0;
}

// One colour channel under a bit mask, scaled to 8 bits.
struct Channel
{
    std::uint32_t mask = 0;
    unsigned shift = 0;
    std::uint64_t maximum = 0;

    explicit Channel(std::uint32_t m) : mask(m)
    {
        // Without a set bit the search below would never end. The maximum stays 0, and the channel
        // then gives 0 for each pixel.
        if (mask == 0)
            return;
        while (!(mask >> shift & 1))
            ++shift;
        maximum = (std::uint64_t(mask) >> shift);
    }
    std::uint8_t operator()(std::uint32_t pixel) const
    {
        if (maximum == 0)
            return 0;
        // The mask 0x03E0 has shift 5 and maximum 31, so a field of 16 becomes 16 * 255 / 31 = 131
        // and a field of 31 becomes 255.
        return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255 / maximum);
    }
};

// False when a stop ended it.
bool decodeRunLength(ByteView data, const BitmapInfo &info, DecodedImage &image,
                     DecodeStop &stop)
{
    const bool four = info.compression == BitmapRle4;
    std::uint64_t x = 0, y = 0; // y counts from the bottom row
    const auto put = [&](std::uint8_t index) {
        // Pixels past the right edge or above the top row are dropped, but x still advances, so a
        // run that is too long does not wrap into the next row.
        if (x < image.width && y < image.height)
            image.pixels[(image.height - 1 - y) * image.stride + x] = index;
        ++x;
    };
    // Data that ends early ends the loop without an error. The step of 2 covers the pair of count
    // and value; the cases below add what they read beyond it.
    for (std::uint64_t at = 0; data.holds(at, 2) && y < image.height; at += 2) {
        const std::uint8_t count = *data.u8(at);
        const std::uint8_t value = *data.u8(at + 1);
        if (count > 0) {
            // In the 4-bit form the halves of the byte alternate, high half first: count 5 with
            // value 0x12 gives 1, 2, 1, 2, 1.
            for (unsigned i = 0; i < count; ++i)
                put(four ? (i % 2 ? value & 0xF : value >> 4) : value);
            continue;
        }
        if (value == 0) {
            x = 0;
            ++y;
            if (stop.after(image.stride))
                return false;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (!data.holds(at + 2, 2))
                break;
            const std::uint8_t down = *data.u8(at + 3);
            // A jump adds to x and does not reset it, unlike the end of a row.
            x += *data.u8(at + 2);
            y += down;
            at += 2;
            if (stop.after(std::uint64_t(image.stride) * down))
                return false;
        } else {
            // A literal run, padded to a 16-bit boundary.
            const std::uint64_t bytes = four ? (value + 1u) / 2 : value;
            if (!data.holds(at + 2, bytes))
                break;
            for (unsigned i = 0; i < value; ++i) {
                const std::uint8_t byte = *data.u8(at + 2 + (four ? i / 2 : i));
                put(four ? (i % 2 ? byte & 0xF : byte >> 4) : byte);
            }
            // Five 4-bit pixels fill 3 bytes but occupy 4, so this adds 4 and the loop adds 2 for
            // the pair.
            at += (bytes + 1) & ~std::uint64_t(1);
        }
    }
    return true;
}

} // namespace

int decodeBitmapImage(ByteView file, DecodedImage &image, const ImageStopCheck &stopCheck)
{
    image = DecodedImage();
    DecodeStop stop(stopCheck);
    const auto stopped = [&image] {
        // A stopped decode gives back an empty image, not the rows done so far.
        image = DecodedImage();
        return ImageStopped;
    };
    BitmapInfo info;
    if (!readBitmapInfo(file, info).ok())
        return ImageDamaged;
    // Skips the 14-byte file header; the palette, mask and pixel offsets used below count from
    // here.
    const ByteView block = file.from(14);
    const std::uint16_t outBits = info.bitCount == 1 ? 1 : info.bitCount <= 8 ? 8 : 24;
    if (int code = allocate(image, static_cast<std::uint32_t>(info.width), info.rows, outBits))
        return code;

    for (std::uint32_t i = 0; i < info.colorCount && i < 256; ++i) {
        const std::uint64_t at = info.colorsOffset + 4ull * i;
        // An entry is stored as blue, green, red and a fourth byte that is not used.
        image.palette.push_back({*block.u8(at + 2), *block.u8(at + 1), *block.u8(at)});
    }
    const ByteView bits = block.from(info.fileBitsOffset, info.pixelBytes);
    if (info.compression == BitmapRle8 || info.compression == BitmapRle4) {
        return decodeRunLength(bits, info, image, stop) ? 0 : stopped();
    }

    std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (info.bitCount == 32) {
        masks[0] = 0xFF0000;
        masks[1] = 0x00FF00;
        masks[2] = 0x0000FF;
    }
    if (info.compression == BitmapBitFields) {
        // Right after the 40-byte header, or inside a longer one at the same place.
        for (unsigned i = 0; i < 3; ++i)
            masks[i] = block.u32(40 + 4 * i).value_or(0);
    }
    // Built only once the masks are final, since shift and maximum are worked out in the
    // constructor.
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]);

    for (std::uint32_t row = 0; row < info.rows; ++row) {
        const std::uint8_t *source = bits.data() + std::uint64_t(row) * info.stride;
        // A negative height means rows stored from the top. Otherwise the first stored row is the
        // bottom one: of 10 rows, row 0 goes to y = 9.
        const std::uint32_t y = info.height < 0 ? row : info.rows - 1 - row;
        std::uint8_t *target = image.pixels.data() + std::uint64_t(y) * image.stride;
        for (std::uint32_t x = 0; x < image.width; ++x) {
            switch (info.bitCount) {
            case 4:
                target[x] = x % 2 ? source[x / 2] & 0xF : source[x / 2] >> 4;
                break;
            case 8:
                target[x] = source[x];
                break;
            case 24:
                target[3 * x] = source[3 * x];
                target[3 * x + 1] = source[3 * x + 1];
                target[3 * x + 2] = source[3 * x + 2];
                break;
            case 16:
            case 32: {
                const std::uint32_t pixel = info.bitCount == 16 ? pm::readLe16(source + 2 * x)
                                                                : pm::readLe32(source + 4 * x);
                target[3 * x] = blue(pixel);
                target[3 * x + 1] = green(pixel);
                target[3 * x + 2] = red(pixel);
                break;
            }
            default:
                break;
            }
        }
        // The switch does nothing for 1 bit. The packed row is copied whole, as source and target
        // rows are padded alike.
        if (info.bitCount == 1)
            std::copy(source, source + strideFor(image.width, 1), target);
        if (stop.after(image.stride))
            return stopped();
    }
    return 0;
}

int decodeJpegImage(ByteView file, DecodedImage &image)
{
    image = DecodedImage();
    PixelImage decoded;
    ImageFileInfo info;
    // Running out of memory is reported as too large, any other failure as damage.
    if (const int code = decodeJpegFile(file, decoded, info); code != ImageCodeOk)
        return code == ImageCodeNoMemory ? ImageTooLarge : ImageDamaged;
    const std::uint16_t bits = decoded.bits == 8 ? 8 : 24;
    if (int code = allocate(image, decoded.width, decoded.height, bits))
        return code;
    if (bits == 8) {
        for (unsigned i = 0; i < 256; ++i)
            image.palette.push_back({std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)});
    }
    // The rows keep blue first and are padded to 32 bits.
    for (std::uint32_t y = 0; y < decoded.height; ++y) {
        const std::uint8_t *source = decoded.row(y);
        std::uint8_t *target = image.pixels.data() + std::uint64_t(y) * image.stride;
        if (bits == 8) {
            std::copy(source, source + decoded.width, target);
            continue;
        }
        for (std::uint32_t x = 0; x < decoded.width; ++x) {
            // The decoder's rows have red first, so the outer two bytes change places.
            target[3 * x] = source[3 * x + 2];
            target[3 * x + 1] = source[3 * x + 1];
            target[3 * x + 2] = source[3 * x];
        }
    }
    return 0;
}

} // namespace pm
