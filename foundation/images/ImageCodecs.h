#pragma once

#include "foundation/images/PixelImage.h"
#include "platform/ByteView.h"

#include <cstdint>
#include <string>

namespace pm {

// What a file says about its picture, before or while it is decoded.
struct ImageFileInfo
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bits = 0;     // bits per pixel as stored (all channels)
    int colorType = -1;         // PNG colour type; PSD colour mode
    int transparentIndex = -1;  // GIF: the first image's transparent palette index
    // The resolution as the file keeps it, its unit in the file's own terms
    // (JPEG density unit, BMP/PNG 1 for pixels per metre, TIFF resolution unit).
    ImageResolution resolution;
};

// The decoders give the picture at its natural depth: 1 bit (two palette
// entries), 8 bits with a palette (grey files with the grey ramp) or 24 bits.
// Each checks every size before it allocates and returns 0 or the format's
// code (memory 1; the format's own code for a damaged file). Nothing exits,
// prints or leaks, whatever the bytes.
int decodeJpegFile(ByteView file, PixelImage &image, ImageFileInfo &info);
int decodePngFile(ByteView file, PixelImage &image, ImageFileInfo &info);
int decodeTiffFile(ByteView file, std::uint32_t page, PixelImage &image, ImageFileInfo &info);
int decodeGifFile(ByteView file, PixelImage &image, ImageFileInfo &info);
int decodeBmpFile(ByteView file, PixelImage &image, ImageFileInfo &info);
int decodePcxFile(ByteView file, PixelImage &image, ImageFileInfo &info);
int decodeTgaFile(ByteView file, PixelImage &image, ImageFileInfo &info);
int decodePsdFile(ByteView file, PixelImage &image, ImageFileInfo &info);
int decodeWbmpFile(ByteView file, PixelImage &image, ImageFileInfo &info);

struct DecodedImage;
// The bitmap loader's picture as a pixel image: rows unpadded, red first, the
// palette's entries with the alpha given. Returns 0 or createPixelImage's code.
int pixelImageFromDecoded(const DecodedImage &decoded, PixelImage &image,
                          std::uint8_t paletteAlpha);

// Header reads for detection: true with the size, depth and resolution.
bool probeJpegFile(ByteView file, ImageFileInfo &info);
bool probePngFile(ByteView file, ImageFileInfo &info);
bool probeTiffFile(ByteView file, ImageFileInfo &info);
bool probeBmpFile(ByteView file, ImageFileInfo &info);
bool probePcxFile(ByteView file, ImageFileInfo &info);
bool probeTgaFile(ByteView file, ImageFileInfo &info);
bool probePsdFile(ByteView file, ImageFileInfo &info);

// The pages (directories) of a TIFF file; 0 when it cannot be opened.
std::uint32_t countTiffPages(ByteView file);

// How a file is written. `resolution` is the record in the format's own terms.
struct ImageEncodeSettings
{
    ImageResolution resolution;
    unsigned jpegQuality = 75;
    int transparentIndex = -1; // GIF
};

// The encoders append a whole file to `out`. JPEG takes 24 bits or 8-bit grey;
// PNG, BMP and TIFF 24, 8 or 1 bit; PCX, TGA, PSD 24 or 8 bits; GIF 8 bits;
// WBMP an 8-bit image whose index 0 is black. 0, or the format's code.
int encodeJpegFile(const PixelImage &image, const ImageEncodeSettings &settings, std::string &out);
int encodePngFile(const PixelImage &image, const ImageEncodeSettings &settings, std::string &out);
int encodeTiffFile(const PixelImage &image, const ImageEncodeSettings &settings, std::string &out);
int encodeGifFile(const PixelImage &image, const ImageEncodeSettings &settings, std::string &out);
int encodeBmpFile(const PixelImage &image, const ImageEncodeSettings &settings, std::string &out);
int encodePcxFile(const PixelImage &image, const ImageEncodeSettings &settings, std::string &out);
int encodeTgaFile(const PixelImage &image, const ImageEncodeSettings &settings, std::string &out);
int encodePsdFile(const PixelImage &image, const ImageEncodeSettings &settings, std::string &out);
int encodeWbmpFile(const PixelImage &image, const ImageEncodeSettings &settings, std::string &out);

} // namespace pm
