/*
 * Works out in whole pixels, without drawing, which parts of a progress bar are filled.
 * ProgressFraction turns a position into a fraction from 0 to 1, from which the block and smooth
 * functions place their rectangles. ShadeBandsFor and GradientStripes divide a length for shading.
 * Nothing is kept between calls.
 */
#include "desktop/screens/editor/core/controls/ProgressGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pm {

namespace {

// The frame inside the XP look's box.
constexpr int kFrame = 3;
constexpr int kBottomFrame = 2;
constexpr int kGap = 2;
constexpr int kXpBlock = 8;

int channel(Colour colour, int shift)
{
    return static_cast<int>((colour >> shift) & 0xFF);
}

int scaled(double fraction, int length)
{
    return static_cast<int>(fraction * length);
}

} // namespace

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const std::int64_t product = std::int64_t{number} * numerator;
    // Division truncates toward zero, so a remainder of at least half moves the quotient one step
    // away from it: 7 × 1 / 2 gives 3, then 4, and -7 gives -4.
    std::int64_t quotient = product / denominator;
    const std::int64_t remainder = product % denominator;
    if (std::llabs(remainder) * 2 >= std::llabs(std::int64_t{denominator}))
        quotient += ((product < 0) != (denominator < 0)) ? -1 : 1;
    return static_cast<int>(std::clamp<std::int64_t>(quotient, INT32_MIN, INT32_MAX));
}

double ProgressFraction(int lower, int upper, int position)
{
    if (lower == upper)
        return 0.0;
    // Subtracting as doubles avoids int overflow. A range that runs downward works too: lower 100,
    // upper 0 and position 25 give 0.75.
    const double f = (double(position) - lower) / (double(upper) - lower);
    return std::clamp(f, 0.0, 1.0);
}

ShadeBands ShadeBandsFor(int thickness)
{
    if (thickness <= 0)
        return {};
    // From thickness 4 up the solid band gets 4 or 5 pixels: 21 gives 8, 5, 8. Below that it takes
    // the whole thickness.
    const int side = std::max(0, thickness / 2 - 2);
    return {side, thickness - 2 * side, side};
}

std::vector<GradientStripe> GradientStripes(int length, Colour start, Colour end)
{
    std::vector<GradientStripe> stripes;
    stripes.reserve(256);
    for (int i = 0; i < 256; ++i) {
        int rgbValue[3];
        for (int c = 0; c < 3; ++c) {
            const int a = channel(start, 8 * c);
            const int b = channel(end, 8 * c);
            // Colours go in 255ths, so the last stripe has exactly the end colour; edges go in
            // 256ths, so it ends at `length`. Under 256 pixels some stripes are empty.
            rgbValue[c] = a + MulDiv(i, b - a, 255);
        }
        stripes.push_back({MulDiv(i, length, 256), MulDiv(i + 1, length, 256),
                           rgb(rgbValue[0], rgbValue[1], rgbValue[2])});
    }
    return stripes;
}

ProgressBlocks HorizontalBlocks(const Rect &client, double fraction, bool xpStyle)
{
    ProgressBlocks result;
    const int size = std::max(1, xpStyle ? kXpBlock : static_cast<int>(client.height() / 1.5));
    result.blockSize = size;
    const int top = xpStyle ? client.top + kFrame : client.top;
    const int bottom = xpStyle ? client.bottom - kBottomFrame : client.bottom;
    const int limit = client.right - 1;
    // Only whole blocks with their gap count: 100 pixels at 0.5 in the XP look give 50 / 10 = 5
    // blocks.
    const int count = scaled(fraction, client.width()) / (size + kGap);
    int next = client.left + kFrame;
    for (int k = 0; k < count && next < limit; ++k) {
        result.blocks.push_back({next, top, std::min(next + size, limit), bottom});
        next += size + kGap;
    }
    if (fraction >= 1.0) {
        // With left 0 and width 105 in the XP look, ten blocks end at 101, and 103 to 104 remains.
        const int from =
            result.blocks.empty() ? client.left + kFrame : result.blocks.back().right + kGap;
        if (from < limit)
            result.remainder = Rect{from, top, limit, bottom};
    }
    return result;
}

ProgressBlocks VerticalBlocks(const Rect &client, double fraction, bool xpStyle)
{
    ProgressBlocks result;
    const int size = std::max(1, xpStyle ? kXpBlock : static_cast<int>(client.width() / 1.5));
    result.blockSize = size;
    const int count = scaled(fraction, client.height()) / (size + kGap);
    for (int k = 0; k < count; ++k) {
        // With bottom 100 and size 8 the first block runs from 91 to 99 and the next from 81 to
        // 89; the topmost is cut at one pixel below the client's top.
        const int top = client.bottom - 1 - size - k * (size + kGap);
        if (top + size <= client.top + 1)
            break;
        result.blocks.push_back(
            {client.left, std::max(top, client.top + 1), client.right, top + size});
    }
    if (fraction >= 1.0) {
        const int to = result.blocks.empty() ? client.bottom - 1 : result.blocks.back().top - kGap;
        if (to > client.top + 1)
            result.remainder = Rect{client.left, client.top + 1, client.right, to};
    }
    return result;
}

Rect SmoothFill(const Rect &client, double fraction, bool vertical, bool xpStyle)
{
    // A vertical bar fills the full width and ignores the XP frame.
    if (vertical) {
        const int filled = scaled(fraction, client.height());
        return {client.left, client.bottom - filled, client.right, client.bottom};
    }
    Rect area = client;
    if (xpStyle) {
        area.left += kFrame;
        area.top += kFrame;
        area.bottom -= kBottomFrame;
    }
    return {area.left, area.top, area.left + scaled(fraction, area.width()), area.bottom};
}

} // namespace pm
