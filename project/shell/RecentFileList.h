#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

class SettingsProfile;

// The recently used project files, newest first, as the profile keeps them
// under "Recent File List" ("File1" ... "File16"). Reading stops at the first
// empty entry; no path is listed twice.
class RecentFileList
{
public:
    static constexpr std::size_t kSize = 16;

    explicit RecentFileList(SettingsProfile &profile) : m_profile(profile) {}

    // Reads the list from the profile.
    void Load();
    // Puts the path first and writes the list: an entry of the same path, or
    // one that leads to the same file through the author's links, gives way.
    // False when the list was already so.
    bool Add(std::string_view path);
    // Removes the entry and writes the list; false for an index outside it.
    bool Remove(std::size_t index);

    std::size_t GetCount() const { return m_paths.size(); }
    // "" for an index outside the list.
    std::string Get(std::size_t index) const
    {
        return index < m_paths.size() ? m_paths[index] : std::string();
    }
    const std::vector<std::string> &Paths() const { return m_paths; }

    // The profile's entries that still name a file on disk, in order; entries
    // after the first empty one are not read.
    static std::vector<std::string> ExistingFiles(const SettingsProfile &profile);

private:
    void save();

    SettingsProfile &m_profile;
    std::vector<std::string> m_paths;
};

} // namespace pm
