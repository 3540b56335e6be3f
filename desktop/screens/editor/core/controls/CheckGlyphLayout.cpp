/*
 * Pure rectangle arithmetic for check marks and their labels: it splits a window into mark and
 * label, fits a window's width to a measured label, and places the mark cell of a list item.
 */
#include "desktop/screens/editor/core/controls/CheckGlyphLayout.h"

#include <algorithm>

namespace pm {

namespace {

constexpr int kMinimumCell = 13;

// Half of `value`, rounded half up, also for negative values.
int halfRoundedUp(int value)
{
    // Integer division cuts towards zero, so each sign needs its own form: 3 gives 2, -3 gives -1.
    return value >= 0 ? (value + 1) / 2 : -((-value) / 2);
}

} // namespace

CheckCellLayout LayoutCheckCell(const Rect &client, const GlyphMetrics &glyphs)
{
    // For a height of 21 with the default metrics, v is (21 - 13 - 4) / 2 = 2 and the mark is 17
    // high. A client lower than 17 can make v negative, and the mark then reaches outside it.
    const int v = (client.height() - glyphs.cellHeight - glyphs.spaceWidth) / 2;
    CheckCellLayout layout;
    layout.mark = {client.left, client.top + v, client.left + glyphs.cellWidth, client.bottom - v};
    layout.label = {client.left + glyphs.cellWidth + glyphs.spaceWidth, client.top, client.right,
                    client.bottom};
    return layout;
}

std::optional<Rect> WidthFollowsLabel(const Rect &client, Rect &label, const Rect &measured,
                                      int controlAreaWidth, bool hasMaximum, int maximumWidth)
{
    const bool rightDiffers = measured.right != label.right;
    if (!rightDiffers && measured.height() == client.height())
        return std::nullopt;
    Rect window = client;
    if (rightDiffers) {
        window.right = measured.right + 1;
        // With left 0, an area of 200 and a measured right edge of 198, the window would be 199
        // wide; that exceeds 198, so it becomes 200 and the label ends at 198.
        if (window.width() > controlAreaWidth - 2) {
            window.right = window.left + controlAreaWidth;
            label.right = window.right - 2;
        }
        if (hasMaximum && window.width() > maximumWidth - 2) {
            window.right = window.left + maximumWidth;
            label.right = window.left + maximumWidth - 2;
        }
    }
    if (window == client)
        return std::nullopt;
    return window;
}

Rect CheckListCell(const Rect &item, const GlyphMetrics &glyphs)
{
    const int width = std::max(glyphs.cellWidth, kMinimumCell);
    const int height = item.height() <= 12 ? 13 : item.height();
    // An item 20 high with a glyph 13 high moves the cell down by 4 (3.5 rounded up).
    const int top = item.top + halfRoundedUp(height - glyphs.cellHeight);
    return {item.left, top, item.left + width, top + glyphs.cellHeight};
}

} // namespace pm
