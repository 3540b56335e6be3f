#pragma once

#include "foundation/images/PixelImage.h"

#include <cstdint>

namespace pm {

// Conversions between depths, resampling and cropping. Each writes a new image
// into `target` (palette and colour count included) and returns 0, or a code
// with `target` left unspecified; the source is never changed. A 32-bit source
// loses its alpha when it goes to fewer bits.

// To 8 bits: 8 bits are copied; deeper images are matched to `palette` when it
// has at least 2 entries, else quantised to an optimal palette of 256 entries
// (exact when the picture has no more than 256 colours); 1 bit is unpacked and
// its two colours kept, with 256 colours.
int convertTo8Bit(const PixelImage &source, PixelImage &target, const PaletteEntry *palette,
                  unsigned paletteSize);
int convertTo24Bit(const PixelImage &source, PixelImage &target);
// To 32 bits. An 8-bit palette whose fourth bytes say nothing (all zero, or
// each equal to its grey) is taken as opaque.
int convertTo32Bit(const PixelImage &source, PixelImage &target);
// As convertTo32Bit, but an 8-bit or 1-bit pixel of the transparent index
// (0..255) becomes white with alpha 0.
int convertTo32BitTransparent(const PixelImage &source, PixelImage &target,
                              int transparentIndex);
// Two colours (entry 0 black, entry 1 white). 8 bits with mode 100, 24 and 32
// bits: 1 for a colour within `threshold` of white. 8 bits otherwise: 1 for a
// grey of at least `threshold`.
int convertTo1Bit(const PixelImage &source, PixelImage &target, unsigned threshold,
                  unsigned mode);
// 8 bits with the grey ramp: grey = 0.299 red + 0.587 green + 0.114 blue.
int convertToGray8(const PixelImage &source, PixelImage &target);
// 8 bits with two entries, 0 black and 1 white: 1 for a colour within the
// tolerance of white.
int convertToBlackAndWhite8(const PixelImage &source, PixelImage &target, unsigned tolerance);

// True when the colour equals white or its squared distance from white is at
// most tolerance² × 3.
bool isNearWhite(std::uint8_t red, std::uint8_t green, std::uint8_t blue, unsigned tolerance);

// The index of the palette entry nearest the colour (squared distance).
unsigned closestPaletteIndex(const PaletteEntry *palette, unsigned size, std::uint8_t red,
                             std::uint8_t green, std::uint8_t blue);

// An optimal palette of 256 entries for the picture: its own colours when it
// has no more, else a median cut.
void optimalPalette(const PixelImage &source, Palette &palette);

// Resamples to width × height. 24 and 32 bits average the covered pixels when
// shrinking and interpolate when enlarging; palette images take the nearest
// pixel. With `toGrey` a 1-bit source becomes 8-bit grey, averaged.
int resizePixelImage(const PixelImage &source, PixelImage &target, std::uint32_t width,
                     std::uint32_t height, bool toGrey);

// Mirrored left to right (`horizontal`) or top to bottom.
int flipPixelImage(const PixelImage &source, PixelImage &target, bool horizontal);
// Turned clockwise by 90 degrees `quarterTurns` times (0 to 3).
int rotatePixelImage(const PixelImage &source, PixelImage &target, unsigned quarterTurns);

// The area of the rectangle, its edges put in order and clipped to the image;
// 5 when nothing of it lies inside.
int cropPixelImage(const PixelImage &source, PixelImage &target, std::int64_t left,
                   std::int64_t top, std::int64_t right, std::int64_t bottom);

} // namespace pm
