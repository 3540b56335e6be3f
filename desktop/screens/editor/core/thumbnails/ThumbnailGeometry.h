#pragma once

#include <memory>
#include <string>

class CPMRScreenBase;

namespace pm {

// Where a thumbnail's picture goes in its window: never enlarged, scaled down
// by one whole percentage for both sides when it does not fit the window less
// a margin of 5 pixels on every side, and centred.
struct ThumbnailPlacement
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

inline constexpr int kThumbnailMargin = 5;

ThumbnailPlacement placeThumbnail(int clientWidth, int clientHeight, int fullWidth,
                                  int fullHeight);

// What a thumbnail's cache knows a screen by: its archive image, so that two
// screens that look alike share a picture, a screen that changed gets a new one
// and a screen that was deleted can never be mistaken for a new one made at the
// same place in memory. Empty when the screen cannot be written.
std::string screenIdentity(CPMRScreenBase &screen);

// A copy of the screen made through its archive form (the way the preview and
// the thumbnails work on a screen without touching it); null when the type
// cannot be made or the copy does not read back.
std::unique_ptr<CPMRScreenBase> copyScreen(CPMRScreenBase &screen);

} // namespace pm
