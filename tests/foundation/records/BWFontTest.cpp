/*
 * Checks how CBWFont compares, stores itself in an archive and in XML, and how point sizes become
 * heights. The helpers wrap the archive and the document, so a test sets fields, compares exact
 * bytes or text, and reads them back into a second font. The angle takes part in equality but in
 * neither stored form, so round trips compare against a copy whose angle is 0.
 */
#include "foundation/text/ArchiveWindows1252.h"
#include "foundation/records/BWFont.h"
#include "foundation/xml/XmlDocument.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"
#include "platform/MulDiv.h"

#include "support/HexBytes.h"

#include <gtest/gtest.h>

#include <climits>

using pm::test::fromHex;
using pm::test::toHex;

namespace {

// Without a codec the face name is stored as UTF-8. The check is an EXPECT because GoogleTest's
// ASSERT macros need a function that returns void.
std::string storeFont(CBWFont &font, const pm::ArchiveTextCodec *codec = nullptr)
{
    pm::MemoryFile file;
    pm::Archive ar(file, pm::Archive::Store);
    ar.setTextCodec(codec);
    font.Serialize(ar);
    EXPECT_TRUE(ar.ok()) << ar.status().message();
    return std::string(file.bytes());
}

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
    // Each row changes one field of a default font. Both operators must notice it, and assignment
    // must carry it over, the unstored angle included.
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
    EXPECT_EQ(toHex(storeFont(font)),
              "01 00 00 00 F0 FF FF FF 90 01 00 00 00 00 00 00 05 41 72 69 61 6C 01 00 00 00");

    // The fields set here all leave their defaults, so a misplaced one shows in the bytes: -19 is
    // ED FF FF FF, 700 is BC 02 00 00, and the character set 204 is the single byte CC after three
    // style bytes.
    font.m_height = -19;
    font.m_weight = 700;
    font.m_italic = 1;
    font.m_underline = 1;
    font.m_strikeOut = 1;
    font.m_charSet = 204;
    font.m_faceName = "Tahoma";
    font.m_antiAlias = 0;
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

    // Two bytes fewer leave half of the final four-byte anti-alias value, so the record ends
    // inside its last field.
    CBWFont cut;
    const pm::Status status = loadFont(bytes.substr(0, bytes.size() - 2), cut);
    EXPECT_EQ(status.code(), pm::ArchiveEndOfFile) << status.message();
}

