// TIFF files over libtiff, read and written in memory. Errors and warnings go
// to handlers of each open file (never the process-wide ones, which print);
// libtiff itself returns failures, it does not jump.
#include "foundation/images/ImageCodecs.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <tiffio.h>
#include <type_traits>
#include <vector>

namespace pm {

namespace {

// The bytes libtiff reads from or writes to.
struct TiffStream
{
    // Used when reading; `output` is null then, which also makes tiffWrite refuse.
    const std::uint8_t *input = nullptr;
    std::vector<std::uint8_t> *output = nullptr;
    std::uint64_t size = 0;
    // May lie past `size` after a seek; a read there gives nothing, a write fills the gap.
    std::uint64_t at = 0;
    // Set once a stop ended the decode: libtiff gets nothing more to read,
    // so the strips and tiles it has still to read end at once.
    bool stopped = false;
};

tmsize_t tiffRead(thandle_t handle, void *buffer, tmsize_t length)
{
    auto *s = static_cast<TiffStream *>(handle);
    const std::uint8_t *data = s->output ? s->output->data() : s->input;
    // Past the end and after a stop the answer is 0 bytes, which libtiff takes as a failed read.
    if (length < 0 || s->at >= s->size || s->stopped)
        return 0;
    // A read across the end is cut short: with 10 bytes left, a request for 64 gives 10.
    const std::uint64_t n = std::min<std::uint64_t>(std::uint64_t(length), s->size - s->at);
    std::memcpy(buffer, data + s->at, n);
    s->at += n;
    return tmsize_t(n);
}

tmsize_t tiffWrite(thandle_t handle, void *buffer, tmsize_t length)
{
    auto *s = static_cast<TiffStream *>(handle);
    if (s->output == nullptr || length < 0)
        return -1;
    const std::uint64_t end = s->at + std::uint64_t(length);
    // A file being written may grow to twice the largest image, 512 MiB.
    if (end > kMaxImageBytes * 2)
        return -1;
    try {
        // Grows the vector but does not shrink it, as libtiff goes back to fill in earlier parts.
        // Bytes skipped by a seek become zero.
        if (end > s->output->size())
            s->output->resize(end);
    } catch (const std::bad_alloc &) {
        return -1;
    }
    std::memcpy(s->output->data() + s->at, buffer, std::size_t(length));
    s->at = end;
    s->size = std::max<std::uint64_t>(s->size, end);
    return length;
}

toff_t tiffSeek(thandle_t handle, toff_t offset, int whence)
{
    auto *s = static_cast<TiffStream *>(handle);
    std::uint64_t base = whence == SEEK_CUR ? s->at : whence == SEEK_END ? s->size : 0;
    // The offset is unsigned, so a step back works by wrapping round: from 100, an offset of -40
    // gives 60. A step before the start gives a huge number, which the next test refuses.
    const std::uint64_t target = base + offset;
    if (target > (std::uint64_t(1) << 40))
        return toff_t(-1);
    s->at = target;
    return target;
}

// Nothing to close: the bytes belong to the function that opened the stream.
int tiffClose(thandle_t) { return 0; }
toff_t tiffSize(thandle_t handle) { return static_cast<TiffStream *>(handle)->size; }
// Answering 0 says the file cannot be mapped, so libtiff reads through tiffRead.
int tiffMap(thandle_t, void **, toff_t *) { return 0; }
void tiffUnmap(thandle_t, void *, toff_t) {}

// A result other than 0 tells libtiff the message is dealt with, so the process-wide handlers are
// not called.
int tiffQuiet(TIFF *, void *, const char *, const char *, va_list) { return 1; }

// Closes the file however the function that opened it ends.
struct TiffFile
{
    TIFF *tiff = nullptr;
    ~TiffFile()
    {
        if (tiff)
            TIFFClose(tiff);
    }
};

// libtiff keeps the address of `stream` and uses it until TIFFClose, so the stream must outlive
// the handle. The callers declare it before their TiffFile, which is destroyed first.
TIFF *openTiff(TiffStream &stream, const char *mode)
{
    TIFFOpenOptions *options = TIFFOpenOptionsAlloc();
    if (options == nullptr)
        return nullptr;
    // No single block of libtiff's own beyond the largest image.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(kMaxImageBytes));
    TIFFOpenOptionsSetErrorHandlerExtR(options, tiffQuiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, tiffQuiet, nullptr);
    TIFF *tiff = TIFFClientOpenExt("memory", mode, &stream, tiffRead, tiffWrite, tiffSeek,
                                   tiffClose, tiffSize, tiffMap, tiffUnmap, options);
    // The open call has taken over the settings, so the options can go even when it failed.
    TIFFOpenOptionsFree(options);
    return tiff;
}

// The tags that choose the way a page is decoded; the initial values stand for tags that cannot be
// read.
struct TiffLayout
{
    std::uint32_t width = 0, height = 0;
    std::uint16_t bitsPerSample = 1, samples = 1, photometric = 0, planar = 1;
    bool tiled = false;
};

// Describes the directory that is current, so it has to be called again after a change of page.
TiffLayout layoutOf(TIFF *tiff)
{
    TiffLayout l;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &l.width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &l.height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &l.bitsPerSample);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &l.samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &l.planar);
    // A value that matches none of the forms decodePage tests for, so such a page goes to the RGBA
    // reader.
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &l.photometric))
        l.photometric = 0xFFFF;
    l.tiled = TIFFIsTiled(tiff) != 0;
    return l;
}

