// PNG files over libpng. libpng reports errors by longjmp to the setjmp of
// the one C-style function of each direction, where no C++ object lives
// across the jump.
#include "foundation/images/ImageCodecs.h"

#include "platform/BigEndian.h"

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <new>
#include <png.h>

namespace pm {

namespace {

// Read position over the file's bytes. `at` stays at or below `size`, so the subtraction in
// pngRead cannot wrap.
struct PngSource
{
    const unsigned char *data;
    std::size_t size;
    std::size_t at;
};

void pngRead(png_structp png, png_bytep out, png_size_t length)
{
    auto *source = static_cast<PngSource *>(png_get_io_ptr(png));
    // png_error does not return: it goes through pngFailed to the setjmp, so the copy below is
    // reached just when all the bytes are there.
    if (length > source->size - source->at)
        png_error(png, "read past the end");
    std::memcpy(out, source->data + source->at, length);
    source->at += length;
}

// A growing block owned by C code: libpng may jump out of the write callback.
struct PngSink
{
    unsigned char *data;
    std::size_t size;
    std::size_t capacity;
};

// Appends to the sink, doubling the block from 65536 bytes. With 65000 bytes used, a write of 1000
// does not fit the remaining 536, so the block grows to 131072.
void pngWrite(png_structp png, png_bytep bytes, png_size_t length)
{
    auto *sink = static_cast<PngSink *>(png_get_io_ptr(png));
    if (length > sink->capacity - sink->size) {
        std::size_t capacity = sink->capacity < 65536 ? 65536 : sink->capacity;
        while (capacity - sink->size < length)
            capacity *= 2;
        // A failed realloc keeps the old block, and `data` still points to it, so encodePngFile
        // can release it after the jump.
        auto *grown = static_cast<unsigned char *>(std::realloc(sink->data, capacity));
        if (grown == nullptr)
            png_error(png, "out of memory");
        sink->data = grown;
        sink->capacity = capacity;
    }
    std::memcpy(sink->data + sink->size, bytes, length);
    sink->size += length;
}

// The sink is memory, so there is nothing to flush.
void pngFlush(png_structp) {}
void pngWarning(png_structp, png_const_charp) {}
// Must not return to libpng; the value 1 brings control to the cleanup branch behind setjmp.
void pngFailed(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Starts zeroed in decodePngFile, which matters because runPngDecode leaves the resolution fields
// alone when the file has none.
struct PngDecodeJob
{
    PngSource source;
    unsigned char *(*allocate)(void *context, unsigned width, unsigned height, unsigned bits);
    void *context;
    // As the file declares them, except `outBits`: the depth of the rows produced, which is 1, 8
    // or 24.
    unsigned width, height, bitDepth, colorType, outBits;
    // Copies, because libpng's own tables go away with its read struct while the caller needs them
    // afterwards.
    png_color palette[256];
    unsigned char alpha[256];
    int paletteSize, alphaSize;
    png_uint_32 resX, resY;
    int resUnit;
    DecodeStop *stop;
};

enum PngOutcome { PngDone = 0, PngDamaged = 1, PngNoMemory = 2, PngStopped = 3 };

// Reads the chunks before the pixels, sets up the conversions, then has the rows written into the
// block from `allocate`. The order matters: limits and the read function come before
// png_read_info, and conversions before png_read_update_info.
int runPngDecode(PngDecodeJob *job)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailed, pngWarning);
    if (png == nullptr)
        return PngNoMemory;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return PngNoMemory;
    }
    // `png` and `info` are set before this point and not changed until they are destroyed, so they
    // still hold their values after a jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return PngDamaged;
    }
    // libpng refuses larger images itself, before it allocates their rows.
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    // No chunk may make libpng allocate more than 8 MiB at once.
    png_set_chunk_malloc_max(png, 8u << 20);
    png_set_read_fn(png, &job->source, pngRead);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    job->width = width;
    job->height = height;
    job->bitDepth = static_cast<unsigned>(bitDepth);
    job->colorType = static_cast<unsigned>(colorType);
    png_uint_32 resX = 0, resY = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &resX, &resY, &unit)) {
        job->resX = resX;
        job->resY = resY;
        job->resUnit = unit;
    }
    png_colorp palette = nullptr;
    job->paletteSize = 0;
    if (png_get_PLTE(png, info, &palette, &job->paletteSize) && job->paletteSize > 0) {
        if (job->paletteSize > 256)
            job->paletteSize = 256;
        std::memcpy(job->palette, palette, sizeof(png_color) * std::size_t(job->paletteSize));
    }
    png_bytep alpha = nullptr;
    // Only palette pictures keep transparency, as one alpha per leading palette entry; the list
    // may be shorter than the palette.
    job->alphaSize = 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE &&
        png_get_tRNS(png, info, &alpha, &job->alphaSize, nullptr) && alpha != nullptr) {
        if (job->alphaSize > 256)
            job->alphaSize = 256;
        std::memcpy(job->alpha, alpha, std::size_t(job->alphaSize));
    }

    // Palette and grey pictures stay indexes (1 bit stays packed); the rest
    // become 8-bit red, green, blue.
    const bool indexed = colorType == PNG_COLOR_TYPE_PALETTE || colorType == PNG_COLOR_TYPE_GRAY;
    // Keeps the high byte of each sample. `bitDepth` stays 16, which decodePngFile treats like 8
    // when it builds the grey ramp.
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (indexed) {
        job->outBits = bitDepth == 1 ? 1 : 8;
        // Spreads 2-bit and 4-bit pixels to one byte each without scaling: a 2-bit pixel stays 0
        // to 3 and needs a matching palette.
        if (bitDepth < 8 && bitDepth > 1)
            png_set_packing(png);
    } else {
        job->outBits = 24;
        // Alpha is dropped, not blended with a background.
        png_set_strip_alpha(png);
        if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(png);
    }
    // Gives 7 for an interlaced file and 1 otherwise. Each pass goes over all rows and adds its
    // pixels to those already there, so the block must keep its contents between passes.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    unsigned char *pixels = job->allocate(job->context, width, height, job->outBits);
    if (pixels == nullptr) {
        png_destroy_read_struct(&png, &info, nullptr);
        return PngNoMemory;
    }
    const std::size_t rowBytes = job->outBits == 1 ? (std::size_t(width) + 7) / 8
                                                    : std::size_t(width) * job->outBits / 8;
    // The rows are spaced by `rowBytes`; if libpng's rows were longer, the last one would be
    // written past the block.
    if (png_get_rowbytes(png, info) != rowBytes)
        png_error(png, "unexpected row size");
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, pixels + rowBytes * y, nullptr);
            if (job->stop->after(rowBytes)) {
                // A stop is no libpng error, so it cleans up and returns here without the jump.
                png_destroy_read_struct(&png, &info, nullptr);
                return PngStopped;
            }
        }
    }
    // Reads the chunks after the pixels; an error there still makes the whole decode PngDamaged.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return PngDone;
}

