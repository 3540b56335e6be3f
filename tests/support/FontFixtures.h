#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pm::test {

// A minimal TrueType font: one empty glyph, a cmap, metrics, a name table
// (Windows platform) and an OS/2 table with the given weight, style and
// embedding permissions. Enough for fontconfig to index it by family.
struct FontFixture
{
    std::string family;
    std::string subfamily = "Regular";
    std::uint16_t weight = 400;
    bool italic = false;
    std::uint16_t fsType = 0;
};

std::string makeTrueTypeFont(const FontFixture &fixture);

// A TrueType collection (.ttc) holding the given fonts as its faces, in order.
std::string makeTrueTypeCollection(const std::vector<std::string> &fonts);

// Writes a fonts.conf that lists only `fontFolder` (plus `extra` lines inside
// <fontconfig>), with its cache in the sandbox, and points FONTCONFIG_FILE at it.
// Call before the first font lookup of the test program.
void useFontFolder(const std::string &fontFolder, const std::string &extra = {});

} // namespace pm::test
