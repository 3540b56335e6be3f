/*
 * Holds what a setup asks of the target machine and what to do when that is not met, and carries
 * it through XML and the archive. The operating-system conditions sit in m_OSCond, but
 * COSConditionManager sizes, fills, reads and writes them; the other values are plain numbers
 * handled here. A new object starts from SetDefaults.
 */
#include "project/settings/CPMRSetupRequirements.h"

#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

const pm::ArchiveClass &CPMRSetupRequirements::archiveClass()
{
    static const pm::ArchiveClass cls("CPMRSetupRequirements", 1, true,
                                      pm::ArchiveClass::factoryOf<CPMRSetupRequirements>);
    return cls;
}

// The comma operator calls archiveClass() for its effect and yields true, so the class is set up
// during static initialisation, before an archive needs it.
static const bool registeredCPMRSetupRequirements = (CPMRSetupRequirements::archiveClass(), true);

CPMRSetupRequirements::CPMRSetupRequirements()
{
    SetDefaults();
}

void CPMRSetupRequirements::SetDefaults()
{
    const COSConditionManager conditions;
    // Sized before SetAll, so that the full number of words is there to be set.
    conditions.Resize(m_OSCond, COSConditionManager::kWordCount);
    conditions.SetAll(m_OSCond);
    m_ScreenWidth = 0;
    m_ScreenHeight = 0;
    m_ColorDepth = 0;
    m_RAM = 0;
    m_AdminReq = 1;
    m_Action = WarnAndContinue;
}

bool CPMRSetupRequirements::WriteXml(CXmlDocument &doc) const
{
    if (!doc.AddElementEx("SetupRequirements", {}, CXmlDocument::AddAsChild)
        || !doc.EnterElement())
        return false;
    // Stops at the first failure, yet the element is left below in either case.
    const bool ok = COSConditionManager::WriteXml(doc, m_OSCond)
        && WriteXmlInt(doc, "ScreenWidth", m_ScreenWidth)
        && WriteXmlInt(doc, "ScreenHeight", m_ScreenHeight)
        && WriteXmlInt(doc, "ColorDepth", m_ColorDepth) && WriteXmlInt(doc, "RAM", m_RAM)
        && WriteXmlInt(doc, "AdminReq", m_AdminReq) && WriteXmlInt(doc, "Action", m_Action);
    doc.LeaveElement();
    return ok;
}

bool CPMRSetupRequirements::ReadXml(CXmlDocument &doc)
{
    // Standing on the element itself, it is read in place.
    const bool inPlace = doc.GetElementNameAt(doc.GetCurrentPosition()) == "SetupRequirements";
    // Otherwise the element is looked for among the children and entered.
    if (!inPlace && (!FindXmlElement(doc, "SetupRequirements") || !doc.EnterElement()))
        return false;
    COSConditionManager().ReadXml(doc, m_OSCond);
    ReadXmlInt(doc, "ScreenWidth", m_ScreenWidth);
    ReadXmlInt(doc, "ScreenHeight", m_ScreenHeight);
    ReadXmlInt(doc, "ColorDepth", m_ColorDepth);
    ReadXmlInt(doc, "RAM", m_RAM);
    ReadXmlInt(doc, "AdminReq", m_AdminReq);
    ReadXmlInt(doc, "Action", m_Action);
    // Leaves only what was entered here. When read in place, the caller's position must stay on
    // the element.
    if (!inPlace)
        doc.LeaveElement();
    return true;
}

void CPMRSetupRequirements::Serialize(pm::Archive &ar)
{
    ar.serializeRecordVersion();
    // One call serves both directions, so the conditions come before the numbers on either side.
    COSConditionManager().Serialize(ar, m_OSCond);
    if (ar.isStoring())
        ar << m_ScreenWidth << m_ScreenHeight << m_ColorDepth << m_RAM << m_AdminReq << m_Action;
    else
        ar >> m_ScreenWidth >> m_ScreenHeight >> m_ColorDepth >> m_RAM >> m_AdminReq >> m_Action;
}
