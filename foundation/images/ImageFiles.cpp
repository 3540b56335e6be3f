/*
 * Reads and writes pictures by format code, where a code names both a file format and the depth
 * the picture has in memory. detectImageType finds the code from the first bytes, then from the
 * extension, and narrows it by the depth the file declares. readImageData decodes by that code,
 * brings the picture to its depth and translates the resolution into common units. encodeImageData
 * goes the other way: it converts a copy to the code's depth where needed and hands it to the
 * format's encoder. The global functions at the top wrap detection, page counting and error texts
 * for callers that have a path or a code.
 */
#include "foundation/images/ImageFiles.h"

#include "foundation/images/ImageConvert.h"
#include "foundation/text/CaseFold.h"
#include "foundation/text/CrtNumbers.h"
#include "platform/HostFile.h"

#include <cmath>
#include <cstring>
#include <utility>

// Looks only at the part from the last dot of the file name, so "scan.tar.PNG" is matched as
// ".png". The result is a format's general code, not one of its 8-bit or 1-bit variants;
// detectImageType narrows it. A missing or unknown extension gives ImageTypeDetect.
std::uint32_t GetFileTypeFromExtension(std::string_view fileName)
{
    // A dot in a folder's name is no extension.
    const std::size_t slash = fileName.find_last_of("\\/");
    const std::string_view name =
        slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return ImageTypeDetect;
    static const std::pair<const char *, std::uint32_t> table[] = {
        {".bmp", ImageTypeBmp},   {".wbmp", ImageTypeWbmp}, {".wbm", ImageTypeWbmp},
        {".tga", ImageTypeTga},   {".jpeg", ImageTypeJpeg}, {".jpg", ImageTypeJpeg},
        {".tif", ImageTypeTiff},  {".tiff", ImageTypeTiff}, {".pcx", ImageTypePcx},
        {".gif", ImageTypeGif},   {".png", ImageTypePng},   {".wmf", ImageTypeWmf},
        {".emf", ImageTypeEmf},   {".psd", ImageTypePsd},
    };
    for (const auto &[extension, type] : table)
        if (pm::equalsNoCase(name.substr(dot), extension))
            return type;
    return ImageTypeDetect;
}

// An empty path or a failed read gives ImageTypeDetect, the same answer as for content that is not
// recognised. The path goes along so that its extension can decide when the bytes do not.
std::uint32_t DetectFileType(const pm::HostPath &path)
{
    std::string bytes;
    if (path.empty() || !pm::readWholeFile(path, bytes, pm::kImageFileLimit).ok())
        return ImageTypeDetect;
    return pm::detectImageType(pm::ByteView(bytes.data(), bytes.size()), path.native());
}

// A result of 0 stands for a file that could not be read as well as for one that is not a TIFF.
std::uint32_t GetTiffPageCount(const pm::HostPath &path)
{
    std::string bytes;
    if (path.empty() || !pm::readWholeFile(path, bytes, pm::kImageFileLimit).ok())
        return 0;
    const pm::ByteView data(bytes.data(), bytes.size());
    const std::uint32_t type = pm::detectImageType(data, path.native());
    // Detection may have narrowed the code by depth, so all three TIFF codes have to be accepted.
    if (type != ImageTypeTiff && type != ImageTypeTiff8 && type != ImageTypeTiff1)
        return 0;
    return pm::countTiffPages(data);
}

