#include "project/screens/drawing/ScreenSystemMetrics.h"

#include <array>

namespace pm {

// Windows 10's default scheme; index 25 has no colour of its own.
static constexpr std::array<Colour, 31> kSystemColours = {
    rgb(200, 200, 200), // COLOR_SCROLLBAR
    rgb(0, 0, 0),       // COLOR_BACKGROUND
    rgb(153, 180, 209), // COLOR_ACTIVECAPTION
    rgb(191, 205, 219), // COLOR_INACTIVECAPTION
    rgb(240, 240, 240), // COLOR_MENU
    rgb(255, 255, 255), // COLOR_WINDOW
    rgb(100, 100, 100), // COLOR_WINDOWFRAME
    rgb(0, 0, 0),       // COLOR_MENUTEXT
    rgb(0, 0, 0),       // COLOR_WINDOWTEXT
    rgb(0, 0, 0),       // COLOR_CAPTIONTEXT
    rgb(180, 180, 180), // COLOR_ACTIVEBORDER
    rgb(244, 247, 252), // COLOR_INACTIVEBORDER
    rgb(171, 171, 171), // COLOR_APPWORKSPACE
    rgb(0, 120, 215),   // COLOR_HIGHLIGHT
    rgb(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    rgb(240, 240, 240), // COLOR_BTNFACE
    rgb(160, 160, 160), // COLOR_BTNSHADOW
    rgb(109, 109, 109), // COLOR_GRAYTEXT
    rgb(0, 0, 0),       // COLOR_BTNTEXT
    rgb(0, 0, 0),       // COLOR_INACTIVECAPTIONTEXT
    rgb(255, 255, 255), // COLOR_BTNHIGHLIGHT
    rgb(105, 105, 105), // COLOR_3DDKSHADOW
    rgb(227, 227, 227), // COLOR_3DLIGHT
    rgb(0, 0, 0),       // COLOR_INFOTEXT
    rgb(255, 255, 225), // COLOR_INFOBK
    rgb(0, 0, 0),       // 25
    rgb(0, 102, 204),   // COLOR_HOTLIGHT
    rgb(185, 209, 234), // COLOR_GRADIENTACTIVECAPTION
    rgb(215, 228, 242), // COLOR_GRADIENTINACTIVECAPTION
    rgb(0, 120, 215),   // COLOR_MENUHILIGHT
    rgb(240, 240, 240), // COLOR_MENUBAR
};

Colour GetSysColor(int index)
{
    if (index < 0 || index >= static_cast<int>(kSystemColours.size()))
        return 0;
    return kSystemColours[static_cast<std::size_t>(index)];
}

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    default:
        return 0;
    }
}

const LogFont &DefaultGuiFont()
{
    static const LogFont font = [] {
        LogFont lf;
        lf.height = -11;
        lf.weight = 400;
        lf.charSet = 0;
        // VARIABLE_PITCH | FF_SWISS
        lf.pitchAndFamily = 0x22;
        lf.faceName = "MS Shell Dlg";
        return lf;
    }();
    return font;
}

} // namespace pm
