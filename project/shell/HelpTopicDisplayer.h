#pragma once

#include <string>
#include <string_view>
#include <vector>

// One entry of the help topic map: a topic key and the page it opens.
struct CPMRHelpTopicID
{
    // Compared exactly, case included.
    std::string m_ID;
    // The page inside the help file, as the map writes it.
    std::string m_Path;
};

// Context help by topic key ("SETUP_FILE", "CONSTANTS", ...). The document
// holds the one displayer and loads the topic map ("_help_map.xml") when it
// is made; a page is shown through the help viewer (project/shell/HelpViewer.h),
// which the desktop program replaces with its help window.
class CPMRHelpTopicDisplayer
{
public:
    virtual ~CPMRHelpTopicDisplayer() = default;

    // Reads the topic map; a missing, unreadable or foreign map is reported
    // in an "Error" message and leaves the map empty (false).
    bool LoadTopicMap(std::string_view topicMapFile, std::string_view helpFileName,
                      std::string_view helpFilePath);
    // Shows the page of the first entry with that key; false when no entry
    // has it or the page could not be shown, and the help viewer then shows
    // pm::kNoHelpForTopic in place of a page (no message box).
    bool ShowTopic(std::string_view key);
    // Shows a page by its path inside the help file.
    bool ShowTopicPath(std::string_view pagePath);
    // The first entry with that key, or none.
    const CPMRHelpTopicID *FindTopic(std::string_view key) const;

    const std::string &TopicMapFile() const { return m_topicMapFile; }
    const std::string &HelpFile() const { return m_HelpFilePath; }
    // The keys asked for, oldest first (what a run without windows shows).
    const std::vector<std::string> &ShownTopics() const { return m_shown; }

    // Entries in map order.
    std::vector<CPMRHelpTopicID> m_Topics;
    // The help file's name without folder ("pmrhelp.chm").
    std::string m_HelpFileName;
    // The help file's full path.
    std::string m_HelpFilePath;

private:
    std::string m_topicMapFile;
    std::vector<std::string> m_shown;
};
