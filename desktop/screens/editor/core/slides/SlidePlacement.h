#pragma once

#include "project/screens/drawing/ScreenGeometry.h"

namespace pm {

// How a slide show fits its pictures into the picture area.
enum SlideResizeMode : int {
    // Scaled to fit, keeping the aspect, centred; with no-enlarge a picture
    // smaller than the area both ways keeps its size.
    kSlideFit = 0,
    // Stretched over the whole area.
    kSlideStretch = 1,
    // At its natural size from the area's top-left corner, cut to the area.
    kSlideNatural = 2,
};

// Where a picture of that size lies in the area.
Rect PlaceSlide(int mode, const Rect &area, Size picture, bool noEnlarge);

} // namespace pm
