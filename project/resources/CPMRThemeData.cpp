/*
 * Moves one theme between memory, an archive and its XML file. The archive holds m_file and
 * m_folder but the XML does not, so ReadFile leaves both for its caller to set.
 */
#include "project/resources/CPMRThemeData.h"

#include "foundation/text/CrtNumbers.h"
#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

const pm::ArchiveClass &CPMRThemeData::archiveClass()
{
    static const pm::ArchiveClass cls("CPMRThemeData", 1, true,
                                      pm::ArchiveClass::factoryOf<CPMRThemeData>);
    return cls;
}

static const bool registeredCPMRThemeData = (CPMRThemeData::archiveClass(), true);

void CPMRThemeData::Serialize(pm::Archive &ar)
{
    ar.serializeRecordVersion();
    if (ar.isStoring()) {
        pm::Archive::ItemScope item(ar, "Theme \"" + m_name + "\"");
        ar << m_isDefault << m_name << m_file << m_folder;
    } else {
        ar >> m_isDefault >> m_name >> m_file >> m_folder;
    }
    m_style.Serialize(ar);
}

bool CPMRThemeData::WriteXml(CXmlDocument &doc) const
{
    // Stops at the first failed write, so on false the document may hold part of the theme.
    return WriteXmlString(doc, "Name", m_name) && WriteXmlInt(doc, "IsDefault", m_isDefault)
           && m_style.SaveXml(doc);
}

bool CPMRThemeData::ReadFile(std::string_view path, bool readDefault)
{
    CXmlDocument doc;
    if (!doc.LoadFile(pm::HostPath::fromNative(path)))
        return false;
    doc.RewindDocument();
    if (!doc.FindNextElement("PMR7ThemeData") || !ReadXmlString(doc, "Name", m_name))
        return false;
    // The theme manager passes false once it has met a default, so a later theme's flag stays 0
    // and two never both count as default.
    if (readDefault)
        ReadXmlInt(doc, "IsDefault", m_isDefault);
    // A bad style gives false after m_name was already replaced.
    return m_style.LoadXml(doc);
}
