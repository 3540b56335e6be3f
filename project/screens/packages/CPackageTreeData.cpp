/*
 * Compares, archives and converts to XML the six stored fields of a package tree node's data,
 * leaving the display fields out of all three. The archive form is purely positional, so the
 * writing and reading chains must name the same fields in the same order; the XML form labels each
 * value instead.
 */
#include "project/screens/packages/CPackageTreeData.h"

#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

CPackageTreeData::~CPackageTreeData()
{
    pPackage = nullptr;
}

bool CPackageTreeData::SameStoredFields(const CPackageTreeData &other) const
{
    return type == other.type && nCtrlID == other.nCtrlID && CtrlID == other.CtrlID
        && Install == other.Install && Enabled == other.Enabled && Expanded == other.Expanded;
}

void CPackageTreeData::Serialize(pm::Archive &ar)
{
    ar.serializeRecordVersion();
    if (ar.isStoring())
        ar << type << nCtrlID << CtrlID << Install << Enabled << Expanded;
    else
        ar >> type >> nCtrlID >> CtrlID >> Install >> Enabled >> Expanded;
}

bool CPackageTreeData::SaveXml(CXmlDocument &doc) const
{
    if (!doc.AddElementEx("pck_data", {}, CXmlDocument::AddAsChild) || !doc.EnterElement())
        return false;
    WriteXmlInt(doc, "type", type);
    WriteXmlInt(doc, "nCtrlID", nCtrlID);
    WriteXmlString(doc, "CtrlID", CtrlID);
    WriteXmlInt(doc, "Install", Install);
    WriteXmlInt(doc, "Enabled", Enabled);
    WriteXmlInt(doc, "Expanded", Expanded);
    doc.LeaveElement();
    return true;
}

bool CPackageTreeData::LoadXml(CXmlDocument &doc)
{
    // The search goes forward from the current child, so it starts again from the first. If the
    // element is not found, no field has been touched.
    doc.RewindChildren();
    if (!doc.FindNextChildElement("pck_data") || !doc.EnterElement())
        return false;
    ReadXmlInt(doc, "type", type);
    ReadXmlInt(doc, "nCtrlID", nCtrlID);
    ReadXmlString(doc, "CtrlID", CtrlID);
    ReadXmlInt(doc, "Install", Install);
    ReadXmlInt(doc, "Enabled", Enabled);
    ReadXmlInt(doc, "Expanded", Expanded);
    doc.LeaveElement();
    return true;
}
