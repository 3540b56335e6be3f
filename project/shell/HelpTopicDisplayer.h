#pragma once

#include <string>
#include <string_view>
#include <vector>

// Context help by topic key ("SETUP_FILE", "CONSTANTS", ...). The document
// holds the one displayer; the desktop program shows the topic's page, a run
// without windows only remembers what was asked.
class CPMRHelpTopicDisplayer
{
public:
    virtual ~CPMRHelpTopicDisplayer() = default;

    // Remembers the topic map and the help file; false when the map is missing.
    virtual bool LoadTopicMap(std::string_view topicMapFile, std::string_view helpFileName,
                              std::string_view helpFilePath);
    virtual void ShowTopic(std::string_view key);

    const std::string &TopicMapFile() const { return m_topicMapFile; }
    const std::string &HelpFile() const { return m_helpFile; }
    // The keys asked for, oldest first (what a run without windows shows).
    const std::vector<std::string> &ShownTopics() const { return m_shown; }

private:
    std::string m_topicMapFile;
    std::string m_helpFile;
    std::vector<std::string> m_shown;
};