void readResolution(TIFF *tiff, ImageFileInfo &info)
{
    float x = 0, y = 0;
    // The unit TIFF assumes when the tag is missing.
    std::uint16_t unit = RESUNIT_INCH;
    const bool hasX = TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x) != 0;
    const bool hasY = TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y) != 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    // One missing direction is given as 0; with both missing the unit is 1, none.
    if (hasX || hasY)
        info.resolution = {hasX ? double(x) : 0.0, hasY ? double(y) : 0.0, unit};
    else
        info.resolution = {0.0, 0.0, 1};
}

bool sameScanlines(TIFF *tiff, const TiffLayout &l, std::uint32_t rowBytes)
{
    // True when TIFFReadScanline gives exactly the image's row layout. The size test matters most:
    // a longer scanline would be written past the row.
    return !l.tiled && l.planar == PLANARCONFIG_CONTIG && l.samples == 1 &&
           TIFFScanlineSize64(tiff) == rowBytes;
}

// libtiff's RGBA reader with its routines that store each strip or tile
// wrapped: after each one a stop is looked at, and once it answered true no
// more is stored and nothing more is read.
struct StoppableRgbaReader
{
    // First: libtiff hands the routines its address.
    TIFFRGBAImage image;
    // libtiff's own routine, kept so that the wrapper can call it; just one of the two is set for
    // a page.
    tileContigRoutine contig = nullptr;
    tileSeparateRoutine separate = nullptr;
    DecodeStop *stop = nullptr;
    TiffStream *stream = nullptr;

    static StoppableRgbaReader &of(TIFFRGBAImage *image)
    {
        return *reinterpret_cast<StoppableRgbaReader *>(image);
    }
    void stored(std::uint32_t width, std::uint32_t height)
    {
        // Four bytes for each raster pixel. Marking the stream makes later reads come back empty,
        // so libtiff does not go on decoding the rest of the file.
        if (stop->after(std::uint64_t(width) * height * 4))
            stream->stopped = true;
    }
    static void putContig(TIFFRGBAImage *image, std::uint32_t *raster, std::uint32_t x,
                          std::uint32_t y, std::uint32_t width, std::uint32_t height,
                          std::int32_t fromSkew, std::int32_t toSkew, unsigned char *pixels)
    {
        StoppableRgbaReader &reader = of(image);
        // libtiff may still call this for parts it had read before the stop; they are not stored.
        if (reader.stop->stopped())
            return;
        reader.contig(image, raster, x, y, width, height, fromSkew, toSkew, pixels);
        reader.stored(width, height);
    }
    static void putSeparate(TIFFRGBAImage *image, std::uint32_t *raster, std::uint32_t x,
                            std::uint32_t y, std::uint32_t width, std::uint32_t height,
                            std::int32_t fromSkew, std::int32_t toSkew, unsigned char *red,
                            unsigned char *green, unsigned char *blue, unsigned char *alpha)
    {
        StoppableRgbaReader &reader = of(image);
        if (reader.stop->stopped())
            return;
        reader.separate(image, raster, x, y, width, height, fromSkew, toSkew, red, green, blue,
                        alpha);
        reader.stored(width, height);
    }
};
// Keeps the cast in `of` valid: in a standard-layout struct the first member has the address of
// the struct.
static_assert(std::is_standard_layout_v<StoppableRgbaReader>);

