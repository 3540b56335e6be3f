/*
 * Computes the rectangle a picture takes inside an area, from its arguments alone. The stretched
 * and natural modes return early; any other mode value is fitted and centred.
 */
#include "desktop/screens/editor/core/slides/SlidePlacement.h"

#include <algorithm>
#include <cstdint>

namespace pm {

Rect PlaceSlide(int mode, const Rect &area, Size picture, bool noEnlarge)
{
    const int aw = area.width();
    const int ah = area.height();
    if (mode == kSlideStretch)
        return area;
    if (mode == kSlideNatural) {
        return {area.left, area.top, area.left + std::min(aw, std::max(0, picture.cx)),
                area.top + std::min(ah, std::max(0, picture.cy))};
    }
    int width = picture.cx;
    int height = picture.cy;
    if (!(noEnlarge && picture.cx < aw && picture.cy < ah)) {
        if (aw <= 0 || ah <= 0)
            return area;
        if (picture.cx > 0 && picture.cy > 0) {
            // The smaller of the two scales, worked out exactly and truncated.
            const std::int64_t pw = picture.cx;
            const std::int64_t ph = picture.cy;
            // Compares aw/pw with ah/ph by cross-multiplying, in 64 bits because the products can
            // exceed an int. A 400x300 picture in a 100x100 area gives 30000 <= 40000, so width is
            // 100, height 300 * 100 / 400 = 75 and the top offset 12.
            if (std::int64_t{aw} * ph <= std::int64_t{ah} * pw) {
                width = aw;
                height = static_cast<int>(ph * aw / pw);
            } else {
                height = ah;
                width = static_cast<int>(pw * ah / ph);
            }
        }
    }
    const int left = area.left + (aw - width) / 2;
    const int top = area.top + (ah - height) / 2;
    return {left, top, std::min(left + width, area.right), std::min(top + height, area.bottom)};
}

} // namespace pm
