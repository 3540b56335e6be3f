#include "project/files/MissingFilesRepair.h"

#include "platform/HostFile.h"
#include "platform/PathNames.h"

#include <algorithm>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace pm {

MissingFilesRepair::MissingFilesRepair(std::vector<CSetupFileData *> &missing,
                                       ReadFileInfo readFileInfo)
    : m_missing(missing), m_readFileInfo(std::move(readFileInfo))
{
}

std::vector<std::string> MissingFilesRepair::ListedNames() const
{
    std::vector<std::string> names;
    for (const CSetupFileData *entry : m_missing) {
        if (entry)
            names.push_back(entry->m_FileName);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string MissingFilesRepair::StartFolder()
{
    if (const char *home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd *entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/";
}

std::string MissingFilesRepair::LocateFilter(std::string_view fileName)
{
    return std::string(fileName) + "|" + std::string(fileName) + "||";
}

int MissingFilesRepair::RepairFrom(const std::string &folder, std::vector<std::string> *notUpdated)
{
    const std::string base = withoutTrailingSeparators(folder, PathStyle::Host);
    int repaired = 0;
    for (auto it = m_missing.begin(); it != m_missing.end();) {
        CSetupFileData *entry = *it;
        if (!entry || entry->m_FileName.empty()) {
            ++it;
            continue;
        }
        const std::string path = base + "/" + entry->m_FileName;
        if (!pathExists(toNativePath(path))) {
            ++it;
            continue;
        }
        entry->m_Source = base + "/";
        entry->m_FullName = path;
        if (m_readFileInfo && !m_readFileInfo(*entry) && notUpdated)
            notUpdated->push_back(entry->m_FileName);
        it = m_missing.erase(it);
        ++repaired;
    }
    return repaired;
}

int MissingFilesRepair::RepairFromChosenFile(const std::string &path,
                                             std::vector<std::string> *notUpdated)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return 0;
    return RepairFrom(slash == 0 ? std::string("/") : path.substr(0, slash), notUpdated);
}

std::string MissingFilesRepair::RemoveQuestion() const
{
    std::string text = "These files could not be found:\n\n";
    for (const std::string &name : ListedNames())
        text += name + "\n";
    text += "\nRemove them from the project?";
    return text;
}

void MissingFilesRepair::Close(bool removeConfirmed)
{
    if (!removeConfirmed)
        m_missing.clear();
}

} // namespace pm
