#pragma once

#include "project/screens/drawing/ScreenFont.h"
#include "project/screens/drawing/ScreenGeometry.h"

// The screen metrics of the core. They are fixed, so that model defaults and
// stored bytes never depend on the desktop the designer runs on: the Windows
// default system colours as one table, 96 pixels per inch, the Windows border
// and edge sizes, and the default GUI font by name. The desktop's own values
// are used only by the windows that show screens.
namespace pm {

// GetSysColor indexes.
enum SystemColourIndex : int {
    COLOR_SCROLLBAR = 0,
    COLOR_BACKGROUND = 1,
    COLOR_ACTIVECAPTION = 2,
    COLOR_INACTIVECAPTION = 3,
    COLOR_MENU = 4,
    COLOR_WINDOW = 5,
    COLOR_WINDOWFRAME = 6,
    COLOR_MENUTEXT = 7,
    COLOR_WINDOWTEXT = 8,
    COLOR_CAPTIONTEXT = 9,
    COLOR_ACTIVEBORDER = 10,
    COLOR_INACTIVEBORDER = 11,
    COLOR_APPWORKSPACE = 12,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_INACTIVECAPTIONTEXT = 19,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21,
    COLOR_3DLIGHT = 22,
    COLOR_INFOTEXT = 23,
    COLOR_INFOBK = 24,
    COLOR_HOTLIGHT = 26,
    COLOR_GRADIENTACTIVECAPTION = 27,
    COLOR_GRADIENTINACTIVECAPTION = 28,
    COLOR_MENUHILIGHT = 29,
    COLOR_MENUBAR = 30,
};

// GetSystemMetrics indexes the screen model asks for.
enum SystemMetricIndex : int {
    SM_CXBORDER = 5,
    SM_CYBORDER = 6,
    SM_CXEDGE = 45,
    SM_CYEDGE = 46,
};

constexpr int kPixelsPerInch = 96;

// The Windows 10 default colour of the index; 0 for an index the table lacks.
Colour GetSysColor(int index);
// 1 for the borders, 2 for the edges, 0 for any other index.
int GetSystemMetrics(int index);
// The logical font of the system's default GUI font ("MS Shell Dlg", 8 points).
const LogFont &DefaultGuiFont();

} // namespace pm
