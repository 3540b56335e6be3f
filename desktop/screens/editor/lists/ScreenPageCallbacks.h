#pragma once

#include <functional>
#include <string>
#include <vector>

class CPMRScreenBase;
class CPMRThemeData;
class QWidget;

namespace pm {

// Opens the Screen Properties sheet on one screen, over `parent`; `names` are
// the Names of the screens of the screen's list (empty for a progress
// screen), which the screen's own ID must not take. True when the author
// pressed OK. Unset: the pages' Properties and Edit stay disabled.
using ScreenPropertiesCallback = std::function<bool(
    QWidget *parent, CPMRScreenBase &screen, const std::vector<std::string> &names)>;

// Opens the "Theme Properties" sheet (the Style page in theme mode) on a
// theme, showing its style on the sample screen; true for OK. The theme page
// keeps the theme's style for Cancel and saves the theme after OK. Unset: the
// theme page's Edit does nothing.
using ThemePropertiesCallback =
    std::function<bool(QWidget *parent, CPMRThemeData &theme, CPMRScreenBase &sample)>;

// What the screen sheets' pages are given by whoever builds the sheets.
struct ScreenPageCallbacks
{
    ScreenPropertiesCallback screenProperties;
    ThemePropertiesCallback themeProperties;
};

} // namespace pm
