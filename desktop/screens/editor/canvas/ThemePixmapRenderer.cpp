/*
 * Renders themed parts into pixmaps for the theme cache and copies them from there to the screen.
 * DrawCached hands a renderer to the cache, which can call back into Render, and then draws the
 * resulting picture at the drawing rectangle.
 */
#include "desktop/screens/editor/canvas/ThemePixmapRenderer.h"

#include "desktop/screens/editor/canvas/ThemePainter.h"

#include <QPainter>

namespace pm {

bool ThemePixmapRenderer::HasThemeData(std::string_view themeClass)
{
    return ThemePainter::HasThemeData(themeClass);
}

std::unique_ptr<CCtrlThemeCacheItem> ThemePixmapRenderer::Render(std::string_view themeClass,
                                                                 const Rect &drawing,
                                                                 const Rect &part, int partId,
                                                                 int stateId)
{
    if (drawing.isEmpty())
        return nullptr;
    QPixmap pixmap(drawing.width(), drawing.height());
    // A new pixmap's content is undefined, so the area around the part must be cleared first.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // The picture starts at the drawing rectangle's corner: a part at 104 in a drawing at 100 is
    // painted at 4.
    const QRect inside(part.left - drawing.left, part.top - drawing.top, part.width(),
                       part.height());
    if (!ThemePainter::Paint(painter, themeClass, partId, stateId, inside))
        return nullptr;
    // The painter must let go of the pixmap before the pixmap is moved into the item.
    painter.end();
    return std::make_unique<ThemePixmapItem>(std::move(pixmap));
}

bool ThemePixmapRenderer::DrawCached(CCtrlThemeCacheManager &cache, QPainter &painter,
                                     const Rect &drawing, const Rect &part, int partId,
                                     int stateId, std::uint64_t background)
{
    ThemePixmapRenderer renderer;
    const auto *item = dynamic_cast<const ThemePixmapItem *>(
        cache.DrawThemedPart(renderer, drawing, part, partId, stateId, background));
    if (!item)
        return false;
    painter.drawPixmap(drawing.left, drawing.top, item->Pixmap());
    return true;
}

} // namespace pm
