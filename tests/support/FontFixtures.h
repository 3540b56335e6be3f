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
// <fontconfig>), with its cache in the sandbox, points FONTCONFIG_FILE at it and
// has fontconfig read it again: the fonts are the program's from then on,
// whatever was looked up before.
void useFontFolder(const std::string &fontFolder, const std::string &extra = {});

// Back to the font configuration the program started with (no fonts at all):
// a suite that installed fixture fonts calls it as it ends.
void useStartingFonts();

} // namespace pm::test
