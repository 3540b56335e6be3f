#pragma once

#include "project/screens/controls/CPMRCtrlBase.h"
#include "project/screens/windows/PackageTreeWindow.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CBWTreeNode;
class CPackageTreeData;

// The package-selection tree on a screen (control type 8): it turns its
// screen's package tree into the items of a tree window with check-state
// images (1 unchecked, 2 checked, 3 partly checked; 4 to 6 the same for items
// the user may not change), and names the messages of category names and
// descriptions. The Select Packages screen has one; Custom and Custom
// Progress screens may hold several, each with its tree in the screen's
// control records, and then each keeps the category numbers it uses.
class CPMRCtrlSelectPackageTree : public CPMRCtrlBase
{
public:
    // Display copies of categories carry their number plus this.
    static constexpr int kCategoryKeyBase = 1100;

    CPMRCtrlSelectPackageTree();
    ~CPMRCtrlSelectPackageTree() override;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // The base form, record version 1, then the category numbers as a count
    // and 32-bit numbers.
    void Serialize(pm::Archive &ar) override;
    // After the base part, "CtrlIDList" with one "CtrlIDList" per number
    // (only when there are numbers); steps out of "Control".
    bool LoadXml(CXmlDocument &doc) override;
    bool SaveXml(CXmlDocument &doc, bool withRect) const override;
    // A window only on a Select Packages, Custom or Custom Progress screen
    // with a parent window; it is filled from the screen's tree.
    bool CreateWnd(pm::ScreenParentWindow *parent, CPMRScreenBase *screen, pm::Point offset,
                   pm::Point origin) override;
    void DestroyWnd() override;
    pm::ScreenWindow *GetWnd() const override;
    // The base's message, then the name and description of every category
    // number of the list.
    void RemoveMessages(CPMRScreenBase *screen) override;

    // Message ids of a category number's name and description: with the
    // control's item number on Custom and Custom Progress screens.
    std::string GetCategoryNameId(int category) const;
    std::string GetCategoryDescriptionId(int category) const;
    // The tree this control shows; null without one.
    CBWTreeNode *GetPackageTree() const;
    const pm::ScreenFont &GetFont(CPMRScreenBase *screen);

    // The category numbers this tree uses on a Custom or Custom Progress
    // screen.
    int GetFreeCategoryNumber() const;
    // Appends `category` unless present; its position either way.
    int AddCategoryNumber(int category);
    void RemoveCategoryNumber(int category);
    void CopyCategoryNumbersTo(std::vector<std::int32_t> &list, bool clearFirst) const;
    void SetCategoryNumbers(const std::vector<std::int32_t> &list);
    const std::vector<std::int32_t> &GetCategoryNumbers() const { return m_CtrlIDList; }

    // Inserts `node`, its children and its following siblings below
    // `parent`. A node without data ends its level; so does a package while
    // the screen has no language selected. Packages the project does not
    // have are left out with their children.
    void FillTree(pm::TreeItem parent, CBWTreeNode *node);
    // Depth first from `start`: the item's children, then its following
    // siblings, last the item itself; so with duplicate keys the deepest and
    // last match wins. Type 0 compares `categoryKey` with nCtrlID, type 1
    // `packageId` with CtrlID. Null (and `item` 0) when none matches.
    CPackageTreeData *FindItemData(pm::TreeItem start, int type, int categoryKey,
                                   std::string_view packageId, pm::TreeItem &item) const;
    // A category's display copy by its display key (number + 1100).
    CPackageTreeData *FindCategory(int key) const;
    // Takes the texts, state and flags of `data` into the category's display
    // copy and the screen's current language; `data` gets the state image
    // matching its Enabled flag. False when the category is not shown.
    bool UpdateCategory(int key, CPackageTreeData &data);
    // Lets the window refresh its items and redraws it at once.
    void RefreshTree();

    pm::PackageTreeWindow *GetTreeWindow() const { return LiveWindow(m_pWnd); }

private:
    // The display copy of a node; null when the level stops here, and
    // `skip` set when only this node (with its children) is left out.
    std::unique_ptr<CPackageTreeData> MakeDisplayCopy(const CBWTreeNode &node, bool &skip) const;
    // The check state of an item once its children are in, and its expansion.
    void FinishItem(pm::TreeItem item, CPackageTreeData &copy, bool sharesOneState);

    std::unique_ptr<pm::PackageTreeWindow> m_pWnd;
    // Not owned.
    pm::ScreenParentWindow *m_pParentWnd = nullptr;
    pm::ScreenFont m_Font;
    std::vector<std::int32_t> m_CtrlIDList;
};
