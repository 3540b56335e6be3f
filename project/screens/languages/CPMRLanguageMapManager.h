#pragma once

#include "project/screens/languages/CPMRLanguageMap.h"

#include "platform/Status.h"

#include <string>
#include <string_view>

// The languages installed with the program: read from "language_map.xml" of
// the Languages folder, each with the messages file of that folder that
// speaks it.
class CPMRLanguageMapManager
{
public:
    CPMRLanguageMapManager() = default;
    CPMRLanguageMapManager(const CPMRLanguageMapManager &) = delete;
    CPMRLanguageMapManager &operator=(const CPMRLanguageMapManager &) = delete;

    // Reads the language map file ("PMR70LanguageMap", one "Language" per
    // language). On failure the installed languages stay as they were and the
    // last error is "File not found", "Invalid XML file" or "Invalid language
    // map file". Languages without "Name" or "Primary" are skipped.
    // `why`, when given, receives the reason: the file, the XML result text
    // and its byte offset (pm::xmlLoadStatus), or success.
    bool LoadMapFile(std::string_view path, pm::Status *why = nullptr);
    // Gives each installed language the messages file of `folder` (its *.xml
    // files directly inside, by name) whose language it matches; the last
    // matching file wins.
    void LocateMessageFiles(std::string_view folder);

    // The first installed language with this primary id that holds every
    // secondary id asked for (any, when none is asked for); null when none.
    // A language without secondary ids does not match a request that has some.
    CPMRLanguageMap *FindMap(int primary, const CSecondaryIds &secondary) const;

    const CPMRLanguageMapList &GetMaps() const { return m_maps; }
    CPMRLanguageMapList &GetMaps() { return m_maps; }
    const std::string &GetLastError() const { return m_lastError; }

private:
    CPMRLanguageMapList m_maps;
    std::string m_lastError;
};
