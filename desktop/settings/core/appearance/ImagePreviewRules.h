#pragma once

#include <string>

namespace pm {

// The percentage at which an image of `imageWidth` x `imageHeight` is shown
// in a preview frame of `frameWidth` x `frameHeight`: 0 (its natural size)
// when it fits or has no size, else the smaller of the two ratios, each cut
// to a whole percent.
int ComputeScale(int frameWidth, int frameHeight, int imageWidth, int imageHeight);

struct PreviewSize
{
    int width = 0;
    int height = 0;
};

// The size the preview draws the image at, for a scale ComputeScale gave.
PreviewSize previewDrawSize(int imageWidth, int imageHeight, int scale);

// "8 bit (256 Colors)" and the like; "Unknown" for a depth without a name.
std::string colourDepthText(int bitsPerPixel);

} // namespace pm
