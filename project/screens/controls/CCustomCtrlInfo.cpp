/*
 * Stores the records of placed controls, each with its rectangle and package tree, in the binary
 * archive and in XML. The list functions wrap the records in one element and call the record's own
 * methods for each item. Reading relies on the document's child position: every record search goes
 * on from the item before it, so the enter and leave calls must stay paired.
 */
#include "project/screens/controls/CCustomCtrlInfo.h"

#include "foundation/text/CrtNumbers.h"
#include "foundation/xml/XmlDocument.h"
#include "platform/Archive.h"

const pm::ArchiveClass &CCustomCtrlInfo::archiveClass()
{
    static const pm::ArchiveClass cls("CCustomCtrlInfo", 1, true,
                                      pm::ArchiveClass::factoryOf<CCustomCtrlInfo>);
    return cls;
}

// Known before the first archive that names it is read.
static const bool registeredCCustomCtrlInfo = (CCustomCtrlInfo::archiveClass(), true);

CCustomCtrlInfo::CCustomCtrlInfo(int id, int left, int top, int right, int bottom)
    : m_ID(id), m_Rect{left, top, right, bottom}
{
}

CCustomCtrlInfo::~CCustomCtrlInfo()
{
    m_PackageTree.Clear();
}

std::unique_ptr<CBWTreeNode> CCustomCtrlInfo::SetTreeRoot(std::unique_ptr<CBWTreeNode> root)
{
    return m_PackageTree.SetRoot(std::move(root));
}

void CCustomCtrlInfo::Serialize(pm::Archive &ar)
{
    ar.serializeRecordVersion();
    if (ar.isStoring())
        ar << m_ID << std::int32_t{m_Rect.left} << std::int32_t{m_Rect.top}
           << std::int32_t{m_Rect.right} << std::int32_t{m_Rect.bottom};
    else
        ar >> m_ID >> m_Rect.left >> m_Rect.top >> m_Rect.right >> m_Rect.bottom;
    // The tree follows the rectangle whether storing or loading, so a record without packages
    // still has its tree part in the stream.
    m_PackageTree.Serialize(ar);
}

bool CCustomCtrlInfo::SaveXml(CXmlDocument &doc, std::string_view itemName) const
{
    if (!doc.AddElementEx(itemName, {}, CXmlDocument::AddAsChild))
        return false;
    // Taken right after the element is added, while the child position still points at it.
    const int item = doc.GetChildPosition();
    doc.SetAttributeIntAt(item, "Left", m_Rect.left);
    doc.SetAttributeIntAt(item, "Top", m_Rect.top);
    doc.SetAttributeIntAt(item, "Width", m_Rect.width());
    doc.SetAttributeIntAt(item, "Height", m_Rect.height());
    doc.SetAttributeIntAt(item, "ID", m_ID);
    doc.EnterElement();
    // A record without a tree gets no "packages" element, which the loader reads back as an empty
    // tree.
    if (m_PackageTree.GetRoot())
        m_PackageTree.SaveXml(doc);
    doc.LeaveElement();
    return true;
}

bool CCustomCtrlInfo::LoadXml(CXmlDocument &doc, std::string_view itemName)
{
    if (!doc.FindNextChildElement(itemName))
        return false;
    const int left = pm::crtAtoi(doc.GetChildAttribute("Left"));
    const int top = pm::crtAtoi(doc.GetChildAttribute("Top"));
    const int width = pm::crtAtoi(doc.GetChildAttribute("Width"));
    const int height = pm::crtAtoi(doc.GetChildAttribute("Height"));
    // XML holds the size, the record holds edges: Left 10 and Width 90 give a right edge of 100.
    m_Rect = pm::Rect::fromExtent(left, top, width, height);
    m_ID = pm::crtAtoi(doc.GetChildAttribute("ID"));
    doc.EnterElement();
    // Loading empties the tree first; without "packages" it stays empty.
    m_PackageTree.LoadXml(doc);
    // Back to the list's level, or the next search would look inside this record.
    doc.LeaveElement();
    return true;
}

bool SaveCustomCtrlListXml(CXmlDocument &doc, const CCustomCtrlInfoList &list,
                           std::string_view listName, std::string_view itemName)
{
    doc.AddElementEx(listName, {}, CXmlDocument::AddAsChild);
    doc.EnterElement();
    for (const auto &record : list)
        record->SaveXml(doc, itemName);
    doc.LeaveElement();
    return true;
}

bool LoadCustomCtrlListXml(CXmlDocument &doc, CCustomCtrlInfoList &list,
                           std::string_view listName, std::string_view itemName,
                           bool emptyFirst)
{
    // Emptying comes before the search, so a document without the list element still leaves the
    // list empty. When not asked for, the records read are appended to those already held.
    if (emptyFirst)
        list.clear();
    doc.RewindChildren();
    if (!doc.FindNextChildElement(listName))
        return true;
    doc.EnterElement();
    for (;;) {
        // Every try gets a fresh record; the last one, which finds no item, is dropped with its
        // pointer.
        auto record = std::make_unique<CCustomCtrlInfo>(CCustomCtrlInfo::kUnreadId, 0, 0, 0, 0);
        if (!record->LoadXml(doc, itemName))
            break;
        list.push_back(std::move(record));
    }
    doc.LeaveElement();
    return true;
}
