#pragma once

#include <QRect>

#include <string_view>

class QPainter;
class QStyle;

namespace pm {

// The desktop's visual style as the screens draw it: the parts of the
// "BUTTON" class (1 push button with states 1 to 5, 2 radio button and 3
// check box with states 1 to 12) and of the "PROGRESS" class (1 bar, 3 chunk),
// painted with one fixed style's primitives and its standard palette, so the
// look is the same on every desktop and independent of the designer's own
// window themes. Nothing is painted while the screens use the classic look.
class ThemePainter
{
public:
    // Whether the style has the class: "BUTTON" and "PROGRESS" while themed.
    static bool HasThemeData(std::string_view themeClass);
    // False when the class or part is not one of the above, or classic.
    static bool Paint(QPainter &painter, std::string_view themeClass, int part, int state,
                      const QRect &rect);
    // The style the parts are painted with.
    static QStyle &Style();
};

} // namespace pm
