/*
 * Reads named constants from XML into a table and answers lookups in either direction by scanning
 * it in document order. Text and file loading both end in the overload that takes a parsed
 * document, which replaces the table's contents. Shared keeps one table for the whole process.
 */
#include "project/screens/controls/ControlConstants.h"

#include "foundation/files/CDirectoryManager.h"
#include "foundation/text/CrtNumbers.h"
#include "foundation/xml/XmlDocument.h"
#include "platform/HostFile.h"

namespace pm {

bool ControlConstants::LoadXml(std::string_view xmlText)
{
    CXmlDocument doc;
    if (!doc.SetDocument(xmlText)) {
        m_entries.clear();
        return false;
    }
    return LoadXml(doc);
}

bool ControlConstants::LoadXml(CXmlDocument &doc)
{
    m_entries.clear();
    doc.RewindDocument();
    if (!doc.FindNextElement("Constants"))
        return false;
    while (doc.FindNextChildElement("Constant")) {
        doc.EnterElement();
        if (doc.FindNextChildElement("Name")) {
            Constant constant;
            constant.name = doc.GetChildText();
            // The search for "Name" has moved the child position, so it is rewound to find a
            // "Value" that stands before it.
            doc.RewindChildren();
            if (doc.FindNextChildElement("Value")) {
                constant.valueText = doc.GetChildText();
                constant.value = crtAtoi(constant.valueText);
            }
            m_entries.push_back(std::move(constant));
        }
        doc.LeaveElement();
    }
    return true;
}

bool ControlConstants::LoadFile(const pm::HostPath &path, pm::Status *why)
{
    CXmlDocument doc;
    const bool loaded = !path.empty() && doc.LoadFile(path);
    // Filled in before the result is tested, so the caller gets a status on success too.
    if (why)
        *why = pm::xmlLoadStatus(doc, path.native());
    if (!loaded) {
        m_entries.clear();
        return false;
    }
    return LoadXml(doc);
}

std::string ControlConstants::LookupName(std::int32_t value) const
{
    for (const Constant &constant : m_entries) {
        // A constant without "Value" matches no number, not even 0. With duplicates the first
        // entry wins.
        if (constant.value && *constant.value == value)
            return constant.name;
    }
    return std::string(kConstantNotFound);
}

std::vector<std::string> ControlConstants::NamesStartingWith(std::string_view prefix) const
{
    std::vector<std::string> names;
    for (const Constant &constant : m_entries) {
        if (std::string_view(constant.name).starts_with(prefix))
            names.push_back(constant.name);
    }
    return names;
}

const ControlConstants &ControlConstants::Shared()
{
    // The language runs this initializer once, even when threads arrive together; a failed load is
    // therefore not retried.
    static const ControlConstants shared = [] {
        ControlConstants constants;
        (void)constants.LoadFile(pm::HostPath::fromNative(CDirectoryManager::GetFile(19)));
        return constants;
    }();
    return shared;
}

} // namespace pm
