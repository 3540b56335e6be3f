#pragma once

#include "platform/ArchiveClass.h"

#include <cstdint>
#include <string>
#include <string_view>

// One collected font: the description a screen asked for (face name, weight,
// italic, character set) and the complete font file found for it.
class CBWTTFInfo : public pm::ArchiveObject
{
public:
    CBWTTFInfo() = default;
    CBWTTFInfo(std::string_view faceName, std::int32_t weight, bool italic, std::uint8_t charset)
        : m_weight(weight), m_italic(italic ? 1 : 0), m_charset(charset), m_faceName(faceName)
    {
    }
    ~CBWTTFInfo() override = default;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }
    // Archive form, with no record version: weight (32-bit), italic (8-bit),
    // character set (8-bit), face name, font data (count, then the bytes).
    // The temporary path is not stored.
    void Serialize(pm::Archive &ar) override;

    // 400 normal, 700 bold, as for creating a Windows font.
    std::int32_t GetWeight() const { return m_weight; }
    bool IsItalic() const { return m_italic != 0; }
    std::uint8_t GetCharset() const { return m_charset; }
    const std::string &GetFaceName() const { return m_faceName; }
    // The font file's bytes.
    const std::string &GetFontData() const { return m_fontData; }
    void SetFontData(std::string data) { m_fontData = std::move(data); }
    // Where the font was written for temporary use, without extension; not stored.
    const std::string &GetTempPath() const { return m_tempPath; }
    void SetTempPath(std::string path) { m_tempPath = std::move(path); }

    // Same face name (byte for byte), weight, italic flag and character set.
    bool HasSameDescription(const CBWTTFInfo &other) const
    {
        return m_faceName == other.m_faceName && m_weight == other.m_weight
               && m_italic == other.m_italic && m_charset == other.m_charset;
    }

private:
    std::int32_t m_weight = 400;
    std::uint8_t m_italic = 0;
    std::uint8_t m_charset = 0;
    std::string m_faceName;
    std::string m_fontData;
    std::string m_tempPath;
};
