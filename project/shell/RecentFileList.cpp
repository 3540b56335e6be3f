#include "project/shell/RecentFileList.h"

#include "foundation/files/SettingsProfile.h"
#include "platform/HostFile.h"
#include "platform/PathReads.h"

#include <algorithm>

namespace pm {

namespace {

constexpr std::string_view kSection = "Recent File List";

std::string entryKey(std::size_t index)
{
    return "File" + std::to_string(index + 1);
}

std::vector<std::string> readEntries(const SettingsProfile &profile, std::size_t limit)
{
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < limit; ++i) {
        std::string path = profile.GetProfileString(kSection, entryKey(i), "");
        if (path.empty())
            break;
        paths.push_back(std::move(path));
    }
    return paths;
}

// The path of the file an entry leads to, the author's own links followed;
// empty when nothing is reached there (a missing file, another user's link).
HostPath reachedFile(std::string_view path)
{
    HostPath reached;
    return reachedPath(HostPath::fromNative(path), reached).ok() ? reached : HostPath();
}

} // namespace

void RecentFileList::Load()
{
    m_paths.clear();
    for (std::string &path : readEntries(m_profile, kSize)) {
        if (std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end())
            m_paths.push_back(std::move(path));
    }
}

bool RecentFileList::Add(std::string_view path)
{
    if (path.empty())
        return false;
    // However the project was named when it was opened, the list holds it
    // once: an entry that leads to the same file through the author's links
    // gives way. An entry that reaches nothing stays as it is.
    const HostPath file = reachedFile(path);
    std::vector<std::string> paths{std::string(path)};
    for (const std::string &p : m_paths) {
        if (p != path && (file.empty() || reachedFile(p) != file))
            paths.push_back(p);
    }
    if (paths.size() > kSize)
        paths.resize(kSize);
    const bool changed = paths != m_paths;
    m_paths = std::move(paths);
    save();
    return changed;
}

bool RecentFileList::Remove(std::size_t index)
{
    if (index >= m_paths.size())
        return false;
    m_paths.erase(m_paths.begin() + static_cast<std::ptrdiff_t>(index));
    save();
    return true;
}

void RecentFileList::save()
{
    // Every key is written, the unused ones empty, so that an entry removed
    // from the middle does not come back from an older, longer list.
    for (std::size_t i = 0; i < kSize; ++i)
        (void)m_profile.WriteProfileString(kSection, entryKey(i), Get(i));
}

std::vector<std::string> RecentFileList::ExistingFiles(const SettingsProfile &profile)
{
    // The start-up dialog reads as far as the profile goes, not only 16.
    std::vector<std::string> existing;
    for (std::size_t i = 0;; ++i) {
        const std::string path = profile.GetProfileString(kSection, entryKey(i), "");
        if (path.empty())
            break;
        if (pathExists(HostPath::fromNative(path)))
            existing.push_back(path);
    }
    return existing;
}

} // namespace pm