// The page through libtiff's RGBA reader into `raster`, oriented from the
// top left, as TIFFReadRGBAImageOriented reads it.
int readRgbaPage(TIFF *tiff, const TiffLayout &l, std::uint32_t *raster, DecodeStop &stop,
                 TiffStream &stream)
{
    char message[1024] = "";
    StoppableRgbaReader reader{};
    // The 0 tells libtiff to go on after a strip or tile it cannot read.
    if (!TIFFRGBAImageOK(tiff, message) || !TIFFRGBAImageBegin(&reader.image, tiff, 0, message))
        return ImageCodeBadTiff;
    // Has to follow TIFFRGBAImageBegin, which fills the whole struct and sets another orientation.
    // The routines replaced below are chosen there as well.
    reader.image.req_orientation = ORIENTATION_TOPLEFT;
    reader.stop = &stop;
    reader.stream = &stream;
    // `put` holds one routine or the other, and `isContig` says which; testing it first avoids
    // calling one through the wrong type.
    if (reader.image.isContig && reader.image.put.contig != nullptr) {
        reader.contig = reader.image.put.contig;
        reader.image.put.contig = StoppableRgbaReader::putContig;
    } else if (!reader.image.isContig && reader.image.put.separate != nullptr) {
        reader.separate = reader.image.put.separate;
        reader.image.put.separate = StoppableRgbaReader::putSeparate;
    }
    const int read = TIFFRGBAImageGet(&reader.image, raster, l.width, l.height);
    TIFFRGBAImageEnd(&reader.image);
    // Lets the stream read again, as the file is still open and libtiff may need it.
    stream.stopped = false;
    // Asked before `read`, because a stop makes libtiff's reads fail and would otherwise look like
    // a damaged file.
    if (stop.stopped())
        return ImageCodeStopped;
    return read ? ImageCodeOk : ImageCodeBadTiff;
}

