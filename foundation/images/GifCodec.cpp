// GIF files over giflib, which reports failures by its error codes. The file is
// read record by record up to its first image: an animated file's further
// frames are never decoded.
#include "foundation/images/ImageCodecs.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <new>
#include <vector>

namespace pm {

namespace {

// The read position behind the giflib handle. It borrows the file's bytes and must outlive the
// handle, which is why decodeGifFile declares it before the reader.
struct GifSource
{
    const std::uint8_t *data;
    std::size_t size;
    std::size_t at;
};

// Hands out what is left when less than `length` remains, and zero at the end. giflib sees the
// short count and fails the call it was serving.
int gifRead(GifFileType *gif, GifByteType *buffer, int length)
{
    auto *source = static_cast<GifSource *>(gif->UserData);
    if (length <= 0)
        return 0;
    const std::size_t n = std::min<std::size_t>(std::size_t(length), source->size - source->at);
    std::memcpy(buffer, source->data + source->at, n);
    source->at += n;
    return int(n);
}

// The exception is caught here because it must not travel through giflib's C code. Returning zero
// tells giflib that the write failed.
int gifWrite(GifFileType *gif, const GifByteType *buffer, int length)
{
    auto *out = static_cast<std::string *>(gif->UserData);
    try {
        out->append(reinterpret_cast<const char *>(buffer), std::size_t(length));
    } catch (const std::bad_alloc &) {
        return 0;
    }
    return length;
}

// Closes the handle on every way out of decodeGifFile; a null handle, from a failed open, is left
// alone.
struct GifReader
{
    GifFileType *gif = nullptr;
    ~GifReader()
    {
        if (gif) {
            int error = 0;
            DGifCloseFile(gif, &error);
        }
    }
};

// Skips records until the first image, then draws it on a canvas of the screen's size. After an
// error the image may be partly filled; the caller empties it.
int readFirstImage(GifFileType *gif, PixelImage &image, ImageFileInfo &info, DecodeStop &stop)
{
    if (!imageSizeAllowed(std::uint32_t(std::max(gif->SWidth, 0)),
                          std::uint32_t(std::max(gif->SHeight, 0)), 8))
        return gif->SWidth > 0 && gif->SHeight > 0 ? ImageCodeNoMemory : ImageCodeBadGif;
    int transparent = -1;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &record) == GIF_ERROR)
            return ImageCodeBadGif;
        if (record == TERMINATE_RECORD_TYPE)
            return ImageCodeBadGif; // no image at all
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType *block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
                return ImageCodeBadGif;
            // block[0] is the length of the data that starts at block + 1. If several control
            // blocks precede the image, the last one sets the transparent index.
            if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
                GraphicsControlBlock control;
                if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
                    transparent = control.TransparentColor;
            }
            // The remaining sub-blocks must be read to their end, marked by a null block, before
            // the next record type can be asked for.
            while (block != nullptr)
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                    return ImageCodeBadGif;
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE)
            return ImageCodeBadGif;
        if (DGifGetImageDesc(gif) == GIF_ERROR)
            return ImageCodeBadGif;
        break;
    }
    const GifImageDesc &frame = gif->Image;
    // The frame's own colours take precedence over the file's shared ones.
    const ColorMapObject *map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (frame.Width <= 0 || frame.Height <= 0 || map == nullptr || map->Colors == nullptr)
        return ImageCodeBadGif;
    if (createPixelImage(image, std::uint32_t(gif->SWidth), std::uint32_t(gif->SHeight), 8))
        return ImageCodeNoMemory;
    const int background = gif->SBackGroundColor >= 0 && gif->SBackGroundColor < 256
                               ? gif->SBackGroundColor : 0;
    // The frame may cover only part of the screen; pixels outside it keep the background index.
    std::fill(image.pixels.begin(), image.pixels.end(), std::uint8_t(background));
    std::vector<GifPixelType> line(std::size_t(frame.Width));
    // Interlaced rows come in four passes.
    static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    const int passes = frame.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = frame.Interlace ? start[pass] : 0; y < frame.Height;
             y += frame.Interlace ? step[pass] : 1) {
            // Every line is decoded, even one that falls outside the canvas and is skipped below,
            // because the data can only be read in sequence.
            if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR)
                return ImageCodeBadGif;
            if (stop.after(std::uint64_t(frame.Width)))
                return ImageCodeStopped;
            const long top = long(frame.Top) + y;
            if (top < 0 || top >= gif->SHeight)
                continue;
            for (int x = 0; x < frame.Width; ++x) {
                const long left = long(frame.Left) + x;
                if (left >= 0 && left < gif->SWidth)
                    image.row(std::uint32_t(top))[left] = line[std::size_t(x)];
            }
        }
    }
    const int colors = std::min(map->ColorCount, 256);
    for (int i = 0; i < colors; ++i)
        image.palette[i] = {map->Colors[i].Blue, map->Colors[i].Green, map->Colors[i].Red, 255};
    // The count is the power of two for the map's depth: 3 bits give 8 colours.
    image.colorCount = 1u << std::clamp(map->BitsPerPixel, 1, 8);
    info.bits = std::uint32_t(std::clamp(map->BitsPerPixel, 1, 8));
    info.transparentIndex = transparent;
    return ImageCodeOk;
}

} // namespace

