/*
 * Carries one margin record to and from the archive and XML. The archive form depends on the order
 * of the fields, the XML form on their names.
 */
#include "project/screens/drawing/CStyleControlAreaOffsets.h"

#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

const pm::ArchiveClass &CStyleControlAreaOffsets::archiveClass()
{
    // Built on the first call, so the registration below works whatever the order in which static
    // objects are initialised.
    static const pm::ArchiveClass cls("CStyleControlAreaOffsets", 1, true,
                                      pm::ArchiveClass::factoryOf<CStyleControlAreaOffsets>);
    return cls;
}

// Known before the first archive that names it is read.
static const bool registeredCStyleControlAreaOffsets = (CStyleControlAreaOffsets::archiveClass(), true);

bool CStyleControlAreaOffsets::operator==(const CStyleControlAreaOffsets &other) const
{
    return m_TP == other.m_TP && m_L == other.m_L && m_T == other.m_T && m_R == other.m_R
        && m_B == other.m_B;
}

void CStyleControlAreaOffsets::Serialize(pm::Archive &ar)
{
    // The version comes before the fields in both directions, and both branches must list the
    // fields in the same order.
    ar.serializeRecordVersion();
    if (ar.isStoring())
        ar << m_TP << m_L << m_T << m_R << m_B;
    else
        ar >> m_TP >> m_L >> m_T >> m_R >> m_B;
}

bool CStyleControlAreaOffsets::SaveXml(CXmlDocument &doc) const
{
    // Once entered, the element is left again at the end, so the caller goes on at its own level.
    if (!doc.AddElementEx("CAOff", {}, CXmlDocument::AddAsChild) || !doc.EnterElement())
        return false;
    WriteXmlInt(doc, "TP", m_TP);
    WriteXmlInt(doc, "L", m_L);
    WriteXmlInt(doc, "T", m_T);
    WriteXmlInt(doc, "R", m_R);
    WriteXmlInt(doc, "B", m_B);
    doc.LeaveElement();
    return true;
}

bool CStyleControlAreaOffsets::LoadXml(CXmlDocument &doc)
{
    if (!FindXmlElement(doc, "CAOff") || !doc.EnterElement())
        return false;
    // An absent value keeps what the object held: with a margin of 15 and no "L", m_L stays 15.
    ReadXmlInt(doc, "TP", m_TP);
    ReadXmlInt(doc, "L", m_L);
    ReadXmlInt(doc, "T", m_T);
    ReadXmlInt(doc, "R", m_R);
    ReadXmlInt(doc, "B", m_B);
    doc.LeaveElement();
    return true;
}
