/*
 * Converts the screens' logical fonts and colour values to Qt's and back for colours. ToQFont asks
 * ResolveFontFamily for an installed family, then sets style and pixel size. The resolver lowers
 * the name, tries the substitute table, and lets fontconfig choose the family, keeping each answer
 * for the life of the process.
 */
#include "desktop/screens/editor/canvas/ScreenFonts.h"

#include "desktop/common/interaction/QtText.h"

#include <QFontMetrics>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

namespace pm {

namespace {

// Windows families and the free ones with their metrics.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kSubstitutes{{
    {"arial", "Liberation Sans"},
    {"ms shell dlg", "Liberation Sans"},
    {"ms shell dlg 2", "Liberation Sans"},
    {"ms sans serif", "Liberation Sans"},
    {"microsoft sans serif", "Liberation Sans"},
    {"segoe ui", "Liberation Sans"},
    {"tahoma", "DejaVu Sans"},
    {"verdana", "DejaVu Sans"},
    {"times new roman", "Liberation Serif"},
    {"ms serif", "Liberation Serif"},
    {"courier new", "Liberation Mono"},
    {"courier", "Liberation Mono"},
}};

// Pixel size used when a logical font has height 0.
constexpr int kDefaultPixels = 13;

std::string lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

struct PatternDeleter
{
    void operator()(FcPattern *pattern) const { FcPatternDestroy(pattern); }
};

// fontconfig's best installed family for a name, with its substitutes.
std::string matchFamily(const std::string &family)
{
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    if (!pattern)
        return family;
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8 *>(family.c_str()));
    // Both substitution steps must run before FcFontMatch, which expects a pattern completed by
    // the configuration and the defaults.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, PatternDeleter> match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8 *name = nullptr;
    // When fontconfig finds nothing, the requested name is returned and Qt makes its own choice.
    if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &name) != FcResultMatch || !name)
        return family;
    // The name belongs to the matched pattern, so it is copied into the result before that pattern
    // is destroyed.
    return reinterpret_cast<const char *>(name);
}

} // namespace

std::string ResolveFontFamily(std::string_view family)
{
    static std::map<std::string, std::string> resolved;
    // The lowered name serves both the cache and the table, so "Arial" and "ARIAL" share one
    // entry.
    const std::string key = lowered(family);
    if (const auto it = resolved.find(key); it != resolved.end())
        return it->second;
    std::string wanted(family);
    for (const auto &[windows, free] : kSubstitutes) {
        if (key == windows) {
            wanted = std::string(free);
            break;
        }
    }
    // A font without a family name gets the same family as Arial.
    if (wanted.empty())
        wanted = "Liberation Sans";
    std::string found = matchFamily(wanted);
    resolved.emplace(key, found);
    return found;
}

QFont ToQFont(const LogFont &font)
{
    QFont q(toQString(ResolveFontFamily(font.faceName)));
    // Windows text drawing doesn't kern by default, and kerned pairs would change the widths.
    q.setKerning(false);
    q.setStyleStrategy(font.quality == 3 ? QFont::NoAntialias : QFont::PreferDefault);
    // A weight of 0 or less means normal, 400; the clamp keeps others in the 1 to 1000 that Qt
    // accepts.
    q.setWeight(
        static_cast<QFont::Weight>(std::clamp(font.weight > 0 ? font.weight : 400, 1, 1000)));
    q.setItalic(font.italic != 0);
    q.setUnderline(font.underline != 0);
    q.setStrikeOut(font.strikeOut != 0);
    if (font.height < 0) {
        q.setPixelSize(-font.height);
    } else if (font.height > 0) {
        // A cell height: the character height is the cell less the leading.
        QFont probe = q;
        // The ratio of cell to character height is measured at 100 pixels, where rounding matters
        // little. If the cell is 115 there, a height of 23 gives 23 × 100 / 115 = 20 pixels.
        probe.setPixelSize(100);
        const int cell = QFontMetrics(probe).height();
        const int pixels =
            cell > 0 ? static_cast<int>(std::lround(font.height * 100.0 / cell)) : font.height;
        q.setPixelSize(std::max(1, pixels));
    } else {
        q.setPixelSize(kDefaultPixels);
    }
    return q;
}

QColor ToQColor(Colour colour)
{
    // Red is in the lowest byte: 0x00C08040 gives red 0x40, green 0x80 and blue 0xC0.
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

Colour FromQColor(const QColor &colour)
{
    return rgb(colour.red(), colour.green(), colour.blue());
}

} // namespace pm
