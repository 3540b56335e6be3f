/*
 * Keeps one button's record in two stored forms. In the binary archive the fields carry no names
 * and are matched by order alone, while in XML each one is a named child. Loading works on an
 * element the caller has already entered; saving adds, enters and leaves its own.
 */
#include "project/screens/controls/CButtonTextInfo.h"

#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

const pm::ArchiveClass &CButtonTextInfo::archiveClass()
{
    static const pm::ArchiveClass cls("CButtonTextInfo", 1, true,
                                      pm::ArchiveClass::factoryOf<CButtonTextInfo>);
    return cls;
}

// Known before the first archive that names it is read.
static const bool registeredCButtonTextInfo = (CButtonTextInfo::archiveClass(), true);

void CButtonTextInfo::Serialize(pm::Archive &ar)
{
    ar.serializeRecordVersion();
    // Both branches must list the fields in the same order, since nothing in the stream would show
    // a mismatch.
    if (ar.isStoring())
        ar << m_ID << m_ButtonText << m_StaticText << m_Enabled << m_Visible;
    else
        ar >> m_ID >> m_ButtonText >> m_StaticText >> m_Enabled >> m_Visible;
}

bool CButtonTextInfo::LoadXml(CXmlDocument &doc)
{
    // The element and one of its children are both named "ButtonText", so the test is on the
    // current element, not on a child.
    if (doc.GetElementNameAt(doc.GetCurrentPosition()) != "ButtonText")
        return true;
    ReadXmlInt(doc, "ID", m_ID);
    ReadXmlString(doc, "ButtonText", m_ButtonText);
    ReadXmlString(doc, "StaticText", m_StaticText);
    ReadXmlInt(doc, "Enabled", m_Enabled);
    ReadXmlInt(doc, "Visible", m_Visible);
    return true;
}

bool CButtonTextInfo::SaveXml(CXmlDocument &doc) const
{
    doc.AddElementEx("ButtonText", {}, CXmlDocument::AddAsChild);
    doc.EnterElement();
    WriteXmlInt(doc, "ID", m_ID);
    WriteXmlString(doc, "ButtonText", m_ButtonText);
    WriteXmlString(doc, "StaticText", m_StaticText);
    WriteXmlInt(doc, "Enabled", m_Enabled);
    WriteXmlInt(doc, "Visible", m_Visible);
    doc.LeaveElement();
    return true;
}
