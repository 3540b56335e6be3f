#pragma once

#include "platform/Status.h"
#include "platform/ByteView.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pm {

// One image of an icon file, with the directory entry that describes it.
// PNG-compressed images are kept as they are.
struct IconImage
{
    std::uint8_t width = 0;
    std::uint8_t height = 0;
    std::uint8_t colorCount = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::string data;
};

// Reads an .ico file: a header with reserved 0, type 1 and at least one image,
// and 16-byte entries whose image lies inside the file.
[[nodiscard]] Status parseIconFile(ByteView file, std::vector<IconImage> &images);

// An icon group resource for `images`, which are stored as icon resources
// numbered from `firstId` on.
std::string buildIconGroup(const std::vector<IconImage> &images, std::uint16_t firstId);

// The icon resource numbers an icon group resource names.
[[nodiscard]] Status parseIconGroup(ByteView group, std::vector<std::uint16_t> &iconIds);

} // namespace pm
