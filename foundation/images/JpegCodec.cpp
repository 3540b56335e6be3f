// JPEG files over libjpeg. libjpeg reports errors through error_exit, whose
// default ends the process; here it jumps back to the one C-style function of
// each direction, where no C++ object lives across the jump.
#include "foundation/images/ImageCodecs.h"

#include "foundation/images/ImageDecoder.h"

#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <new>

namespace pm {

namespace {

// Ties libjpeg's error manager to the jump buffer of the running function, so that a handler given
// just the libjpeg object can find the way back.
struct JpegTrap
{
    // Must stay the first member: `info->err` holds its address, and jpegJump casts that address
    // to the whole JpegTrap.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg does not expect error_exit to return, so this leaves by the jump; the cleanup is done
// where setjmp comes back with 1.
void jpegJump(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegTrap *>(info->err)->jump, 1); }
// Warnings end here, so a decode goes on past them with whatever libjpeg puts in place of the bad
// data.
void jpegQuiet(j_common_ptr, int) {}
void jpegSilent(j_common_ptr) {}

// What the decoding function needs and gives, in plain data.
struct JpegDecodeJob
{
    const unsigned char *data;
    unsigned long size;
    // When set, the run ends after the header and `allocate` is not called, so it may be null.
    bool headerOnly;
    // Called once the size is known: the block for the rows, or null.
    unsigned char *(*allocate)(void *context, unsigned width, unsigned height, unsigned bits);
    void *context;
    unsigned width, height, components;
    int colorSpace; // J_COLOR_SPACE of the file
    // The JFIF marker's own values (unit 0 none, 1 per inch, 2 per centimetre); all zero when the
    // file has no such marker.
    unsigned densityUnit, densityX, densityY;
    // Looked at as libjpeg reports its progress; null for none.
    DecodeStop *stop;
};

enum JpegOutcome { JpegDone = 0, JpegDamaged = 1, JpegNoMemory = 2, JpegStopped = 3 };

// libjpeg reports its progress once for each row group it gives and each
// block row it reads of a progressive file: there a stop ends the decode,
// through the same jump as an error.
struct JpegProgress
{
    // First for the same reason as in JpegTrap: the callback gets this address and casts it back.
    jpeg_progress_mgr manager;
    JpegDecodeJob *job;
    JpegTrap *trap;
    // Bytes of one finished row, handed to the stop at each report as the measure of work done.
    std::uint64_t rowBytes;
};

void jpegProgress(j_common_ptr info)
{
    auto *progress = reinterpret_cast<JpegProgress *>(info->progress);
    // `stop` is not tested for null here because runJpegDecode installs this callback just for
    // jobs that have one.
    if (progress->job->stop->after(progress->rowBytes))
        std::longjmp(progress->trap->jump, 1);
}

// Four-channel rows: CMYK, or YCCK that libjpeg turned into CMYK. Adobe files
// store the inks inverted.
void cmykToRgb(unsigned char *row, unsigned width, bool inverted)
{
    // Works in place from left to right: pixel x is read from bytes 4x to 4x+3 before bytes 3x to
    // 3x+2 are written, so no unread pixel is overwritten.
    for (unsigned x = 0; x < width; ++x) {
        unsigned c = row[4 * x], m = row[4 * x + 1], y = row[4 * x + 2], k = row[4 * x + 3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        // By now 255 means no ink, so each colour is its channel scaled by black. Plain inks 0,
        // 255, 255, 0 have become 255, 0, 0, 255 and give red 255, green 0, blue 0.
        row[3 * x] = static_cast<unsigned char>(c * k / 255);
        row[3 * x + 1] = static_cast<unsigned char>(m * k / 255);
        row[3 * x + 2] = static_cast<unsigned char>(y * k / 255);
    }
}

// Reads the header, asks the job for the pixel block and lets libjpeg write the rows straight into
// it. Each early return destroys the decoder itself; errors and stops arrive at the setjmp
// instead.
int runJpegDecode(JpegDecodeJob *job)
{
    jpeg_decompress_struct decoder;
    JpegTrap trap;
    unsigned char *pixels = nullptr;
    // Volatile because it changes after setjmp and is read after the jump; a plain local would
    // have no defined value there.
    unsigned char *volatile spare = nullptr; // one four-channel row for CMYK
    // The error manager and the jump must be ready before jpeg_create_decompress, which can
    // already report an error.
    decoder.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = jpegJump;
    trap.manager.emit_message = jpegQuiet;
    trap.manager.output_message = jpegSilent;
    JpegProgress progress{};
    if (setjmp(trap.jump)) {
        jpeg_destroy_decompress(&decoder);
        std::free(spare);
        // Errors and stops share one jump, so the stop itself is asked which of the two it was.
        return job->stop != nullptr && job->stop->stopped() ? JpegStopped : JpegDamaged;
    }
    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, job->data, job->size);
    jpeg_read_header(&decoder, TRUE);
    // Filled before the rows are touched, so the caller has the header's values even when the
    // decode fails later.
    job->width = decoder.image_width;
    job->height = decoder.image_height;
    job->components = static_cast<unsigned>(decoder.num_components);
    job->colorSpace = decoder.jpeg_color_space;
    job->densityUnit = decoder.saw_JFIF_marker ? decoder.density_unit : 0;
    job->densityX = decoder.saw_JFIF_marker ? decoder.X_density : 0;
    job->densityY = decoder.saw_JFIF_marker ? decoder.Y_density : 0;
    if (job->headerOnly) {
        jpeg_destroy_decompress(&decoder);
        return JpegDone;
    }
    const bool grey = decoder.jpeg_color_space == JCS_GRAYSCALE;
    const bool inks = decoder.jpeg_color_space == JCS_CMYK || decoder.jpeg_color_space == JCS_YCCK;
    // libjpeg turns YCCK into CMYK but not into RGB, so both ink forms are asked for as CMYK and
    // finished by cmykToRgb.
    decoder.out_color_space = grey ? JCS_GRAYSCALE : inks ? JCS_CMYK : JCS_RGB;
    decoder.dct_method = JDCT_ISLOW;
    // The size is checked before libjpeg allocates anything for the picture.
    pixels = job->allocate(job->context, decoder.image_width, decoder.image_height, grey ? 8 : 24);
    if (pixels == nullptr) {
        jpeg_destroy_decompress(&decoder);
        return JpegNoMemory;
    }
    if (inks) {
        // The image has three bytes per pixel, so a four-channel row written directly into it
        // would run past the end of the block on the last row.
        spare = static_cast<unsigned char *>(std::malloc(std::size_t(decoder.image_width) * 4));
        if (spare == nullptr) {
            jpeg_destroy_decompress(&decoder);
            return JpegNoMemory;
        }
    }
    if (job->stop != nullptr) {
        // Set after jpeg_create_decompress, which clears the decoder and would drop an earlier
        // pointer.
        progress.manager.progress_monitor = jpegProgress;
        progress.job = job;
        progress.trap = &trap;
        progress.rowBytes = std::uint64_t(decoder.image_width) * (grey ? 1 : 3);
        decoder.progress = &progress.manager;
    }
    jpeg_start_decompress(&decoder);
    // No scaling is asked for, so the output width equals the image width the block was allocated
    // for.
    const std::size_t rowBytes = std::size_t(decoder.output_width) * (grey ? 1 : 3);
    while (decoder.output_scanline < decoder.output_height) {
        unsigned char *target = pixels + rowBytes * decoder.output_scanline;
        JSAMPROW row = inks ? spare : target;
        // Leaving early makes jpeg_finish_decompress report missing rows, which ends in
        // JpegDamaged through the jump.
        if (jpeg_read_scanlines(&decoder, &row, 1) != 1)
            break;
        if (inks) {
            cmykToRgb(spare, decoder.output_width, decoder.saw_Adobe_marker);
            for (std::size_t i = 0; i < rowBytes; ++i)
                target[i] = spare[i];
        }
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
    std::free(spare);
    return JpegDone;
}

struct JpegEncodeJob
{
    const unsigned char *pixels;
    unsigned width, height, components;
    int quality;
    unsigned densityUnit, densityX, densityY;
    unsigned char *out;
    unsigned long outSize;
};

int runJpegEncode(JpegEncodeJob *job)
{
    jpeg_compress_struct encoder;
    JpegTrap trap;
    encoder.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = jpegJump;
    trap.manager.emit_message = jpegQuiet;
    trap.manager.output_message = jpegSilent;
    // A null block with size 0 makes jpeg_mem_dest allocate its own with malloc; after JpegDone it
    // belongs to the caller, who releases it with std::free.
    job->out = nullptr;
    job->outSize = 0;
    if (setjmp(trap.jump)) {
        jpeg_destroy_compress(&encoder);
        std::free(job->out);
        job->out = nullptr;
        return JpegDamaged;
    }
    jpeg_create_compress(&encoder);
    jpeg_mem_dest(&encoder, &job->out, &job->outSize);
    encoder.image_width = job->width;
    encoder.image_height = job->height;
    encoder.input_components = static_cast<int>(job->components);
    encoder.in_color_space = job->components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // Needs the input colour space and resets the other settings, so quality, DCT and density are
    // set after it.
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, job->quality, TRUE);
    // The integer DCT gives the same bytes on every machine.
    encoder.dct_method = JDCT_ISLOW;
    encoder.write_JFIF_header = TRUE;
    encoder.density_unit = static_cast<UINT8>(job->densityUnit);
    encoder.X_density = static_cast<UINT16>(job->densityX);
    encoder.Y_density = static_cast<UINT16>(job->densityY);
    jpeg_start_compress(&encoder, TRUE);
    const std::size_t rowBytes = std::size_t(job->width) * job->components;
    while (encoder.next_scanline < encoder.image_height) {
        // The cast is for libjpeg's parameter type; the compressor does not change the rows.
        JSAMPROW row = const_cast<unsigned char *>(job->pixels + rowBytes * encoder.next_scanline);
        jpeg_write_scanlines(&encoder, &row, 1);
    }
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    return JpegDone;
}

// Gives libjpeg the image's own buffer, so the image must not be resized while the decode runs. A
// refused size and a failed allocation both come back as null.
unsigned char *allocateJpegRows(void *context, unsigned width, unsigned height, unsigned bits)
{
    auto *image = static_cast<PixelImage *>(context);
    if (!imageSizeAllowed(width, height, bits))
        return nullptr;
    if (createPixelImage(*image, width, height, bits) != ImageCodeOk)
        return nullptr;
    return image->pixels.data();
}

std::uint16_t densityValue(double value)
{
    // JFIF keeps densities in 16 bits: 300.7 becomes 300 and 70000 becomes 65535.
    return value <= 0 ? 0 : value >= 65535 ? 65535 : static_cast<std::uint16_t>(value);
}

} // namespace

bool probeJpegFile(ByteView file, ImageFileInfo &info)
{
    // libjpeg takes the size as unsigned long, which has 32 bits on Windows, so larger input is
    // refused before the cast.
    if (file.size() < 4 || file.size() > ULONG_MAX)
        return false;
    JpegDecodeJob job{file.data(), static_cast<unsigned long>(file.size()), true, nullptr,
                      nullptr, 0, 0, 0, 0, 0, 0, 0, nullptr};
    if (runJpegDecode(&job) != JpegDone)
        return false;
    info.width = job.width;
    info.height = job.height;
    // The file's own depth: a four-channel file gives 32 here although it decodes to 24 bits.
    info.bits = 8 * job.components;
    info.resolution = {double(job.densityX), double(job.densityY), job.densityUnit};
    return true;
}

int decodeJpegFile(ByteView file, PixelImage &image, ImageFileInfo &info,
                   const ImageStopCheck &stopCheck)
{
    image = PixelImage();
    if (file.size() < 4 || file.size() > ULONG_MAX)
        return ImageCodeBadJpeg;
    DecodeStop stop(stopCheck);
    JpegDecodeJob job{file.data(), static_cast<unsigned long>(file.size()), false, allocateJpegRows,
                      &image, 0, 0, 0, 0, 0, 0, 0, &stop};
    const int outcome = runJpegDecode(&job);
    // Copied whatever the outcome; when the header could not be read these are the zeros the job
    // started with.
    info.width = job.width;
    info.height = job.height;
    info.bits = 8 * job.components;
    info.resolution = {double(job.densityX), double(job.densityY), job.densityUnit};
    if (outcome != JpegDone) {
        // Rows already written before an error or stop are dropped, so a failed read leaves an
        // empty image.
        image = PixelImage();
        return outcome == JpegNoMemory  ? ImageCodeNoMemory
               : outcome == JpegStopped ? ImageCodeStopped
                                        : ImageCodeBadJpeg;
    }
    if (image.bits == 8)
        setGreyRamp(image);
    else
        image.colorCount = 0;
    return ImageCodeOk;
}

int encodeJpegFile(const PixelImage &image, const ImageEncodeSettings &settings, std::string &out)
{
    // The bytes of an 8-bit image go out as grey levels and its palette is not looked at, so a
    // caller with a colour palette has to convert first.
    if (image.empty() || (image.bits != 24 && image.bits != 8))
        return ImageCodeBadParam;
    JpegEncodeJob job{image.pixels.data(), image.width, image.height, image.bits / 8,
                      int(settings.jpegQuality > 100 ? 100 : settings.jpegQuality),
                      settings.resolution.unit, densityValue(settings.resolution.x),
                      densityValue(settings.resolution.y), nullptr, 0};
    if (job.quality < 1)
        job.quality = 1;
    if (runJpegEncode(&job) != JpegDone)
        return ImageCodeBadJpeg;
    // The block comes from C code, so it has to be released by hand on the throwing path too.
    try {
        out.append(reinterpret_cast<const char *>(job.out), job.outSize);
    } catch (const std::bad_alloc &) {
        std::free(job.out);
        return ImageCodeNoMemory;
    }
    std::free(job.out);
    return ImageCodeOk;
}

} // namespace pm
