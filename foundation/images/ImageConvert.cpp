/*
 * Converts pixel images between 1, 8, 24 and 32 bits, and resizes, flips, rotates and crops them.
 * An operation checks the source, creates the target with createPixelImage, hands a nonzero code
 * straight back, and then fills the target row by row. Colour decisions go through colorAt, which
 * gives palette and true-colour pixels as the same Rgb. Reducing true colour to 8 bits takes two
 * steps: quantise or the caller supplies a palette, then mapToPalette picks an index for each
 * pixel. No state is kept between calls. The source is still read after the target is created, so
 * the two have to be separate images.
 */
#include "foundation/images/ImageConvert.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <iterator>
#include <utility>
#include <vector>

namespace pm {

namespace {

// Holds no alpha, so whatever is decided through it ignores the fourth byte of a 32-bit pixel or a
// palette entry.
struct Rgb
{
    std::uint8_t red, green, blue;
};

Rgb entryColor(const PixelImage &image, unsigned index)
{
    // The mask keeps the lookup inside 256 entries whatever index is passed.
    const PaletteEntry &entry = image.palette[index & 0xFF];
    return {entry.red, entry.green, entry.blue};
}

// Pixels are packed with the leftmost in the top bit. For x = 10 this reads byte 1 and shifts by
// 5, which is mask 0x20.
bool bitAt(const std::uint8_t *row, std::uint32_t x) { return row[x / 8] >> (7 - x % 8) & 1; }

// Uses the same bit order as bitAt and changes just the one bit, so a row can be filled pixel by
// pixel without losing its neighbours.
void setBit(std::uint8_t *row, std::uint32_t x, bool on)
{
    const auto mask = static_cast<std::uint8_t>(0x80 >> (x % 8));
    row[x / 8] = on ? row[x / 8] | mask : row[x / 8] & ~mask;
}

// The colour of one pixel of any depth.
Rgb colorAt(const PixelImage &image, const std::uint8_t *row, std::uint32_t x)
{
    switch (image.bits) {
    case 1:
        return entryColor(image, bitAt(row, x));
    case 8:
        return entryColor(image, row[x]);
    case 24:
        return {row[3 * x], row[3 * x + 1], row[3 * x + 2]};
    case 32:
        return {row[4 * x], row[4 * x + 1], row[4 * x + 2]};
    // The public conversions refuse other depths before they get here; optimalPalette does not
    // check, so such a picture counts as all black there.
    default:
        return {0, 0, 0};
    }
}

// Weighted brightness, cut down to a whole number rather than rounded: pure red gives 76.245 and
// so 76, pure green 149.685 and so 149.
std::uint8_t greyOf(Rgb c)
{
    return static_cast<std::uint8_t>(0.299 * c.red + 0.587 * c.green + 0.114 * c.blue);
}

bool supportedDepth(std::uint32_t bits) { return bits == 1 || bits == 8 || bits == 24 || bits == 32; }

// Refuses an empty source or an unknown depth before the target is touched, then creates a target
// of the same size at the wanted depth. Callers treat any nonzero result as a failure and return
// it unchanged.
int startFrom(const PixelImage &source, PixelImage &target, std::uint32_t bits)
{
    if (source.empty() || !supportedDepth(source.bits))
        return ImageCodeBadParam;
    return createPixelImage(target, source.width, source.height, bits);
}

// Squared distance with equal weight for the three channels. Its largest value is 3 * 255 * 255 =
// 195075, which fits an int; leaving out the square root does not change which entry is nearest.
unsigned distance(Rgb a, const PaletteEntry &b)
{
    const int dr = a.red - b.red, dg = a.green - b.green, db = a.blue - b.blue;
    return unsigned(dr * dr + dg * dg + db * db);
}

// Plain linear search. Among equally near entries the lowest index wins, an exact match ends the
// loop early, and a size of 0 gives index 0.
unsigned closestEntry(const PaletteEntry *palette, unsigned size, Rgb c)
{
    unsigned best = 0, bestDistance = ~0u;
    for (unsigned i = 0; i < size && bestDistance != 0; ++i) {
        const unsigned d = distance(c, palette[i]);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// The top five bits of each channel, so 0 to 32767: an index into the histogram and the mapping
// cache. Red 200 becomes 25 and lands in bits 10 to 14.
std::uint32_t key15(Rgb c) { return (c.red >> 3) << 10 | (c.green >> 3) << 5 | c.blue >> 3; }
std::uint32_t key24(Rgb c) { return std::uint32_t(c.red) << 16 | c.green << 8 | c.blue; }

// Maps every pixel to the nearest of `size` entries; a cache over 15-bit
// colours keeps this one search per colour box.
void mapToPalette(const PixelImage &source, PixelImage &target, const PaletteEntry *palette,
                  unsigned size)
{
    // Minus one marks a colour box not met yet. Palette indices stop at 255, so they fit the
    // signed 16-bit slots.
    std::vector<std::int16_t> cache(32768, -1);
    for (std::uint32_t y = 0; y < source.height; ++y) {
        const std::uint8_t *in = source.row(y);
        std::uint8_t *out = target.row(y);
        for (std::uint32_t x = 0; x < source.width; ++x) {
            const Rgb c = colorAt(source, in, x);
            std::int16_t &slot = cache[key15(c)];
            // A cached entry is used only if it equals the pixel's colour exactly. Colours that
            // share a 15-bit box can have different nearest entries, so without this comparison
            // the first one met would decide for the rest of the box.
            if (slot < 0 || palette[slot].red != c.red || palette[slot].green != c.green ||
                palette[slot].blue != c.blue) {
                const unsigned found = closestEntry(palette, size, c);
                // The first colour met in a box fills its slot for good; later searches in that
                // box leave it alone.
                if (slot < 0)
                    slot = static_cast<std::int16_t>(found);
                out[x] = static_cast<std::uint8_t>(found);
            } else {
                out[x] = static_cast<std::uint8_t>(slot);
            }
        }
    }
}

// A box of the median cut over the 15-bit colour histogram.
struct ColorBox
{
    // Both ends are inclusive, in 5-bit steps from 0 to 31, in the order red, green, blue.
    std::uint32_t lo[3], hi[3];
    std::uint64_t count;
};

// Pulls the box in to the occupied cells and recounts its pixels. Afterwards the first and last
// plane on every axis hold at least one pixel, which the splitting in quantise relies on. A box
// without pixels keeps its bounds and gets count 0.
void shrinkBox(ColorBox &box, const std::vector<std::uint32_t> &histogram)
{
    // The bounds start inverted so that the first occupied cell sets both of them.
    std::uint32_t lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
    box.count = 0;
    for (std::uint32_t r = box.lo[0]; r <= box.hi[0]; ++r)
        for (std::uint32_t g = box.lo[1]; g <= box.hi[1]; ++g)
            for (std::uint32_t b = box.lo[2]; b <= box.hi[2]; ++b) {
                const std::uint32_t n = histogram[r << 10 | g << 5 | b];
                if (n == 0)
                    continue;
                box.count += n;
                const std::uint32_t v[3] = {r, g, b};
                for (int i = 0; i < 3; ++i) {
                    lo[i] = std::min(lo[i], v[i]);
                    hi[i] = std::max(hi[i], v[i]);
                }
            }
    if (box.count > 0)
        for (int i = 0; i < 3; ++i) {
            box.lo[i] = lo[i];
            box.hi[i] = hi[i];
        }
}

// An optimal palette of exactly 256 entries: the picture's own colours when
// there are no more, else a median cut.
void quantise(const PixelImage &source, Palette &palette)
{
    std::vector<std::uint32_t> exact;
    // At most 257 colours are ever stored: the 257th proves that the palette cannot hold them all,
    // and collecting stops. That also bounds the linear search made for each pixel.
    exact.reserve(257);
    bool few = true;
    std::vector<std::uint32_t> histogram(32768, 0);
    for (std::uint32_t y = 0; y < source.height; ++y) {
        const std::uint8_t *in = source.row(y);
        for (std::uint32_t x = 0; x < source.width; ++x) {
            const Rgb c = colorAt(source, in, x);
            // The histogram is filled from the first pixel on, even while the colours still look
            // few, so the median cut needs no second pass over the picture.
            ++histogram[key15(c)];
            if (few) {
                const std::uint32_t k = key24(c);
                if (std::find(exact.begin(), exact.end(), k) == exact.end()) {
                    exact.push_back(k);
                    few = exact.size() <= 256;
                }
            }
        }
    }
    // Entries that are not filled below stay black. Alpha is 0 throughout, which
    // convertTo32BitTransparent takes as a palette without alpha and so as opaque.
    palette.fill(PaletteEntry{0, 0, 0, 0});
    if (few) {
        // Sorting makes the palette depend on the set of colours and not on where they appear: by
        // red, then green, then blue.
        std::sort(exact.begin(), exact.end());
        for (std::size_t i = 0; i < exact.size(); ++i)
            palette[i] = {std::uint8_t(exact[i]), std::uint8_t(exact[i] >> 8),
                          std::uint8_t(exact[i] >> 16), 0};
        return;
    }
    // Starts from one box over the whole colour cube, shrunk at once so that the first split
    // already works on occupied planes.
    std::vector<ColorBox> boxes{ColorBox{{0, 0, 0}, {31, 31, 31}, 0}};
    shrinkBox(boxes[0], histogram);
    while (boxes.size() < 256) {
        // Split the box with most pixels that can still be split, at its median.
        int chosen = -1;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const ColorBox &b = boxes[i];
            // A box of a single cell cannot be divided further, however many pixels it holds.
            const bool splittable =
                b.hi[0] > b.lo[0] || b.hi[1] > b.lo[1] || b.hi[2] > b.lo[2];
            if (splittable && (chosen < 0 || b.count > boxes[chosen].count))
                chosen = int(i);
        }
        // Reached when every box is down to one cell, for example when more than 256 exact colours
        // share fewer than 256 cells. The palette then keeps black entries at its end.
        if (chosen < 0)
            break;
        // A copy, because the push_back below may move the vector's storage.
        ColorBox box = boxes[chosen];
        // Cuts along the longest side; on a tie red goes before green and green before blue.
        int axis = 0;
        for (int i = 1; i < 3; ++i)
            if (box.hi[i] - box.lo[i] > box.hi[axis] - box.lo[axis])
                axis = i;
        // Pixel counts per plane across the chosen axis, indexed by the 5-bit channel value.
        std::vector<std::uint64_t> plane(32, 0);
        for (std::uint32_t r = box.lo[0]; r <= box.hi[0]; ++r)
            for (std::uint32_t g = box.lo[1]; g <= box.hi[1]; ++g)
                for (std::uint32_t b = box.lo[2]; b <= box.hi[2]; ++b) {
                    const std::uint32_t v[3] = {r, g, b};
                    plane[v[axis]] += histogram[r << 10 | g << 5 | b];
                }
        std::uint64_t seen = 0;
        std::uint32_t cut = box.lo[axis];
        // Stops short of the last plane so that the upper half is never left without one. Both end
        // planes are occupied, so both halves get pixels. With plane counts 10, 5, 5 of 20 the
        // first plane already reaches half: it becomes the low box, the other two the high one.
        for (std::uint32_t v = box.lo[axis]; v < box.hi[axis]; ++v) {
            seen += plane[v];
            cut = v;
            if (seen * 2 >= box.count)
                break;
        }
        ColorBox low = box, high = box;
        low.hi[axis] = cut;
        high.lo[axis] = cut + 1;
        shrinkBox(low, histogram);
        shrinkBox(high, histogram);
        boxes[chosen] = low;
        boxes.push_back(high);
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        std::uint64_t sum[3] = {0, 0, 0}, count = 0;
        const ColorBox &box = boxes[i];
        for (std::uint32_t r = box.lo[0]; r <= box.hi[0]; ++r)
            for (std::uint32_t g = box.lo[1]; g <= box.hi[1]; ++g)
                for (std::uint32_t b = box.lo[2]; b <= box.hi[2]; ++b) {
                    const std::uint32_t n = histogram[r << 10 | g << 5 | b];
                    // Each cell counts with its middle value, as the lower three bits are gone:
                    // cell 0 stands for 4, cell 31 for 252. The entry is the average over the box,
                    // weighted by pixel count.
                    sum[0] += std::uint64_t(n) * (r * 8 + 4);
                    sum[1] += std::uint64_t(n) * (g * 8 + 4);
                    sum[2] += std::uint64_t(n) * (b * 8 + 4);
                    count += n;
                }
        // The sums are in red, green, blue order while the entry is filled blue first, hence the
        // reversed indices.
        if (count > 0)
            palette[i] = {std::uint8_t(sum[2] / count), std::uint8_t(sum[1] / count),
                          std::uint8_t(sum[0] / count), 0};
    }
}

// Which source samples make one target sample along an axis, and how much
// each counts: averages of the covered samples when shrinking, linear
// interpolation when enlarging. Weights of each target sample sum to 1.
struct AxisWeights
{
    // For target sample o, first[o] is the first source sample, count[o] the number of consecutive
    // ones, and offset[o] where their weights begin in the shared weights array.
    std::vector<std::uint32_t> first, count;
    std::vector<std::size_t> offset;
    std::vector<float> weights;
};

// Computed once per axis and then used for every row or column. Both lengths must be above zero,
// which resizePixelImage checks.
AxisWeights axisWeights(std::uint32_t inLength, std::uint32_t outLength)
{
    AxisWeights a;
    const double scale = double(inLength) / outLength;
    for (std::uint32_t o = 0; o < outLength; ++o) {
        std::vector<double> w;
        std::uint32_t first;
        if (scale > 1.0) {
            // The target sample covers the source span from start to end, and a sample partly
            // inside counts by the part covered. From 5 to 2 samples the scale is 2.5: the first
            // takes samples 0, 1, 2 with 1, 1, 0.5, which become 0.4, 0.4, 0.2.
            const double start = o * scale, end = (o + 1) * scale;
            first = std::uint32_t(start);
            // The small subtraction keeps a span that ends on a whole number from taking in the
            // next sample with no weight; the minimum guards the end of the row against rounding.
            const std::uint32_t last = std::min(inLength - 1, std::uint32_t(end - 1e-9));
            for (std::uint32_t i = first; i <= last; ++i)
                w.push_back(std::min(end, i + 1.0) - std::max(start, double(i)));
        } else {
            // Lines up sample centres and clamps at the edges. From 2 to 4 samples the centres are
            // 0, 0.25, 0.75 and 1, so the second target sample is three quarters of sample 0 and
            // one quarter of sample 1.
            const double centre = std::clamp((o + 0.5) * scale - 0.5, 0.0, inLength - 1.0);
            first = std::uint32_t(centre);
            const double f = centre - first;
            w.push_back(1.0 - f);
            // At the last source sample there is no neighbour; the clamp makes f 0 there, so
            // nothing is lost.
            if (first + 1 < inLength)
                w.push_back(f);
        }
        double total = 0;
        for (double v : w)
            total += v;
        a.first.push_back(first);
        a.count.push_back(std::uint32_t(w.size()));
        a.offset.push_back(a.weights.size());
        for (double v : w)
            a.weights.push_back(float(v / total));
    }
    return a;
}

// Resamples `channels` interleaved 8-bit samples a row at a time: each source
// row is resampled across once and kept only while target rows still need it.
void resampleSmooth(const PixelImage &source, unsigned channels, PixelImage &target)
{
    const AxisWeights across = axisWeights(source.width, target.width);
    const AxisWeights down = axisWeights(source.height, target.height);
    const std::size_t rowSamples = std::size_t(target.width) * channels;
    // Source rows already resampled across, with their row numbers, in ascending order. Floats are
    // kept so that rounding happens once, at the end.
    std::deque<std::pair<std::uint32_t, std::vector<float>>> rows;
    std::vector<float> sum(rowSamples);
    const auto acrossRow = [&](std::uint32_t sy) {
        std::vector<float> out(rowSamples, 0.0f);
        const std::uint8_t *in = source.row(sy);
        for (std::uint32_t x = 0; x < target.width; ++x) {
            const float *w = across.weights.data() + across.offset[x];
            const std::uint8_t *p = in + std::size_t(across.first[x]) * channels;
            for (std::uint32_t k = 0; k < across.count[x]; ++k, p += channels)
                for (unsigned c = 0; c < channels; ++c)
                    out[std::size_t(x) * channels + c] += w[k] * p[c];
        }
        return out;
    };
    for (std::uint32_t y = 0; y < target.height; ++y) {
        const std::uint32_t first = down.first[y];
        // The first source row needed never decreases from one target row to the next, so rows
        // before it can be dropped for good.
        while (!rows.empty() && rows.front().first < first)
            rows.pop_front();
        std::fill(sum.begin(), sum.end(), 0.0f);
        const float *w = down.weights.data() + down.offset[y];
        for (std::uint32_t k = 0; k < down.count[y]; ++k) {
            const std::uint32_t sy = first + k;
            auto found = std::find_if(rows.begin(), rows.end(),
                                      [&](const auto &r) { return r.first == sy; });
            // When enlarging, neighbouring target rows mostly find their source rows here; when
            // shrinking, a row on the border of two spans is used by both.
            if (found == rows.end()) {
                rows.emplace_back(sy, acrossRow(sy));
                found = std::prev(rows.end());
            }
            const std::vector<float> &row = found->second;
            for (std::size_t i = 0; i < rowSamples; ++i)
                sum[i] += w[k] * row[i];
        }
        std::uint8_t *out = target.row(y);
        for (std::size_t i = 0; i < rowSamples; ++i)
            out[i] = static_cast<std::uint8_t>(std::clamp(sum[i] + 0.5f, 0.0f, 255.0f));
    }
}

} // namespace

unsigned closestPaletteIndex(const PaletteEntry *palette, unsigned size, std::uint8_t red,
                             std::uint8_t green, std::uint8_t blue)
{
    return closestEntry(palette, std::min(size, 256u), Rgb{red, green, blue});
}

void optimalPalette(const PixelImage &source, Palette &palette) { quantise(source, palette); }

bool isNearWhite(std::uint8_t red, std::uint8_t green, std::uint8_t blue, unsigned tolerance)
{
    const int dr = 255 - red, dg = 255 - green, db = 255 - blue;
    return std::uint64_t(dr * dr + dg * dg + db * db) <= std::uint64_t(tolerance) * tolerance * 3;
}

int convertTo8Bit(const PixelImage &source, PixelImage &target, const PaletteEntry *palette,
                  unsigned paletteSize)
{
    if (int code = startFrom(source, target, 8))
        return code;
    target.palette = source.palette;
    if (source.bits == 8) {
        target.pixels = source.pixels;
        target.colorCount = source.colorCount;
        return ImageCodeOk;
    }
    if (source.bits == 1) {
        for (std::uint32_t y = 0; y < source.height; ++y)
            for (std::uint32_t x = 0; x < source.width; ++x)
                target.row(y)[x] = bitAt(source.row(y), x);
        target.colorCount = 256;
        return ImageCodeOk;
    }
    if (palette != nullptr && paletteSize >= 2) {
        paletteSize = std::min(paletteSize, 256u);
        std::copy(palette, palette + paletteSize, target.palette.begin());
        mapToPalette(source, target, target.palette.data(), paletteSize);
        target.colorCount = paletteSize;
        return ImageCodeOk;
    }
    quantise(source, target.palette);
    mapToPalette(source, target, target.palette.data(), 256);
    target.colorCount = 256;
    return ImageCodeOk;
}

int convertTo24Bit(const PixelImage &source, PixelImage &target)
{
    if (int code = startFrom(source, target, 24))
        return code;
    for (std::uint32_t y = 0; y < source.height; ++y) {
        const std::uint8_t *in = source.row(y);
        std::uint8_t *out = target.row(y);
        for (std::uint32_t x = 0; x < source.width; ++x) {
            const Rgb c = colorAt(source, in, x);
            out[3 * x] = c.red;
            out[3 * x + 1] = c.green;
            out[3 * x + 2] = c.blue;
        }
    }
    target.colorCount = 0;
    return ImageCodeOk;
}

int convertTo32BitTransparent(const PixelImage &source, PixelImage &target,
                              int transparentIndex)
{
    if (int code = startFrom(source, target, 32))
        return code;
    Palette palette = source.palette;
    if (source.bits == 8) {
        // A palette whose fourth bytes carry no alpha is opaque.
        bool allZero = true, allGrey = true;
        for (unsigned i = 0; i < 256; ++i) {
            const PaletteEntry &e = palette[i];
            allZero = allZero && e.alpha == 0;
            allGrey = allGrey && e.red == e.green && e.green == e.blue && e.blue == e.alpha;
        }
        if (allZero || allGrey)
            for (PaletteEntry &e : palette)
                e.alpha = 255;
    }
    const bool transparent = source.bits <= 8 && transparentIndex >= 0 && transparentIndex <= 255;
    for (std::uint32_t y = 0; y < source.height; ++y) {
        const std::uint8_t *in = source.row(y);
        std::uint8_t *out = target.row(y) ;
        for (std::uint32_t x = 0; x < source.width; ++x) {
            std::uint8_t *p = out + 4 * x;
            if (source.bits == 32) {
                std::memcpy(p, in + 4 * x, 4);
                continue;
            }
            if (source.bits == 24) {
                std::memcpy(p, in + 3 * x, 3);
                p[3] = 255;
                continue;
            }
            const unsigned index = source.bits == 1 ? bitAt(in, x) : in[x];
            if (transparent && index == unsigned(transparentIndex)) {
                p[0] = p[1] = p[2] = 255;
                p[3] = 0;
                continue;
            }
            const PaletteEntry &e = palette[index];
            p[0] = e.red;
            p[1] = e.green;
            p[2] = e.blue;
            // A 1-bit image is opaque; with a transparent index the rest is too.
            p[3] = source.bits == 1 || transparent ? 255 : e.alpha;
        }
    }
    target.colorCount = 0;
    return ImageCodeOk;
}

int convertTo32Bit(const PixelImage &source, PixelImage &target)
{
    return convertTo32BitTransparent(source, target, -1);
}

int convertTo1Bit(const PixelImage &source, PixelImage &target, unsigned threshold,
                  unsigned mode)
{
    if (int code = startFrom(source, target, 1))
        return code;
    const bool byDistance = source.bits > 8 || (source.bits == 8 && mode == 100);
    for (std::uint32_t y = 0; y < source.height; ++y) {
        const std::uint8_t *in = source.row(y);
        std::uint8_t *out = target.row(y);
        for (std::uint32_t x = 0; x < source.width; ++x) {
            if (source.bits == 1) {
                setBit(out, x, bitAt(in, x));
                continue;
            }
            const Rgb c = colorAt(source, in, x);
            setBit(out, x,
                   byDistance ? isNearWhite(c.red, c.green, c.blue, threshold)
                              : greyOf(c) >= threshold);
        }
    }
    if (source.bits == 1) {
        target.palette = source.palette;
    } else {
        target.palette[0] = {0, 0, 0, 0};
        target.palette[1] = {255, 255, 255, 255};
    }
    target.colorCount = 2;
    return ImageCodeOk;
}

int convertToGray8(const PixelImage &source, PixelImage &target)
{
    if (int code = startFrom(source, target, 8))
        return code;
    std::uint8_t greys[256];
    for (unsigned i = 0; i < 256; ++i)
        greys[i] = greyOf(entryColor(source, i));
    for (std::uint32_t y = 0; y < source.height; ++y) {
        const std::uint8_t *in = source.row(y);
        std::uint8_t *out = target.row(y);
        for (std::uint32_t x = 0; x < source.width; ++x) {
            if (source.bits == 1)
                out[x] = greys[bitAt(in, x)];
            else if (source.bits == 8)
                out[x] = greys[in[x]];
            else
                out[x] = greyOf(colorAt(source, in, x));
        }
    }
    setGreyRamp(target);
    return ImageCodeOk;
}

int convertToBlackAndWhite8(const PixelImage &source, PixelImage &target, unsigned tolerance)
{
    if (int code = startFrom(source, target, 8))
        return code;
    for (std::uint32_t y = 0; y < source.height; ++y) {
        const std::uint8_t *in = source.row(y);
        std::uint8_t *out = target.row(y);
        for (std::uint32_t x = 0; x < source.width; ++x) {
            const Rgb c = colorAt(source, in, x);
            out[x] = isNearWhite(c.red, c.green, c.blue, tolerance) ? 1 : 0;
        }
    }
    target.palette.fill(PaletteEntry{});
    target.palette[1] = {255, 255, 255, 255};
    target.colorCount = 2;
    return ImageCodeOk;
}

int resizePixelImage(const PixelImage &source, PixelImage &target, std::uint32_t width,
                     std::uint32_t height, bool toGrey)
{
    if (source.empty() || !supportedDepth(source.bits) || width == 0 || height == 0)
        return ImageCodeBadParam;
    if (source.bits == 1 && toGrey) {
        PixelImage grey;
        if (int code = convertToGray8(source, grey))
            return code;
        if (int code = createPixelImage(target, width, height, 8))
            return code;
        resampleSmooth(grey, 1, target);
        setGreyRamp(target);
        return ImageCodeOk;
    }
    if (int code = createPixelImage(target, width, height, source.bits))
        return code;
    target.palette = source.palette;
    target.colorCount = source.colorCount;
    if (source.bits >= 24) {
        resampleSmooth(source, source.bits / 8, target);
        return ImageCodeOk;
    }
    // Palette pixels cannot be mixed: the nearest source pixel.
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint32_t sy = std::uint32_t((std::uint64_t(y) * 2 + 1) * source.height / (2ull * height));
        const std::uint8_t *in = source.row(sy);
        std::uint8_t *out = target.row(y);
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t sx = std::uint32_t((std::uint64_t(x) * 2 + 1) * source.width / (2ull * width));
            if (source.bits == 8)
                out[x] = in[sx];
            else
                setBit(out, x, bitAt(in, sx));
        }
    }
    return ImageCodeOk;
}

