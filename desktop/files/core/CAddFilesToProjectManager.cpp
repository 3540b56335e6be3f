/*
 * Keeps one record per source folder, holding the file names a list already has there and the
 * destination and runtime folder a new file from it receives. Initialize empties this memory and
 * learns a list, QueryAddFile then answers for one path at a time and records each new name, and
 * RemoveFile takes a name back out. The records are owned by m_folders, while m_byFolder points
 * into them under a folded key, so both are filled and cleared together.
 */
#include "desktop/files/core/CAddFilesToProjectManager.h"

#include "foundation/text/CaseFold.h"
#include "project/storage/DocumentPaths.h"

#include <algorithm>

std::string withoutTrailingSlashes(std::string_view folder)
{
    std::string result(folder);
    // The size test leaves the last character alone, so "/" stays "/" while "C:\data\\" becomes
    // "C:\data".
    while (result.size() > 1 && (result.back() == '/' || result.back() == '\\'))
        result.pop_back();
    return result;
}

std::string toTargetSeparators(std::string_view path)
{
    std::string result(path);
    std::replace(result.begin(), result.end(), '/', '\\');
    return result;
}

namespace {

// A folder as the memory finds it: either separator, any case. A folder the
// project stores in its Windows form ("#PROJECTFILEDIR#\files") is the same
// folder as the path of a file chosen in it.
std::string folderKey(std::string_view folder)
{
    std::string key(folder);
    std::replace(key.begin(), key.end(), '\\', '/');
    return pm::toUpperCase(key);
}

} // namespace

void CAddFilesToProjectManager::Initialize(const CSetupFileDataList *list)
{
    m_folders.clear();
    m_byFolder.clear();
    if (list == nullptr)
        return;
    m_project.RefillDesignTimeConstants();
    // Only a first guess at the number of folders: 80 entries reserve room for 11, and the map
    // still grows when there are more.
    m_byFolder.reserve(list->size() / 8 + 1);
    for (const auto &entry : *list)
        LearnEntry(*entry);
}

CAFTPData *CAddFilesToProjectManager::FindFolder(std::string_view folder) const
{
    const auto found = m_byFolder.find(folderKey(folder));
    return found == m_byFolder.end() ? nullptr : found->second;
}

CAFTPData &CAddFilesToProjectManager::AddFolder(std::string folder)
{
    auto data = std::make_unique<CAFTPData>();
    data->m_SourceFolder = std::move(folder);
    CAFTPData &added = *data;
    // The key is read from the record because `folder` has been moved from. The stored pointer
    // stays valid as m_folders grows, since only the unique_ptr moves and not the record.
    m_byFolder.emplace(folderKey(added.m_SourceFolder), &added);
    m_folders.push_back(std::move(data));
    return added;
}

std::string CAddFilesToProjectManager::GetSourceFolder(const CSetupFileData &entry) const
{
    // Trimmed after expanding, because a constant's value may itself end in a separator;
    // QueryAddFile trims its folder likewise, so both reach the same key.
    return withoutTrailingSlashes(m_project.ExpandDesignTimeConstants(entry.m_Source));
}

void CAddFilesToProjectManager::LearnEntry(const CSetupFileData &entry)
{
    std::string folder = GetSourceFolder(entry);
    CAFTPData *data = FindFolder(folder);
    if (data == nullptr)
        data = &AddFolder(std::move(folder));
    const std::string name = m_project.ExpandDesignTimeConstants(entry.m_FileName);
    // Each new name overwrites the folder's destination, so the last distinct file in the list
    // decides where the next one goes. A repeated name changes nothing.
    if (data->m_Names.insert(pm::toUpperCase(name)).second) {
        data->m_Destination = entry.m_Dest;
        data->m_RuntimeFolder = entry.m_RTSource;
    }
}

int CAddFilesToProjectManager::QueryAddFile(std::string_view path, std::string &destination,
                                            std::string &runtimeFolder)
{
    const std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string_view::npos)
        return 0;
    std::string folder = withoutTrailingSlashes(path.substr(0, slash));
    std::string name = pm::toUpperCase(path.substr(slash + 1));
    if (CAFTPData *data = FindFolder(folder)) {
        // The insertion tests and records in one step, so asking twice for the same new path gives
        // 0 and then 1.
        if (!data->m_Names.insert(std::move(name)).second)
            return 1;
        destination = data->m_Destination;
        runtimeFolder = data->m_RuntimeFolder;
        return 0;
    }
    std::string destinationOfFolder;
    if (m_project.IsInWindowsOrSystemFolder(folder)) {
        destinationOfFolder = toTargetSeparators(m_project.MapToFolderVariable(folder));
    } else {
        destinationOfFolder = toTargetSeparators(ReplaceFolderWithVariable(
            pm::HostPath::fromNative(folder), pm::HostPath::fromNative(m_project.GetBaseFolder(!m_archive)),
            "%AppFolder%"));
    }
    std::string runtimeOfFolder =
        m_archive ? std::string("Archive")
                  : toTargetSeparators(ReplaceFolderWithVariable(
                        pm::HostPath::fromNative(folder),
                        pm::HostPath::fromNative(m_project.GetBaseFolder(true)), "%SourceDrive%"));
    // Both folder texts must be worked out before this call, which moves `folder` away. Storing
    // them in the record gives later files from this folder the same answer.
    CAFTPData &data = AddFolder(std::move(folder));
    data.m_Names.insert(std::move(name));
    data.m_Destination = std::move(destinationOfFolder);
    data.m_RuntimeFolder = std::move(runtimeOfFolder);
    destination = data.m_Destination;
    runtimeFolder = data.m_RuntimeFolder;
    return 0;
}

void CAddFilesToProjectManager::RemoveFile(std::string_view folder, std::string_view name)
{
    // An unknown folder is ignored. A known one keeps its record even when its last name goes, so
    // its destination still serves the next file.
    if (CAFTPData *data = FindFolder(withoutTrailingSlashes(folder)))
        data->m_Names.erase(pm::toUpperCase(name));
}
