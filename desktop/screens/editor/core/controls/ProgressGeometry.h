#pragma once

#include "project/screens/drawing/ScreenGeometry.h"

#include <optional>
#include <vector>

namespace pm {

// number × numerator / denominator with a 64-bit product, rounded to the
// nearest integer (halves away from zero); -1 when the denominator is 0.
int MulDiv(int number, int numerator, int denominator);

// How much of the range the position fills, from 0 to 1: below the lower end
// counts as 0, above the upper end as 1, and an empty range (lower = upper)
// as 0.
double ProgressFraction(int lower, int upper, int position);

// The three bands across a shaded block of thickness t: a gradient from the
// background to the chunk colour, solid chunk colour, and the gradient back.
// They fill the thickness exactly and none is ever negative.
struct ShadeBands
{
    int rising = 0;
    int solid = 0;
    int falling = 0;

    bool operator==(const ShadeBands &) const = default;
};
ShadeBands ShadeBandsFor(int thickness);

// One stripe of a colour gradient: [from, to) along its direction.
struct GradientStripe
{
    int from = 0;
    int to = 0;
    Colour colour = 0;

    bool operator==(const GradientStripe &) const = default;
};
// The 256 stripes of a gradient over `length` pixels from `start` to `end`.
std::vector<GradientStripe> GradientStripes(int length, Colour start, Colour end);

// The blocks of a block-style bar at a fraction: their size along the bar,
// their rectangles, and at a full bar the space left after the last one.
struct ProgressBlocks
{
    int blockSize = 0;
    std::vector<Rect> blocks;
    std::optional<Rect> remainder;
};
// Left to right from x = 3: blocks 8 wide in the XP look (3 pixels inside the
// top, 2 inside the bottom), else two thirds of the height over the full
// height; a gap of 2. Blocks never pass the box's right edge.
ProgressBlocks HorizontalBlocks(const Rect &client, double fraction, bool xpStyle);
// Bottom up: blocks 8 high in the XP look, else two thirds of the width, over
// the full width; a gap of 2.
ProgressBlocks VerticalBlocks(const Rect &client, double fraction, bool xpStyle);

// The filled part of a smooth bar: from the left (the XP look keeps 3 pixels
// free at the left and top and 2 at the bottom), or from the bottom of a
// vertical bar.
Rect SmoothFill(const Rect &client, double fraction, bool vertical, bool xpStyle);

} // namespace pm
