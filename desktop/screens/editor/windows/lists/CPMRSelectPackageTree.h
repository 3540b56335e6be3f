#pragma once

#include "desktop/screens/editor/windows/common/ScreenWidget.h"
#include "desktop/screens/editor/windows/lists/PackageTreeItemModel.h"
#include "project/screens/windows/PackageTreeWindow.h"

#include <QTreeView>

namespace pm {

// The package tree of a screen: categories and packages with three-way
// checks drawn in a cell before each label. A click on the cell of an
// enabled item toggles it (categories pass it to their packages, a package
// listed twice follows on both) and reports 135 with the item's details; a
// new selection reports 130. In the preview, the tree the user leaves goes
// back into the screen when the window is destroyed.
class CPMRSelectPackageTree final : public ScreenWidget<QTreeView, PackageTreeWindow>
{
public:
    CPMRSelectPackageTree();
    ~CPMRSelectPackageTree() override;

    void SetColours(Colour background, Colour text) override;
    Colour GetBackgroundColour() const override { return m_background; }
    void SetFollowTheme(bool follow) override { m_useTheme = follow; }
    bool HasBackgroundBrush() const override { return true; }
    void SetBackgroundBrush(Colour colour) override;

    TreeItem InsertItem(TreeItem parent, std::string_view text,
                        std::unique_ptr<CPackageTreeData> data) override;
    CPackageTreeData *GetItemData(TreeItem item) const override;
    std::string GetItemText(TreeItem item) const override;
    void SetStateImage(TreeItem item, int image) override;
    int GetStateImage(TreeItem item) const override;
    void Expand(TreeItem item) override;
    bool IsExpanded(TreeItem item) const override;
    void SelectItem(TreeItem item) override;
    TreeItem GetSelectedItem() const override;
    TreeItem GetRootItem() const override;
    TreeItem GetChildItem(TreeItem item) const override;
    TreeItem GetNextSiblingItem(TreeItem item) const override;
    void DeleteAllItems() override;
    bool ShareOneCheckState(TreeItem item, int &state) const override;
    void RefreshFromRoot() override;
    void DestroyWindow() override;

    // The check cell of an item's label rectangle.
    QRect CheckCell(const QRect &label) const;
    Colour TextColour() const { return m_textColour; }
    PackageCheckModel &Checks() { return m_items->Checks(); }

protected:
    void OnCreate(const WindowCreateParams &params) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // The selection shows on the label only, not on the branches before it.
    void initViewItemOption(QStyleOptionViewItem *option) const override;

private:
    using Item = PackageCheckModel::Item;
    static Item *itemOf(TreeItem handle) { return reinterpret_cast<Item *>(handle); }
    static TreeItem handleOf(const Item *item) { return reinterpret_cast<TreeItem>(item); }
    // A press on an item's check cell; true when it took the press.
    bool clickCell(const QPoint &point);
    void notifyItem(const Item *item, int messageId);
    void saveTreeToModel();
    void applyPalette();

    PackageTreeItemModel *m_items;
    Colour m_background;
    Colour m_textColour;
    bool m_useTheme = true;
};

} // namespace pm
