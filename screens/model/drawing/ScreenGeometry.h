#pragma once

#include <cstdint>

// The screen model's plane: pixel rectangles, points and sizes in the Windows
// sense (a rectangle holds its left and top edges, not its right and bottom
// ones), and colours as COLORREF values 0x00BBGGRR.
namespace pm {

struct Point
{
    int x = 0;
    int y = 0;

    bool operator==(const Point &) const = default;
};

struct Size
{
    int cx = 0;
    int cy = 0;

    bool operator==(const Size &) const = default;
};

struct Rect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    // Windows' IsRectEmpty: no area.
    bool isEmpty() const { return right <= left || bottom <= top; }
    Rect offsetBy(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    Rect offsetBy(Point p) const { return offsetBy(p.x, p.y); }
    Point topLeft() const { return {left, top}; }

    bool operator==(const Rect &) const = default;
};

using Colour = std::uint32_t;

constexpr Colour rgb(int r, int g, int b)
{
    return static_cast<Colour>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

} // namespace pm
