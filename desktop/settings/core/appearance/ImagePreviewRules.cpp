/*
 * Fits an image into a preview frame and words its colour depth. The percentage from ComputeScale
 * is handed to previewDrawSize, where 0 means the image's own size.
 */
#include "desktop/settings/core/appearance/ImagePreviewRules.h"

#include <algorithm>

namespace pm {

int ComputeScale(int frameWidth, int frameHeight, int imageWidth, int imageHeight)
{
    const double fw = frameWidth, fh = frameHeight, w = imageWidth, h = imageHeight;
    // The zero test also keeps a zero divisor out of the ratios below.
    if ((fw >= w && fh >= h) || w == 0 || h == 0)
        return 0;
    return std::min(static_cast<int>(fh / h * 100), static_cast<int>(fw / w * 100));
}

PreviewSize previewDrawSize(int imageWidth, int imageHeight, int scale)
{
    if (scale <= 0)
        return {imageWidth, imageHeight};
    // Widened, so that a huge image cannot overflow on its way down.
    const long long s = scale;
    // A 400 x 400 image in a 200 x 100 frame gets min(25, 50) = 25, so each side is drawn at 401 *
    // 25 / 100 = 100.
    return {static_cast<int>((imageWidth + 1LL) * s / 100),
            static_cast<int>((imageHeight + 1LL) * s / 100)};
}

std::string colourDepthText(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1:
        return "1 bit (Monochrome)";
    case 4:
        return "4 bit (16 Colors)";
    case 8:
        return "8 bit (256 Colors)";
    case 16:
        return "16 bit (65536 Colors)";
    case 24:
        return "24 bit (16M Colors)";
    case 32:
        return "32 bit (4 Billion Colors)";
    default:
        return "Unknown";
    }
}

} // namespace pm
