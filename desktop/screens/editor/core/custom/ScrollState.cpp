/*
 * Keeps each axis's page, position and maximum consistent without touching a window. A new content
 * size takes effect on the bars only at the next UpdateBars, so that call has to follow
 * SetContentSize. New positions pass through limit, and the callers get differences back: old less
 * new from UpdateBars, new less old from scroll requests.
 */
#include "desktop/screens/editor/core/custom/ScrollState.h"

#include <algorithm>
#include <cstdlib>

namespace pm {

void ScrollState::SetContentSize(int width, int height)
{
    m_h.content = std::max(0, width);
    m_v.content = std::max(0, height);
}

int ScrollState::limit(const ScrollAxis &axis, int position)
{
    // One rule for every way the position changes; without a bar there is
    // nothing to scroll.
    if (axis.page <= 0)
        return 0;
    // The inner max matters when the content was made smaller than the page before UpdateBars ran:
    // std::clamp needs an upper bound that is not below the lower one.
    return std::clamp(position, 0, std::max(0, axis.content - axis.page));
}

int ScrollState::update(ScrollAxis &axis, int visible)
{
    const int old = axis.position;
    if (visible < axis.content) {
        axis.maximum = axis.content - 1;
        int position = old;
        // At position 100, a page going from 400 to 200 gives 100 * 200 / 400 = 50. The product is
        // taken in double, so large values do not overflow int.
        if (axis.page > 0 && old > 0 && visible > 0)
            position = static_cast<int>(static_cast<double>(old) * visible / axis.page);
        axis.page = std::max(0, visible);
        axis.position = limit(axis, position);
    } else {
        axis.page = 0;
        axis.position = 0;
        axis.maximum = 0;
    }
    return old - axis.position;
}

ScrollState::Amount ScrollState::UpdateBars(int visibleWidth, int visibleHeight)
{
    Amount amount;
    amount.dx = update(m_h, visibleWidth);
    amount.dy = update(m_v, visibleHeight);
    return amount;
}

int ScrollState::scroll(ScrollAxis &axis, int request, int trackPos)
{
    int change = 0;
    switch (request) {
    case kScrollLineUp:
        change = -kLineStep;
        break;
    case kScrollLineDown:
        change = kLineStep;
        break;
    case kScrollPageUp:
        change = -axis.page;
        break;
    case kScrollPageDown:
        change = axis.page;
        break;
    case kScrollThumbPosition:
    case kScrollThumbTrack:
        change = trackPos - axis.position;
        break;
    default:
        return 0;
    }
    const int position = limit(axis, axis.position + change);
    change = position - axis.position;
    axis.position = position;
    return change;
}

int ScrollState::OnMouseWheel(int delta, int wheelLines)
{
    if (m_v.maximum <= 0)
        return 0;
    const bool down = delta <= 0;
    if (wheelLines == -1)
        return OnVScroll(down ? kScrollPageDown : kScrollPageUp);
    // With 3 lines a notch, a delta of 240 gives 3 * 2 / 3 = 2 steps of 60 pixels; a delta of 40
    // counts as 0 notches and is raised to one step.
    const int steps = std::max(1, wheelLines * (std::abs(delta) / 120) / 3);
    int change = 0;
    for (int i = 0; i < steps; ++i)
        change += OnVScroll(down ? kScrollLineDown : kScrollLineUp);
    return change;
}

} // namespace pm
