#pragma once

#include "project/screens/windows/ScreenWindow.h"

#include <cstdint>
#include <memory>

class CPackageTreeData;

namespace pm {

// An item of the tree; 0 stands for none (and, as a parent, for the top).
using TreeItem = std::uintptr_t;

// The package tree window (a tree view with check-state images). Each item
// owns the display copy given as its data and deletes it with the item.
class PackageTreeWindow : public ScreenWindow
{
public:
    WindowKind Kind() const override { return WindowKind::PackageTree; }

    virtual void SetColours(Colour background, Colour text) = 0;
    virtual Colour GetBackgroundColour() const = 0;
    virtual void SetFollowTheme(bool follow) = 0;
    virtual bool HasBackgroundBrush() const = 0;
    virtual void SetBackgroundBrush(Colour colour) = 0;

    // Inserts an item as the last child of `parent` (0: at the top).
    virtual TreeItem InsertItem(TreeItem parent, std::string_view text,
                                std::unique_ptr<CPackageTreeData> data) = 0;
    virtual CPackageTreeData *GetItemData(TreeItem item) const = 0;
    virtual std::string GetItemText(TreeItem item) const = 0;
    virtual void SetStateImage(TreeItem item, int image) = 0;
    virtual int GetStateImage(TreeItem item) const = 0;
    virtual void Expand(TreeItem item) = 0;
    virtual bool IsExpanded(TreeItem item) const = 0;
    virtual void SelectItem(TreeItem item) = 0;
    virtual TreeItem GetSelectedItem() const = 0;
    virtual TreeItem GetRootItem() const = 0;
    virtual TreeItem GetChildItem(TreeItem item) const = 0;
    virtual TreeItem GetNextSiblingItem(TreeItem item) const = 0;
    virtual void DeleteAllItems() = 0;
    // Whether `item` and every item below it (children and following
    // siblings, all the way down) share one check state, images 4 to 6
    // counting as 1 to 3; `state` receives that state.
    virtual bool ShareOneCheckState(TreeItem item, int &state) const = 0;
    // Refreshes the items' images and texts from the top.
    virtual void RefreshFromRoot() = 0;
};

} // namespace pm
