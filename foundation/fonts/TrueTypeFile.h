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

// Where a name record comes from: platform, encoding and language as the name
// table numbers them. The default is the Macintosh Roman English record.
struct FontNamePlatform
{
    std::uint16_t platform = 1;
    std::uint16_t encoding = 0;
    std::uint16_t language = 0;
};

// The raw bytes of name `nameId` (1 the family, 4 the full name, ...) of a
// standalone font, from the first record of `from`; false when the font has
// no such record or its name table is damaged.
bool findFontName(std::string_view font, std::uint16_t nameId, std::string_view &name,
                  FontNamePlatform from = {});

// The embedding permissions of the OS/2 table (fsType); 0, installable
// embedding, for a font without one.
std::uint16_t fontEmbeddingFlags(std::string_view font);

// fsType's Restricted License embedding: the font must not be carried along.
constexpr std::uint16_t kFontRestrictedLicense = 0x0002;

} // namespace pm
