#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// A window's rectangle or a screen's work area, in screen pixels.
struct ScreenRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const ScreenRect &) const = default;
};

// The key a sheet keeps its placement under when it was given none: its
// caption with every blank made "_".
std::string placementNameFromCaption(std::string_view caption);

// The profile's form of a placement, "x,y,width,height", and back; a value
// that is not four numbers with a positive size gives nothing.
std::string formatPlacement(const ScreenRect &rect);
std::optional<ScreenRect> parsePlacement(std::string_view text);

// A window with no saved placement: its size (no larger than the work area)
// centred in the work area.
ScreenRect centredPlacement(int width, int height, const ScreenRect &workArea);

// A saved placement brought back on screen: on the work area it overlaps
// most (the first when it overlaps none, as after a monitor was removed),
// no larger than that area and moved inside it. No work areas: unchanged.
ScreenRect keptOnScreen(const ScreenRect &saved, const std::vector<ScreenRect> &workAreas);

} // namespace pm
