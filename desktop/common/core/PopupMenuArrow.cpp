/*
 * Works out the popup-menu button's arrow as horizontal pixel runs, top row first, and tests
 * whether an x position falls in the strip that holds the arrow.
 */
#include "desktop/common/core/PopupMenuArrow.h"

namespace pm {

std::vector<ArrowLine> popupMenuArrow(int width, int height, int arrowWidth, bool down,
                                      bool pressed)
{
    std::vector<ArrowLine> lines;
    const int shift = pressed ? 1 : 0;
    const int top = 5;
    const int bottom = height - 5;
    if (down) {
        const int left = width - arrowWidth;
        const int centre = top + (bottom - top - 5) / 2;
        // The rows shrink by one pixel at each end: 9, 7, 5, 3, 1.
        for (int k = 0; k < 5; ++k)
            lines.push_back({left + k + shift, left + 9 - k + shift, centre + k + shift});
    } else {
        const int left = width - arrowWidth + 5;
        const int first = top + (bottom - top - 9) / 2;
        for (int i = 1; i <= 9; ++i) {
            // Grows to 5, then shrinks: i = 7 gives 5 - 2 = 3, i = 9 gives 1.
            const int length = i <= 4 ? i : 5 - (i % 5);
            lines.push_back({left + shift, left + length + shift, first + i - 1 + shift});
        }
    }
    return lines;
}

bool inPopupMenuArrow(int x, int width, int arrowWidth)
{
    return x >= width - arrowWidth && x < width;
}

} // namespace pm
