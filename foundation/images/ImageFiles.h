#pragma once

#include "foundation/images/ImageCodecs.h"
#include "foundation/images/PixelImage.h"
#include "platform/ByteView.h"
#include "platform/Paths.h"

#include <cstdint>
#include <string>
#include <string_view>

// Format codes of image files. For JPEG, BMP, PCX, PNG, TIFF, TGA and PSD the
// even code is the full-colour form and the next odd one the palette (or grey)
// form; 17 to 19 are one-bit forms.
enum ImageFileType : std::uint32_t {
    ImageTypeJpeg = 0,
    ImageTypeJpegGrey = 1,
    ImageTypeBmp = 2,
    ImageTypeBmp8 = 3,
    ImageTypePcx = 4,
    ImageTypePcx8 = 5,
    ImageTypePng = 6,
    ImageTypePng8 = 7,
    ImageTypeTiff = 8,
    ImageTypeTiff8 = 9,
    ImageTypeTga = 10,
    ImageTypeTga8 = 11,
    ImageTypeWmf = 12,
    ImageTypeEmf = 13,
    ImageTypePsd = 14,
    ImageTypePsd8 = 15,
    ImageTypeWbmp = 16,
    ImageTypeTiff1 = 17,
    ImageTypePng1 = 18,
    ImageTypeBmp1 = 19,
    ImageTypePhotoCd = 20,
    ImageTypeGif = 21,
    ImageTypeDetect = 22,
};

// The format of a file name's extension (the text from the last "." of the
// name, folders not counted), compared without regard to case; 22 when none.
std::uint32_t GetFileTypeFromExtension(std::string_view fileName);
// The format of a file on disk, 22 when it cannot be opened or recognised.
std::uint32_t DetectFileType(const pm::HostPath &path);
// The pages of a TIFF file; 0 when the file is no TIFF file.
std::uint32_t GetTiffPageCount(const pm::HostPath &path);
// The text of an image result code.
std::string GetImageErrorText(unsigned code);

namespace pm {

// The format of the bytes: strong signatures first, then the extension of
// `fileName` (may be empty); refined to the palette and one-bit forms from the
// header. 22 when nothing fits.
std::uint32_t detectImageType(ByteView data, std::string_view fileName);

// What a read gives besides the pixels.
struct ImageReadResult
{
    ImageResolution resolution{300.0, 300.0, 1}; // as the image keeps it
    int transparentIndex = -1;
};

// Reads a file's bytes as format `type` (not 22) at that format's depth. 12
// and 13 give 27, 20 gives 5. Codes of the image object; `stop` is looked at
// while the picture is decoded (ImageCodeStopped when it ended the read).
int readImageData(ByteView data, std::uint32_t type, std::uint32_t page, PixelImage &image,
                  ImageReadResult &result, const ImageStopCheck &stop = {});

// What the image keeps for writing: the output resolution and the options.
struct ImageWriteOptions
{
    ImageResolution resolution{300.0, 300.0, 1};
    unsigned jpegQuality = 75;
    unsigned twoColorThreshold = 128;
    int transparentIndex = -1;
};

// The resolution record a format's writer gets from the output resolution.
ImageResolution resolutionRecordFor(std::uint32_t type, const ImageResolution &output);
// Whether a format code is one this program writes (0..21 but 12, 13, 20).
bool isWritableImageType(std::uint32_t type);
// Writes the image as format `type` (a writable code) into `out`: converted
// first to the depth the format takes.
int encodeImageData(const PixelImage &image, std::uint32_t type, const ImageWriteOptions &options,
                    std::string &out);

} // namespace pm
