/*
 * Decides what becomes of a mouse message that reaches a control in the screen editor, and
 * converts the points that go with it. RouteDesignModeMessage classifies the message by numeric
 * range and returns a route without posting anything itself. ToParentClient moves a point into the
 * editor's coordinates, and PackPoint and UnpackPoint carry it through a message parameter.
 */
#include "desktop/screens/editor/core/controls/DesignModeForwarding.h"

namespace pm {

namespace {

bool isClient(int message)
{
    // The range tests rely on the message numbers being consecutive. Middle button and wheel
    // messages lie above this range and are therefore handled as usual.
    return message >= WM_MOUSEMOVE && message <= WM_RBUTTONDBLCLK;
}

bool isLeftClient(int message)
{
    return message >= WM_MOUSEMOVE && message <= WM_LBUTTONDBLCLK;
}

bool isNonClient(int message)
{
    return message >= WM_NCMOUSEMOVE && message <= WM_NCLBUTTONDBLCLK;
}

// A non-client left-button message as the client one.
int asClient(int message)
{
    switch (message) {
    case WM_NCLBUTTONDOWN:
        return WM_LBUTTONDOWN;
    case WM_NCLBUTTONUP:
        return WM_LBUTTONUP;
    case WM_NCLBUTTONDBLCLK:
        return WM_LBUTTONDBLCLK;
    default:
        // A non-client move comes back unchanged; the progress bar's move is converted by the
        // caller.
        return message;
    }
}

} // namespace

DesignModeRoute RouteDesignModeMessage(WindowKind kind, int message)
{
    switch (kind) {
    case WindowKind::List:
    case WindowKind::CheckList:
    case WindowKind::ProgressBar:
        if (isLeftClient(message))
            return {DesignModeRoute::Forward, message};
        if (isNonClient(message)) {
            if (message == WM_NCMOUSEMOVE && kind == WindowKind::ProgressBar)
                return {DesignModeRoute::Forward, WM_MOUSEMOVE};
            return {DesignModeRoute::Forward, asClient(message)};
        }
        // The left button's messages and the move have returned above, so what remains here is the
        // right button.
        if (isClient(message))
            return {DesignModeRoute::Drop, 0};
        return {};
    case WindowKind::PackageTree:
        if (isClient(message))
            return {DesignModeRoute::Forward, message};
        if (isNonClient(message))
            return {DesignModeRoute::Forward, asClient(message)};
        return {};
    case WindowKind::Parent:
        return {};
    default:
        if (isClient(message))
            return {DesignModeRoute::Forward, message};
        return {};
    }
}

Point ToParentClient(Point inControl, Point controlOriginInParent)
{
    // A control at (10, 20) with the point (-15, 5) gives (-5, 25).
    return {inControl.x + controlOriginInParent.x, inControl.y + controlOriginInParent.y};
}

std::uint32_t PackPoint(Point point)
{
    // Without the mask, the sign bits of a negative x would overwrite y. The point (-5, 25) packs
    // to 0x0019FFFB. Coordinates outside -32768 to 32767 do not survive the round trip.
    return (static_cast<std::uint32_t>(point.x) & 0xFFFFu) |
           ((static_cast<std::uint32_t>(point.y) & 0xFFFFu) << 16);
}

Point UnpackPoint(std::uint32_t packed)
{
    // The cast to 16 bits restores the sign: 0xFFFB becomes -5 again.
    return {static_cast<std::int16_t>(packed & 0xFFFFu),
            static_cast<std::int16_t>((packed >> 16) & 0xFFFFu)};
}

} // namespace pm
