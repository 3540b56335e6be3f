#pragma once

#include "desktop/screens/editor/core/controls/ControlMessages.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CBWTreeNode;
class CPackageTreeData;
class CPMRCtrlSelectPackageTree;

namespace pm {

// The items of a package tree window and their checks, without the window.
// Every item has a check-state index: 1 unchecked, 2 checked, 3 mixed (a
// category whose items differ), and 4 to 6 the same for items the user may
// not change. Checking a category checks what is below it; a package listed
// under several categories follows each change of any of its appearances;
// every category shows the common state of its children, or mixed.
class PackageCheckModel
{
public:
    struct Item
    {
        std::string text;
        std::unique_ptr<CPackageTreeData> data;
        int index = 1;
        bool expanded = false;
        Item *parent = nullptr;
        std::vector<std::unique_ptr<Item>> children;
    };

    PackageCheckModel();
    ~PackageCheckModel();
    PackageCheckModel(const PackageCheckModel &) = delete;
    PackageCheckModel &operator=(const PackageCheckModel &) = delete;

    // Appends an item under `parent` (null: at the top).
    Item *Insert(Item *parent, std::string text, std::unique_ptr<CPackageTreeData> data);
    const std::vector<std::unique_ptr<Item>> &TopItems() const { return m_top; }
    void Clear();
    // The item's row under its parent (or at the top).
    int RowOf(const Item *item) const;
    // Whether the handle names an item of this tree.
    bool Contains(const Item *item) const;

    // Indexes 4 to 6 as 1 to 3.
    static int Fold(int index);
    static bool IsDisabled(int index) { return index >= 4; }
    // The common folded index of the item's children (and everything below
    // them); empty for an item without children or children that differ.
    static std::optional<int> SharedChildIndex(const Item &item);

    // Sets an item's check with what follows from it (below, above it and
    // on the other appearances of the same package).
    void SetItemState(Item *item, int index);
    // Gives the item and each item above it the common state of its children.
    void UpdateParentStates(Item *item);
    // A click on the item's check cell: false, changing nothing, on a
    // disabled item; else checked becomes unchecked and anything else checked.
    bool Toggle(Item *item);
    // The index the item is drawn with: a disabled category whose children
    // share one state shows it greyed.
    static int DisplayIndex(const Item &item);
    // Remembers a category's expansion in its data.
    static void SetExpanded(Item &item, bool expanded);

    // The tree as the screen keeps it: one node per item in order, each with
    // a new data record whose Install and Enabled follow the check (a
    // disabled checked package keeps Install), categories renumbered from
    // their display keys. Items without data are left out with what is
    // below them. Null for an empty tree.
    std::unique_ptr<CBWTreeNode> WriteBack() const;

    // What the window reports about an item of its control's tree.
    static PackageItemReport Report(const CPMRCtrlSelectPackageTree &control, const Item &item);

private:
    void setDuplicates(Item *changed);
    template <class F>
    void forEach(const std::vector<std::unique_ptr<Item>> &level, F &&f);

    std::vector<std::unique_ptr<Item>> m_top;
};

} // namespace pm
