#pragma once

#include "desktop/screens/editor/core/controls/CCtrlThemeCacheManager.h"

#include <QPixmap>

class QPainter;

namespace pm {

// A themed part rendered once into a picture the size of its window's
// drawing rectangle, transparent around the part.
class ThemePixmapItem final : public CCtrlThemeCacheItem
{
public:
    explicit ThemePixmapItem(QPixmap pixmap) : m_pixmap(std::move(pixmap)) {}
    const QPixmap &Pixmap() const { return m_pixmap; }

private:
    QPixmap m_pixmap;
};

// Renders the cache's parts with the theme painter.
class ThemePixmapRenderer final : public ThemePartRenderer
{
public:
    bool HasThemeData(std::string_view themeClass) override;
    std::unique_ptr<CCtrlThemeCacheItem> Render(std::string_view themeClass, const Rect &drawing,
                                                const Rect &part, int partId,
                                                int stateId) override;

    // Draws a part through a cache: copies its picture at the drawing
    // rectangle, rendering it first when needed. False when the caller must
    // draw the part itself.
    static bool DrawCached(CCtrlThemeCacheManager &cache, QPainter &painter, const Rect &drawing,
                           const Rect &part, int partId, int stateId,
                           std::uint64_t background = 0);
};

} // namespace pm
