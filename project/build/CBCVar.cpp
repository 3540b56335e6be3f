/*
 * Stores one named constant in the archive and in XML; CBuildConfig calls the XML methods once for
 * each entry of its list.
 */
#include "project/build/CBCVar.h"

#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

const pm::ArchiveClass &CBCVar::archiveClass()
{
    static const pm::ArchiveClass cls("CBCVar", 1, true, pm::ArchiveClass::factoryOf<CBCVar>);
    return cls;
}

// Runs at start-up, so the class is known before an archive names it.
static const bool registeredCBCVar = (CBCVar::archiveClass(), true);

void CBCVar::Serialize(pm::Archive &ar)
{
    ar.serializeRecordVersion();
    if (ar.isStoring()) {
        pm::Archive::ItemScope item(ar, "Constant \"" + m_Name + "\"");
        ar << m_Name << m_Value;
    } else {
        ar >> m_Name >> m_Value;
    }
}

bool CBCVar::WriteXml(CXmlDocument &doc) const
{
    if (!doc.AddElementEx("BCVar", {}, CXmlDocument::AddAsChild) || !doc.EnterElement())
        return false;
    const bool ok = WriteXmlString(doc, "Name", m_Name) && WriteXmlString(doc, "Value", m_Value);
    doc.LeaveElement();
    return ok;
}

bool CBCVar::ReadXml(CXmlDocument &doc)
{
    if (!doc.EnterElement())
        return false;
    // Neither read is checked: only an element that cannot be entered makes the constant fail.
    ReadXmlString(doc, "Name", m_Name);
    ReadXmlString(doc, "Value", m_Value);
    doc.LeaveElement();
    return true;
}
