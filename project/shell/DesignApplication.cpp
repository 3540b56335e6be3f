#include "project/shell/DesignApplication.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace pm {

HeadlessApplication::HeadlessApplication(std::string profilePath)
    : m_profile(std::move(profilePath))
{
    (void)m_profile.load();
}

void HeadlessApplication::AddToRecentFileList(std::string_view path)
{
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

namespace {

std::string recentFileKey(std::size_t index)
{
    return "File" + std::to_string(index + 1);
}

} // namespace

void HeadlessApplication::LoadRecentFileList()
{
    m_recentFiles.clear();
    for (std::size_t i = 0; i < kRecentFiles; ++i) {
        std::string path = m_profile.GetProfileString("Recent File List", recentFileKey(i));
        if (!path.empty() && std::find(m_recentFiles.begin(), m_recentFiles.end(), path)
                                 == m_recentFiles.end())
            m_recentFiles.push_back(std::move(path));
    }
}

void HeadlessApplication::SaveRecentFileList()
{
    for (std::size_t i = 0; i < m_recentFiles.size() && i < kRecentFiles; ++i)
        m_profile.WriteProfileString("Recent File List", recentFileKey(i), m_recentFiles[i]);
}

} // namespace pm
