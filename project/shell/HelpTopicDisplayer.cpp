#include "project/shell/HelpTopicDisplayer.h"

#include "foundation/files/PathFunctions.h"
#include "platform/HostFile.h"

#include <filesystem>

bool CPMRHelpTopicDisplayer::LoadTopicMap(std::string_view topicMapFile,
                                          std::string_view helpFileName,
                                          std::string_view helpFilePath)
{
    m_topicMapFile = topicMapFile;
    m_helpFile = std::string(helpFilePath);
    if (!m_helpFile.empty() && m_helpFile.back() != '\\' && m_helpFile.back() != '/')
        m_helpFile += '\\';
    m_helpFile += helpFileName;
    std::error_code ec;
    return std::filesystem::is_regular_file(pm::toNativePath(topicMapFile), ec);
}

void CPMRHelpTopicDisplayer::ShowTopic(std::string_view key)
{
    m_shown.emplace_back(key);
}
