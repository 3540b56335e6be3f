/*
 * Draws the wizards' side pictures in memory and saves them as JPEG files. writeWizardPictures
 * walks the indices 0 to 2, and wizardPictureJpeg maps each to a function that paints a fresh
 * Canvas and encodes it. Painting runs back to front: the gradient overwrites every pixel and
 * later shapes are blended over what is there, so the order of the calls is part of the picture.
 * An empty byte string stands for failure from the encoder up to the writer, which then stops.
 */
#include "WizardPictures.h"

#include "platform/SaveFile.h"
#include "foundation/images/ImageCodecs.h"
#include "foundation/images/PixelImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>

namespace pm::tools {

namespace {

// The band's size: as tall as a wizard page and a little wider than the
// widest band, so that fitting it only ever shrinks it.
constexpr int kWidth = 164;
constexpr int kHeight = 314;

struct Rgb
{
    // Nominally 0 to 255; set() clamps anything beyond that.
    int r, g, b;
};

// In pixels, y growing downwards. Corners may lie outside the canvas, since fill() samples only
// the pixels within it.
struct Point
{
    double x, y;
};

class Canvas
{
public:
    Canvas()
    {
        m_image.width = kWidth;
        m_image.height = kHeight;
        m_image.bits = 24;
        // Three bytes a pixel and no padding between rows: 164 × 314 × 3 = 154,488 bytes.
        m_image.pixels.assign(std::size_t(kWidth) * kHeight * 3, 0);
    }

    // A vertical gradient from `top` to `bottom`.
    void gradient(Rgb top, Rgb bottom)
    {
        for (int y = 0; y < kHeight; ++y) {
            // Dividing by kHeight - 1 makes t exactly 1 in the last row, so a channel going from
            // 58 to 11 reaches both values.
            const double t = double(y) / (kHeight - 1);
            const Rgb c{int(top.r + (bottom.r - top.r) * t), int(top.g + (bottom.g - top.g) * t),
                        int(top.b + (bottom.b - top.b) * t)};
            for (int x = 0; x < kWidth; ++x)
                set(x, y, c, 1.0);
        }
    }

    // A convex polygon, its edges smoothed by 4 × 4 samples a pixel.
    void polygon(std::initializer_list<Point> corners, Rgb colour, double opacity = 1.0)
    {
        fill([&](double x, double y) { return inside(corners, x, y); }, colour, opacity);
    }

    // Both radii are in pixels and inclusive. The hole is not painted, so whatever was drawn
    // before shows through it.
    void ring(Point centre, double outer, double inner, Rgb colour, double opacity = 1.0)
    {
        fill(
            [&](double x, double y) {
                const double d = std::hypot(x - centre.x, y - centre.y);
                return d <= outer && d >= inner;
            },
            colour, opacity);
    }

    std::string jpeg() const
    {
        ImageEncodeSettings settings;
        settings.jpegQuality = 90;
        std::string out;
        return encodeJpegFile(m_image, settings, out) == 0 ? out : std::string();
    }

private:
    // Tests 16 points in each pixel, at offsets 0.125, 0.375, 0.625 and 0.875 both ways, and
    // scales the opacity by the share that hit. With 8 hits at opacity 0.9 the pixel is blended at
    // 0.45, which is what softens the edges.
    template <typename Inside> void fill(Inside in, Rgb colour, double opacity)
    {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        hits += in(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4) ? 1 : 0;
                if (hits > 0)
                    set(x, y, colour, opacity * hits / 16.0);
            }
        }
    }

    // Corners must go round the shape in order, in either direction, and the shape must be convex:
    // a notch would put inner points on different sides of its edges. An empty list rejects
    // nothing and so would cover the whole canvas.
    static bool inside(std::initializer_list<Point> corners, double x, double y)
    {
        // Inside when on the same side of every edge.
        int sign = 0;
        const Point *p = corners.begin();
        const std::size_t n = corners.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Point a = p[i], b = p[(i + 1) % n];
            const double cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
            // A point exactly on an edge's line favours neither side, so it leaves the decision to
            // the other edges.
            const int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
            if (s == 0)
                continue;
            if (sign == 0)
                sign = s;
            else if (s != sign)
                return false;
        }
        return true;
    }

    // Blends one pixel, with opacity from 0 to 1, and rounds to the nearest value: white at 0.05
    // over 58 gives 58 × 0.95 + 255 × 0.05 = 67.85, stored as 68. The clamp keeps the mix within a
    // byte. x and y are not checked here; the callers loop within the canvas.
    void set(int x, int y, Rgb c, double opacity)
    {
        std::uint8_t *px = m_image.row(std::uint32_t(y)) + std::size_t(x) * 3;
        const int channels[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i) {
            const double mixed =
                px[i] * (1.0 - opacity) + std::clamp(channels[i], 0, 255) * opacity;
            px[i] = std::uint8_t(std::lround(mixed));
        }
    }

    PixelImage m_image;
};

// The band every picture shares: the gradient, a few light diagonal strips
// and the product's box at the foot.
void background(Canvas &canvas, Rgb top, Rgb bottom)
{
    canvas.gradient(top, bottom);
    for (int i = 0; i < 4; ++i) {
        // The strips start at x = -60, -5, 50 and 105 and lean 120 pixels to the right by the
        // foot; what falls outside the canvas is simply not sampled.
        const double x = -60.0 + 55.0 * i;
        canvas.polygon({{x, 0}, {x + 22, 0}, {x + 22 + 120, kHeight}, {x + 120, kHeight}},
                       {255, 255, 255}, 0.05);
    }
}

