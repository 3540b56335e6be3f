#pragma once

#include "project/screens/drawing/ScreenGeometry.h"

#include <optional>

namespace pm {

// The sizes of the check and radio glyphs (the mark cell's letters at 13
// pixels) and of a blank in the same font, measured once for the run.
struct GlyphMetrics
{
    int spaceWidth = 4;
    int cellWidth = 13;
    int cellHeight = 13;

    bool operator==(const GlyphMetrics &) const = default;
};

// The glyph painter's metrics.
constexpr GlyphMetrics kGlyphMetrics{};

// Where a check box or radio button draws its mark and its label: the mark at
// the left, centred in the height less the gap; the label after the mark and
// the gap, over the full height.
struct CheckCellLayout
{
    Rect mark;
    Rect label;

    bool operator==(const CheckCellLayout &) const = default;
};

CheckCellLayout LayoutCheckCell(const Rect &client, const GlyphMetrics &glyphs);

// The window's new width when its label is measured: `measured` is the
// label's rectangle as DrawText calculates it. The window ends one pixel after
// the label, but no wider than the control area (the label then stops 2
// pixels before the edge) and, with a maximum, no wider than that. Only the
// width changes. `label` receives the label's new right edge. Empty when the
// window keeps its rectangle.
std::optional<Rect> WidthFollowsLabel(const Rect &client, Rect &label, const Rect &measured,
                                      int controlAreaWidth, bool hasMaximum, int maximumWidth);

// The check cell of a check-list item or a tree item: at the left of `item`,
// at least 13 pixels wide, centred in the item's height (taken as 13 when
// smaller), rounded half up.
Rect CheckListCell(const Rect &item, const GlyphMetrics &glyphs);

} // namespace pm