TEST(BWFont, SetupFileFaceNamesAreWindows1252)
{
    CBWFont font;
    font.m_faceName = "Schriftart Ä";
    // substr(16) skips the version, height and weight at four bytes each and four one-byte fields,
    // so the text starts at the length prefix. The 12 characters take 12 bytes (0C) with Ä as C4;
    // UTF-8 would take 13.
    EXPECT_EQ(toHex(storeFont(font, &pm::windows1252ArchiveCodec()).substr(16)),
              "0C 53 63 68 72 69 66 74 61 72 74 20 C4 01 00 00 00");

    font.m_faceName = "ＭＳ ゴシック";
    pm::MemoryFile file;
    pm::Archive ar(file, pm::Archive::Store);
    ar.setTextCodec(&pm::windows1252ArchiveCodec());
    pm::Archive::ItemScope item(ar, "Style font");
    font.Serialize(ar);
    // The name has two full-width letters, a space and four katakana. Windows-1252 holds just the
    // space, so one warning reports six lost characters.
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
    // The height is minus points * dpi / 72, rounded to the nearest whole number: 14 * 96 / 72 is
    // 18.67 and gives -19. The way back rounds too: 19 * 72 / 96 is 14.25 and gives 14.
    for (const auto &row : toHeight)
        EXPECT_EQ(FontPointsToHeight(row.points, row.dpi), row.height) << row.points;
    EXPECT_EQ(FontHeightToPoints(-16, 96), 12);
    EXPECT_EQ(FontHeightToPoints(-19, 96), 14);
    EXPECT_EQ(FontHeightToPoints(-11, 96), 8);

    // A failed call returns -1, which is also a proper result, as the second row shows, so the
    // value alone cannot tell them apart. INT_MAX * INT_MAX needs 64 bits, but its quotient fits
    // and succeeds; INT_MAX * 2 / 1 does not fit and fails.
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

namespace {

std::string fontXml(const CBWFont &font)
{
    CXmlDocument doc;
    EXPECT_TRUE(doc.AddElementEx("Root", {}, 0));
    EXPECT_TRUE(font.WriteXml(doc));
    return doc.GetDocument();
}

} // namespace

TEST(BWFont, XmlFormInItsOrderWithoutTheAngle)
{
    CBWFont font;
    EXPECT_EQ(fontXml(font), "<Root>\r\n<FontData>\r\n<FontName>Arial</FontName>\r\n"
                             "<CharacterSet>0</CharacterSet>\r\n<Height>-16</Height>\r\n"
                             "<Weight>400</Weight>\r\n<Italic>0</Italic>\r\n"
                             "<Underline>0</Underline>\r\n<StrikeOut>0</StrikeOut>\r\n"
                             "<AntiAlias>1</AntiAlias>\r\n</FontData>\r\n</Root>\r\n");

    font.m_charSet = 204;
    font.m_faceName = "Courier & Co";
    font.m_height = -19;
    font.m_weight = 700;
    font.m_italic = 1;
    font.m_antiAlias = 0;
    font.m_angle = 900;
    const std::string text = fontXml(font);
    EXPECT_NE(text.find("<CharacterSet>204</CharacterSet>"), std::string::npos) << text;
    EXPECT_NE(text.find("<FontName>Courier &amp; Co</FontName>"), std::string::npos) << text;

    CXmlDocument in(text);
    ASSERT_TRUE(in.FindNextElement("Root"));
    CBWFont back;
    ASSERT_TRUE(back.ReadXml(in)) << "found from the first child";
    CBWFont expected = font;
    expected.m_angle = 0;
    EXPECT_EQ(back, expected);
}

TEST(BWFont, XmlReadingKeepsMissingFieldsAndCollectsFaceNames)
{
    CXmlDocument doc("<Root>\r\n<Other>1</Other>\r\n<FontData>\r\n<FontName>Tahoma</FontName>\r\n"
                     "</FontData>\r\n</Root>\r\n");
    // The document already stands on Other, so ReadXml must find FontData with a sibling current.
    // The XML has no height, so -30 must survive.
    ASSERT_TRUE(doc.FindNextElement("Root"));
    ASSERT_TRUE(doc.FindNextChildElement("Other"));
    CBWFont font;
    font.m_height = -30;
    ASSERT_TRUE(font.ReadXml(doc));
    CBWFont expected;
    expected.m_height = -30;
    expected.m_faceName = "Tahoma";
    EXPECT_EQ(font, expected) << "only the face name changes";

    const struct
    {
        std::vector<std::string> list;
        bool collect;
        std::vector<std::string> after;
        const char *why;
    } rows[] = {
        {{"Tahoma"}, true, {"Tahoma"}, "a name the list holds is not added again"},
        {{"tahoma"}, true, {"tahoma", "Tahoma"}, "the match is exact"},
        {{}, false, {}, "nothing is collected without the flag"},
    };
    // The rows share one document, so it is rewound and placed on Root again before each read.
    for (const auto &row : rows) {
        std::vector<std::string> list = row.list;
        doc.RewindDocument();
        ASSERT_TRUE(doc.FindNextElement("Root"));
        CBWFont any;
        ASSERT_TRUE(any.ReadXml(doc, row.collect, &list)) << row.why;
        EXPECT_EQ(list, row.after) << row.why;
    }

    CXmlDocument without("<Root>\r\n<Other>1</Other>\r\n</Root>\r\n");
    ASSERT_TRUE(without.FindNextElement("Root"));
    CBWFont untouched;
    // Without a FontData element the read fails and the font keeps its defaults.
    EXPECT_FALSE(untouched.ReadXml(without));
    EXPECT_EQ(untouched, CBWFont());
}
