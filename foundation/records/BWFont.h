#pragma once

#include "platform/ArchiveClass.h"

#include <cstdint>
#include <string>
#include <vector>

class CXmlDocument;

namespace pm {
class Archive;
}

// The description of a text font on installer screens and controls: stored as
// "FontData" in project and screen files and in archives, compared, and turned
// into a real font by the windows that draw it.
class CBWFont : public pm::ArchiveObject
{
public:
    CBWFont() = default;
    CBWFont(const CBWFont &other) = default;
    CBWFont &operator=(const CBWFont &other) = default;
    ~CBWFont() override = default;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // Every field counts; face names compare with case.
    bool operator==(const CBWFont &other) const;
    bool operator!=(const CBWFont &other) const { return !(*this == other); }

    // XML form: a "FontData" element, added as a child of the current element,
    // with "FontName", "CharacterSet", "Height", "Weight", "Italic",
    // "Underline", "StrikeOut" and "AntiAlias" in this order.
    bool WriteXml(CXmlDocument &doc) const;
    // Reads the current child when it is "FontData", else the first "FontData"
    // child; a missing value keeps its field. With `collect` the face name is
    // added to `faceNames` unless the list holds it already (exact match).
    bool ReadXml(CXmlDocument &doc, bool collect = false,
                 std::vector<std::string> *faceNames = nullptr);

    // Archive form: record version 1, height, weight, italic, underline,
    // strike-out, character set, face name, anti-alias. The angle is not stored.
    void Serialize(pm::Archive &ar) override;

    // Negative: the character height in pixels (a LOGFONT height).
    std::int32_t m_height = -16;
    // 400 normal, 700 bold.
    std::int32_t m_weight = 400;
    std::uint8_t m_italic = 0;
    std::uint8_t m_underline = 0;
    std::uint8_t m_strikeOut = 0;
    std::uint8_t m_charSet = 0;
    std::string m_faceName = "Arial";
    // 1: drawn smoothed.
    std::int32_t m_antiAlias = 1;
    // Escapement and orientation in tenths of a degree; never stored.
    std::int32_t m_angle = 0;
};

// Font points to a LOGFONT height and back, for a screen of `pixelsPerInch`
// (the core's screen has 96), rounded as Windows rounds: 14 points at 96 give
// -19, 12 give -16.
std::int32_t FontPointsToHeight(std::int32_t points, std::int32_t pixelsPerInch);
std::int32_t FontHeightToPoints(std::int32_t height, std::int32_t pixelsPerInch);
