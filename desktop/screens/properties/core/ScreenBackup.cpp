/*
 * Keeps a screen or a style as an in-memory archive image and reads it back on request. Script
 * bookmarks and carets are held beside the screen's image and matched to events by position and
 * name.
 */
#include "desktop/screens/properties/core/ScreenBackup.h"

#include "foundation/records/BWEvent.h"
#include "platform/Archive.h"
#include "project/screens/drawing/CStyleData.h"
#include "project/screens/screens/CPMRScreenBase.h"

namespace pm {

ScreenBackup::ScreenBackup(CPMRScreenBase &screen) : m_screen(screen)
{
    Archive ar(m_image, Archive::Store);
    m_screen.Serialize(ar);
    for (const auto &event : m_screen.m_Events)
        m_marks.push_back(
            {event->m_name, event->m_bookmarks, event->m_caretLine, event->m_caretColumn});
}

bool ScreenBackup::Restore()
{
    m_screen.Clear();
    // Storing left the position at the end of the image; rewinding also lets Restore run more than
    // once.
    m_image.seekToBegin();
    Archive ar(m_image, Archive::Load);
    m_screen.Serialize(ar);
    // The events come back in their order; a name that differs means the
    // image was not read to that point, and that event keeps what it has.
    for (std::size_t i = 0; i < m_screen.m_Events.size() && i < m_marks.size(); ++i) {
        CBWEvent &event = *m_screen.m_Events[i];
        if (event.m_name != m_marks[i].name)
            continue;
        event.m_bookmarks = m_marks[i].bookmarks;
        event.m_caretLine = m_marks[i].caretLine;
        event.m_caretColumn = m_marks[i].caretColumn;
    }
    return ar.ok();
}

StyleBackup::StyleBackup(const CStyleData &style)
{
    Archive ar(m_image, Archive::Store);
    // Serialize serves both directions and so is not const, hence the cast.
    const_cast<CStyleData &>(style).Serialize(ar);
}

bool StyleBackup::RestoreInto(CStyleData &style)
{
    m_image.seekToBegin();
    // Reading into a local style leaves the caller's untouched if the archive fails.
    CStyleData restored;
    restored.SetDefaults();
    Archive ar(m_image, Archive::Load);
    restored.Serialize(ar);
    if (!ar.ok())
        return false;
    style = restored;
    return true;
}

} // namespace pm
