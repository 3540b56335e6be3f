/*
 * Loads the installed languages from an XML map file into m_maps, pairs them with the messages
 * files found in a folder, and looks one up by its language ids. LoadMapFile has to come first,
 * because LocateMessageFiles only fills in m_msgFile of maps already held. A later successful load
 * replaces every map, so the paths found before are gone and pointers returned by FindMap no
 * longer hold.
 */
#include "project/screens/languages/CPMRLanguageMapManager.h"

#include "project/screens/languages/CPMRLanguageFile.h"

#include "foundation/files/CFileInfoArray.h"
#include "foundation/xml/XmlDocument.h"
#include "platform/HostFile.h"
#include "platform/Paths.h"

#include <sys/stat.h>

bool CPMRLanguageMapManager::LoadMapFile(std::string_view path, pm::Status *reason)
{
    pm::Status unasked;
    pm::Status &why = reason ? *reason : unasked;
    why = pm::Status::success();
    // The data folder's map file, under its name as it stands.
    const pm::HostPath file = pm::HostPath::fromNative(path);
    CXmlDocument doc;
    if (!doc.LoadFile(file)) {
        m_lastError = pm::pathExists(file) ? "Invalid XML file" : "File not found";
        why = pm::xmlLoadStatus(doc, path);
        return false;
    }
    if (!doc.FindNextElement()
        || doc.GetElementNameAt(doc.GetCurrentPosition()) != "PMR70LanguageMap") {
        m_lastError = "Invalid language map file";
        why = pm::xmlNotTheDocument(path, "PMR70LanguageMap");
        return false;
    }
    // The old maps go only after the root element is accepted, so a failed load leaves them in
    // place.
    m_maps.clear();
    // ReadXml leaves the cursor on the same child whether it succeeds or fails, so a skipped
    // language does not upset the walk.
    while (doc.FindNextChildElement("Language")) {
        auto map = std::make_unique<CPMRLanguageMap>();
        if (map->ReadXml(doc))
            m_maps.push_back(std::move(map));
    }
    return true;
}

void CPMRLanguageMapManager::LocateMessageFiles(std::string_view folder)
{
    // An empty folder name stands for the root, as a bare "/" would.
    const pm::HostPath base = pm::HostPath::fromNative(folder.empty() ? std::string_view("/") : folder).normalised();
    // One reached through another user's link is scanned for the scan to
    // tell the refusal.
    struct stat info {};
    if (const pm::Status looked = pm::lookAtFile(base, info);
        !(looked.ok() && S_ISDIR(info.st_mode)) && !pm::isRefusedLink(looked))
        return;
    CFileInfoArray files;
    files.SetNoPump(true);
    files.AddDir(base, "*.xml", false, CFileInfoArray::SortNone, false);
    files.TellUnreadFolders();
    for (const CFileInfo &info : files) {
        CPMRLanguageFile file;
        if (!LoadLanguageFileXml(info.GetFilePath(), &file))
            continue;
        for (const auto &map : m_maps) {
            // The installed map comes first, so its ids must all be in the file: a map with {1, 2}
            // takes a file with {1, 2, 3} but not one with {1}. The break gives a file to the
            // first matching map only.
            if (LanguageMapsMatch(map.get(), &file.m_map)) {
                map->m_msgFile = info.GetFilePath();
                break;
            }
        }
    }
}

CPMRLanguageMap *CPMRLanguageMapManager::FindMap(int primary,
                                                 const CSecondaryIds &secondary) const
{
    for (const auto &map : m_maps) {
        if (map->m_primary == primary && ContainsSecondaryIds(map->m_secondary, secondary))
            return map.get();
    }
    return nullptr;
}
