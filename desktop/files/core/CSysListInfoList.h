#pragma once

#include "platform/Paths.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The desktop's small icons of the files in a list, cached by extension (and
// by path for folders), so that a list of many files asks the desktop once per
// kind of file. Programs and icon files are asked every time: each can carry
// an icon of its own.
class CSysListInfoList
{
public:
    // Asks the desktop for the icon of an existing file or folder (a native
    // path) and gives its index in the list's image list, or -1. An empty path
    // asks for the icon of a file of no known kind.
    using IconQuery = std::function<int(const std::string &nativePath, bool folder)>;

    struct CSysListInfo
    {
        std::string m_Key;
        int m_nIconIndex = 0;
    };

    explicit CSysListInfoList(IconQuery query) : m_query(std::move(query)) {}

    // The file whose icon stands for a file that cannot be found: the system
    // folder's "kernel32.dll".
    void SetFallbackFile(pm::HostPath path) { m_fallbackFile = std::move(path); }

    // The icon of the file (or, with `folder`, the folder) at `path` with the
    // extension `extension`.
    int GetIconIndex(const pm::HostPath &path, std::string_view extension, bool folder);
    // The index cached for the key, ignoring case; -1 when none.
    int FindIconIndex(std::string_view key) const;
    bool HasEntry(std::string_view key) const { return FindIconIndex(key) >= 0; }

    // An extension without its leading dots, or a folder path with one
    // separator at its end.
    static std::string KeyOf(std::string_view path, std::string_view extension, bool folder);
    // "exe" and "ico" are never cached.
    static bool IsCached(std::string_view key);

    const std::vector<CSysListInfo> &Entries() const { return m_entries; }

private:
    int fallbackIndex();

    IconQuery m_query;
    pm::HostPath m_fallbackFile;
    std::vector<CSysListInfo> m_entries;
    int m_unknownKindIndex = -1;
};
