#pragma once

#include "platform/Status.h"

#include <cstdint>
#include <string>
#include <string_view>

// Reading TrueType and OpenType font files (single fonts and collections)
// as far as collecting them for a setup needs: every offset and length is
// checked against the file, so a damaged font gives an error, never a crash.
namespace pm {

// The font of face `faceIndex` as a file of its own. A single font (index 0)
// comes back byte for byte; a face of a collection (.ttc) is written out as a
// standalone font with its own table directory and head checksum.
Status extractFontFace(std::string_view file, unsigned faceIndex, std::string &font);

// The table with the four-letter `tag` of a standalone font; false when the
// font has none or its directory is damaged.
bool findFontTable(std::string_view font, std::string_view tag, std::string_view &table);

// The embedding permissions of the OS/2 table (fsType); 0, installable
// embedding, for a font without one.
std::uint16_t fontEmbeddingFlags(std::string_view font);

// fsType's Restricted License embedding: the font must not be carried along.
constexpr std::uint16_t kFontRestrictedLicense = 0x0002;

} // namespace pm
