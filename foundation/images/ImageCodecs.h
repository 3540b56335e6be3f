#pragma once

#include "foundation/images/PixelImage.h"
#include "platform/ByteView.h"

#include <cstdint>
#include <functional>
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

// Asked while a picture is decoded; true ends the decode (ImageCodeStopped).
// Empty: the decode runs to its end.
using ImageStopCheck = std::function<bool()>;

// Looks at a stop check as a decode goes: between rows (or blocks), once
// enough of the picture was made since the last look that asking costs
// little beside it (a check may let the windows breathe). Once the check
// answered true, the decode stays stopped.
class DecodeStop
{
public:
    // Bytes of a decoded picture between two looks.
    static constexpr std::uint64_t kInterval = 256u << 10;

    explicit DecodeStop(const ImageStopCheck &check) : m_check(check) {}
    // After `bytes` more of the picture: true when the decode is to end.
    bool after(std::uint64_t bytes)
    {
        if (m_stopped)
            return true;
        if (!m_check)
            return false;
        m_made += bytes;
        if (m_made < kInterval)
            return false;
        m_made = 0;
        m_stopped = m_check();
        return m_stopped;
    }
    bool stopped() const { return m_stopped; }

private:
    const ImageStopCheck &m_check;
    std::uint64_t m_made = 0;
    bool m_stopped = false;
};

// The decoders give the picture at its natural depth: 1 bit (two palette
// entries), 8 bits with a palette (grey files with the grey ramp) or 24 bits.
// Each checks every size before it allocates and returns 0 or the format's
// code (memory 1; the format's own code for a damaged file; ImageCodeStopped
// when `stop` ended it, and then the picture is empty). Nothing exits, prints
// or leaks, whatever the bytes.
int decodeJpegFile(ByteView file, PixelImage &image, ImageFileInfo &info,
                   const ImageStopCheck &stop = {});
int decodePngFile(ByteView file, PixelImage &image, ImageFileInfo &info,
                  const ImageStopCheck &stop = {});
int decodeTiffFile(ByteView file, std::uint32_t page, PixelImage &image, ImageFileInfo &info,
                   const ImageStopCheck &stop = {});
int decodeGifFile(ByteView file, PixelImage &image, ImageFileInfo &info,
                  const ImageStopCheck &stop = {});
int decodeBmpFile(ByteView file, PixelImage &image, ImageFileInfo &info,
                  const ImageStopCheck &stop = {});
int decodePcxFile(ByteView file, PixelImage &image, ImageFileInfo &info,
                  const ImageStopCheck &stop = {});
int decodeTgaFile(ByteView file, PixelImage &image, ImageFileInfo &info,
                  const ImageStopCheck &stop = {});
int decodePsdFile(ByteView file, PixelImage &image, ImageFileInfo &info,
                  const ImageStopCheck &stop = {});
int decodeWbmpFile(ByteView file, PixelImage &image, ImageFileInfo &info,
                   const ImageStopCheck &stop = {});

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
