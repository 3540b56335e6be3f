#pragma once

#include "project/screens/drawing/ScreenGeometry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pm {

// One rendered state of a themed part; the desktop's renderer keeps its
// picture in a class of its own.
class CCtrlThemeCacheItem
{
public:
    virtual ~CCtrlThemeCacheItem() = default;
};

// Renders parts of the desktop's visual style into cache items.
class ThemePartRenderer
{
public:
    virtual ~ThemePartRenderer() = default;

    // Whether the style has theme data for the class ("BUTTON", "PROGRESS").
    virtual bool HasThemeData(std::string_view themeClass) = 0;
    // The part in the state, at `part` inside a picture the size of `drawing`;
    // null when it could not be rendered.
    virtual std::unique_ptr<CCtrlThemeCacheItem> Render(std::string_view themeClass,
                                                        const Rect &drawing, const Rect &part,
                                                        int partId, int stateId) = 0;
};

// The themed pictures of one window, one per state id (1 to 38), rendered
// once and copied afterwards. They are kept for one drawing rectangle, one
// look of the screens and one background of the parent window: a change of
// any of them drops them all. A part that fails to render is not kept, so the
// next call tries again and the window meanwhile draws the part itself.
class CCtrlThemeCacheManager
{
public:
    static constexpr int kStateCount = 38;

    explicit CCtrlThemeCacheManager(std::string themeClass);
    virtual ~CCtrlThemeCacheManager();

    // The picture to copy at the drawing rectangle's top-left corner; null
    // when the caller must draw the part itself (no theme data, a state out
    // of range, or a failed rendering). `background` names the parent's
    // background as it is now.
    const CCtrlThemeCacheItem *DrawThemedPart(ThemePartRenderer &renderer, const Rect &drawing,
                                              const Rect &part, int partId, int stateId,
                                              std::uint64_t background = 0);
    void Clear();
    int CachedCount() const;

private:
    std::string m_themeClass;
    std::array<std::unique_ptr<CCtrlThemeCacheItem>, kStateCount + 1> m_entries;
    Rect m_rect;
    std::uint64_t m_background = 0;
    std::uint64_t m_look = 0;
};

} // namespace pm