struct PngEncodeJob
{
    const unsigned char *pixels;
    unsigned width, height, bits;
    png_color palette[256];
    int paletteSize;
    png_uint_32 resX, resY;
    int resUnit;
    bool writeResolution;
    // Filled while libpng writes and released by encodePngFile whether the run succeeded or not.
    PngSink sink;
};

int runPngEncode(PngEncodeJob *job)
{
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailed, pngWarning);
    if (png == nullptr)
        return PngNoMemory;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return PngNoMemory;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return PngDamaged;
    }
    png_set_write_fn(png, &job->sink, pngWrite, pngFlush);
    // 8-bit images are written as palette pictures even when the palette is a grey ramp, so a PLTE
    // chunk must be set before png_write_info.
    const int colorType = job->bits == 24 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_PALETTE;
    png_set_IHDR(png, info, job->width, job->height, job->bits == 1 ? 1 : 8, colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, job->palette, job->paletteSize);
    if (job->writeResolution)
        png_set_pHYs(png, info, job->resX, job->resY, job->resUnit);
    // No gAMA chunk: viewers show the pixels as they are.
    png_write_info(png, info);
    const std::size_t rowBytes = job->bits == 1 ? (std::size_t(job->width) + 7) / 8
                                                : std::size_t(job->width) * job->bits / 8;
    for (unsigned y = 0; y < job->height; ++y)
        png_write_row(png, job->pixels + rowBytes * y);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return PngDone;
}

// The pointer leads into the image's own buffer and holds as long as the image is not resized.
// Null covers both a refused size and a failed allocation.
unsigned char *allocatePngRows(void *context, unsigned width, unsigned height, unsigned bits)
{
    auto *image = static_cast<PixelImage *>(context);
    if (!imageSizeAllowed(width, height, bits) ||
        createPixelImage(*image, width, height, bits) != ImageCodeOk)
        return nullptr;
    return image->pixels.data();
}

png_uint_32 resolutionValue(double value)
{
    // PNG integers go up to 2147483647. Fractions are cut: 300 per inch is 11811.02 per metre and
    // becomes 11811.
    return value <= 0 ? 0 : value >= 2147483647.0 ? 2147483647u : png_uint_32(value);
}

} // namespace

// Reads the header at its fixed places without libpng. The 33 bytes are the signature (8) and the
// whole IHDR chunk: length 4, name 4, data 13, checksum 4.
bool probePngFile(ByteView file, ImageFileInfo &info)
{
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (!file.holds(0, 33) || std::memcmp(file.data(), signature, 8) != 0 ||
        std::memcmp(file.data() + 12, "IHDR", 4) != 0)
        return false;
    info.width = readBe32(file.data() + 16);
    info.height = readBe32(file.data() + 20);
    const unsigned depth = file.data()[24];
    info.colorType = file.data()[25];
    // Colour types 0 and 3 have one channel. A 16-bit file of type 6 gives 16 × 4 = 64 bits, the
    // file's depth and not that of the decoded image.
    const unsigned channels = info.colorType == 2 ? 3 : info.colorType == 4 ? 2
                              : info.colorType == 6 ? 4 : 1;
    info.bits = depth * channels;
    return info.width > 0 && info.height > 0;
}

