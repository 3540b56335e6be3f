/*
 * Looks for missing files in a folder the author picks and takes the entries it finds off the
 * caller's list. The list is shared by reference, so repairs and Close act on the caller's own
 * vector, while the entries stay the caller's. An exact name on disk wins over a match that
 * ignores letter case, and the paths are updated before the file information is read again.
 */
#include "project/files/MissingFilesRepair.h"

#include "foundation/text/CaseFold.h"
#include "platform/HostFile.h"
#include "platform/PathReads.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <pwd.h>
#include <unistd.h>

namespace pm {

// The vector is kept by reference and must outlive this object. An empty callback is allowed:
// RepairFrom then skips the re-reading.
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
    // As a sorted list box shows them: letter case ignored.
    std::stable_sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
        return compareNoCase(a, b) < 0;
    });
    return names;
}

std::string MissingFilesRepair::StartFolder()
{
    // An unset or empty HOME falls through to the account's own folder, and failing that to the
    // root.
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

namespace {

// The files of a folder by their names in capitals: Windows names a file
// without regard to letter case, and the entries carry Windows names.
std::map<std::string, std::string> filesByUpperName(const std::string &folder)
{
    std::map<std::string, std::string> files;
    std::vector<std::string> names;
    // A folder that cannot be listed gives an empty map. Of "Setup.exe" and "SETUP.EXE", which
    // share one key, emplace keeps the first listed.
    if (listRegularFiles(HostPath::fromNative(folder), names).ok())
        for (const std::string &name : names)
            files.emplace(toUpperCase(name), name);
    return files;
}

} // namespace

int MissingFilesRepair::RepairFrom(const HostPath &folder, std::vector<std::string> *notUpdated)
{
    // The folder the author picked: a "\\" in its name is part of it.
    const std::string base = folder.normalised().native();
    const std::map<std::string, std::string> files = filesByUpperName(base);
    int repaired = 0;
    for (auto it = m_missing.begin(); it != m_missing.end();) {
        CSetupFileData *entry = *it;
        // Null entries and those without a name stay in the list, since there is nothing to look
        // for.
        if (!entry || entry->m_FileName.empty()) {
            ++it;
            continue;
        }
        std::string path = base + "/" + entry->m_FileName;
        // For an entry "Readme.TXT" where the disk holds "readme.txt", this test fails on a
        // case-sensitive disk, and the key "README.TXT" then finds the real name.
        if (!isRegularFile(HostPath::fromNative(path))) {
            const auto found = files.find(toUpperCase(entry->m_FileName));
            if (found == files.end()) {
                ++it;
                continue;
            }
            path = base + "/" + found->second;
        }
        entry->m_Source = base + "/";
        entry->m_FullName = path;
        // The callback gets the entry with its new paths already set. When it fails, the entry is
        // still repaired and leaves the list.
        if (m_readFileInfo && !m_readFileInfo(*entry) && notUpdated)
            notUpdated->push_back(entry->m_FileName);
        // erase gives the next position, so the loop must not step forward here as well.
        it = m_missing.erase(it);
        ++repaired;
    }
    return repaired;
}

int MissingFilesRepair::RepairFromChosenFile(const HostPath &path,
                                             std::vector<std::string> *notUpdated)
{
    // A path without a folder part repairs nothing and gives 0.
    const HostPath folder = path.folder();
    return folder.empty() ? 0 : RepairFrom(folder, notUpdated);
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
    // On a confirmed removal the list is left alone, because it tells the caller which entries to
    // remove.
    if (!removeConfirmed)
        m_missing.clear();
}

} // namespace pm
