/*
 * Keeps a picture in memory and loads, converts, reshapes and saves it, reporting results as
 * integer codes where ResultOk is the success value. Loading runs from LoadFile or LoadMemory
 * through type detection to ReadFromSource, which decodes into a local block and adopts it on
 * success. Conversions, turns and flips go through convertInto, which fills a temporary image, and
 * TakeOver, which moves its pixels across; the in-place forms add finish to check the code first.
 * Saving encodes to a byte string before the target file is opened.
 */
#include "project/screens/drawing/HeadlessImage.h"

#include "platform/SaveFile.h"
#include "foundation/images/ImageConvert.h"
#include "foundation/images/ImageFiles.h"
#include "platform/HostFile.h"
#include "project/screens/drawing/ScreenCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>

namespace pm {

// Empties the pixels and the size fields but leaves the palette entries and the file attributes
// alone. Create relies on this when it carries the palette over to the new block.
void HeadlessImage::FreeBits()
{
    m_image.pixels.clear();
    m_image.pixels.shrink_to_fit();
    m_image.width = m_image.height = m_image.bits = m_image.colorCount = 0;
}

std::uint64_t HeadlessImage::GetBufferSize(std::uint32_t width, std::uint32_t height,
                                           std::uint32_t bits)
{
    return imageBufferSize(width, height, bits);
}

int HeadlessImage::Create(int width, int height, int bitsPerPixel)
{
    FreeBits();
    // Checked before the casts below, where -1 would turn into 4294967295. The old pixels are gone
    // by now, so a refused size leaves the image empty.
    if (width < 0 || height < 0 || bitsPerPixel < 0)
        return ResultOutOfMemory;
    // The palette is not touched.
    const Palette palette = m_image.palette;
    const int code = createPixelImage(m_image, std::uint32_t(width), std::uint32_t(height),
                                      std::uint32_t(bitsPerPixel));
    m_image.palette = palette;
    return code;
}

int HeadlessImage::CreateSized(Size size, std::uint32_t bits)
{
    return Create(size.cx, size.cy, int(bits));
}

int HeadlessImage::Copy(const CISImageEx &source)
{
    // Without this test FreeBits would wipe the source before it is read.
    if (&source == this)
        return ResultOk;
    FreeBits();
    const auto *image = dynamic_cast<const HeadlessImage *>(&source);
    // Copying an unloaded image counts as success and leaves this one empty.
    if (!source.IsLoaded())
        return ResultOk;
    if (int code = Create(source.Width(), source.Height(), source.BitsPerPixel()))
        return code;
    // The byte count comes from the block Create has just made, so the other image must lay out
    // its rows the same way for the same size and depth. Palette and attributes stay as they were
    // here.
    if (image == nullptr) {
        // Another kind of image gives its pixels only.
        std::memcpy(m_image.pixels.data(), const_cast<CISImageEx &>(source).PixelData(),
                    m_image.pixels.size());
        return ResultOk;
    }
    m_image.pixels = image->m_image.pixels;
    return CopyPaletteAndAttributes(*image);
}

// Replaces just the palette entries the source has in use; later entries keep their old values. It
// also sets the depth without converting pixels, so the pixels here must already have the source's
// depth, as they do in Copy.
int HeadlessImage::CopyPaletteAndAttributes(const HeadlessImage &source)
{
    const std::uint32_t count = std::min<std::uint32_t>(source.m_image.colorCount, 256);
    std::copy_n(source.m_image.palette.begin(), count, m_image.palette.begin());
    m_image.colorCount = source.m_image.colorCount;
    m_image.bits = source.m_image.bits;
    return CopyAttributes(source);
}

// Covers what the source's file brought along. The settings for writing, such as m_jpegQuality and
// m_outputResolution, are not copied.
int HeadlessImage::CopyAttributes(const HeadlessImage &source)
{
    m_xResolution = source.m_xResolution;
    m_yResolution = source.m_yResolution;
    m_resolutionUnit = source.m_resolutionUnit;
    m_fileName = source.m_fileName;
    m_page = source.m_page;
    m_format = source.m_format;
    m_transparency = source.m_transparency;
    return ResultOk;
}

// File name and page are not taken from the source, so an image converted in place keeps its own.
// The old pixels go first, so an empty source leaves this image empty as well; callers that must
// keep the image check for failure beforehand, as finish does.
int HeadlessImage::TakeOver(HeadlessImage &source)
{
    FreeBits();
    if (source.m_image.empty())
        return ResultNoImage;
    const std::uint32_t count = std::min<std::uint32_t>(source.m_image.colorCount, 256);
    m_image.pixels = std::move(source.m_image.pixels);
    m_image.width = source.m_image.width;
    m_image.height = source.m_image.height;
    m_image.bits = source.m_image.bits;
    std::copy_n(source.m_image.palette.begin(), count, m_image.palette.begin());
    m_image.colorCount = source.m_image.colorCount;
    m_format = source.m_format;
    m_xResolution = source.m_xResolution;
    m_yResolution = source.m_yResolution;
    m_resolutionUnit = source.m_resolutionUnit;
    m_transparency = source.m_transparency;
    // Moving the vector does not reset the source's width, height and depth, so they are cleared
    // here.
    source.FreeBits();
    return ResultOk;
}

// Refuses a block whose byte count does not match its size and depth, since later code trusts
// those fields when it walks the pixels. The whole block is adopted, palette included, while name,
// format and resolution stay. A refusal leaves the image empty.
int HeadlessImage::AttachBits(PixelImage pixels)
{
    FreeBits();
    if (pixels.empty() || pixels.pixels.size() != imageBufferSize(pixels.width, pixels.height,
                                                                  pixels.bits))
        return ResultNoImage;
    m_image = std::move(pixels);
    return ResultOk;
}

int HeadlessImage::SetPaletteEntry(std::uint32_t index, PaletteEntry colour)
{
    if (index >= m_image.colorCount || index >= 256)
        return ResultNoImage;
    m_image.palette[index] = colour;
    return ResultOk;
}

std::uint32_t HeadlessImage::AddPaletteColor(std::uint32_t colour)
{
    if (m_image.bits != 8)
        return 0;
    // For 0x000080FF this gives red 255, green 128 and blue 0.
    const auto red = std::uint8_t(colour), green = std::uint8_t(colour >> 8),
               blue = std::uint8_t(colour >> 16);
    const std::uint32_t count = std::min<std::uint32_t>(m_image.colorCount, 256);
    const unsigned nearest = closestPaletteIndex(m_image.palette.data(), count, red, green, blue);
    const PaletteEntry &e = m_image.palette[nearest];
    // The test for count > 0 matters for an empty palette: entry 0 is then not in use, and a
    // chance match with its leftover bytes must not count. With 3 entries in use and no exact
    // match, the colour goes to index 3 and colorCount becomes 4.
    if (count == 256 || (count > 0 && e.red == red && e.green == green && e.blue == blue))
        return nearest;
    m_image.palette[count] = {blue, green, red, 0};
    m_image.colorCount = count + 1;
    return count;
}

bool HeadlessImage::HasPaletteAlpha() const
{
    const std::uint32_t count = std::min<std::uint32_t>(m_image.colorCount, 256);
    return std::any_of(m_image.palette.begin(), m_image.palette.begin() + count,
                       [](const PaletteEntry &e) { return e.alpha < 255; });
}

bool HeadlessImage::IsPaletteAlphaExceeded() const
{
    const std::uint32_t count = std::min<std::uint32_t>(m_image.colorCount, 256);
    for (std::uint32_t i = 0; i < count; ++i) {
        const PaletteEntry &e = m_image.palette[i];
        // The first entry below 255 settles the answer, and later ones are not looked at. With red
        // 200 and a fourth byte of 128 the result is true.
        if (e.alpha < 255)
            return e.red > e.alpha || e.green > e.alpha || e.blue > e.alpha;
    }
    return false;
}

int HeadlessImage::GetPalette256(Palette &palette) const
{
    if (!IsLoaded())
        return ResultNoImage;
    // Copies the whole array, so entries past colorCount come along too.
    if (m_image.bits <= 8)
        palette = m_image.palette;
    else
        optimalPalette(m_image, palette);
    return ResultOk;
}

int HeadlessImage::Fill(std::uint32_t colour)
{
    if (!IsLoaded())
        return ResultNoImage;
    const auto red = std::uint8_t(colour), green = std::uint8_t(colour >> 8),
               blue = std::uint8_t(colour >> 16);
    switch (m_image.bits) {
    case 1:
        // One byte holds eight one-bit pixels, so 0xFF or 0x00 sets eight at a time.
        std::fill(m_image.pixels.begin(), m_image.pixels.end(), (colour & 1) ? 0xFF : 0x00);
        break;
    case 8:
        std::fill(m_image.pixels.begin(), m_image.pixels.end(),
                  std::uint8_t(closestPaletteIndex(m_image.palette.data(),
                                                   std::max<std::uint32_t>(1, m_image.colorCount),
                                                   red, green, blue)));
        break;
    case 24:
    case 32: {
        const unsigned step = m_image.bits / 8;
        for (std::size_t i = 0; i + step <= m_image.pixels.size(); i += step) {
            m_image.pixels[i] = red;
            m_image.pixels[i + 1] = green;
            m_image.pixels[i + 2] = blue;
            if (step == 4)
                m_image.pixels[i + 3] = 255;
        }
        break;
    }
    default:
        return ResultNoImage;
    }
    return ResultOk;
}

int HeadlessImage::Draw(ScreenCanvas &canvas, Point topLeft) const
{
    if (!IsLoaded())
        return ResultNoImage;
    canvas.DrawImage(*this, topLeft);
    return ResultOk;
}

// ---- conversions

int HeadlessImage::finish(int code, HeadlessImage &work)
{
    // Returning before TakeOver is what keeps the image intact on failure, because TakeOver frees
    // the old pixels as its first step.
    if (code != ResultOk)
        return code;
    return TakeOver(work);
}

// The conversion reads this image and writes to a local one, and the target is not touched until
// it has succeeded. The target may therefore be this very image.
int HeadlessImage::convertInto(
    HeadlessImage &target, const std::function<int(const PixelImage &, PixelImage &)> &convert) const
{
    if (!IsLoaded())
        return ResultNoImage;
    HeadlessImage work;
    // TakeOver passes on the work image's format, resolution and transparency. Without this step
    // its defaults, such as a transparent index of -1, would replace the real values.
    work.CopyAttributes(*this);
    if (int code = convert(m_image, work.m_image))
        return code;
    return target.TakeOver(work);
}

int HeadlessImage::To8BitInto(HeadlessImage &target, const PaletteEntry *palette,
                              unsigned paletteSize) const
{
    return convertInto(target, [&](const PixelImage &source, PixelImage &converted) {
        return convertTo8Bit(source, converted, palette, paletteSize);
    });
}

int HeadlessImage::To24BitInto(HeadlessImage &target) const
{
    return convertInto(target, convertTo24Bit);
}

int HeadlessImage::To32BitInto(HeadlessImage &target) const
{
    return convertInto(target, convertTo32Bit);
}

int HeadlessImage::To1BitInto(HeadlessImage &target, unsigned threshold, unsigned mode) const
{
    return convertInto(target, [&](const PixelImage &source, PixelImage &converted) {
        return convertTo1Bit(source, converted, threshold, mode);
    });
}

int HeadlessImage::ToGray8(HeadlessImage &target) const
{
    return convertInto(target, convertToGray8);
}

int HeadlessImage::ToBlackAndWhite8(HeadlessImage &target, unsigned tolerance) const
{
    return convertInto(target, [&](const PixelImage &source, PixelImage &converted) {
        return convertToBlackAndWhite8(source, converted, tolerance);
    });
}

int HeadlessImage::ConvertTo8Bit(const PaletteEntry *palette, unsigned paletteSize)
{
    if (!IsLoaded())
        return ResultNoImage;
    // An image that already has 8 bits keeps its own palette; the one passed in is not applied.
    if (m_image.bits == 8)
        return ResultOk;
    HeadlessImage work;
    return finish(To8BitInto(work, palette, paletteSize), work);
}

int HeadlessImage::ConvertTo24Bit()
{
    if (!IsLoaded())
        return ResultNoImage;
    if (m_image.bits == 24)
        return ResultOk;
    HeadlessImage work;
    return finish(To24BitInto(work), work);
}

int HeadlessImage::ConvertTo32Bit()
{
    if (!IsLoaded())
        return ResultNoImage;
    if (m_image.bits == 32)
        return ResultOk;
    HeadlessImage work;
    return finish(To32BitInto(work), work);
}

int HeadlessImage::ConvertTo32BitTransparent()
{
    if (!IsLoaded())
        return ResultNoImage;
    if (m_image.bits == 32)
        return ResultOk;
    HeadlessImage work;
    // This is -1 when no transparent index has been set.
    const int transparent = m_transparency[0];
    const int code = convertInto(work, [&](const PixelImage &source, PixelImage &converted) {
        return convertTo32BitTransparent(source, converted, transparent);
    });
    return finish(code, work);
}

int HeadlessImage::ConvertTo1Bit(unsigned threshold, unsigned mode)
{
    if (!IsLoaded())
        return ResultNoImage;
    if (m_image.bits == 1)
        return ResultOk;
    HeadlessImage work;
    return finish(To1BitInto(work, threshold, mode), work);
}

int HeadlessImage::MakeGray()
{
    if (!IsLoaded())
        return ResultNoImage;
    // One-bit images stay as they are. An 8-bit image still goes through the conversion, since its
    // palette may hold colours.
    if (m_image.bits == 1)
        return ResultOk;
    HeadlessImage work;
    return finish(ToGray8(work), work);
}

int HeadlessImage::MakeBlackAndWhite(unsigned tolerance)
{
    if (!IsLoaded())
        return ResultNoImage;
    if (m_image.bits == 1)
        return ResultOk;
    HeadlessImage work;
    return finish(ToBlackAndWhite8(work, tolerance), work);
}

// ---- geometry

int HeadlessImage::Resize(Size size, int mode, bool toGrey)
{
    if (!IsLoaded())
        return ResultNoImage;
    // Zero and negative sizes are refused before the casts to unsigned below.
    if (size.cx <= 0 || size.cy <= 0)
        return ResultNoImage;
    HeadlessImage work;
    const int code = work.ResizeFrom(*this, std::uint32_t(size.cx), std::uint32_t(size.cy), mode,
                                     toGrey);
    return finish(code, work);
}

// Builds this image from another one, ignoring the mode number. On a resampling failure it ends up
// empty, which is harmless in Resize because the object being filled there is a temporary.
int HeadlessImage::ResizeFrom(const HeadlessImage &source, std::uint32_t width,
                              std::uint32_t height, int, bool toGrey)
{
    if (!source.IsLoaded())
        return ResultNoImage;
    if (width == source.m_image.width && height == source.m_image.height)
        return Copy(source);
    PixelImage resized;
    if (int code = resizePixelImage(source.m_image, resized, width, height, toGrey)) {
        FreeBits();
        return code;
    }
    m_image = std::move(resized);
    m_format = source.m_format;
    // Resampling drops the fraction, so 72.9 becomes 72; the equal-size path above goes through
    // Copy and keeps it.
    m_xResolution = std::trunc(source.m_xResolution);
    m_yResolution = std::trunc(source.m_yResolution);
    m_resolutionUnit = source.m_resolutionUnit;
    m_transparency = source.m_transparency;
    return ResultOk;
}

int HeadlessImage::Crop(const Rect &rect)
{
    if (!IsLoaded())
        return ResultNoImage;
    HeadlessImage work;
    work.CopyAttributes(*this);
    if (int code = cropPixelImage(m_image, work.m_image, rect.left, rect.top, rect.right,
                                  rect.bottom))
        return code;
    return TakeOver(work);
}

// The side with the larger ratio fills the box and the other follows. A 400 x 200 image in a 100 x
// 100 box has ratios 4 and 2 and gives 100 x 50. Images smaller than the box are enlarged to it.
Size HeadlessImage::FitSize(int boxWidth, int boxHeight) const
{
    if (!IsLoaded() || boxWidth <= 0 || boxHeight <= 0)
        return {0, 0};
    const double rx = double(m_image.width) / boxWidth, ry = double(m_image.height) / boxHeight;
    if (rx == 0 || ry == 0)
        return {0, 0};
    Size fit{boxWidth, boxHeight};
    if (rx > ry)
        fit = {boxWidth, int(m_image.height / rx)};
    else if (ry > rx)
        fit = {int(m_image.width / ry), boxHeight};
    // Truncation can reach 0: a 1000 x 1 image in a 100 x 100 box gives a height of 1 / 10, which
    // is raised to 1 here.
    return {std::max(fit.cx, 1), std::max(fit.cy, 1)};
}

int HeadlessImage::Rotate(int degrees)
{
    if (degrees == 0)
        return IsLoaded() ? ResultOk : ResultNoImage;
    if (!IsLoaded() || (degrees != 90 && degrees != 180 && degrees != 270))
        return ResultNoImage;
    HeadlessImage work;
    return finish(convertInto(work,
                              [&](const PixelImage &source, PixelImage &turned) {
                                  // Passes the number of quarter turns: 1, 2 or 3.
                                  return rotatePixelImage(source, turned, unsigned(degrees / 90));
                              }),
                  work);
}

int HeadlessImage::Flip(int direction)
{
    if (!IsLoaded())
        return ResultNoImage;
    if (direction != 1 && direction != 2)
        return direction == 0 ? ResultOk : ResultNoImage;
    HeadlessImage work;
    return finish(convertInto(work,
                              [&](const PixelImage &source, PixelImage &flipped) {
                                  return flipPixelImage(source, flipped, direction == 1);
                              }),
                  work);
}

// Turns first and then mirrors left to right, so one kind of flip serves all orientations.
// Orientation 4 becomes 180 degrees plus a mirror, which equals a top to bottom flip; 5 becomes 90
// degrees plus a mirror; 6 is 90 degrees alone. The value 1 and values outside the tag's range
// change nothing and succeed.
int HeadlessImage::ApplyExifOrientation(int orientation)
{
    if (!IsLoaded())
        return ResultNoImage;
    if (orientation < 2 || orientation > 8)
        return ResultOk;
    const int degrees = orientation <= 4 ? (orientation >= 3 ? 180 : 0)
                        : orientation <= 6 ? 90
                                           : 270;
    if (int code = Rotate(degrees))
        return code;
    const bool mirrored = orientation == 2 || orientation == 4 || orientation == 5 ||
                          orientation == 7;
    return mirrored ? Flip(1) : ResultOk;
}

// ---- files

std::uint32_t HeadlessImage::GetTypeForDepth(std::uint32_t format) const
{
    // Full colour, palette and one-bit variants of each family.
    struct Family
    {
        // Families without a code of their own for one bit repeat the palette code in the third
        // place.
        std::uint32_t full, palette, oneBit;
    } static const families[] = {
        {ImageTypeJpeg, ImageTypeJpegGrey, ImageTypeJpegGrey},
        {ImageTypeBmp, ImageTypeBmp8, ImageTypeBmp1},
        {ImageTypePcx, ImageTypePcx8, ImageTypePcx8},
        {ImageTypePng, ImageTypePng8, ImageTypePng1},
        {ImageTypeTiff, ImageTypeTiff8, ImageTypeTiff1},
        {ImageTypeTga, ImageTypeTga8, ImageTypeTga8},
        {ImageTypePsd, ImageTypePsd8, ImageTypePsd8},
    };
    // Any member of a family finds its row, so the depth alone picks the result: ImageTypePng on
    // an 8-bit image gives ImageTypePng8, and ImageTypeJpegGrey on a 24-bit image gives
    // ImageTypeJpeg. Formats outside the table come back unchanged.
    for (const Family &f : families)
        if (format == f.full || format == f.palette || format == f.oneBit)
            return m_image.bits == 1 ? f.oneBit : m_image.bits == 8 ? f.palette : f.full;
    return format;
}

int HeadlessImage::ReadFromSource(ByteView data, std::uint32_t format, std::uint32_t page,
                                  const std::function<bool()> &stop)
{
    FreeBits();
    // Decoding goes into a local block, so a failed or stopped read leaves no half-filled pixels
    // here. The image is then empty, since the old pixels were freed above.
    PixelImage pixels;
    ImageReadResult result;
    const int code = readImageData(data, format, page, pixels, result, stop);
    if (code != ResultOk)
        return code;
    m_image = std::move(pixels);
    m_xResolution = result.resolution.x;
    m_yResolution = result.resolution.y;
    m_resolutionUnit = result.resolution.unit;
    // The resolution read from the file also becomes the one used for writing, without its
    // fraction: 299.9 is written as 299.
    m_outputResolution = {std::trunc(result.resolution.x), std::trunc(result.resolution.y),
                          result.resolution.unit};
    m_format = format;
    if (format == ImageTypeTiff || format == ImageTypeTiff8 || format == ImageTypeTiff1)
        m_page = page;
    if (format == ImageTypeGif) {
        m_transparency[0] = result.transparentIndex;
        // The index is -1 when the GIF has no transparent colour, and that must not reach the
        // palette as a huge unsigned index.
        if (m_clearTransparent && result.transparentIndex >= 0)
            m_image.palette[std::size_t(result.transparentIndex)] = {0, 0, 0, 0};
    }
    return ResultOk;
}

int HeadlessImage::LoadFile(const pm::HostPath &file, int format, int page)
{
    std::string bytes;
    // A failed read is handed on as a null pointer instead of ending here, so LoadFileBytes alone
    // decides the result code and whether the name is kept.
    const bool read = !file.empty() && readWholeFile(file, bytes, kImageFileLimit).ok();
    return LoadFileBytes(read ? &bytes : nullptr, file, format, page);
}

int HeadlessImage::LoadFileBytes(const std::string *bytes, const pm::HostPath &file, int format,
                                 int page, const std::function<bool()> &stop)
{
    FreeBits();
    const std::string &path = file.native();
    if (path.empty())
        return ImageCodeOpen;
    const bool read = bytes != nullptr;
    const ByteView data = read ? ByteView(bytes->data(), bytes->size()) : ByteView();
    auto type = std::uint32_t(format);
    if (format < 0 || format > kFormatAuto)
        return ResultNoImage;
    if (type == ImageTypeDetect) {
        // Without bytes there is nothing to detect from, so an unreadable file gives ResultNoImage
        // here, while with an explicit format it gives ImageCodeOpen further down.
        type = read ? detectImageType(data, path) : std::uint32_t(ImageTypeDetect);
        if (type == ImageTypeDetect)
            return ResultNoImage;
    }
    // Set before the remaining checks, so the name is kept even when the file could not be read or
    // decoded.
    m_fileName = std::string(path);
    if (!read)
        return ImageCodeOpen;
    if (type == ImageTypeWmf || type == ImageTypeEmf)
        return ImageCodeBadMetafile;
    return ReadFromSource(data, type, std::uint32_t(std::max(page, 0)), stop);
}

int HeadlessImage::LoadMemory(const void *data, std::size_t size, int format, int page)
{
    FreeBits();
    // A null pointer counts as zero bytes whatever size was passed.
    const ByteView bytes(data, data ? size : 0);
    if (format < 0 || format > kFormatAuto)
        return ResultNoImage;
    auto type = std::uint32_t(format);
    // There is no path here, so detection has just the bytes to go by.
    if (type == ImageTypeDetect)
        type = detectImageType(bytes, {});
    if (type == ImageTypeDetect)
        return ResultNoImage;
    const int code = type == ImageTypeWmf || type == ImageTypeEmf
                         ? int(ImageCodeBadMetafile)
                         : ReadFromSource(bytes, type, std::uint32_t(std::max(page, 0)));
    // Set after decoding, whether or not it succeeded; the earlier exits for a bad or unknown
    // format keep the old name.
    m_fileName = "memory";
    return code;
}

ImageResolution HeadlessImage::GetResolutionForType(std::uint32_t format) const
{
    return resolutionRecordFor(format, m_outputResolution);
}

int HeadlessImage::WriteToDest(std::string &out, std::uint32_t format) const
{
    ImageWriteOptions options;
    options.resolution = m_outputResolution;
    options.jpegQuality = m_jpegQuality;
    options.twoColorThreshold = m_twoColorThreshold;
    options.transparentIndex = m_transparency[0];
    return encodeImageData(m_image, format, options, out);
}

int HeadlessImage::SaveFile(const pm::HostPath &target, int format)
{
    const std::string &path = target.native();
    if (!IsLoaded())
        return ResultNoImage;
    auto type = std::uint32_t(format);
    if (format < 0)
        return ResultNoImage;
    if (type == ImageTypeDetect)
        type = GetFileTypeFromExtension(path);
    // Resolved before anything is created: a format that is not written
    // leaves no file.
    if (!isWritableImageType(type))
        return ResultNoImage;
    // Encoding is finished in memory first, so a failure in it happens before the target is
    // opened.
    std::string bytes;
    if (int code = WriteToDest(bytes, type))
        return code;
    if (path.empty())
        return ImageCodeOpen;
    // Through the save helper: a failed write leaves an existing file intact.
    pm::SaveFile file(target);
    if (!file.open().ok())
        return ImageCodeOpen;
    // A failed write skips the commit, and both failures end in discard.
    if (!file.write(bytes).ok() || !file.commit().ok()) {
        file.discard();
        return ImageCodeWrite;
    }
    return ResultOk;
}

} // namespace pm
