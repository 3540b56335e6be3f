/*
 * Pins how a font description compares, how it is stored in an archive and how point sizes turn
 * into heights. Two helpers run the same Serialize method in opposite directions, one storing into
 * memory and one loading from given bytes, so tests can compare the exact bytes or change them
 * before loading. A text codec set on the archive decides how the face name is encoded. The last
 * test covers the size conversions together with the rounding division in pm::mulDiv.
 */
#include "foundation/ArchiveWindows1252.h"
#include "foundation/BWFont.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"
#include "platform/MulDiv.h"

#include "support/HexBytes.h"

#include <gtest/gtest.h>

#include <climits>

using pm::test::fromHex;
using pm::test::toHex;

namespace {

// The font is not const because Serialize also does the loading. A null codec leaves the face name
// in the archive's default encoding.
std::string storeFont(CBWFont &font, const pm::ArchiveTextCodec *codec = nullptr)
{
    pm::MemoryFile file;
    pm::Archive ar(file, pm::Archive::Store);
    ar.setTextCodec(codec);
    font.Serialize(ar);
    EXPECT_TRUE(ar.ok()) << ar.status().message();
    return std::string(file.bytes());
}

// The status is returned instead of asserted, so that a test can also check how a damaged record
// fails.
pm::Status loadFont(std::string_view bytes, CBWFont &font)
{
    pm::ByteViewStream stream(bytes);
    pm::Archive ar(stream, pm::Archive::Load);
    font.Serialize(ar);
    return ar.status();
}

} // namespace

TEST(BWFont, DefaultsAndEquality)
{
    const CBWFont font;
    EXPECT_EQ(font.m_height, -16);
    EXPECT_EQ(font.m_weight, 400);
    EXPECT_EQ(font.m_italic + font.m_underline + font.m_strikeOut + font.m_charSet, 0);
    EXPECT_EQ(font.m_faceName, "Arial");
    EXPECT_EQ(font.m_antiAlias, 1);
    EXPECT_EQ(font.m_angle, 0);

    const struct
    {
        void (*change)(CBWFont &);
        const char *why;
    } rows[] = {
        {[](CBWFont &f) { f.m_faceName = "arial"; }, "face names compare with case"},
        {[](CBWFont &f) { f.m_angle = 900; }, "the angle counts though it is never stored"},
        {[](CBWFont &f) { f.m_antiAlias = 0; }, "anti-alias"},
        {[](CBWFont &f) { f.m_charSet = 204; }, "character set"},
        {[](CBWFont &f) { f.m_strikeOut = 1; }, "strike-out"},
        {[](CBWFont &f) { f.m_height = -17; }, "height"},
    };
    for (const auto &row : rows) {
        CBWFont other;
        row.change(other);
        EXPECT_FALSE(other == font) << row.why;
        EXPECT_TRUE(other != font) << row.why;
        CBWFont copy;
        copy = other;
        EXPECT_EQ(copy, other) << row.why;
    }
}

TEST(BWFont, ArchiveFormInItsOrderWithoutTheAngle)
{
    CBWFont font;
    // The bytes are version 1, height -16, weight 400, one byte each for italic, underline,
    // strike-out and character set, the face name behind its length byte, and a 32-bit anti-alias
    // flag.
    EXPECT_EQ(toHex(storeFont(font)),
              "01 00 00 00 F0 FF FF FF 90 01 00 00 00 00 00 00 05 41 72 69 61 6C 01 00 00 00");

    font.m_height = -19;
    font.m_weight = 700;
    font.m_italic = 1;
    font.m_underline = 1;
    font.m_strikeOut = 1;
    font.m_charSet = 204;
    font.m_faceName = "Tahoma";
    font.m_antiAlias = 0;
    // The angle has no place in the bytes below, so the loaded font is compared with a copy whose
    // angle is set back to 0.
    font.m_angle = 450;
    const std::string bytes = storeFont(font);
    EXPECT_EQ(toHex(bytes),
              "01 00 00 00 ED FF FF FF BC 02 00 00 01 01 01 CC 06 54 61 68 6F 6D 61 00 00 00 00");

    // The record version is read and ignored.
    CBWFont back;
    ASSERT_TRUE(loadFont(fromHex("07 00 00 00") + bytes.substr(4), back).ok());
    CBWFont expected = font;
    expected.m_angle = 0;
    EXPECT_EQ(back, expected);

    CBWFont cut;
    // Dropping two bytes cuts through the 4-byte anti-alias value at the end of the record.
    const pm::Status status = loadFont(bytes.substr(0, bytes.size() - 2), cut);
    EXPECT_EQ(status.code(), pm::ArchiveEndOfFile) << status.message();
}

TEST(BWFont, SetupFileFaceNamesAreWindows1252)
{
    CBWFont font;
    font.m_faceName = "Schriftart Ä";
    // The 16 bytes skipped are version, height, weight and the four single-byte fields. The length
    // byte counts encoded bytes: Ä takes one byte, C4, which makes 12, where UTF-8 would need 13.
    EXPECT_EQ(toHex(storeFont(font, &pm::windows1252ArchiveCodec()).substr(16)),
              "0C 53 63 68 72 69 66 74 61 72 74 20 C4 01 00 00 00");

    font.m_faceName = "ＭＳ ゴシック";
    pm::MemoryFile file;
    pm::Archive ar(file, pm::Archive::Store);
    ar.setTextCodec(&pm::windows1252ArchiveCodec());
    // The scope must be open while the font is stored, as its text becomes the item name in the
    // warning. One warning covers the whole string: the two wide letters and four kana have no
    // Windows-1252 byte, while the space has one, which gives 6.
    pm::Archive::ItemScope item(ar, "Style font");
    font.Serialize(ar);
    ASSERT_EQ(ar.textWarnings().size(), 1u);
    EXPECT_EQ(ar.textWarnings()[0].item, "Style font");
    EXPECT_EQ(ar.textWarnings()[0].unmappable, 6u);
}

TEST(BWFont, PointsAndHeightsRoundAsWindowsDoes)
{
    const struct
    {
        int points;
        int dpi;
        int height;
    } toHeight[] = {
        {12, 96, -16}, {14, 96, -19}, {8, 96, -11}, {9, 96, -12}, {10, 120, -17}, {0, 96, 0},
    };
    for (const auto &row : toHeight)
        EXPECT_EQ(FontPointsToHeight(row.points, row.dpi), row.height) << row.points;
    EXPECT_EQ(FontHeightToPoints(-16, 96), 12);
    EXPECT_EQ(FontHeightToPoints(-19, 96), 14);
    EXPECT_EQ(FontHeightToPoints(-11, 96), 8);

    const struct
    {
        int a, b, c, result;
        const char *why;
    } rows[] = {
        {1, 1, 2, 1, "a half rounds away from zero"},
        {-1, 1, 2, -1, "a negative half too"},
        {3, 1, -2, -2, "a negative divisor"},
        {-3, -1, -2, -2, "two negatives and a negative divisor"},
        {5, 1, 3, 2, "below the half rounds down"},
        {1, 1, 0, -1, "division by zero"},
        {INT_MAX, 2, 1, -1, "overflow"},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX, "the product is 64-bit"},
        {INT_MIN, 1, 1, -1, "the lowest value is taken as overflow"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(pm::mulDiv(row.a, row.b, row.c), row.result) << row.why;
}