// One-bit and 8-bit one-sample pictures keep their values; everything else
// goes through libtiff's RGBA reader, oriented from the top left. A stop is
// looked at between rows, strips and tiles.
int decodePage(TIFF *tiff, PixelImage &image, DecodeStop &stop, TiffStream &stream)
{
    const TiffLayout l = layoutOf(tiff);
    // The RGBA raster's 4 bytes per pixel set the limit for all pages, one-bit ones included: 8192
    // by 8192 pixels need exactly 256 MiB and pass. A zero side counts as a bad file, a large one
    // as lack of memory.
    if (!imageSizeAllowed(l.width, l.height, 24) ||
        !imageSizeAllowed(l.width, l.height, 32) /* the RGBA raster */)
        return l.width > 0 && l.height > 0 ? ImageCodeNoMemory : ImageCodeBadTiff;
    const bool grey = l.photometric == PHOTOMETRIC_MINISBLACK ||
                      l.photometric == PHOTOMETRIC_MINISWHITE;
    if (l.bitsPerSample == 1 && grey && sameScanlines(tiff, l, (l.width + 7) / 8)) {
        if (createPixelImage(image, l.width, l.height, 1) != ImageCodeOk)
            return ImageCodeNoMemory;
        for (std::uint32_t y = 0; y < l.height; ++y) {
            if (TIFFReadScanline(tiff, image.row(y), y, 0) < 0)
                return ImageCodeBadTiff;
            // The image keeps 1 for black.
            if (l.photometric == PHOTOMETRIC_MINISBLACK)
                for (std::uint32_t i = 0; i < image.rowBytes(); ++i)
                    image.row(y)[i] = std::uint8_t(~image.row(y)[i]);
            if (stop.after(image.rowBytes()))
                return ImageCodeStopped;
        }
        // Matches the bits as stored above: index 0 is white, index 1 black.
        image.palette[0] = {255, 255, 255, 255};
        image.palette[1] = {0, 0, 0, 255};
        image.colorCount = 2;
        return ImageCodeOk;
    }
    if (l.bitsPerSample == 8 && (grey || l.photometric == PHOTOMETRIC_PALETTE) &&
        sameScanlines(tiff, l, l.width)) {
        // The tables stay libtiff's property. `red` left null also tells the loop below that the
        // page is grey.
        std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
        if (l.photometric == PHOTOMETRIC_PALETTE &&
            !TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue))
            return ImageCodeBadTiff;
        if (createPixelImage(image, l.width, l.height, 8) != ImageCodeOk)
            return ImageCodeNoMemory;
        for (std::uint32_t y = 0; y < l.height; ++y) {
            if (TIFFReadScanline(tiff, image.row(y), y, 0) < 0)
                return ImageCodeBadTiff;
            if (stop.after(image.rowBytes()))
                return ImageCodeStopped;
        }
        for (unsigned i = 0; i < 256; ++i) {
            if (red != nullptr) {
                // Colour maps have 16 bits per value, of which the high byte is kept: 65535
                // becomes 255 and 32896 becomes 128.
                image.palette[i] = {std::uint8_t(blue[i] >> 8), std::uint8_t(green[i] >> 8),
                                    std::uint8_t(red[i] >> 8), 255};
            } else {
                // The pixels stay as they are and the palette carries the meaning: where 0 is
                // white, index 0 gets 255 and index 255 gets 0.
                const auto v = std::uint8_t(l.photometric == PHOTOMETRIC_MINISWHITE ? 255 - i : i);
                image.palette[i] = {v, v, v, 255};
            }
        }
        image.colorCount = 256;
        return ImageCodeOk;
    }
    // Holds the whole page at 4 bytes per pixel and exists alongside the 24-bit image until the
    // copy is done.
    std::vector<std::uint32_t> raster;
    try {
        raster.resize(std::size_t(l.width) * l.height);
    } catch (const std::bad_alloc &) {
        return ImageCodeNoMemory;
    }
    if (const int code = readRgbaPage(tiff, l, raster.data(), stop, stream); code != ImageCodeOk)
        return code;
    if (createPixelImage(image, l.width, l.height, 24) != ImageCodeOk)
        return ImageCodeNoMemory;
    for (std::uint32_t y = 0; y < l.height; ++y) {
        // The raster's rows run from the top like the image's, so row y goes to row y; alpha is
        // left out.
        const std::uint32_t *pixel = raster.data() + std::size_t(y) * l.width;
        std::uint8_t *out = image.row(y);
        for (std::uint32_t x = 0; x < l.width; ++x, ++pixel) {
            *out++ = std::uint8_t(TIFFGetR(*pixel));
            *out++ = std::uint8_t(TIFFGetG(*pixel));
            *out++ = std::uint8_t(TIFFGetB(*pixel));
        }
        // The copy counts as work too, so a stop can still end the read here.
        if (stop.after(image.rowBytes()))
            return ImageCodeStopped;
    }
    image.colorCount = 0;
    return ImageCodeOk;
}

} // namespace

bool probeTiffFile(ByteView file, ImageFileInfo &info)
{
    TiffStream stream{file.data(), nullptr, file.size(), 0};
    // The "m" in the mode switches off file mapping; "r" opens for reading.
    TiffFile f{openTiff(stream, "rm")};
    if (f.tiff == nullptr)
        return false;
    const TiffLayout l = layoutOf(f.tiff);
    info.width = l.width;
    info.height = l.height;
    // The file's depth, for instance 8 × 4 = 32 for four samples, where the decoded image has 24
    // bits.
    info.bits = std::uint32_t(l.bitsPerSample) * l.samples;
    readResolution(f.tiff, info);
    return l.width > 0 && l.height > 0;
}

// Counts the file's directories, one for each page; 0 stands for a file libtiff cannot open.
std::uint32_t countTiffPages(ByteView file)
{
    TiffStream stream{file.data(), nullptr, file.size(), 0};
    TiffFile f{openTiff(stream, "rm")};
    return f.tiff == nullptr ? 0 : std::uint32_t(TIFFNumberOfDirectories(f.tiff));
}