namespace {

// Copies pixel (sx, sy) of the source to (x, y) of the target, any depth.
void copyPixel(const PixelImage &source, std::uint32_t sx, std::uint32_t sy, PixelImage &target,
               std::uint32_t x, std::uint32_t y)
{
    if (source.bits == 1) {
        setBit(target.row(y), x, bitAt(source.row(sy), sx));
        return;
    }
    const unsigned bytes = source.bits / 8;
    std::memcpy(target.row(y) + std::size_t(x) * bytes, source.row(sy) + std::size_t(sx) * bytes,
                bytes);
}

int startGeometry(const PixelImage &source, PixelImage &target, std::uint32_t width,
                  std::uint32_t height)
{
    if (source.empty() || !supportedDepth(source.bits))
        return ImageCodeBadParam;
    if (int code = createPixelImage(target, width, height, source.bits))
        return code;
    target.palette = source.palette;
    target.colorCount = source.colorCount;
    return ImageCodeOk;
}

} // namespace

int flipPixelImage(const PixelImage &source, PixelImage &target, bool horizontal)
{
    if (int code = startGeometry(source, target, source.width, source.height))
        return code;
    for (std::uint32_t y = 0; y < source.height; ++y)
        for (std::uint32_t x = 0; x < source.width; ++x)
            copyPixel(source, horizontal ? source.width - 1 - x : x,
                      horizontal ? y : source.height - 1 - y, target, x, y);
    return ImageCodeOk;
}

