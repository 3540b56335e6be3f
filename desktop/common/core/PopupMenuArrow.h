#pragma once

#include <vector>

namespace pm {

// One horizontal line of the popup-menu button's arrow: pixels x1 to x2 - 1 of row y.
struct ArrowLine
{
    int x1;
    int x2;
    int y;
};

// The arrow of a popup-menu button whose client area is (0, 0, width,
// height), drawn in the rightmost `arrowWidth` pixels: a triangle 9 pixels
// wide pointing down, or 9 pixels high pointing right; one pixel right and
// down while the button is pressed.
std::vector<ArrowLine> popupMenuArrow(int width, int height, int arrowWidth, bool down,
                                      bool pressed);

// Whether a point at `x` of a button `width` pixels wide lies in the arrow
// area (the rightmost `arrowWidth` pixels).
bool inPopupMenuArrow(int x, int width, int arrowWidth);

} // namespace pm