std::string GetImageErrorText(unsigned code)
{
    // The position in the table is the code, so a text must keep its place. The null entries hold
    // the places of codes without a text: 8 gives "Error #8!".
    static const char *const texts[] = {
        "no err",
        "out of memory",
        "error on file open",
        "error on file read",
        "error on file write",
        "bad user param",
        "bad BMP file",
        "some RLE variations are not supported",
        nullptr,
        "bad JPG file",
        "error with device context",
        "problem with a GetDIBits call",
        "bad GIF file",
        "resource not found",
        "callback returned FALSE - operation aborted",
        "bad PNG file",
        "internal PNG lib behavior - contact smaller animals s.w.",
        "misc unexpected behavior error - contact smaller animals s.w.",
        "trouble creating a font object",
        "misc internal TIFF error",
        "invalid TIFF file",
        "this will not read TIFF-LZW images",
        "invalid PCX image",
        "a call to the fn CreateCompatibleBitmap failed",
        "end of an image while using single-line de/compression",
        "error during a call to GetDIBits",
        "device does not support an operation required by this function",
        "invalid windows metafile",
        "the image was not of the required bit-depth",
        "a call to BitBlt failed.",
        "output buffer is too small for this operation",
        "not enough room in the output palette to store the colors from this image",
        "bad TGA File",
        nullptr,
        nullptr,
        "a call to the fn CreateDIBitmap failed",
    };
    if (code < std::size(texts) && texts[code] != nullptr)
        return texts[code];
    return "Error #" + pm::formatUInt(code) + "!";
}

