/*
 * Keeps a screen or style as an archive image in memory, written on construction and read back to
 * undo later edits. Each restore rewinds the image first, so it can be repeated.
 */
#include "screens/properties/core/ScreenBackup.h"

#include "platform/Archive.h"
#include "screens/model/drawing/CStyleData.h"
#include "screens/model/screens/CPMRScreenBase.h"

namespace pm {

ScreenBackup::ScreenBackup(CPMRScreenBase &screen) : m_screen(screen)
{
    Archive ar(m_image, Archive::Store);
    m_screen.Serialize(ar);
}

bool ScreenBackup::Restore()
{
    m_screen.Clear();
    m_image.seekToBegin();
    Archive ar(m_image, Archive::Load);
    m_screen.Serialize(ar);
    return ar.ok();
}

StyleBackup::StyleBackup(const CStyleData &style)
{
    Archive ar(m_image, Archive::Store);
    // Serialize is not const because it also loads; this archive only stores.
    const_cast<CStyleData &>(style).Serialize(ar);
}

bool StyleBackup::RestoreInto(CStyleData &style)
{
    m_image.seekToBegin();
    // Loaded into a temporary, so a failed read leaves the caller's style as it was.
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
