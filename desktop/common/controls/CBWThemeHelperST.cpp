#include "desktop/common/controls/CBWThemeHelperST.h"

#include <QApplication>
#include <QPalette>

namespace {

struct SystemColour
{
    int index;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The system colour indexes the drawn controls ask for, as palette roles.
constexpr SystemColour kSystemColours[] = {
    {1, QPalette::Active, QPalette::Window},           // desktop
    {2, QPalette::Active, QPalette::Highlight},        // active caption
    {4, QPalette::Active, QPalette::Window},           // menu
    {5, QPalette::Active, QPalette::Base},             // window
    {6, QPalette::Active, QPalette::Shadow},           // window frame
    {7, QPalette::Active, QPalette::WindowText},       // menu text
    {8, QPalette::Active, QPalette::Text},             // window text
    {9, QPalette::Active, QPalette::HighlightedText},  // caption text
    {13, QPalette::Active, QPalette::Highlight},       // highlight
    {14, QPalette::Active, QPalette::HighlightedText}, // highlight text
    {15, QPalette::Active, QPalette::Button},          // button face
    {16, QPalette::Active, QPalette::Dark},            // button shadow
    {17, QPalette::Disabled, QPalette::Text},          // grey text
    {18, QPalette::Active, QPalette::ButtonText},      // button text
    {20, QPalette::Active, QPalette::Light},           // button highlight
    {21, QPalette::Active, QPalette::Shadow},          // 3D dark shadow
    {22, QPalette::Active, QPalette::Midlight},        // 3D light
    {23, QPalette::Active, QPalette::ToolTipText},     // info text
    {24, QPalette::Active, QPalette::ToolTipBase},     // info background
    {26, QPalette::Active, QPalette::Link},            // hot-tracked item
};

CBWThemeHelperST::ColorRef toColorRef(const QColor &colour)
{
    return static_cast<CBWThemeHelperST::ColorRef>(colour.red())
        | static_cast<CBWThemeHelperST::ColorRef>(colour.green()) << 8
        | static_cast<CBWThemeHelperST::ColorRef>(colour.blue()) << 16;
}

} // namespace

CBWThemeHelperST::ColorRef CBWThemeHelperST::GetThemeSysColor(const void *, int index) const
{
    const QPalette palette = QApplication::palette();
    for (const SystemColour &entry : kSystemColours) {
        if (entry.index == index)
            return toColorRef(palette.color(entry.group, entry.role));
    }
    return toColorRef(palette.color(QPalette::Active, QPalette::Window));
}

std::int32_t CBWThemeHelperST::GetThemeColor(const void *, int, int, int, ColorRef &) const
{
    return kFailed;
}

CBWThemeHelperST &themeHelper()
{
    static CBWThemeHelperST helper;
    return helper;
}
