/*
 * Checks how a font's full name and family are read from a TrueType file, using small fonts
 * assembled in memory. Name records go through makeFont to become a file with known offsets;
 * patched then overwrites single fields, and the result is written to a temporary folder for
 * GetFontNameFromFile and GetFontFamilyFromFile. Damaged or missing input has to end in "Unknown".
 * The lower-level pm::findFontName is run on the same bytes straight from memory.
 */
#include "foundation/fonts/FontFileName.h"
#include "foundation/fonts/TrueTypeFile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

using pm::test::TempDir;
using pm::test::writeBytes;

namespace {

std::string be16(std::uint32_t v)
{
    // The braces pick the constructor that takes a list of characters; parentheses would mean a
    // count and a fill character.
    return {static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v & 0xFF)};
}

std::string be32(std::uint32_t v)
{
    return be16(v >> 16) + be16(v & 0xFFFF);
}

struct NameRecord
{
    std::uint32_t platform, encoding, language, nameId;
    std::string bytes;
};

// A TrueType file with a 4-byte "head" table and a "name" table holding the
// given records. Offsets, for patching: the table count at 4, the name table's
// offset at 36, the name table at 48, name record i at 54 + 12 i.
std::string makeFont(const std::vector<NameRecord> &records)
{
    std::string storage;
    std::string recordBytes;
    for (const NameRecord &r : records) {
        // The string's offset is the storage size before its bytes are added, so the append has to
        // come last. The three records of the good font get offsets 0, 6 and 12.
        recordBytes += be16(r.platform) + be16(r.encoding) + be16(r.language) + be16(r.nameId)
                       + be16(static_cast<std::uint32_t>(r.bytes.size()))
                       + be16(static_cast<std::uint32_t>(storage.size()));
        storage += r.bytes;
    }
    const auto count = static_cast<std::uint32_t>(records.size());
    const std::string nameTable =
        be16(0) + be16(count) + be16(6 + 12 * count) + recordBytes + storage;
    // 12 bytes of header and two 16-byte table records end at 44, where the 4-byte head table
    // starts. The table checksums stay 0, and the font still has to be read.
    return be32(0x00010000) + be16(2) + be16(32) + be16(1) + be16(0)
           + "head" + be32(0) + be32(44) + be32(4)
           + "name" + be32(0) + be32(48) + be32(static_cast<std::uint32_t>(nameTable.size()))
           + std::string(4, '\0') + nameTable;
}

// Overwrites in place, so the file keeps its size and the other offsets stay valid. A position
// past the end makes replace throw.
std::string patched(std::string bytes, std::size_t at, const std::string &with)
{
    bytes.replace(at, with.size(), with);
    return bytes;
}

const NameRecord WindowsName{3, 1, 0x409, 4, std::string("\0W\0i\0n", 6)};
const NameRecord MacFamily{1, 0, 0, 1, "Family"};
const NameRecord MacFullName{1, 0, 0, 4, "Caf\x8E Sans \xDB"};

} // namespace

TEST(FontFile, NameComesFromTheMacintoshFullNameRecord)
{
    TempDir dir;
    const std::string good = makeFont({WindowsName, MacFamily, MacFullName});
    // Record 2 is the Macintosh full name. Its length field lies 8 bytes in, where the
    // string-outside row claims 65535 bytes.
    const std::size_t fullNameRecord = 54 + 12 * 2;
    const struct
    {
        const char *name;
        std::string bytes;
        const char *expected;
    } rows[] = {
        {"good.ttf", good, "Caf\xC3\xA9 Sans \xE2\x82\xAC (TrueType)"},
        {"windows-only.ttf", makeFont({WindowsName, MacFamily}), "Unknown"},
        {"not-a-font.txt", "hello world, this is not a font at all", "Unknown"},
        {"empty.ttf", "", "Unknown"},
        {"table-outside.ttf", patched(good, 36, be32(0x7FFFFFF0)), "Unknown"},
        {"string-outside.ttf", patched(good, fullNameRecord + 8, be16(0xFFFF)), "Unknown"},
        {"records-outside.ttf", patched(makeFont({WindowsName}), 48 + 2, be16(0xFFFF)), "Unknown"},
        {"tables-outside.ttf", patched(makeFont({WindowsName}), 4, be16(0xFFFF)), "Unknown"},
        {"cut-in-string.ttf", good.substr(0, good.size() - 3), "Unknown"},
        {"zero-in-name.ttf", makeFont({{1, 0, 0, 4, std::string("Ab\0cd", 5)}}), "Ab (TrueType)"},
    };
    for (const auto &row : rows) {
        writeBytes(dir.file(row.name), row.bytes);
        EXPECT_EQ(GetFontNameFromFile(dir.file(row.name)), row.expected) << row.name;
    }
    EXPECT_EQ(GetFontNameFromFile(dir.file("missing.ttf")), "Unknown");
    // A font found as "fonts\\good.ttf" is read under its own name, not as the
    // file "good.ttf" in a folder "fonts".
    std::filesystem::create_directory(dir.file("fonts"));
    writeBytes(dir.file("fonts/good.ttf"), "hello world, this is not a font at all");
    writeBytes(dir.file("fonts\\good.ttf"), good);
    EXPECT_EQ(GetFontNameFromFile(dir.file("fonts\\good.ttf")), rows[0].expected);
    EXPECT_EQ(GetFontNameFromFile(dir.path()), "Unknown");
    EXPECT_EQ(GetFontFamilyFromFile(dir.file("good.ttf")), "Family");
    EXPECT_EQ(GetFontFamilyFromFile(dir.file("windows-only.ttf")), "Family");
    EXPECT_EQ(GetFontFamilyFromFile(dir.file("empty.ttf")), "Unknown");

    // The same reader gives any name by its number and platform.
    std::string_view name;
    ASSERT_TRUE(pm::findFontName(good, 1, name));
    EXPECT_EQ(name, "Family");
    // Name 4 occurs twice in this font, so platform, encoding and language pick the Windows
    // record. Its big-endian UTF-16 bytes come back undecoded.
    ASSERT_TRUE(pm::findFontName(good, 4, name, {3, 1, 0x409}));
    EXPECT_EQ(name, std::string_view("\0W\0i\0n", 6));
    EXPECT_FALSE(pm::findFontName(good, 2, name)) << "no subfamily record";
}