int decodeTiffFile(ByteView file, std::uint32_t page, PixelImage &image, ImageFileInfo &info,
                   const ImageStopCheck &stopCheck)
{
    image = PixelImage();
    TiffStream stream{file.data(), nullptr, file.size(), 0};
    TiffFile f{openTiff(stream, "rm")};
    if (f.tiff == nullptr)
        return ImageCodeBadTiff;
    // Pages count from 0. The range is tested before the cast, so a large number cannot turn into
    // a valid page.
    if (page > 0xFFFF || !TIFFSetDirectory(f.tiff, tdir_t(page)))
        return ImageCodeBadTiff;
    // Read after the page is set, as the tags belong to the current directory. `info` is filled
    // before the pixels are decoded and keeps its values if that fails.
    const TiffLayout l = layoutOf(f.tiff);
    info.width = l.width;
    info.height = l.height;
    info.bits = std::uint32_t(l.bitsPerSample) * l.samples;
    readResolution(f.tiff, info);
    DecodeStop stop(stopCheck);
    const int code = decodePage(f.tiff, image, stop, stream);
    // decodePage can return with some rows written; they are dropped so that a failed read gives
    // an empty image.
    if (code != ImageCodeOk)
        image = PixelImage();
    return code;
}

int encodeTiffFile(const PixelImage &image, const ImageEncodeSettings &settings, std::string &out)
{
    if (image.empty() || (image.bits != 24 && image.bits != 8 && image.bits != 1))
        return ImageCodeBadParam;
    // Declared outside the block below, because closing the file may still write into it.
    std::vector<std::uint8_t> bytes;
    TiffStream stream{nullptr, &bytes, 0, 0};
    {
        // The inner block makes the handle close before `bytes` is copied to `out`; an early
        // return closes it as well and leaves `out` unchanged.
        TiffFile f{openTiff(stream, "w")};
        if (f.tiff == nullptr)
            return ImageCodeBadTiff;
        TIFF *t = f.tiff;
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, image.width);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, image.height);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, image.bits == 1 ? 1 : 8);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, image.bits == 24 ? 3 : 1);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        // One-bit pictures say which of their two values is black.
        const auto brightness = [&](unsigned i) {
            return image.palette[i].red + image.palette[i].green + image.palette[i].blue;
        };
        // The pixel bits are written unchanged, so the palette decides: white at 0 (765) and black
        // at 1 (0) means 0 is white. Equal sums count as 0 being black.
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC,
                     image.bits == 24               ? PHOTOMETRIC_RGB
                     : image.bits == 8              ? PHOTOMETRIC_PALETTE
                     : brightness(0) > brightness(1) ? PHOTOMETRIC_MINISWHITE
                                                    : PHOTOMETRIC_MINISBLACK);
        // libtiff works the strip height out from the row size, so width, depth and samples have
        // to be set before.
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
        if (settings.resolution.x > 0 && settings.resolution.y > 0) {
            TIFFSetField(t, TIFFTAG_XRESOLUTION, float(settings.resolution.x));
            TIFFSetField(t, TIFFTAG_YRESOLUTION, float(settings.resolution.y));
            // Units 1 to 3 are the same codes in TIFF; any other value is written as none.
            TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT,
                         settings.resolution.unit >= 1 && settings.resolution.unit <= 3
                             ? std::uint16_t(settings.resolution.unit)
                             : std::uint16_t(RESUNIT_NONE));
        }
        if (image.bits == 8) {
            // Three tables of 256 values in a row: red, green, blue.
            std::vector<std::uint16_t> map(3 * 256);
            for (unsigned i = 0; i < 256; ++i) {
                // 257 spreads 8 bits over the full 16: 255 becomes 65535, and 128 becomes 32896,
                // whose high byte gives 128 back on reading.
                map[i] = std::uint16_t(image.palette[i].red * 257);
                map[256 + i] = std::uint16_t(image.palette[i].green * 257);
                map[512 + i] = std::uint16_t(image.palette[i].blue * 257);
            }
            TIFFSetField(t, TIFFTAG_COLORMAP, map.data(), map.data() + 256, map.data() + 512);
        }
        // libtiff takes a writable buffer and may change it while encoding, so each row goes
        // through a copy and the image stays const.
        std::vector<std::uint8_t> row(image.rowBytes());
        for (std::uint32_t y = 0; y < image.height; ++y) {
            std::copy(image.row(y), image.row(y) + image.rowBytes(), row.begin());
            if (TIFFWriteScanline(t, row.data(), y, 0) < 0)
                return ImageCodeBadTiff;
        }
        // Writes the tags after the rows, once libtiff knows where the strips lie.
        if (!TIFFWriteDirectory(t))
            return ImageCodeBadTiff;
    }
    try {
        // Appends, so whatever `out` held before stays in front of the file.
        out.append(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    } catch (const std::bad_alloc &) {
        return ImageCodeNoMemory;
    }
    return ImageCodeOk;
}

} // namespace pm