int decodeGifFile(ByteView file, PixelImage &image, ImageFileInfo &info,
                  const ImageStopCheck &stopCheck)
{
    image = PixelImage();
    GifSource source{file.data(), file.size(), 0};
    int error = 0;
    GifReader reader{DGifOpen(&source, gifRead, &error)};
    // Only giflib's own out-of-memory code is told apart; any other failure to open counts as a
    // bad file.
    if (reader.gif == nullptr)
        return error == D_GIF_ERR_NOT_ENOUGH_MEM ? ImageCodeNoMemory : ImageCodeBadGif;
    info.width = std::uint32_t(std::max(reader.gif->SWidth, 0));
    info.height = std::uint32_t(std::max(reader.gif->SHeight, 0));
    DecodeStop stop(stopCheck);
    const int code = readFirstImage(reader.gif, image, info, stop);
    if (code != ImageCodeOk)
        image = PixelImage();
    return code;
}

int encodeGifFile(const PixelImage &image, const ImageEncodeSettings &settings, std::string &out)
{
    // GIF stores both sides in 16-bit fields.
    if (image.empty() || image.bits != 8 || image.width > 65535 || image.height > 65535)
        return ImageCodeBadParam;
    GifColorType colors[256];
    for (unsigned i = 0; i < 256; ++i)
        colors[i] = {image.palette[i].red, image.palette[i].green, image.palette[i].blue};
    ColorMapObject *map = GifMakeMapObject(256, colors);
    if (map == nullptr)
        return ImageCodeNoMemory;
    // The file is built in a string of its own and appended to `out` only once closing has
    // succeeded, so a failed encode adds nothing.
    std::string bytes;
    int error = 0;
    GifFileType *gif = EGifOpen(&bytes, gifWrite, &error);
    if (gif == nullptr) {
        GifFreeMapObject(map);
        return ImageCodeBadGif;
    }
    bool ok = true;
    const int transparent = settings.transparentIndex;
    // The transparency extension belongs to the later GIF version. The choice must come before the
    // screen descriptor, which writes the version out.
    EGifSetGifVersion(gif, transparent >= 0 && transparent <= 255);
    ok = EGifPutScreenDesc(gif, int(image.width), int(image.height), 8, 0, map) != GIF_ERROR;
    if (ok && transparent >= 0 && transparent <= 255) {
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, transparent};
        GifByteType block[4];
        EGifGCBToExtension(&control, block);
        // The control block applies to the image that follows, so it is written ahead of the image
        // descriptor.
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block) != GIF_ERROR;
    }
    // The null map makes the image use the 256 shared colours given with the screen.
    ok = ok && EGifPutImageDesc(gif, 0, 0, int(image.width), int(image.height), false, nullptr) !=
                   GIF_ERROR;
    for (std::uint32_t y = 0; ok && y < image.height; ++y)
        ok = EGifPutLine(gif, const_cast<GifPixelType *>(image.row(y)), int(image.width)) !=
             GIF_ERROR;
    // Closing writes the end of the file and releases the handle, so it runs even after an earlier
    // step has failed.
    if (EGifCloseFile(gif, &error) == GIF_ERROR)
        ok = false;
    GifFreeMapObject(map);
    if (!ok)
        return ImageCodeBadGif;
    try {
        out.append(bytes);
    } catch (const std::bad_alloc &) {
        return ImageCodeNoMemory;
    }
    return ImageCodeOk;
}

} // namespace pm
