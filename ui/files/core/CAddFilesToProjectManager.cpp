/*
 * Proposes a destination and a runtime folder for files being added, following what the project
 * already does with their source folder. Initialize learns one record per source folder from the
 * list's entries. QueryAddFile then answers from that record or derives a new one, and remembers
 * the file, so later queries depend on earlier ones. RemoveFile takes a remembered name out again.
 */
#include "ui/files/core/CAddFilesToProjectManager.h"

#include "foundation/text/CaseFold.h"
#include "project/storage/DocumentPaths.h"

#include <algorithm>

// Keeps at least one character: "/src/docs//" becomes "/src/docs", while "/" stays. Learned and
// queried folders both pass through here, so a trailing slash does not split one folder into two
// records.
std::string withoutTrailingSlashes(std::string_view folder)
{
    std::string result(folder);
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

void CAddFilesToProjectManager::Initialize(const CSetupFileDataList *list)
{
    m_folders.clear();
    if (list == nullptr)
        return;
    // Must come before the loop, since LearnEntry expands these constants in each entry's folder
    // and file name.
    m_project.RefillDesignTimeConstants();
    for (const auto &entry : *list)
        LearnEntry(*entry);
}

// The returned pointer stays valid while records are added, because the list holds them by
// unique_ptr; Initialize ends its life.
CAFTPData *CAddFilesToProjectManager::FindFolder(std::string_view folder) const
{
    for (const auto &data : m_folders) {
        if (pm::equalsNoCase(data->m_SourceFolder, folder))
            return data.get();
    }
    return nullptr;
}

std::string CAddFilesToProjectManager::GetSourceFolder(const CSetupFileData &entry) const
{
    return withoutTrailingSlashes(m_project.ExpandDesignTimeConstants(entry.m_Source));
}

bool CAddFilesToProjectManager::ContainsName(const CAFTPData &data, std::string_view name)
{
    return std::any_of(data.m_Names.begin(), data.m_Names.end(),
                       [name](const std::string &known) { return pm::equalsNoCase(known, name); });
}

void CAddFilesToProjectManager::AddName(CAFTPData &data, std::string_view name)
{
    if (!ContainsName(data, name))
        data.m_Names.emplace_back(name);
}

void CAddFilesToProjectManager::LearnEntry(const CSetupFileData &entry)
{
    const std::string folder = GetSourceFolder(entry);
    CAFTPData *data = FindFolder(folder);
    if (data == nullptr) {
        m_folders.push_back(std::make_unique<CAFTPData>());
        data = m_folders.back().get();
        data->m_SourceFolder = folder;
    }
    const std::string name = m_project.ExpandDesignTimeConstants(entry.m_FileName);
    // Each new name overwrites the folder's targets, so the last one decides. If a.txt goes to
    // "%AppFolder%" and then b.txt to "%AppFolder%\Docs", further files from that folder are
    // offered "%AppFolder%\Docs". A repeated name changes nothing.
    if (!ContainsName(*data, name)) {
        data->m_Names.push_back(name);
        data->m_Destination = entry.m_Dest;
        data->m_RuntimeFolder = entry.m_RTSource;
    }
}

// Returns 1 when the folder's record already holds the name, else 0. With 1, or for a path without
// any separator, both output strings stay untouched.
int CAddFilesToProjectManager::QueryAddFile(std::string_view path, std::string &destination,
                                            std::string &runtimeFolder)
{
    const std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string_view::npos)
        return 0;
    const std::string folder = withoutTrailingSlashes(path.substr(0, slash));
    const std::string_view name = path.substr(slash + 1);
    if (CAFTPData *data = FindFolder(folder)) {
        if (ContainsName(*data, name))
            return 1;
        destination = data->m_Destination;
        runtimeFolder = data->m_RuntimeFolder;
        // Remembered at once, so asking for the same path a second time returns 1.
        AddName(*data, name);
        return 0;
    }
    auto data = std::make_unique<CAFTPData>();
    data->m_SourceFolder = folder;
    data->m_Names.emplace_back(name);
    // An unknown folder gets its targets from its location: a Windows or system folder maps to its
    // own variable, any other is expressed through the base folder of the list in use.
    if (m_project.IsInWindowsOrSystemFolder(folder)) {
        data->m_Destination = toTargetSeparators(m_project.MapToFolderVariable(folder));
    } else {
        data->m_Destination = toTargetSeparators(ReplaceFolderWithVariable(
            folder, m_project.GetBaseFolder(!m_archive), "%AppFolder%", pm::PathStyle::Host));
    }
    data->m_RuntimeFolder =
        m_archive ? std::string("Archive")
                  : toTargetSeparators(ReplaceFolderWithVariable(
                        folder, m_project.GetBaseFolder(true), "%SourceDrive%",
                        pm::PathStyle::Host));
    // Copied out before the move below, which leaves `data` null.
    destination = data->m_Destination;
    runtimeFolder = data->m_RuntimeFolder;
    m_folders.push_back(std::move(data));
    return 0;
}

// Only the name goes. The folder's record and targets stay, so the next file from there gets the
// same proposal.
void CAddFilesToProjectManager::RemoveFile(std::string_view folder, std::string_view name)
{
    CAFTPData *data = FindFolder(withoutTrailingSlashes(folder));
    if (data == nullptr)
        return;
    const auto it = std::find_if(data->m_Names.begin(), data->m_Names.end(),
                                 [name](const std::string &known) {
                                     return pm::equalsNoCase(known, name);
                                 });
    // Erasing one match is enough, as names enter a record only after a ContainsName check or as
    // its first name.
    if (it != data->m_Names.end())
        data->m_Names.erase(it);
}
