/*
 * Turns window rectangles into profile text and back, and chooses where a window opens. Text read
 * by parsePlacement is checked for form and positive size only, so its position may lie on no
 * screen; keptOnScreen is the step that fits such a rectangle to the present work areas, while
 * centredPlacement serves when there is none to fit.
 */
#include "desktop/common/core/WindowPlacement.h"

#include <algorithm>
#include <charconv>

namespace pm {

namespace {

// In 64 bits: a placement read from the profile may lie at the end of the numbers.
long long overlap(const ScreenRect &a, const ScreenRect &b)
{
    const auto end = [](int start, int size) { return static_cast<long long>(start) + size; };
    const long long w = std::min(end(a.x, a.width), end(b.x, b.width)) - std::max(a.x, b.x);
    const long long h = std::min(end(a.y, a.height), end(b.y, b.height)) - std::max(a.y, b.y);
    // Both sides must be positive before multiplying: two negative gaps, from rectangles apart in
    // both directions, would otherwise give a positive area.
    return w > 0 && h > 0 ? w * h : 0;
}

} // namespace

std::string placementNameFromCaption(std::string_view caption)
{
    std::string name(caption);
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

std::string formatPlacement(const ScreenRect &rect)
{
    return std::to_string(rect.x) + "," + std::to_string(rect.y) + "," + std::to_string(rect.width)
        + "," + std::to_string(rect.height);
}

std::optional<ScreenRect> parsePlacement(std::string_view text)
{
    int values[4] = {};
    const char *at = text.data();
    const char *end = text.data() + text.size();
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (at == end || *at != ',')
                return std::nullopt;
            ++at;
        }
        // Takes a minus sign but no leading blank or plus, and fails on an empty field or a number
        // too large for int.
        const auto [next, error] = std::from_chars(at, end, values[i]);
        if (error != std::errc())
            return std::nullopt;
        at = next;
    }
    // Rejects trailing text too, so "1,2,3,4," gives nothing.
    if (at != end || values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    return ScreenRect{values[0], values[1], values[2], values[3]};
}

ScreenRect centredPlacement(int width, int height, const ScreenRect &workArea)
{
    ScreenRect rect;
    rect.width = std::min(width, workArea.width);
    rect.height = std::min(height, workArea.height);
    rect.x = workArea.x + (workArea.width - rect.width) / 2;
    rect.y = workArea.y + (workArea.height - rect.height) / 2;
    return rect;
}

ScreenRect keptOnScreen(const ScreenRect &saved, const std::vector<ScreenRect> &workAreas)
{
    if (workAreas.empty())
        return saved;
    // The first area stays chosen unless another shares more than 0 pixels; on a tie the earlier
    // one wins.
    const ScreenRect *area = &workAreas.front();
    long long best = 0;
    for (const ScreenRect &candidate : workAreas) {
        const long long shared = overlap(saved, candidate);
        if (shared > best) {
            best = shared;
            area = &candidate;
        }
    }
    ScreenRect rect = saved;
    rect.width = std::min(rect.width, area->width);
    rect.height = std::min(rect.height, area->height);
    // The size is cut first because clamp needs its lower bound no greater than its upper. With an
    // area from 0 to 1920 and a width of 400, x = 1900 becomes 1520.
    rect.x = std::clamp(rect.x, area->x, area->x + area->width - rect.width);
    rect.y = std::clamp(rect.y, area->y, area->y + area->height - rect.height);
    return rect;
}

} // namespace pm
