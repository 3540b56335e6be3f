/*
 * Keeps one check box's record in two stored forms, a binary archive and an XML "CheckBox"
 * element. The class descriptor ties the record to the archive, and registering it at program
 * start lets an archive create the object by name.
 */
#include "project/screens/controls/CCheckBoxInfo.h"

#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

// The descriptor is built on the first call and shared by every later one.
const pm::ArchiveClass &CCheckBoxInfo::archiveClass()
{
    static const pm::ArchiveClass cls("CCheckBoxInfo", 1, true,
                                      pm::ArchiveClass::factoryOf<CCheckBoxInfo>);
    return cls;
}

// Known before the first archive that names it is read.
static const bool registeredCCheckBoxInfo = (CCheckBoxInfo::archiveClass(), true);

void CCheckBoxInfo::Serialize(pm::Archive &ar)
{
    ar.serializeRecordVersion();
    // A field added to one branch has to be added to the other at the same place, or the values
    // after it shift.
    if (ar.isStoring())
        ar << m_ID << m_LocCaption << m_Variable << m_Enabled << m_Visible << m_Checked;
    else
        ar >> m_ID >> m_LocCaption >> m_Variable >> m_Enabled >> m_Visible >> m_Checked;
}

bool CCheckBoxInfo::LoadXml(CXmlDocument &doc)
{
    // A skipped element also gives true, so the result does not tell the caller whether a record
    // was read.
    if (doc.GetElementNameAt(doc.GetCurrentPosition()) != "CheckBox")
        return true;
    ReadXmlInt(doc, "ID", m_ID);
    ReadXmlString(doc, "LocCaption", m_LocCaption);
    ReadXmlString(doc, "Variable", m_Variable);
    ReadXmlInt(doc, "Enabled", m_Enabled);
    ReadXmlInt(doc, "Visible", m_Visible);
    ReadXmlInt(doc, "Checked", m_Checked);
    return true;
}

bool CCheckBoxInfo::SaveXml(CXmlDocument &doc) const
{
    doc.AddElementEx("CheckBox", {}, CXmlDocument::AddAsChild);
    doc.EnterElement();
    WriteXmlInt(doc, "ID", m_ID);
    WriteXmlString(doc, "LocCaption", m_LocCaption);
    WriteXmlString(doc, "Variable", m_Variable);
    WriteXmlInt(doc, "Enabled", m_Enabled);
    WriteXmlInt(doc, "Visible", m_Visible);
    WriteXmlInt(doc, "Checked", m_Checked);
    doc.LeaveElement();
    return true;
}
