/*
 * Reads a map of topic keys to help pages from XML and shows the page for a key through the
 * current help viewer. LoadTopicMap has to run first, because it sets the help file path that both
 * show methods pass on. ShowTopic finds the key with FindTopic and hands its page to
 * ShowTopicPath.
 */
#include "project/shell/HelpTopicDisplayer.h"

#include "project/shell/HelpViewer.h"

#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/HostFile.h"
#include "platform/PathReads.h"
#include "platform/UserInteraction.h"


namespace {

// The result is always false, so a caller can report and leave in one statement.
bool refuseMap(std::string_view text)
{
    pm::userInteraction().showMessage(text, "Error", pm::MessageIcon::Warning);
    return false;
}

} // namespace

bool CPMRHelpTopicDisplayer::LoadTopicMap(std::string_view topicMapFile,
                                          std::string_view helpFileName,
                                          std::string_view helpFilePath)
{
    // Cleared before any check, so a failed load keeps no topics from an earlier map; the file
    // names are replaced even then.
    m_Topics.clear();
    m_HelpFileName = helpFileName;
    m_HelpFilePath = helpFilePath;
    m_topicMapFile = topicMapFile;

    if (topicMapFile.empty())
        return refuseMap("Help topic ID filename is empty");
    // The data folder's map file, under its name as it stands.
    const pm::HostPath file = pm::HostPath::fromNative(topicMapFile);
    const std::string &path = file.native();
    if (pm::Status looked; !pm::isRegularFile(file, &looked))
        return refuseMap("Help topic ID file does not exist: " + path + pm::refusedLinkNote(looked));
    CXmlDocument doc;
    if (!doc.LoadFile(file))
        return refuseMap("Invalid XML file: " + path);
    doc.RewindDocument();
    if (!doc.FindNextElement("PMR7TopicIDMap"))
        return refuseMap("Invalid help topic ID file: " + path);

    while (doc.FindNextChildElement("Topic")) {
        CPMRHelpTopicID topic;
        if (doc.EnterElement()) {
            ReadXmlString(doc, "ID", topic.m_ID);
            ReadXmlString(doc, "Path", topic.m_Path);
            doc.LeaveElement();
        }
        // Added even when the element could not be entered; key and path are then empty, and
        // looking up an empty key finds it.
        m_Topics.push_back(std::move(topic));
    }
    return true;
}

const CPMRHelpTopicID *CPMRHelpTopicDisplayer::FindTopic(std::string_view key) const
{
    for (const CPMRHelpTopicID &topic : m_Topics) {
        if (topic.m_ID == key)
            return &topic;
    }
    return nullptr;
}

bool CPMRHelpTopicDisplayer::ShowTopic(std::string_view key)
{
    // Recorded before the lookup, so keys without a page are listed as well.
    m_shown.emplace_back(key);
    const CPMRHelpTopicID *topic = FindTopic(key);
    if (topic && ShowTopicPath(topic->m_Path))
        return true;
    pm::helpViewer().ShowHelpMessage(m_HelpFilePath, pm::kNoHelpForTopic);
    return false;
}

bool CPMRHelpTopicDisplayer::ShowTopicPath(std::string_view pagePath)
{
    return pm::helpViewer().ShowHelpPage(m_HelpFilePath, pagePath);
}