namespace pm {

namespace {

// The range is checked before the comparison, so data too short for a signature is simply no
// match.
bool startsWith(ByteView data, std::uint64_t at, const void *signature, std::size_t length)
{
    return data.holds(at, length) && std::memcmp(data.data() + at, signature, length) == 0;
}

// Formats without a test here, such as TGA and WBMP, come out as ImageTypeDetect and are left to
// the extension.
std::uint32_t signatureType(ByteView data)
{
    if (startsWith(data, 0, "BM", 2))
        return ImageTypeBmp;
    if (startsWith(data, 0, "GIF8", 4))
        return ImageTypeGif;
    if (startsWith(data, 0, "\xFF\xD8\xFF", 3))
        return ImageTypeJpeg;
    if (startsWith(data, 0, "\x89PNG", 4))
        return ImageTypePng;
    // The length is passed because the signature contains a zero byte. The two forms are the
    // little-endian and big-endian variants of TIFF.
    if (startsWith(data, 0, "II*\0", 4) || startsWith(data, 0, "MM\0*", 4))
        return ImageTypeTiff;
    if (startsWith(data, 0, "8BPS", 4))
        return ImageTypePsd;
    if (startsWith(data, 0, "\xD7\xCD\xC6\x9A", 4))
        return ImageTypeWmf;
    if (startsWith(data, 40, " EMF", 4))
        return ImageTypeEmf;
    if (startsWith(data, 2048, "PCD_IPI", 7))
        return ImageTypePhotoCd;
    // A single byte is weak evidence, so it is tested last: a file that begins with 0x0A but has a
    // longer signature at byte 40 or 2048 is not taken for PCX.
    if (startsWith(data, 0, "\x0A", 1))
        return ImageTypePcx;
    return ImageTypeDetect;
}

// The depth the image has after a read of that format code.
std::uint32_t depthFor(std::uint32_t type)
{
    // Both reading and writing rely on this table. A code that is not listed counts as 8 bits,
    // which covers the grey and 8-bit variants as well as GIF and WBMP.
    switch (type) {
    case ImageTypeTiff1:
    case ImageTypePng1:
    case ImageTypeBmp1:
        return 1;
    case ImageTypeJpeg:
    case ImageTypeBmp:
    case ImageTypePcx:
    case ImageTypePng:
    case ImageTypeTiff:
    case ImageTypeTga:
    case ImageTypePsd:
        return 24;
    default:
        return 8;
    }
}

// Translates each format's own unit number into the common one: 1 for no unit, 2 for inches, 3 for
// centimetres. resolutionRecordFor makes the opposite step when writing, so a change to the units
// has to be made in both.
ImageResolution storedResolution(std::uint32_t type, const ImageResolution &file)
{
    switch (type) {
    case ImageTypeJpeg:
    case ImageTypeJpegGrey:
        // JPEG counts one lower: its 1 becomes 2 and its 2 becomes 3.
        return {file.x, file.y, file.unit == 1 ? 2u : file.unit == 2 ? 3u : 1u};
    case ImageTypeBmp:
    case ImageTypeBmp8:
    case ImageTypePng:
    case ImageTypePng8:
    case ImageTypePng1:
        // Pixels per metre become pixels per centimetre.
        if (file.unit == 1)
            return {file.x / 100, file.y / 100, 3};
        return {file.x, file.y, 1};
    case ImageTypeTiff:
    case ImageTypeTiff8:
    case ImageTypeTiff1:
        return {file.x, file.y, file.unit == 2 || file.unit == 3 ? file.unit : 1u};
    default:
        // For the remaining formats the resolution is fixed and what the decoder reported is
        // ignored.
        return {300.0, 300.0, 1};
    }
}

// The variants of a format share one decoder, which keeps the depth it finds; toReadDepth settles
// the difference afterwards. The page number matters to TIFF only.
int decodeAs(ByteView data, std::uint32_t type, std::uint32_t page, PixelImage &image,
             ImageFileInfo &info, const ImageStopCheck &stop)
{
    switch (type) {
    case ImageTypeJpeg:
    case ImageTypeJpegGrey:
        return decodeJpegFile(data, image, info, stop);
    case ImageTypeBmp:
    case ImageTypeBmp8:
    case ImageTypeBmp1:
        return decodeBmpFile(data, image, info, stop);
    case ImageTypePcx:
    case ImageTypePcx8:
        return decodePcxFile(data, image, info, stop);
    case ImageTypePng:
    case ImageTypePng8:
    case ImageTypePng1:
        return decodePngFile(data, image, info, stop);
    case ImageTypeTiff:
    case ImageTypeTiff8:
    case ImageTypeTiff1:
        return decodeTiffFile(data, page, image, info, stop);
    case ImageTypeTga:
    case ImageTypeTga8:
        return decodeTgaFile(data, image, info, stop);
    case ImageTypePsd:
    case ImageTypePsd8:
        return decodePsdFile(data, image, info, stop);
    case ImageTypeWbmp:
        return decodeWbmpFile(data, image, info, stop);
    case ImageTypeGif:
        return decodeGifFile(data, image, info, stop);
    case ImageTypeWmf:
    case ImageTypeEmf:
        return ImageCodeBadMetafile;
    default:
        return ImageCodeBadParam;
    }
}

// Brings a decoded picture to the depth of its format code.
int toReadDepth(PixelImage &image, std::uint32_t type)
{
    const std::uint32_t depth = depthFor(type);
    PixelImage converted;
    int code = ImageCodeOk;
    // Grey JPEG needs its own conversion: convertTo8Bit would build a palette of colours, while
    // this weighs red, green and blue into one grey.
    if (type == ImageTypeJpegGrey) {
        if (image.bits == 8)
            return ImageCodeOk;
        code = convertToGray8(image, converted);
    } else if (image.bits == depth) {
        // An 8-bit TIFF reports 256 colours even when its palette was counted shorter.
        if (type == ImageTypeTiff8)
            image.colorCount = 256;
        return ImageCodeOk;
    } else if (depth == 24) {
        // A 32-bit picture read under a 24-bit code loses its alpha here.
        code = convertTo24Bit(image, converted);
    } else if (depth == 8) {
        code = convertTo8Bit(image, converted, nullptr, 0);
    } else {
        // Mode 100 makes 8-bit pictures follow the same rule as deeper ones, nearness to white.
        // With 128 a grey of 127 lies exactly at the limit, 3 * 128², and becomes 1, while 126
        // becomes 0.
        code = convertTo1Bit(image, converted, 128, 100);
    }
    // The picture is replaced only after a conversion that worked.
    if (code == ImageCodeOk)
        image = std::move(converted);
    return code;
}

} // namespace

// The signature wins over the name, so a PNG file called "a.bmp" is still a PNG. When the probe
// cannot read the header, the general code is kept.
std::uint32_t detectImageType(ByteView data, std::string_view fileName)
{
    std::uint32_t type = signatureType(data);
    if (type == ImageTypeDetect)
        type = fileName.empty() ? ImageTypeDetect : GetFileTypeFromExtension(fileName);
    ImageFileInfo info;
    switch (type) {
    case ImageTypeJpeg:
        return probeJpegFile(data, info) && info.bits <= 8 ? ImageTypeJpegGrey : type;
    case ImageTypeBmp:
        if (probeBmpFile(data, info) && info.bits <= 8)
            return info.bits == 1 ? ImageTypeBmp1 : ImageTypeBmp8;
        return type;
    case ImageTypePcx:
        return probePcxFile(data, info) && info.bits <= 8 ? ImageTypePcx8 : type;
    case ImageTypePng:
        if (!probePngFile(data, info))
            return type;
        if (info.bits == 1)
            return ImageTypePng1;
        // Depth alone is not enough for PNG: a file of another colour type keeps the 24-bit code
        // even at 8 bits.
        return info.bits <= 8 && (info.colorType == 3 || info.colorType == 0) ? ImageTypePng8
                                                                                : type;
    case ImageTypeTiff:
        if (probeTiffFile(data, info) && info.bits <= 8)
            return info.bits == 1 ? ImageTypeTiff1 : ImageTypeTiff8;
        return type;
    case ImageTypeTga:
        return probeTgaFile(data, info) && info.bits <= 8 ? ImageTypeTga8 : type;
    case ImageTypePsd:
        // PSD is narrowed by its colour type alone; the depth is not looked at.
        if (probePsdFile(data, info) &&
            (info.colorType == 0 || info.colorType == 1 || info.colorType == 2 ||
             info.colorType == 8))
            return ImageTypePsd8;
        return type;
    default:
        return type;
    }
}

// Both outputs are cleared first, and the picture again on failure, so a caller never sees a
// half-decoded one. The order is fixed: the depth is settled before the stretching, which works on
// the final picture.
int readImageData(ByteView data, std::uint32_t type, std::uint32_t page, PixelImage &image,
                  ImageReadResult &result, const ImageStopCheck &stop)
{
    image = PixelImage();
    result = ImageReadResult();
    // Photo CD can be detected but not read, and codes from ImageTypeDetect upwards name no
    // format.
    if (type == ImageTypePhotoCd || type >= ImageTypeDetect)
        return ImageCodeBadParam;
    ImageFileInfo info;
    int code = decodeAs(data, type, page, image, info, stop);
    if (code == ImageCodeOk)
        code = toReadDepth(image, type);
    if (code != ImageCodeOk) {
        image = PixelImage();
        return code;
    }
    result.resolution = storedResolution(type, info.resolution);
    // Transparency is passed on for GIF alone. It is recorded twice, as the index in the result
    // and as alpha 0 in the palette entry.
    if (type == ImageTypeGif && info.transparentIndex >= 0 && info.transparentIndex <= 255) {
        result.transparentIndex = info.transparentIndex;
        image.palette[std::size_t(info.transparentIndex)].alpha = 0;
    }
    // Fax-like TIFF pictures with unequal resolutions are stretched to their
    // true aspect; a failure here keeps the picture as read.
    const ImageResolution &r = result.resolution;
    if ((type == ImageTypeTiff || type == ImageTypeTiff8) && r.x != r.y && r.x != 0) {
        // A page of 204 by 98 dots has the ratio 0.48, so 1000 rows become 2081 while the width
        // stays. A ratio of 1.2 differs from 1 by less than 0.25 and is left alone. The 1-bit code
        // is not stretched.
        const double ratio = r.y / r.x;
        const double height = image.height / ratio;
        // The bounds must be tested while the height is still a double, because converting a value
        // outside the range of the integer type is undefined.
        if (ratio != 0 && std::fabs(1 - ratio) > 0.25 && height >= 1 && height <= kMaxImageSide) {
            PixelImage resized;
            if (resizePixelImage(image, resized, image.width, std::uint32_t(height), false) ==
                ImageCodeOk)
                image = std::move(resized);
        }
    }
    return ImageCodeOk;
}

ImageResolution resolutionRecordFor(std::uint32_t type, const ImageResolution &output)
{
    const double x = output.x, y = output.y;
    const std::uint32_t u = output.unit;
    switch (type) {
    case ImageTypeJpeg:
    case ImageTypeJpegGrey:
        // The reverse of the reading side: inches, 2, become 1 and centimetres, 3, become 2;
        // anything else becomes 0.
        return {x, y, u == 2 ? 1u : u == 3 ? 2u : 0u};
    case ImageTypeBmp:
    case ImageTypeBmp8:
        if (u == 2)
            return {x * 100 / 2.54, y * 100 / 2.54, 0};
        if (u == 3)
            return {x * 100, y * 100, 0};
        return {0, 0, 0};
    case ImageTypePng:
    case ImageTypePng8:
    case ImageTypePng1:
        if (u == 2)
            return {std::trunc(x * 100 / 2.54), std::trunc(y * 100 / 2.54), 1};
        if (u == 3)
            return {x * 100, y * 100, 1};
        return {x, y, 0};
    case ImageTypeTiff:
    case ImageTypeTiff8:
    case ImageTypeTiff1:
        return {x, y, u};
    default:
        return {0, 0, 1};
    }
}

// Metafiles and Photo CD have codes for detection but no encoder here.
bool isWritableImageType(std::uint32_t type)
{
    return type < ImageTypeDetect && type != ImageTypeWmf && type != ImageTypeEmf &&
           type != ImageTypePhotoCd;
}

// The caller's image is never changed; a conversion goes into a local copy. Until the encoder is
// called, out is not touched, so a refused code or a failed conversion leaves it as it was.
int encodeImageData(const PixelImage &image, std::uint32_t type, const ImageWriteOptions &options,
                    std::string &out)
{
    if (image.empty() || !isWritableImageType(type))
        return ImageCodeBadParam;
    ImageEncodeSettings settings;
    settings.resolution = resolutionRecordFor(type, options.resolution);
    settings.jpegQuality = options.jpegQuality;
    settings.transparentIndex = options.transparentIndex;

    // The copy at the format's depth, when the image is not at it already.
    PixelImage copy;
    // Points to the caller's image or to the copy, which therefore has to live until the encoder
    // returns.
    const PixelImage *source = &image;
    const std::uint32_t depth = depthFor(type);
    int code = ImageCodeOk;
    // Converted even when the image already has 8 bits, because its palette may hold colours;
    // reading, in contrast, accepts any 8-bit picture.
    if (type == ImageTypeJpegGrey) {
        code = convertToGray8(image, copy);
        source = &copy;
    } else if (type == ImageTypeWbmp) {
        // WBMP counts as 8 bits in depthFor, so the depth test below would let an 8-bit picture
        // through with all its colours. It has to be reduced to two here.
        code = convertToBlackAndWhite8(image, copy, options.twoColorThreshold);
        source = &copy;
    } else if (image.bits != depth) {
        // With mode 0 the threshold means different things by depth. At 200, a grey of 100 in an
        // 8-bit picture becomes 0, being below it, but in a 24-bit picture it becomes 1, being
        // only 155 away from white.
        code = depth == 24  ? convertTo24Bit(image, copy)
               : depth == 8 ? convertTo8Bit(image, copy, nullptr, 0)
                            : convertTo1Bit(image, copy, options.twoColorThreshold, 0);
        source = &copy;
    }
    if (code != ImageCodeOk)
        return code;
    // The variants of a format share an encoder; by now the depth is carried by the picture that
    // source points to.
    switch (type) {
    case ImageTypeJpeg:
    case ImageTypeJpegGrey:
        return encodeJpegFile(*source, settings, out);
    case ImageTypeBmp:
    case ImageTypeBmp8:
    case ImageTypeBmp1:
        return encodeBmpFile(*source, settings, out);
    case ImageTypePcx:
    case ImageTypePcx8:
        return encodePcxFile(*source, settings, out);
    case ImageTypePng:
    case ImageTypePng8:
    case ImageTypePng1:
        return encodePngFile(*source, settings, out);
    case ImageTypeTiff:
    case ImageTypeTiff8:
    case ImageTypeTiff1:
        return encodeTiffFile(*source, settings, out);
    case ImageTypeTga:
    case ImageTypeTga8:
        return encodeTgaFile(*source, settings, out);
    case ImageTypePsd:
    case ImageTypePsd8:
        return encodePsdFile(*source, settings, out);
    case ImageTypeWbmp:
        return encodeWbmpFile(*source, settings, out);
    case ImageTypeGif:
        return encodeGifFile(*source, settings, out);
    default:
        return ImageCodeBadParam;
    }
}

} // namespace pm
