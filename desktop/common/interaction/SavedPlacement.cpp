/*
 * Keeps a window's geometry as text under a name in the window profile and restores it against the
 * screens present at that moment. Saving and restoring share one section and one text form, so
 * what formatPlacement writes has to stay readable by parsePlacement.
 */
#include "desktop/common/interaction/SavedPlacement.h"

#include "desktop/common/interaction/WindowProfile.h"
#include "desktop/common/core/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace pm {

namespace {

constexpr const char *kPlacementSection = "Placement";

ScreenRect toScreenRect(const QRect &rect)
{
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

std::vector<ScreenRect> workAreas()
{
    std::vector<ScreenRect> areas;
    // The primary screen first: a placement off every screen comes back there.
    QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        areas.push_back(toScreenRect(primary->availableGeometry()));
    for (QScreen *screen : QGuiApplication::screens()) {
        // The primary screen is already in the list and must not appear twice.
        if (screen != primary)
            areas.push_back(toScreenRect(screen->availableGeometry()));
    }
    return areas;
}

} // namespace

void restorePlacement(QWidget &window, const std::string &name, QSize defaultSize)
{
    const std::vector<ScreenRect> areas = workAreas();
    // An empty name or a text that does not parse leaves no value, and the default size applies.
    const std::optional<ScreenRect> saved =
        name.empty() ? std::nullopt
                     : parsePlacement(windowProfile().GetProfileString(kPlacementSection, name));
    ScreenRect rect;
    if (saved)
        rect = keptOnScreen(*saved, areas);
    else if (!areas.empty())
        rect = centredPlacement(defaultSize.width(), defaultSize.height(), areas.front());
    else
        rect = {window.x(), window.y(), defaultSize.width(), defaultSize.height()};
    // setGeometry and geometry() both leave out the window frame, so repeated saving and restoring
    // does not shift the window by its title bar.
    window.setGeometry(rect.x, rect.y, rect.width, rect.height);
}

void savePlacement(const QWidget &window, const std::string &name)
{
    if (name.empty())
        return;
    windowProfile().WriteProfileString(kPlacementSection, name,
                                       formatPlacement(toScreenRect(window.geometry())));
}

} // namespace pm