// An open box seen from above, its flaps folded out.
void box(Canvas &canvas, double cx, double top, Rgb light, Rgb mid, Rgb dark)
{
    // Half the width, half the height of the opening's diamond, and the height of the walls. With
    // cx 82 and top 170 the opening runs from y 170 to 218 and the nearest corner ends at 272.
    const double w = 48, h = 24, depth = 54;
    const Point left{cx - w, top + h}, back{cx, top}, right{cx + w, top + h},
        front{cx, top + 2 * h};
    canvas.polygon({left, front, {front.x, front.y + depth}, {left.x, left.y + depth}}, mid);
    canvas.polygon({front, right, {right.x, right.y + depth}, {front.x, front.y + depth}}, dark);
    canvas.polygon({left, back, right, front}, {30, 30, 40}, 0.55);
    // The flaps come after the walls because the two front ones hang over them and are
    // translucent.
    canvas.polygon({left, front, {front.x - 14, front.y + 22}, {left.x - 14, left.y + 22}}, light,
                   0.9);
    canvas.polygon({front, right, {right.x + 14, right.y + 22}, {front.x + 14, front.y + 22}},
                   light, 0.75);
    canvas.polygon({left, back, {back.x - 16, back.y - 20}, {left.x - 16, left.y - 20}}, light,
                   0.6);
}

std::string newProjectPicture()
{
    Canvas canvas;
    background(canvas, {58, 110, 165}, {11, 37, 69});
    // Files going into the box.
    canvas.polygon({{64, 84}, {92, 84}, {92, 120}, {64, 120}}, {250, 250, 250}, 0.9);
    // The lowest sheet ends at y 144, just above the box's rear flap, which begins at 150.
    canvas.polygon({{88, 60}, {112, 66}, {104, 100}, {80, 94}}, {235, 240, 250}, 0.8);
    canvas.polygon({{46, 112}, {70, 106}, {76, 138}, {52, 144}}, {225, 232, 245}, 0.7);
    box(canvas, 82, 170, {214, 170, 110}, {190, 140, 80}, {150, 105, 60});
    return canvas.jpeg();
}

std::string publishPicture()
{
    Canvas canvas;
    background(canvas, {52, 130, 100}, {10, 48, 38});
    // A disc above the box.
    canvas.ring({82, 104}, 40, 11, {235, 240, 240}, 0.9);
    // A translucent band between radii 22 and 30, laid over the disc already painted from 11 to
    // 40.
    canvas.ring({82, 104}, 30, 22, {180, 205, 220}, 0.6);
    box(canvas, 82, 176, {214, 170, 110}, {190, 140, 80}, {150, 105, 60});
    return canvas.jpeg();
}

std::string actionPicture()
{
    Canvas canvas;
    background(canvas, {112, 82, 160}, {34, 20, 60});
    // Lines of a script on a sheet.
    canvas.polygon({{34, 56}, {130, 56}, {130, 190}, {34, 190}}, {250, 250, 252}, 0.92);
    const int widths[] = {70, 52, 78, 40, 64, 58, 30};
    for (int i = 0; i < 7; ++i) {
        const double y = 70 + 16.0 * i;
        const double indent = (i == 2 || i == 3 || i == 4) ? 12 : 0;
        canvas.polygon({{46 + indent, y},
                        {46 + indent + widths[i], y},
                        {46 + indent + widths[i], y + 6},
                        {46 + indent, y + 6}},
                       i == 0 ? Rgb{112, 82, 160} : Rgb{90, 90, 110}, 0.8);
    }
    // A gear wheel at the foot: the script's actions.
    canvas.ring({82, 250}, 30, 12, {235, 225, 250}, 0.9);
    for (int i = 0; i < 8; ++i) {
        const double a = i * 3.14159265358979 / 4;
        const double c = std::cos(a), s = std::sin(a);
        // Turns a tooth's own coordinates, outwards from the hub and sideways, into canvas ones.
        // For i = 2 the angle is 90 degrees, so at(38, 0) is (82, 288).
        auto at = [&](double along, double across) {
            return Point{82 + c * along - s * across, 250 + s * along + c * across};
        };
        // Teeth start at radius 26, inside the wheel's rim at 30, so no gap shows between them.
        canvas.polygon({at(26, -6), at(38, -5), at(38, 5), at(26, 6)}, {235, 225, 250}, 0.9);
    }
    return canvas.jpeg();
}

} // namespace

std::string wizardPictureJpeg(int which)
{
    switch (which) {
    case 0:
        return newProjectPicture();
    case 1:
        return publishPicture();
    case 2:
        return actionPicture();
    default:
        return {};
    }
}

bool writeWizardPictures(const std::string &dataFolder)
{
    const std::string folder = dataFolder + "/Data";
    std::filesystem::create_directories(folder);
    // In the order of wizardPictureJpeg's indices; the two must change together.
    const std::array<const char *, 3> names{"projw.jpi", "pw.jpi", "aw.jpi"};
    for (int i = 0; i < 3; ++i) {
        const std::string path = folder + "/" + names[std::size_t(i)];
        const std::string bytes = wizardPictureJpeg(i);
        // The first failure ends the run; pictures already written stay in the folder.
        if (bytes.empty() || !saveFileContents(pm::HostPath::fromNative(path), bytes).ok()) {
            std::fprintf(stderr, "pellmoor_make_data: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

} // namespace pm::tools
