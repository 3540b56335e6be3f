#pragma once

#include "project/screens/drawing/ScreenGeometry.h"

#include <optional>

class CPMRCtrlBase;
class CPMRScreenBase;

namespace pm {

// The first control of the screen, in list order, whose rectangle on the
// canvas contains the point; null without a screen or a hit.
CPMRCtrlBase *ControlAtPoint(const CPMRScreenBase *screen, Point point);

// A billboard is windowless, so the canvas pairs its presses and releases: a
// press and a release on the same billboard make one click; a release
// elsewhere, or on another billboard, makes none.
class BillboardClickPairing
{
public:
    static constexpr int kBillboardType = 13;

    // `hit` is the control under the press (null for none).
    void Press(const CPMRCtrlBase *hit);
    // The billboard's ID when the release completes a click.
    std::optional<int> Release(const CPMRCtrlBase *hit);
    int PressedId() const { return m_pressed; }

private:
    int m_pressed = -1;
};

} // namespace pm