// Lets runPngDecode fill the image, then builds its palette from what the job kept. `info` is
// filled on success and left as it was on failure.
int decodePngFile(ByteView file, PixelImage &image, ImageFileInfo &info,
                  const ImageStopCheck &stopCheck)
{
    image = PixelImage();
    // The job and the stop live in this function, outside the one that libpng jumps back to, so a
    // jump does not skip their cleanup.
    auto *job = new (std::nothrow) PngDecodeJob{};
    if (job == nullptr)
        return ImageCodeNoMemory;
    DecodeStop stop(stopCheck);
    job->source = {file.data(), file.size(), 0};
    job->allocate = allocatePngRows;
    job->context = &image;
    job->stop = &stop;
    int outcome = runPngDecode(job);
    if (outcome == PngDone) {
        info.width = job->width;
        info.height = job->height;
        info.colorType = int(job->colorType);
        info.bits = image.bits;
        // Without a resolution in the file `info.resolution` stays as the caller had it.
        if (job->resUnit == PNG_RESOLUTION_METER || job->resX || job->resY)
            info.resolution = {double(job->resX), double(job->resY),
                               job->resUnit == PNG_RESOLUTION_METER ? 1u : 0u};
        if (job->colorType == PNG_COLOR_TYPE_GRAY) {
            // Grey levels become a ramp over the depth's range.
            const unsigned levels = job->bitDepth >= 8 ? 256 : 1u << job->bitDepth;
            for (unsigned i = 0; i < levels; ++i) {
                // Spreads the levels from black to white: 2 bits give 4 levels, 0, 85, 170 and
                // 255.
                const auto v = std::uint8_t(i * 255 / (levels - 1));
                image.palette[i] = {v, v, v, 255};
            }
            image.colorCount = levels;
        } else if (job->colorType == PNG_COLOR_TYPE_PALETTE) {
            // Entries beyond the file's alpha list are opaque. With 16 colours and 3 alphas,
            // entries 3 to 15 get 255.
            for (int i = 0; i < job->paletteSize; ++i)
                image.palette[i] = {job->palette[i].blue, job->palette[i].green,
                                    job->palette[i].red,
                                    i < job->alphaSize ? job->alpha[i] : std::uint8_t(255)};
            image.colorCount = std::uint32_t(job->paletteSize);
        } else {
            image.colorCount = 0;
        }
    }
    // The job's tables have been copied into the image by now; only `outcome` is used below.
    delete job;
    if (outcome != PngDone) {
        image = PixelImage();
        return outcome == PngNoMemory  ? ImageCodeNoMemory
               : outcome == PngStopped ? ImageCodeStopped
                                       : ImageCodeBadPng;
    }
    return ImageCodeOk;
}

int encodePngFile(const PixelImage &image, const ImageEncodeSettings &settings, std::string &out)
{
    if (image.empty() || (image.bits != 24 && image.bits != 8 && image.bits != 1))
        return ImageCodeBadParam;
    auto *job = new (std::nothrow) PngEncodeJob{};
    if (job == nullptr)
        return ImageCodeNoMemory;
    job->pixels = image.pixels.data();
    job->width = image.width;
    job->height = image.height;
    job->bits = image.bits;
    // Every index a pixel uses needs its palette entry.
    unsigned entries = image.bits == 1 ? 2 : std::min(256u, std::max(1u, image.colorCount));
    // With a colour count of 16 and one pixel of value 200 the palette is written with 201
    // entries; the array behind it holds 256, so any byte value fits.
    if (image.bits == 8)
        for (std::uint8_t v : image.pixels)
            entries = std::max(entries, unsigned(v) + 1);
    for (unsigned i = 0; i < entries; ++i)
        job->palette[i] = {image.palette[i].red, image.palette[i].green, image.palette[i].blue};
    job->paletteSize = int(entries);
    job->resX = resolutionValue(settings.resolution.x);
    job->resY = resolutionValue(settings.resolution.y);
    // Here unit 1 is the file's own code for per metre, not the "none" of the image's resolution.
    job->resUnit = settings.resolution.unit == 1 ? PNG_RESOLUTION_METER : PNG_RESOLUTION_UNKNOWN;
    // Tested after the conversion to whole numbers: 0.4 has become 0 and no resolution is written.
    job->writeResolution = job->resX > 0 && job->resY > 0;
    const int outcome = runPngEncode(job);
    int code = ImageCodeOk;
    if (outcome != PngDone) {
        code = outcome == PngNoMemory ? ImageCodeNoMemory : ImageCodeBadPng;
    } else {
        try {
            out.append(reinterpret_cast<const char *>(job->sink.data), job->sink.size);
        } catch (const std::bad_alloc &) {
            code = ImageCodeNoMemory;
        }
    }
    // Reached on success and failure alike; the block comes from realloc, and free accepts the
    // null of a run that wrote nothing.
    std::free(job->sink.data);
    delete job;
    return code;
}

} // namespace pm
