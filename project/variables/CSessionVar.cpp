/*
 * Carries one session variable between memory and its two stored forms, the archive and the XML
 * document. Serialize handles both directions of the archive and has to read the fields in the
 * order it writes them, while WriteXml and ReadXml match theirs by element name.
 */
#include "project/variables/CSessionVar.h"

#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

CSessionVar::CSessionVar(std::string name, std::string value, std::int32_t type)
    : m_name(std::move(name)), m_value(std::move(value)), m_type(type)
{
}

const pm::ArchiveClass &CSessionVar::archiveClass()
{
    static const pm::ArchiveClass cls("CSessionVar", 1, true,
                                      pm::ArchiveClass::factoryOf<CSessionVar>);
    return cls;
}

// Known before the first archive that names it is read.
static const bool registeredCSessionVar = (CSessionVar::archiveClass(), true);

void CSessionVar::Serialize(pm::Archive &ar)
{
    ar.serializeRecordVersion();
    if (ar.isStoring()) {
        pm::Archive::ItemScope item(ar, "Session variable \"" + m_name + "\"");
        ar << m_name << m_value << m_type;
    } else {
        ar >> m_name >> m_value >> m_type;
    }
}

bool CSessionVar::WriteXml(CXmlDocument &doc) const
{
    if (!doc.AddElementEx("SessionVar", {}, CXmlDocument::AddAsChild) || !doc.EnterElement())
        return false;
    // The chain stops at the first field that fails, but the element is left in either case, so
    // the caller finds the document back at the parent.
    const bool ok = WriteXmlString(doc, "Name", m_name) && WriteXmlString(doc, "Value", m_value)
        && WriteXmlInt(doc, "Type", m_type);
    doc.LeaveElement();
    return ok;
}

bool CSessionVar::ReadXml(CXmlDocument &doc)
{
    if (!doc.EnterElement())
        return false;
    ReadXmlString(doc, "Name", m_name);
    ReadXmlString(doc, "Value", m_value);
    ReadXmlInt(doc, "Type", m_type);
    doc.LeaveElement();
    return true;
}
