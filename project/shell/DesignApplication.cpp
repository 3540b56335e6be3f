/*
 * Answers the application's operations in memory, loading the profile at construction and keeping
 * recent files and output lines for later inspection.
 */
#include "project/shell/DesignApplication.h"

#include <algorithm>
#include <cstdio>

namespace pm {

HeadlessApplication::HeadlessApplication(std::string profilePath)
    : m_profile(std::move(profilePath))
{
    (void)m_profile.load();
}

void HeadlessApplication::AddToRecentFileList(std::string_view path)
{
    // Dropping the old entry first moves a repeated path to the front: with A, B, C, adding C
    // gives C, A, B.
    std::erase_if(m_recentFiles, [&](const std::string &p) { return p == path; });
    m_recentFiles.insert(m_recentFiles.begin(), std::string(path));
    if (m_recentFiles.size() > kRecentFiles)
        m_recentFiles.resize(kRecentFiles);
}

void HeadlessApplication::WriteUnattendedLine(std::string_view line)
{
    m_unattendedLines.emplace_back(line);
    if (m_standardOutput) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputs("\r\n", stdout);
        std::fflush(stdout);
    }
}

} // namespace pm
