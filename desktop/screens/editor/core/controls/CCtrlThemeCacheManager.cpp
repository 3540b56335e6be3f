/*
 * Serves themed pictures from a small cache, rendering a state's picture the first time it is
 * asked for. DrawThemedPart drops pictures made under other conditions before it looks at the
 * state, then finds or renders the entry. The cache keeps ownership, so a returned pointer is good
 * until the next Clear, which a later draw may also trigger.
 */
#include "desktop/screens/editor/core/controls/CCtrlThemeCacheManager.h"

#include "desktop/screens/editor/core/controls/ScreenLook.h"

namespace pm {

CCtrlThemeCacheManager::CCtrlThemeCacheManager(std::string themeClass)
    : m_themeClass(std::move(themeClass)), m_look(ScreenLookGeneration())
{
}

CCtrlThemeCacheManager::~CCtrlThemeCacheManager()
{
    Clear();
}

const CCtrlThemeCacheItem *CCtrlThemeCacheManager::DrawThemedPart(ThemePartRenderer &renderer,
                                                                  const Rect &drawing,
                                                                  const Rect &part, int partId,
                                                                  int stateId,
                                                                  std::uint64_t background)
{
    // Read once, so that the value compared below is also the value stored.
    const std::uint64_t look = ScreenLookGeneration();
    if (drawing != m_rect || background != m_background || look != m_look) {
        Clear();
        m_rect = drawing;
        m_background = background;
        m_look = look;
    }
    if (stateId < 1 || stateId > kStateCount)
        return nullptr;
    // The state id is the index itself; slot 0 stays empty, hence the array's kStateCount + 1
    // entries.
    std::unique_ptr<CCtrlThemeCacheItem> &entry = m_entries[static_cast<std::size_t>(stateId)];
    if (!entry) {
        if (!renderer.HasThemeData(m_themeClass))
            return nullptr;
        entry = renderer.Render(m_themeClass, drawing, part, partId, stateId);
    }
    return entry.get();
}

void CCtrlThemeCacheManager::Clear()
{
    for (auto &entry : m_entries)
        entry.reset();
}

int CCtrlThemeCacheManager::CachedCount() const
{
    int count = 0;
    for (const auto &entry : m_entries)
        count += entry ? 1 : 0;
    return count;
}

} // namespace pm
