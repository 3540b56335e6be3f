#pragma once

#include "project/screens/drawing/ScreenGeometry.h"

#include <QRect>

#include <cstdint>

class QPainter;

namespace pm {

// The classic look of button parts in the system colours, in place of the
// desktop's frame-control drawing: check boxes and radio buttons from the
// glyph painter's glyphs, push buttons as raised or pushed bevels.
class ClassicPainter
{
public:
    // `flags` are the frame-control flags (DFCS_BUTTONCHECK, DFCS_BUTTONRADIO
    // or DFCS_BUTTONPUSH with DFCS_INACTIVE, DFCS_PUSHED, DFCS_CHECKED).
    static void DrawFrameControl(QPainter &painter, const QRect &rect, std::uint32_t flags);
    // A raised 3-D edge of two pixels in the four edge colours.
    static void DrawRaisedEdge(QPainter &painter, const QRect &rect, Colour highlight,
                               Colour light, Colour shadow, Colour darkShadow);
};

} // namespace pm
