#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace pm {

// The codes every image operation and image file returns; the image object
// gives their texts (GetImageErrorText).
enum ImageCode : int {
    ImageCodeOk = 0,
    ImageCodeNoMemory = 1,
    ImageCodeOpen = 2,
    ImageCodeRead = 3,
    ImageCodeWrite = 4,
    ImageCodeBadParam = 5,
    ImageCodeBadBmp = 6,
    ImageCodeBadJpeg = 9,
    ImageCodeBadGif = 12,
    // A decode that a stop ended before its picture was whole.
    ImageCodeStopped = 14,
    ImageCodeBadPng = 15,
    ImageCodeBadTiff = 20,
    ImageCodeBadPcx = 22,
    ImageCodeBadMetafile = 27,
    ImageCodeNeeds24Bit = 28,
    ImageCodeBadTga = 32,
};

// One palette entry as Windows keeps it: blue, green, red, then the fourth
// byte (alpha).
struct PaletteEntry
{
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t alpha = 0;
    bool operator==(const PaletteEntry &) const = default;
};
using Palette = std::array<PaletteEntry, 256>;

// A resolution with its unit: 1 none (aspect only), 2 per inch, 3 per
// centimetre; for the file writers, the record in the file's own unit.
struct ImageResolution
{
    double x = 0.0;
    double y = 0.0;
    std::uint32_t unit = 0;
};

// The largest pixel buffer an image may need; larger images are refused before
// anything is allocated.
constexpr std::uint64_t kMaxImageBytes = 256ull << 20;
// The largest side an image file may declare.
constexpr std::uint32_t kMaxImageSide = 65535;

// Pixels of an image: rows from the top without padding; 1 and 8 bits index
// the palette, 24 bits are red, green, blue, 32 bits red, green, blue, alpha.
struct PixelImage
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bits = 0;
    std::uint32_t colorCount = 0;
    Palette palette{};
    std::vector<std::uint8_t> pixels;

    bool empty() const { return pixels.empty(); }
    std::uint32_t rowBytes() const;
    std::uint8_t *row(std::uint32_t y) { return pixels.data() + std::size_t(y) * rowBytes(); }
    const std::uint8_t *row(std::uint32_t y) const
    {
        return pixels.data() + std::size_t(y) * rowBytes();
    }
};

// Bytes of one row: (width + 7) / 8 for 1 bit, width × bytes per pixel for 8,
// 24 and 32 bits, 0 for any other depth.
std::uint32_t imageRowBytes(std::uint32_t width, std::uint32_t bits);
// Bytes of the pixel block of an image of that size and depth.
std::uint64_t imageBufferSize(std::uint32_t width, std::uint32_t height, std::uint32_t bits);

// Replaces the image by one of that size and depth (pixels zero, palette
// untouched, colour count 2^bits up to 8 bits). 1 when the block would exceed
// the largest image or cannot be allocated; the image is then empty.
int createPixelImage(PixelImage &image, std::uint32_t width, std::uint32_t height,
                     std::uint32_t bits);
// Whether a file's declared size may be allocated at that depth.
bool imageSizeAllowed(std::uint64_t width, std::uint64_t height, std::uint32_t bits);

// The grey ramp: entry i holds i in all four bytes.
void setGreyRamp(PixelImage &image);

} // namespace pm
