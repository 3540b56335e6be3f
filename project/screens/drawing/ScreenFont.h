#pragma once

#include <cstdint>
#include <string>

class CBWFont;

namespace pm {

// The fields of a Windows logical font: what a font object of the screens is
// made from and what the windows and the canvas are told to use.
struct LogFont
{
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 0;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::string faceName;

    bool operator==(const LogFont &) const = default;
};

// The logical font a CBWFont makes (its CreateGdiFont): width 0, escapement and
// orientation the font's angle, default output precision, embedded clipping,
// the given quality, default pitch and family. The screens pass quality 255.
LogFont MakeLogFont(const CBWFont &font, std::uint8_t quality);

// A font object owned by a screen or a control: empty until it is made, and
// deleted again when its window goes. It holds the logical font only; the
// windows and the canvas realise it with the desktop's fonts when they draw.
class ScreenFont
{
public:
    bool hasFont() const { return m_made; }
    const LogFont &logFont() const { return m_logFont; }

    // Always succeeds: a description needs no device.
    bool CreateFontIndirect(const LogFont &logFont);
    bool CreateFromFont(const CBWFont &font, std::uint8_t quality);
    void DeleteObject();

private:
    LogFont m_logFont;
    bool m_made = false;
};

} // namespace pm
