#pragma once

#include "project/screens/drawing/DrawTextLayout.h"

#include <QFont>

#include <map>
#include <string>

namespace pm {

// Text measured with the desktop's fonts at 96 pixels per inch, for the
// model's DrawText rules. The check and radio glyphs are the glyph painter's.
class QtTextMetrics final : public TextMetrics
{
public:
    RadioIndicatorGlyphs radioIndicatorGlyphs() override;
    int textWidth(const LogFont &font, std::string_view text) override;
    int lineHeight(const LogFont &font) override;
    int averageCharWidth(const LogFont &font) override;
    int ascent(const LogFont &font);

    // The Qt font of a logical font, made once.
    const QFont &Font(const LogFont &font);

private:
    std::map<std::string, QFont> m_fonts;
};

} // namespace pm
