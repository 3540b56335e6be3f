// The simple formats read and written here: PCX, TGA, Photoshop (PSD, the
// merged picture only) and wireless bitmaps (WBMP). Every size, offset and
// count comes from the file and is checked before it is used.
#include "foundation/images/ImageCodecs.h"

#include "platform/BigEndian.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

namespace pm {

namespace {

// Only the low eight bits are kept, so callers may pass a shifted wider value unmasked. putLe16
// relies on that: 0x1234 goes out as 34 12.
void putByte(std::string &out, unsigned v) { out.push_back(char(v & 0xFF)); }
void putLe16(std::string &out, unsigned v)
{
    putByte(out, v);
    putByte(out, v >> 8);
}
void putBe16(std::string &out, unsigned v)
{
    putByte(out, v >> 8);
    putByte(out, v);
}
// The high half goes first and each half is high byte first, so 0x00010203 is written as 00 01 02
// 03.
void putBe32(std::string &out, std::uint32_t v)
{
    putBe16(out, v >> 16);
    putBe16(out, v & 0xFFFF);
}

// Sets the colour count as well as the 256 entries. The decoders call it after createPixelImage,
// when the pixels are already in place, and the pixel values then serve directly as palette
// indexes.
void greyRamp(PixelImage &image, bool whiteFirst = false)
{
    for (unsigned i = 0; i < 256; ++i) {
        const auto v = std::uint8_t(whiteFirst ? 255 - i : i);
        image.palette[i] = {v, v, v, 255};
    }
    image.colorCount = 256;
}

// ---- PCX ----

struct PcxHeader
{
    // bytesPerLine counts one plane only: a whole scan line takes planes * bytesPerLine bytes,
    // with the planes one after another.
    unsigned bitsPerPlane = 0, planes = 0, bytesPerLine = 0;
    std::uint32_t width = 0, height = 0;
    bool runs = false;
};

bool readPcxHeader(ByteView file, PcxHeader &h)
{
    // This length test must stay first. The fields below are dereferenced without a test of their
    // own and all lie within these 128 bytes.
    if (!file.holds(0, 128) || file.data()[0] != 0x0A || file.data()[2] > 1)
        return false;
    const std::uint16_t xMin = *file.u16(4), yMin = *file.u16(6);
    const std::uint16_t xMax = *file.u16(8), yMax = *file.u16(10);
    if (xMax < xMin || yMax < yMin)
        return false;
    h.runs = file.data()[2] == 1;
    h.bitsPerPlane = file.data()[3];
    h.planes = file.data()[65];
    h.bytesPerLine = *file.u16(66);
    // The corners are inclusive: xMin 0 and xMax 639 make 640 columns. The sum is done in 32 bits,
    // so 0 to 65535 gives 65536 and does not wrap to zero.
    h.width = std::uint32_t(xMax - xMin) + 1;
    h.height = std::uint32_t(yMax - yMin) + 1;
    const bool known = (h.bitsPerPlane == 8 && (h.planes == 1 || h.planes == 3 || h.planes == 4)) ||
                       (h.bitsPerPlane == 1 && (h.planes == 1 || h.planes == 4)) ||
                       (h.bitsPerPlane == 4 && h.planes == 1);
    // A plane's line must hold every pixel of the row, rounded up to bytes: 10 pixels of 1 bit
    // need (10 + 7) / 8 = 2. The decoder's pixel loop indexes the line by x with no further test
    // and depends on this.
    return known && h.bytesPerLine >= (std::uint64_t(h.width) * h.bitsPerPlane + 7) / 8;
}

// ---- TGA ----

struct TgaHeader
{
    // readTgaHeader fills this by position, so the order of the fields must match its initializer
    // list.
    unsigned idLength, mapType, type, mapFirst, mapLength, mapEntryBits, depth, descriptor;
    std::uint32_t width, height;
};

bool readTgaHeader(ByteView file, TgaHeader &h)
{
    if (!file.holds(0, 18))
        return false;
    const std::uint8_t *d = file.data();
    h = {d[0], d[1], d[2], *file.u16(3), *file.u16(5), d[7], d[16], d[17], *file.u16(12),
         *file.u16(14)};
    // Bit 3 marks run-length packets and the low two bits give the kind: 1 mapped, 2 full colour,
    // 3 grey. Type 10 is therefore packed full colour. The mask lets through only bits 0, 1 and 3,
    // and base 0 is turned away, which leaves 1, 2, 3, 9, 10 and 11.
    const unsigned base = h.type & ~8u;
    if ((h.type & ~11u) != 0 || base == 0 || h.mapType > 1 || h.width == 0 || h.height == 0)
        return false;
    if (base == 1 && (h.mapType != 1 || h.depth != 8))
        return false;
    if (base == 2 && h.depth != 15 && h.depth != 16 && h.depth != 24 && h.depth != 32)
        return false;
    if (base == 3 && h.depth != 8)
        return false;
    // Tested for full-colour and grey pictures too, because the decoder must step over a map that
    // is present and needs its entry size for that.
    if (h.mapType == 1 && h.mapEntryBits != 15 && h.mapEntryBits != 16 &&
        h.mapEntryBits != 24 && h.mapEntryBits != 32)
        return false;
    return true;
}

// Red, green, blue of a stored TGA colour of 15, 16, 24 or 32 bits.
void tgaColor(const std::uint8_t *p, unsigned bits, std::uint8_t &r, std::uint8_t &g,
              std::uint8_t &b)
{
    // Two bytes, low byte first, hold five bits each of red, green and blue from bit 14 down; bit
    // 15 is ignored. Scaling by 255 / 31 keeps the ends exact: 31 becomes 255, and 16 becomes 131.
    if (bits <= 16) {
        const unsigned v = unsigned(p[0]) | unsigned(p[1]) << 8;
        r = std::uint8_t((v >> 10 & 31) * 255 / 31);
        g = std::uint8_t((v >> 5 & 31) * 255 / 31);
        b = std::uint8_t((v & 31) * 255 / 31);
    } else {
        // Stored blue first. The fourth byte of a 32-bit colour is not read.
        b = p[0];
        g = p[1];
        r = p[2];
    }
}

// ---- PSD ----

struct PsdHeader
{
    // Filled by position in readPsdHeader. The file stores the height before the width, so that
    // initializer reads offset 18 ahead of offset 14.
    unsigned channels, depth, mode;
    std::uint32_t width, height;
};

bool readPsdHeader(ByteView file, PsdHeader &h)
{
    if (!file.holds(0, 26) || std::memcmp(file.data(), "8BPS", 4) != 0 ||
        readBe16(file.data() + 4) != 1)
        return false;
    const std::uint8_t *d = file.data();
    h = {readBe16(d + 12), readBe16(d + 22), readBe16(d + 24), readBe32(d + 18), readBe32(d + 14)};
    return h.channels >= 1 && h.channels <= 56 && h.width > 0 && h.height > 0;
}

// Unpacks one PackBits row into `row`; false when the data runs out.
bool unpackBits(ByteView data, std::uint64_t at, std::uint64_t length, std::uint8_t *row,
                std::uint32_t rowBytes)
{
    // `filled` counts bytes written to the row. The loop condition keeps at < end and filled <
    // rowBytes on entry, so the subtractions in the checks below cannot wrap.
    std::uint32_t filled = 0;
    const std::uint64_t end = at + length;
    if (!data.holds(at, length))
        return false;
    while (at < end && filled < rowBytes) {
        // The signed control byte picks the case: 0 to 127 copies the next n + 1 bytes, -1 to -127
        // repeats the next byte 1 - n times, and -128 does nothing. For example FE 07 01 05 06
        // unpacks to 07 07 07 05 06.
        const int n = std::int8_t(data.data()[at++]);
        if (n >= 0) {
            const std::uint32_t count = std::uint32_t(n) + 1;
            if (end - at < count || rowBytes - filled < count)
                return false;
            std::memcpy(row + filled, data.data() + at, count);
            at += count;
            filled += count;
        } else if (n != -128) {
            const std::uint32_t count = std::uint32_t(1 - n);
            // A repeat whose control byte was the last of the packed row has no value to repeat.
            if (at >= end || rowBytes - filled < count)
                return false;
            std::memset(row + filled, data.data()[at++], count);
            filled += count;
        }
    }
    // A short row is a failure, while packed bytes left over after a full row are ignored. The
    // caller moves on by the declared length, not by what was used here.
    return filled == rowBytes;
}

// ---- WBMP ----

bool readMultiByte(ByteView file, std::uint64_t &at, std::uint32_t &value)
{
    // Seven bits per byte, highest group first, with the top bit set on all but the last byte: 81
    // 00 gives 1 << 7 | 0 = 128. Four bytes carry at most 28 bits, so the value cannot overflow; a
    // number still unfinished after four is refused. `at` moves on even when the read fails.
    value = 0;
    for (int i = 0; i < 4; ++i) {
        const auto b = file.u8(at++);
        if (!b)
            return false;
        value = value << 7 | (*b & 0x7F);
        if (!(*b & 0x80))
            return true;
    }
    return false;
}

// Groups are collected lowest first and then written in reverse. 300 splits into 2C and 02 and
// goes out as 82 2C. Five slots are enough for 32 bits, and the do loop makes zero one byte.
void putMultiByte(std::string &out, std::uint32_t value)
{
    char bytes[5];
    int n = 0;
    do {
        bytes[n++] = char(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    // n is already lowered inside the body, so it is the index of the byte being written, and only
    // index 0, the last one out, goes without the continuation bit.
    while (n-- > 0)
        putByte(out, std::uint8_t(bytes[n]) | (n > 0 ? 0x80 : 0));
}

} // namespace

// ---------------------------------------------------------------- PCX

bool probePcxFile(ByteView file, ImageFileInfo &info)
{
    PcxHeader h;
    if (!readPcxHeader(file, h))
        return false;
    info.width = h.width;
    info.height = h.height;
    // Bits of all planes together, so three planes of 8 bits report 24 and four planes of 1 bit
    // report 4, whatever depth the decoder produces.
    info.bits = h.bitsPerPlane * h.planes;
    info.resolution = {double(*file.u16(12)), double(*file.u16(14)), 0};
    return true;
}

// Unpacks one scan line with all its planes into a buffer, then spreads it over the image row.
// `info` is filled before the size checks, so it is set even when the picture turns out too large.
// Once the image exists, every failing return empties it.
int decodePcxFile(ByteView file, PixelImage &image, ImageFileInfo &info,
                  const ImageStopCheck &stopCheck)
{
    image = PixelImage();
    PcxHeader h;
    if (!probePcxFile(file, info) || !readPcxHeader(file, h))
        return ImageCodeBadPcx;
    // Three or four planes of 8 bits are full colour; one bit in four planes
    // is a 16-colour palette picture.
    const std::uint32_t outBits = h.bitsPerPlane == 8 && h.planes >= 3      ? 24
                                  : h.bitsPerPlane == 1 && h.planes == 1 ? 1
                                                                          : 8;
    const std::uint64_t lineBytes = std::uint64_t(h.planes) * h.bytesPerLine;
    // The line buffer gets its own limit because bytesPerLine comes from the file and may be far
    // larger than the width needs.
    if (!imageSizeAllowed(h.width, h.height, outBits) ||
        lineBytes > 4 * std::uint64_t(kMaxImageSide) * 8)
        return ImageCodeNoMemory;
    if (createPixelImage(image, h.width, h.height, outBits))
        return ImageCodeNoMemory;
    std::vector<std::uint8_t> line(lineBytes);
    std::uint64_t at = 128;
    const std::uint64_t end = file.size();
    DecodeStop stop(stopCheck);
    for (std::uint32_t y = 0; y < h.height; ++y) {
        if (stop.after(image.rowBytes()))
            return image = PixelImage(), ImageCodeStopped;
        // `filled` runs over all planes of the line, so a run may pass from one plane into the
        // next.
        for (std::uint64_t filled = 0; filled < lineBytes;) {
            if (at >= end)
                return image = PixelImage(), ImageCodeBadPcx;
            std::uint8_t b = file.data()[at++];
            std::uint64_t count = 1;
            // The low six bits are a count for the byte that follows: C5 07 stands for five bytes
            // of 7. A count of zero adds nothing but still consumes two bytes, so the loop reaches
            // the end of the file at the latest. In an unpacked file each byte stands for itself.
            if (h.runs && b >= 0xC0) {
                count = b & 0x3F;
                if (at >= end)
                    return image = PixelImage(), ImageCodeBadPcx;
                b = file.data()[at++];
            }
            // A run longer than the rest of the line is cut, not carried over to the next line;
            // this also keeps the memset inside the buffer.
            count = std::min(count, lineBytes - filled);
            std::memset(line.data() + filled, b, count);
            filled += count;
        }
        std::uint8_t *row = image.row(y);
        for (std::uint32_t x = 0; x < h.width; ++x) {
            // Pixels go into the image red first, unlike palette entries, which are initialised
            // blue first. A fourth plane of 8 bits is unpacked with the line but not used.
            if (outBits == 24) {
                row[3 * x] = line[x];
                row[3 * x + 1] = line[h.bytesPerLine + x];
                row[3 * x + 2] = line[2 * std::size_t(h.bytesPerLine) + x];
            } else if (h.bitsPerPlane == 8) {
                row[x] = line[x];
            } else if (h.bitsPerPlane == 4) {
                // The high half of the byte is the left pixel: 3A gives 3 and then 10.
                row[x] = x % 2 ? line[x / 2] & 0xF : line[x / 2] >> 4;
            } else if (h.planes == 4) {
                unsigned v = 0;
                // Plane p supplies bit p of the index, and the top bit of a byte is its leftmost
                // pixel. A pixel set in planes 0 and 2 gets index 1 + 4 = 5.
                for (unsigned p = 0; p < 4; ++p)
                    v |= unsigned(line[p * std::size_t(h.bytesPerLine) + x / 8] >> (7 - x % 8) & 1) << p;
                row[x] = std::uint8_t(v);
            }
        }
        // No branch of the pixel loop applies to a single plane of 1 bit; its packed bytes are
        // taken over whole.
        if (outBits == 1)
            std::memcpy(row, line.data(), image.rowBytes());
    }
    if (outBits == 24) {
        image.colorCount = 0;
    } else if (outBits == 1) {
        image.palette[0] = {0, 0, 0, 255};
        image.palette[1] = {255, 255, 255, 255};
        image.colorCount = 2;
    } else if (h.bitsPerPlane == 8) {
        // The 256 colours follow a 12 at the end of the file; a file without
        // them is grey.
        if (file.size() >= 128 + 769 && file.data()[file.size() - 769] == 0x0C) {
            const std::uint8_t *p = file.data() + file.size() - 768;
            for (unsigned i = 0; i < 256; ++i)
                image.palette[i] = {p[3 * i + 2], p[3 * i + 1], p[3 * i], 255};
            image.colorCount = 256;
        } else {
            greyRamp(image);
        }
    } else {
        // Pictures of 16 colours, in four planes or in 4-bit pixels, take their palette from the
        // header at offset 16, stored red, green, blue.
        for (unsigned i = 0; i < 16; ++i)
            image.palette[i] = {file.data()[16 + 3 * i + 2], file.data()[16 + 3 * i + 1],
                                file.data()[16 + 3 * i], 255};
        image.colorCount = 16;
    }
    return ImageCodeOk;
}

// Appends a packed file to `out`: a 128-byte header, each row plane by plane, and for 8-bit images
// the palette at the end. Only 24-bit and 8-bit images are accepted.
int encodePcxFile(const PixelImage &image, const ImageEncodeSettings &settings, std::string &out)
{
    if (image.empty() || (image.bits != 24 && image.bits != 8))
        return ImageCodeBadParam;
    const unsigned planes = image.bits == 24 ? 3 : 1;
    // Rounds up to an even count: a width of 5 gives 6.
    const std::uint32_t bytesPerLine = (image.width + 1) & ~1u;
    try {
        putByte(out, 0x0A);
        putByte(out, 5);
        putByte(out, 1);
        putByte(out, 8);
        putLe16(out, 0);
        putLe16(out, 0);
        // The header holds inclusive corners, so the last column and row are written;
        // readPcxHeader adds the one back.
        putLe16(out, image.width - 1);
        putLe16(out, image.height - 1);
        putLe16(out, unsigned(std::clamp(settings.resolution.x, 0.0, 65535.0)));
        putLe16(out, unsigned(std::clamp(settings.resolution.y, 0.0, 65535.0)));
        out.append(48, '\0');
        putByte(out, 0);
        putByte(out, planes);
        putLe16(out, bytesPerLine);
        putLe16(out, 1);
        // Brings the header to 128 bytes (70 written so far plus 58), where the decoder expects
        // the pixel data to begin.
        out.append(58, '\0');
        // The buffer starts zeroed and the copy below writes only `width` bytes, so the padding
        // byte of an odd width stays zero.
        std::vector<std::uint8_t> line(bytesPerLine);
        for (std::uint32_t y = 0; y < image.height; ++y) {
            const std::uint8_t *row = image.row(y);
            for (unsigned p = 0; p < planes; ++p) {
                for (std::uint32_t x = 0; x < image.width; ++x)
                    line[x] = planes == 3 ? row[3 * x + p] : row[x];
                // Runs of up to 63; single bytes below 0xC0 stand for themselves.
                for (std::uint32_t x = 0; x < bytesPerLine;) {
                    // The count has six bits, hence the limit of 63: seventy equal bytes b become
                    // FF b C7 b. Runs stop at the end of the plane's line.
                    std::uint32_t run = 1;
                    while (x + run < bytesPerLine && run < 63 && line[x + run] == line[x])
                        ++run;
                    // A single byte of 0xC0 or more would be read back as a count, so it is
                    // written as a run of one: C8 becomes C1 C8.
                    if (run > 1 || line[x] >= 0xC0)
                        putByte(out, 0xC0 | run);
                    putByte(out, line[x]);
                    x += run;
                }
            }
        }
        // The marker and 768 colour bytes must be the last thing written, because decodePcxFile
        // looks for them by distance from the end of the file.
        if (image.bits == 8) {
            putByte(out, 0x0C);
            for (unsigned i = 0; i < 256; ++i) {
                putByte(out, image.palette[i].red);
                putByte(out, image.palette[i].green);
                putByte(out, image.palette[i].blue);
            }
        }
    } catch (const std::bad_alloc &) {
        return ImageCodeNoMemory;
    }
    return ImageCodeOk;
}

// ---------------------------------------------------------------- TGA

bool probeTgaFile(ByteView file, ImageFileInfo &info)
{
    TgaHeader h;
    if (!readTgaHeader(file, h))
        return false;
    info.width = h.width;
    info.height = h.height;
    info.bits = h.depth;
    return true;
}

// Reads the colour map, then places pixels one by one through `store`, for raw and packed files
// alike. Full colour of any depth comes out as 24 bits, so alpha is dropped; mapped and grey
// pictures come out as 8 bits.
int decodeTgaFile(ByteView file, PixelImage &image, ImageFileInfo &info,
                  const ImageStopCheck &stopCheck)
{
    image = PixelImage();
    TgaHeader h;
    if (!readTgaHeader(file, h))
        return ImageCodeBadTga;
    info.width = h.width;
    info.height = h.height;
    info.bits = h.depth;
    const unsigned base = h.type & ~8u;
    const std::uint32_t outBits = base == 2 ? 24 : 8;
    if (!imageSizeAllowed(h.width, h.height, outBits))
        return ImageCodeNoMemory;
    // The pixel data has no stored offset: it is found by stepping over the header, the id field
    // and the map, in that order.
    std::uint64_t at = 18 + std::uint64_t(h.idLength);
    const unsigned entryBytes = (h.mapEntryBits + 7) / 8;
    if (h.mapType == 1) {
        if (!file.holds(at, std::uint64_t(h.mapLength) * entryBytes))
            return ImageCodeBadTga;
        for (unsigned i = 0; i < h.mapLength; ++i) {
            // The map may start at an index above zero. Entries past 255 are dropped, since an
            // 8-bit pixel cannot name them: a first index of 250 with 10 entries fills 250 to 255
            // and skips four.
            const unsigned index = h.mapFirst + i;
            if (index < 256) {
                PaletteEntry &e = image.palette[index];
                tgaColor(file.data() + at + std::uint64_t(i) * entryBytes, h.mapEntryBits, e.red,
                         e.green, e.blue);
                e.alpha = 255;
            }
        }
        // Moves past the map even when the picture is full colour or grey and makes no use of it.
        at += std::uint64_t(h.mapLength) * entryBytes;
    }
    // The map was read into the image before createPixelImage, so it is held aside across that
    // call and put back.
    const Palette palette = image.palette;
    if (createPixelImage(image, h.width, h.height, outBits))
        return ImageCodeNoMemory;
    image.palette = palette;
    const unsigned pixelBytes = (h.depth + 7) / 8;
    const bool fromTop = h.descriptor & 0x20, fromRight = h.descriptor & 0x10;
    const std::uint64_t total = std::uint64_t(h.width) * h.height;
    const bool runs = h.type & 8;
    std::uint64_t done = 0;
    // The place comes from the running count of stored pixels, so a packet may run on across row
    // ends. In a picture 4 wide and 3 high stored from the bottom, pixel 9 is stored row 2, column
    // 1, and lands in image row 0. The caller must keep `done` below `total`.
    const auto store = [&](const std::uint8_t *p) {
        const std::uint64_t stored = done++;
        std::uint32_t y = std::uint32_t(stored / h.width), x = std::uint32_t(stored % h.width);
        if (!fromTop)
            y = h.height - 1 - y;
        if (fromRight)
            x = h.width - 1 - x;
        std::uint8_t *row = image.row(y);
        if (outBits == 8)
            row[x] = p[0];
        else
            tgaColor(p, h.depth, row[3 * x], row[3 * x + 1], row[3 * x + 2]);
    };
    DecodeStop stop(stopCheck);
    // The stop is looked at once a row's pixels more are stored.
    std::uint64_t looked = 0;
    while (done < total) {
        if (done - looked >= h.width) {
            if (stop.after((done - looked) * (outBits / 8)))
                return image = PixelImage(), ImageCodeStopped;
            looked = done;
        }
        if (!runs) {
            if (!file.holds(at, pixelBytes))
                return image = PixelImage(), ImageCodeBadTga;
            store(file.data() + at);
            at += pixelBytes;
            continue;
        }
        const auto packet = file.u8(at++);
        if (!packet)
            return image = PixelImage(), ImageCodeBadTga;
        // The low seven bits hold the count less one, giving 1 to 128 pixels. Cutting it to the
        // pixels still missing lets a last packet overrun the picture without writing outside the
        // image.
        const std::uint64_t count = std::min<std::uint64_t>((*packet & 0x7F) + 1u, total - done);
        // The top bit marks a run of one stored pixel: 83 repeats the next pixel four times, while
        // 03 is followed by four separate pixels.
        if (*packet & 0x80) {
            if (!file.holds(at, pixelBytes))
                return image = PixelImage(), ImageCodeBadTga;
            for (std::uint64_t i = 0; i < count; ++i)
                store(file.data() + at);
            at += pixelBytes;
        } else {
            if (!file.holds(at, count * pixelBytes))
                return image = PixelImage(), ImageCodeBadTga;
            for (std::uint64_t i = 0; i < count; ++i)
                store(file.data() + at + i * pixelBytes);
            at += count * pixelBytes;
        }
    }
    // Grey pictures get the ramp even if the file carried a map. Mapped ones report 256 colours
    // however many entries the map had.
    if (base == 3)
        greyRamp(image);
    else
        image.colorCount = base == 1 ? 256 : 0;
    return ImageCodeOk;
}

// Writes an unpacked file: type 1 with a full map of 256 entries for 8-bit images, type 2 for
// 24-bit ones.
int encodeTgaFile(const PixelImage &image, const ImageEncodeSettings &, std::string &out)
{
    if (image.empty() || (image.bits != 24 && image.bits != 8))
        return ImageCodeBadParam;
    const bool mapped = image.bits == 8;
    try {
        out.reserve(out.size() + 18 + 768 + image.pixels.size());
        putByte(out, 0);
        putByte(out, mapped ? 1 : 0);
        putByte(out, mapped ? 1 : 2);
        putLe16(out, 0);
        putLe16(out, mapped ? 256 : 0);
        putByte(out, mapped ? 24 : 0);
        putLe16(out, 0);
        putLe16(out, 0);
        putLe16(out, image.width);
        putLe16(out, image.height);
        putByte(out, image.bits);
        putByte(out, 0x20); // rows from the top
        if (mapped)
            for (unsigned i = 0; i < 256; ++i) {
                putByte(out, image.palette[i].blue);
                putByte(out, image.palette[i].green);
                putByte(out, image.palette[i].red);
            }
        if (mapped) {
            // The pixel block is written in one piece, which relies on the rows lying top first
            // with no gap between them.
            out.append(reinterpret_cast<const char *>(image.pixels.data()), image.pixels.size());
        } else {
            // `out` may already hold data, so the swap starts where the pixels were appended. Red
            // and blue are exchanged in that copy because the image itself is const and the file
            // wants blue first.
            const std::size_t start = out.size();
            out.append(reinterpret_cast<const char *>(image.pixels.data()), image.pixels.size());
            for (std::size_t i = start; i + 2 < out.size(); i += 3)
                std::swap(out[i], out[i + 2]);
        }
    } catch (const std::bad_alloc &) {
        return ImageCodeNoMemory;
    }
    return ImageCodeOk;
}

// ---------------------------------------------------------------- PSD

bool probePsdFile(ByteView file, ImageFileInfo &info)
{
    PsdHeader h;
    if (!readPsdHeader(file, h))
        return false;
    info.width = h.width;
    info.height = h.height;
    // Counts at most four channels, so five channels of 8 bits still report 32.
    info.bits = h.depth * std::min(h.channels, 4u);
    info.colorType = int(h.mode);
    return true;
}

// Walks the file in order: header, three sections with a length in front, compression word, then
// the channels one whole plane after another. Each plane is read row by row and merged into the
// image, so the rows are visited once per wanted channel.
int decodePsdFile(ByteView file, PixelImage &image, ImageFileInfo &info,
                  const ImageStopCheck &stopCheck)
{
    image = PixelImage();
    PsdHeader h;
    if (!readPsdHeader(file, h) || !probePsdFile(file, info))
        return ImageCodeRead;
    // Bitmap (1 bit), grey, indexed, RGB, CMYK and duotone pictures of 8 bits.
    const bool bitmap = h.mode == 0 && h.depth == 1;
    // Channels the picture needs to show its colours: three for RGB, four for CMYK, one otherwise.
    // Further channels in the file are left unread.
    const unsigned wanted = h.mode == 3 ? 3 : h.mode == 4 ? 4 : 1;
    if ((!bitmap && h.depth != 8) || (h.mode > 4 && h.mode != 8) || h.channels < wanted ||
        (h.mode == 0 && !bitmap))
        return ImageCodeRead;
    const std::uint32_t outBits = bitmap ? 1 : wanted >= 3 ? 24 : 8;
    if (!imageSizeAllowed(h.width, h.height, outBits))
        return ImageCodeNoMemory;
    std::uint64_t at = 26;
    // Reads a four-byte length, reports where the contents start and moves `at` past them. If the
    // length or the contents do not fit in the file, the result is empty and `at` stays put.
    const auto section = [&](std::uint64_t &start) {
        const auto length = file.holds(at, 4) ? std::optional(readBe32(file.data() + at))
                                              : std::nullopt;
        if (!length || !file.holds(at + 4, *length))
            return std::optional<std::uint32_t>();
        start = at + 4;
        at += 4 + std::uint64_t(*length);
        return length;
    };
    std::uint64_t colorsAt = 0, ignored = 0;
    const auto colorsLength = section(colorsAt);
    // The calls depend on their order, since each one moves `at` to the next section. Only the
    // colour data is used; the other two sections are passed over.
    if (!colorsLength || !section(ignored) || !section(ignored) || !file.holds(at, 2))
        return ImageCodeRead;
    if (h.mode == 2 && *colorsLength < 768)
        return ImageCodeRead;
    const unsigned compression = readBe16(file.data() + at);
    at += 2;
    if (compression > 1)
        return ImageCodeRead;
    const std::uint32_t planeRow = bitmap ? (h.width + 7) / 8 : h.width;
    // Row lengths of every channel come first in a packed file.
    const std::uint64_t countsAt = at;
    // The table has two bytes per row for every channel in the file, not just the wanted ones: 5
    // channels of 100 rows take 1000 bytes. Skipping less would start the pixel data inside the
    // table.
    if (compression == 1) {
        if (!file.holds(at, 2ull * h.channels * h.height))
            return ImageCodeRead;
        at += 2ull * h.channels * h.height;
    }
    if (createPixelImage(image, h.width, h.height, outBits))
        return ImageCodeNoMemory;
    std::vector<std::uint8_t> plane(planeRow);
    DecodeStop stop(stopCheck);
    for (unsigned c = 0; c < wanted; ++c) {
        for (std::uint32_t y = 0; y < h.height; ++y) {
            if (stop.after(planeRow))
                return image = PixelImage(), ImageCodeStopped;
            if (compression == 0) {
                if (!file.holds(at, planeRow))
                    return image = PixelImage(), ImageCodeRead;
                std::memcpy(plane.data(), file.data() + at, planeRow);
                at += planeRow;
            } else {
                // Entries are ordered by channel and then row: with 100 rows, channel 2, row 10 is
                // entry 210, at byte 420 of the table.
                const std::uint32_t length =
                    readBe16(file.data() + countsAt + 2 * (std::uint64_t(c) * h.height + y));
                if (!unpackBits(file, at, length, plane.data(), planeRow))
                    return image = PixelImage(), ImageCodeRead;
                at += length;
            }
            std::uint8_t *row = image.row(y);
            if (outBits == 24 && wanted == 3) {
                for (std::uint32_t x = 0; x < h.width; ++x)
                    row[3 * x + c] = plane[x];
            } else if (outBits == 24) {
                // Inks are stored inverted: 255 is no ink. Black multiplies in last.
                for (std::uint32_t x = 0; x < h.width; ++x) {
                    // Inverted cyan, magenta and yellow can stand directly as red, green and blue.
                    // Black is channel 3 and so comes after them: a red of 200 with a stored black
                    // of 128 becomes 200 * 128 / 255 = 100.
                    if (c < 3)
                        row[3 * x + c] = plane[x];
                    else
                        for (unsigned k = 0; k < 3; ++k)
                            row[3 * x + k] = std::uint8_t(row[3 * x + k] * plane[x] / 255);
                }
            } else {
                std::memcpy(row, plane.data(), planeRow);
            }
        }
    }
    if (bitmap) {
        // A set bit is black here, the reverse of the 1-bit palette in the PCX decoder.
        image.palette[0] = {255, 255, 255, 255};
        image.palette[1] = {0, 0, 0, 255};
        image.colorCount = 2;
    } else if (h.mode == 2) {
        // The colour table is stored as 256 reds, then 256 greens, then 256 blues, hence the steps
        // of 256 and the earlier demand for 768 bytes.
        const std::uint8_t *p = file.data() + colorsAt;
        for (unsigned i = 0; i < 256; ++i)
            image.palette[i] = {p[512 + i], p[256 + i], p[i], 255};
        image.colorCount = 256;
    } else if (outBits == 8) {
        greyRamp(image);
    } else {
        image.colorCount = 0;
    }
    return ImageCodeOk;
}

int encodePsdFile(const PixelImage &image, const ImageEncodeSettings &, std::string &out)
{
    if (image.empty() || (image.bits != 24 && image.bits != 8))
        return ImageCodeBadParam;
    const unsigned channels = image.bits == 24 ? 3 : 1;
    try {
        // The 14 covers what surrounds the palette: three section lengths of four bytes and the
        // two-byte compression word.
        out.reserve(out.size() + 26 + 768 + 14 + image.pixels.size());
        out += "8BPS";
        putBe16(out, 1);
        out.append(6, '\0');
        putBe16(out, channels);
        putBe32(out, image.height);
        putBe32(out, image.width);
        putBe16(out, 8);
        // Mode 3 is RGB and 2 is indexed. An 8-bit image is always written as indexed with its
        // palette, even if it is grey.
        putBe16(out, channels == 3 ? 3 : 2);
        if (channels == 1) {
            putBe32(out, 768);
            for (unsigned i = 0; i < 256; ++i)
                putByte(out, image.palette[i].red);
            for (unsigned i = 0; i < 256; ++i)
                putByte(out, image.palette[i].green);
            for (unsigned i = 0; i < 256; ++i)
                putByte(out, image.palette[i].blue);
        } else {
            putBe32(out, 0);
        }
        putBe32(out, 0); // image resources
        putBe32(out, 0); // layers
        putBe16(out, 0); // raw planes
        for (unsigned c = 0; c < channels; ++c)
            for (std::uint32_t y = 0; y < image.height; ++y) {
                const std::uint8_t *row = image.row(y);
                // Takes the interleaved pixels apart into planes: channel 1 of pixel 5 is byte 5 *
                // 3 + 1 = 16 of the row.
                for (std::uint32_t x = 0; x < image.width; ++x)
                    putByte(out, row[std::size_t(x) * channels + c]);
            }
    } catch (const std::bad_alloc &) {
        return ImageCodeNoMemory;
    }
    return ImageCodeOk;
}

// ---------------------------------------------------------------- WBMP

int decodeWbmpFile(ByteView file, PixelImage &image, ImageFileInfo &info,
                   const ImageStopCheck &stopCheck)
{
    image = PixelImage();
    std::uint64_t at = 0;
    std::uint32_t type = 0, width = 0, height = 0;
    // After type 0 comes one fixed header byte. It is accepted only with its top bit clear, as
    // that bit would announce further header bytes.
    if (!readMultiByte(file, at, type) || type != 0 || !file.u8(at) || (*file.u8(at) & 0x80))
        return ImageCodeRead;
    ++at;
    if (!readMultiByte(file, at, width) || !readMultiByte(file, at, height))
        return ImageCodeRead;
    info.width = width;
    info.height = height;
    info.bits = 1;
    // A zero side is a broken file, while a size that is merely too large is reported as lack of
    // memory.
    if (!imageSizeAllowed(width, height, 8))
        return width > 0 && height > 0 ? ImageCodeNoMemory : ImageCodeRead;
    const std::uint32_t rowBytes = (width + 7) / 8;
    // One check covers all rows, so the row pointers in the loop need none.
    if (!file.holds(at, std::uint64_t(rowBytes) * height))
        return ImageCodeRead;
    if (createPixelImage(image, width, height, 8))
        return ImageCodeNoMemory;
    DecodeStop stop(stopCheck);
    for (std::uint32_t y = 0; y < height; ++y) {
        if (stop.after(image.rowBytes()))
            return image = PixelImage(), ImageCodeStopped;
        const std::uint8_t *source = file.data() + at + std::uint64_t(y) * rowBytes;
        std::uint8_t *row = image.row(y);
        // Each bit becomes a whole byte, leftmost pixel from the top bit: A0 gives 1, 0, 1 and
        // then zeros.
        for (std::uint32_t x = 0; x < width; ++x)
            row[x] = source[x / 8] >> (7 - x % 8) & 1;
    }
    image.palette[0] = {0, 0, 0, 255};
    image.palette[1] = {255, 255, 255, 255};
    image.colorCount = 2;
    return ImageCodeOk;
}

int encodeWbmpFile(const PixelImage &image, const ImageEncodeSettings &, std::string &out)
{
    if (image.empty() || image.bits != 8)
        return ImageCodeBadParam;
    try {
        putByte(out, 0);
        putByte(out, 0);
        putMultiByte(out, image.width);
        putMultiByte(out, image.height);
        for (std::uint32_t y = 0; y < image.height; ++y) {
            const std::uint8_t *row = image.row(y);
            std::uint8_t byte = 0;
            for (std::uint32_t x = 0; x < image.width; ++x) {
                // Any index but zero becomes a set bit, which reads back as white. The palette is
                // not looked at.
                if (row[x] != 0)
                    byte |= std::uint8_t(0x80 >> (x % 8));
                // A byte is written after every eighth pixel and at the row's end, so rows start
                // on a byte: a width of 10 takes two bytes, the second using only its top two
                // bits.
                if (x % 8 == 7 || x + 1 == image.width) {
                    putByte(out, byte);
                    byte = 0;
                }
            }
        }
    } catch (const std::bad_alloc &) {
        return ImageCodeNoMemory;
    }
    return ImageCodeOk;
}

} // namespace pm
