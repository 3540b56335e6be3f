#pragma once

#include "project/screens/drawing/ScreenGeometry.h"
#include "project/screens/windows/ScreenWindow.h"

#include <cstdint>

namespace pm {

// The mouse messages of a window: client messages carry a point in the
// window's client area, non-client ones (scroll bars, borders) a point on the
// desktop.
enum MouseMessage : int {
    WM_NCMOUSEMOVE = 0xA0,
    WM_NCLBUTTONDOWN = 0xA1,
    WM_NCLBUTTONUP = 0xA2,
    WM_NCLBUTTONDBLCLK = 0xA3,
    WM_MOUSEMOVE = 0x200,
    WM_LBUTTONDOWN = 0x201,
    WM_LBUTTONUP = 0x202,
    WM_LBUTTONDBLCLK = 0x203,
    WM_RBUTTONDOWN = 0x204,
    WM_RBUTTONUP = 0x205,
    WM_RBUTTONDBLCLK = 0x206,
};

// What a control window in the screen editor does with a mouse message.
struct DesignModeRoute
{
    enum Action {
        // The window handles it as usual (a scroll bar keeps scrolling).
        Handle,
        // Posted to the editor as `posted`; the control never sees it.
        Forward,
        // Neither: the control would act on it where a screen control does not.
        Drop,
    };
    Action action = Handle;
    int posted = 0;

    bool operator==(const DesignModeRoute &) const = default;
};

// The editor's rule for a message of a window kind: buttons, check boxes,
// radio buttons, edits, combo boxes, group boxes and HTML views forward the
// client messages of both buttons; list boxes and the progress bar only those
// of the left button (and drop the right button's), with their non-client
// left-button messages; the package tree forwards both. Non-client button
// messages arrive as the client ones; the progress bar's non-client move as a
// client move.
DesignModeRoute RouteDesignModeMessage(WindowKind kind, int message);

// Where a point of a control's client area lies in the editor's client area.
// Coordinates stay signed, so a drag that leaves the editor to the left or
// above arrives with negative numbers.
Point ToParentClient(Point inControl, Point controlOriginInParent);

// A point as a message parameter and back: x in the low, y in the high 16
// bits, both read as signed.
std::uint32_t PackPoint(Point point);
Point UnpackPoint(std::uint32_t packed);

} // namespace pm
