#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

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

    // Damaged files may hold any numbers: sums and differences are worked out
    // wide and held to the range of int.
    static int clamped(std::int64_t value)
    {
        return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
    }
    // The rectangle at left and top with the given width and height.
    static Rect fromExtent(int left, int top, int width, int height)
    {
        return {left, top, clamped(std::int64_t(left) + width), clamped(std::int64_t(top) + height)};
    }

    int width() const { return clamped(std::int64_t(right) - left); }
    int height() const { return clamped(std::int64_t(bottom) - top); }
    // Windows' IsRectEmpty: no area.
    bool isEmpty() const { return right <= left || bottom <= top; }
    // Moved by a distance, each edge held to the range of int as above.
    Rect offsetBy(std::int64_t dx, std::int64_t dy) const
    {
        return {clamped(left + dx), clamped(top + dy), clamped(right + dx), clamped(bottom + dy)};
    }
    Rect offsetBy(Point p) const { return offsetBy(p.x, p.y); }
    // Moved back by a distance (the opposite of offsetBy(p)).
    Rect offsetBack(Point p) const { return offsetBy(-std::int64_t(p.x), -std::int64_t(p.y)); }
    Point topLeft() const { return {left, top}; }

    bool operator==(const Rect &) const = default;
};

using Colour = std::uint32_t;

constexpr Colour rgb(int r, int g, int b)
{
    return static_cast<Colour>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

} // namespace pm
