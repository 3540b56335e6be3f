/*
 * Keeps the list of filters and moves it between memory and an XML file. Loading replaces the list
 * only once the file has proved usable, and saving builds the whole document before writing it.
 * Both share the remembered path, which a save without a path falls back on.
 */
#include "project/files/CPMRFilterManager.h"

#include "foundation/text/CaseFold.h"
#include "foundation/xml/XmlDocument.h"
#include "platform/HostFile.h"

#include <algorithm>
#include <unordered_set>

// The list keeps ownership; the pointer dies when DeleteAll or a successful load clears it.
CPMRFilesFilter *CPMRFilterManager::FindFilter(std::string_view name) const
{
    const auto found = std::find_if(m_filters.begin(), m_filters.end(), [&](const auto &filter) {
        return pm::equalsNoCase(filter->m_Name, name);
    });
    return found == m_filters.end() ? nullptr : found->get();
}

void CPMRFilterManager::DeleteAll()
{
    m_filters.clear();
}

int CPMRFilterManager::LoadFromFile(std::string_view hostPath)
{
    CXmlDocument doc;
    if (hostPath.empty() || !doc.LoadFile(pm::HostPath::fromNative(hostPath)))
        return 0;
    doc.RewindDocument();
    if (!doc.FindNextElement("PMRListFilters"))
        return 0;
    DeleteAll();
    m_filePath = std::string(hostPath);
    // The names taken so far, in the one case form: a file of many thousand
    // filters loads in one look-up per filter.
    std::unordered_set<std::string> names;
    while (doc.FindNextChildElement("Filter")) {
        auto filter = std::make_unique<CPMRFilesFilter>();
        // The set compares upper-case names, so after "Big" a later "BIG" is dropped.
        if (filter->ReadXml(doc) && names.insert(pm::toUpperCase(filter->m_Name)).second)
            m_filters.push_back(std::move(filter));
    }
    return 1;
}

int CPMRFilterManager::LoadUserFilters(std::string_view userFile, std::string_view defaultFile)
{
    if (LoadFromFile(userFile))
        return 1;
    const int loaded = LoadFromFile(defaultFile);
    // Must follow the load, which on success has just remembered the default file's path.
    m_filePath = std::string(userFile);
    return loaded;
}

int CPMRFilterManager::SaveToFile(std::string_view hostPath)
{
    // The new path is remembered before writing, so it stays even when the save fails.
    if (!hostPath.empty())
        m_filePath = std::string(hostPath);
    if (m_filePath.empty())
        return 0;
    CXmlDocument doc;
    if (!doc.AddElementEx("PMRListFilters"))
        return 0;
    for (const auto &filter : m_filters) {
        if (!filter->WriteXml(doc))
            return 0;
    }
    // Through the save helper: a failed save leaves the previous file whole.
    return doc.SaveFile(pm::HostPath::fromNative(m_filePath)) ? 1 : 0;
}
