#pragma once

#include "project/screens/packages/CPackageTree.h"
#include "project/screens/drawing/ScreenGeometry.h"

#include "platform/ArchiveClass.h"

#include <memory>
#include <string_view>
#include <vector>

class CBWTreeNode;
class CXmlDocument;

// A Custom or Custom Progress screen's record of one placed control: its ID,
// its rectangle in control coordinates and, for a package tree control, the
// tree of categories and packages it shows. The record owns its tree.
class CCustomCtrlInfo : public pm::ArchiveObject
{
public:
    // The ID of a record made empty for reading.
    static constexpr int kUnreadId = -99;

    CCustomCtrlInfo() = default;
    CCustomCtrlInfo(int id, int left, int top, int right, int bottom);
    ~CCustomCtrlInfo() override;
    CCustomCtrlInfo(const CCustomCtrlInfo &) = delete;
    CCustomCtrlInfo &operator=(const CCustomCtrlInfo &) = delete;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    int GetID() const { return m_ID; }
    void SetID(int id) { m_ID = id; }
    pm::Rect GetRect() const { return m_Rect; }
    void SetRect(const pm::Rect &rect) { m_Rect = rect; }

    CBWTreeNode *GetTreeRoot() const { return m_PackageTree.GetRoot(); }
    // The record's tree takes the root; the tree held before is handed back
    // to the caller, who owns it from then on.
    std::unique_ptr<CBWTreeNode> SetTreeRoot(std::unique_ptr<CBWTreeNode> root);
    // Deletes the tree.
    void ClearTree() { m_PackageTree.Clear(); }
    CPackageTree &GetPackageTree() { return m_PackageTree; }
    const CPackageTree &GetPackageTree() const { return m_PackageTree; }

    // Record version 1, ID, the rectangle (left, top, right, bottom), then
    // the package tree's form.
    void Serialize(pm::Archive &ar) override;
    // Adds a "CustomCtrlInfo" child with the attributes Left, Top, Width,
    // Height and ID and the tree's "packages" inside it.
    bool SaveXml(CXmlDocument &doc, std::string_view itemName) const;
    // Reads the next "CustomCtrlInfo" after the current child; false when
    // there is none.
    bool LoadXml(CXmlDocument &doc, std::string_view itemName);

    std::int32_t m_ID = kUnreadId;
    pm::Rect m_Rect;
    CPackageTree m_PackageTree;
};

// The records of a screen in tab order; the list owns them.
using CCustomCtrlInfoList = std::vector<std::unique_ptr<CCustomCtrlInfo>>;

// The record list as an element `listName` holding one `itemName` element per
// record, added as a child of the current element.
bool SaveCustomCtrlListXml(CXmlDocument &doc, const CCustomCtrlInfoList &list,
                           std::string_view listName, std::string_view itemName);
// Reads the current element's `listName` child (searched from the first
// child) into the list, emptied first when asked. Records are read in
// document order until one cannot be read. Always true.
bool LoadCustomCtrlListXml(CXmlDocument &doc, CCustomCtrlInfoList &list,
                           std::string_view listName, std::string_view itemName,
                           bool emptyFirst);
