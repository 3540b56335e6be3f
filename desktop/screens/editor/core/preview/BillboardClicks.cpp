/*
 * Finds the control under a point and pairs a press with a release into one billboard click. Press
 * keeps the ID of the billboard it hit, and Release compares that ID with its own hit and then
 * forgets it.
 */
#include "desktop/screens/editor/core/preview/BillboardClicks.h"

#include "project/screens/screens/CPMRScreenBase.h"

namespace pm {

namespace {

bool contains(const Rect &r, Point p)
{
    // The right and bottom edges are outside: with left 0 and right 10, x 9 hits and x 10 does
    // not.
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

bool isBillboard(const CPMRCtrlBase *control)
{
    return control && control->GetType() == BillboardClickPairing::kBillboardType;
}

} // namespace

CPMRCtrlBase *ControlAtPoint(const CPMRScreenBase *screen, Point point)
{
    if (!screen)
        return nullptr;
    for (const auto &control : screen->m_Controls) {
        if (control && contains(control->GetDisplayRect({0, 0}), point))
            return control.get();
    }
    return nullptr;
}

void BillboardClickPairing::Press(const CPMRCtrlBase *hit)
{
    m_pressed = isBillboard(hit) ? hit->GetID() : -1;
}

std::optional<int> BillboardClickPairing::Release(const CPMRCtrlBase *hit)
{
    std::optional<int> click;
    if (isBillboard(hit) && m_pressed != -1 && hit->GetID() == m_pressed)
        click = m_pressed;
    // Cleared on a miss too, so a second release without a new press makes no click.
    m_pressed = -1;
    return click;
}

} // namespace pm
