#include "project/shell/RecentFileList.h"

#include "foundation/files/SettingsProfile.h"
#include "platform/HostFile.h"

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

} // namespace

void RecentFileList::Load()
{
    m_paths.clear();
    for (std::string &path : readEntries(m_profile, kSize)) {
        if (std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end())
            m_paths.push_back(std::move(path));
    }
}

void RecentFileList::Add(std::string_view path)
{
    if (path.empty())
        return;
    std::erase_if(m_paths, [&](const std::string &p) { return p == path; });
    m_paths.insert(m_paths.begin(), std::string(path));
    if (m_paths.size() > kSize)
        m_paths.resize(kSize);
    save();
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