int rotatePixelImage(const PixelImage &source, PixelImage &target, unsigned quarterTurns)
{
    quarterTurns %= 4;
    const bool across = quarterTurns % 2 == 1;
    if (int code = startGeometry(source, target, across ? source.height : source.width,
                                 across ? source.width : source.height))
        return code;
    const std::uint32_t w = source.width, h = source.height;
    for (std::uint32_t y = 0; y < target.height; ++y)
        for (std::uint32_t x = 0; x < target.width; ++x) {
            // The source pixel that lands on (x, y) when turning clockwise.
            std::uint32_t sx = x, sy = y;
            if (quarterTurns == 1)
                sx = y, sy = h - 1 - x;
            else if (quarterTurns == 2)
                sx = w - 1 - x, sy = h - 1 - y;
            else if (quarterTurns == 3)
                sx = w - 1 - y, sy = x;
            copyPixel(source, sx, sy, target, x, y);
        }
    return ImageCodeOk;
}

int cropPixelImage(const PixelImage &source, PixelImage &target, std::int64_t left,
                   std::int64_t top, std::int64_t right, std::int64_t bottom)
{
    if (source.empty() || !supportedDepth(source.bits))
        return ImageCodeBadParam;
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    left = std::max<std::int64_t>(left, 0);
    top = std::max<std::int64_t>(top, 0);
    right = std::min<std::int64_t>(right, source.width);
    bottom = std::min<std::int64_t>(bottom, source.height);
    if (right <= left || bottom <= top)
        return ImageCodeBadParam;
    const auto width = std::uint32_t(right - left), height = std::uint32_t(bottom - top);
    if (int code = createPixelImage(target, width, height, source.bits))
        return code;
    target.palette = source.palette;
    target.colorCount = source.colorCount;
    const unsigned bytes = source.bits / 8;
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t *in = source.row(std::uint32_t(top) + y);
        std::uint8_t *out = target.row(y);
        if (source.bits == 1) {
            for (std::uint32_t x = 0; x < width; ++x)
                setBit(out, x, bitAt(in, std::uint32_t(left) + x));
        } else {
            std::memcpy(out, in + std::size_t(left) * bytes, std::size_t(width) * bytes);
        }
    }
    return ImageCodeOk;
}

} // namespace pm
