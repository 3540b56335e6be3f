/*
 * Finds the icon index for a file or folder by turning it into a key, searching the cached
 * entries, and asking m_query only when the key is not there. Whatever cannot be found or answered
 * goes to fallbackIndex, which has its own cached answers and gives 0 as a last resort.
 */
#include "desktop/files/core/CSysListInfoList.h"

#include "foundation/text/CaseFold.h"
#include "platform/HostFile.h"

namespace {

bool anythingAt(const pm::HostPath &path)
{
    return pm::pathExists(path);
}

bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

} // namespace

std::string CSysListInfoList::KeyOf(std::string_view path, std::string_view extension, bool folder)
{
    std::string key;
    if (folder) {
        while (!path.empty() && isSeparator(path.back()))
            path.remove_suffix(1);
        key = std::string(path) + "\\";
    } else {
        key = extension;
    }
    // ".txt" becomes "txt". No extension, or one of dots alone, gives the empty key, which is
    // cached like any other.
    const std::size_t dots = key.find_first_not_of('.');
    key.erase(0, dots == std::string::npos ? key.size() : dots);
    return key;
}

bool CSysListInfoList::IsCached(std::string_view key)
{
    return !pm::equalsNoCase(key, "exe") && !pm::equalsNoCase(key, "ico");
}

int CSysListInfoList::FindIconIndex(std::string_view key) const
{
    for (const CSysListInfo &entry : m_entries) {
        if (pm::equalsNoCase(entry.m_Key, key))
            return entry.m_nIconIndex;
    }
    return -1;
}

int CSysListInfoList::GetIconIndex(const pm::HostPath &path, std::string_view extension,
                                   bool folder)
{
    const std::string key = KeyOf(path.native(), extension, folder);
    // The cache is asked before the disk, so a missing file still gets its kind's icon once that
    // kind is known.
    if (const int cached = FindIconIndex(key); cached >= 0)
        return cached;
    if (!anythingAt(path))
        return fallbackIndex();
    const int index = m_query(path.native(), folder);
    // A failed query is not cached, so the next file of this kind asks again.
    if (index < 0)
        return fallbackIndex();
    if (IsCached(key))
        m_entries.push_back({key, index});
    return index;
}

// Asks for the stand-in file once and never through GetIconIndex again, so a
// system folder without it cannot send the lookup round in circles.
int CSysListInfoList::fallbackIndex()
{
    // This is the same entry that GetIconIndex adds for a real "dll" file, so whichever comes
    // first serves both.
    if (const int dll = FindIconIndex("dll"); dll >= 0)
        return dll;
    if (anythingAt(m_fallbackFile)) {
        const int index = m_query(m_fallbackFile.native(), false);
        if (index >= 0) {
            m_entries.push_back({"dll", index});
            return index;
        }
    }
    // Kept outside m_entries because it belongs to no key; while it is negative, each call tries
    // again.
    if (m_unknownKindIndex < 0)
        m_unknownKindIndex = m_query(std::string(), false);
    return m_unknownKindIndex < 0 ? 0 : m_unknownKindIndex;
}
