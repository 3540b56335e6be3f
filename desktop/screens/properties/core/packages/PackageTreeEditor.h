#pragma once

#include "project/screens/packages/CPackageTreeData.h"

#include <memory>
#include <string>
#include <vector>

class CBWTreeNode;
class CPMRScreenBase;
class CPMRScreenSelectPackages;

namespace pm {

class PackageTreeStore;

// One item of the tree being edited: a category or a package with its data,
// and the items below it. Freeing an item frees its children without
// recursion, so a deep tree read from a file cannot exhaust the call stack.
struct PackageTreeItem
{
    PackageTreeItem() = default;
    explicit PackageTreeItem(const CPackageTreeData &itemData) : data(itemData) {}
    PackageTreeItem(const PackageTreeItem &) = delete;
    PackageTreeItem &operator=(const PackageTreeItem &) = delete;
    ~PackageTreeItem();

    bool IsPackage() const { return data.type == 1; }
    bool IsCategory() const { return !IsPackage(); }

    CPackageTreeData data;
    // Null for a top-level item.
    PackageTreeItem *parent = nullptr;
    std::vector<std::unique_ptr<PackageTreeItem>> children;
};

// Which of the tree's commands can run now.
struct PackageTreeButtons
{
    bool remove = false;
    bool edit = false;
    bool moveUp = false;
    bool moveDown = false;
    bool moveLeft = false;
    bool moveRight = false;
    bool removePackage = false;
    bool addPackages = false;
    bool addCategory = false;

    bool operator==(const PackageTreeButtons &) const = default;
};

// A package tree as the author edits it: load from where it is kept, the
// commands of the tree's buttons, the list of project packages offered beside
// it, and save back. Where the tree is kept and how category numbers are
// handed out is the store's (PackageTreeStore.h). On a Select Packages screen
// category numbers are registered in the screen's table as soon as a category
// is added and released as soon as it is removed; their names and
// descriptions stay in the screen's languages, so a number used again finds
// its texts.
//
// Without a screen nothing is loaded or saved and no category can be added.
class PackageTreeEditor
{
public:
    using ItemList = std::vector<std::unique_ptr<PackageTreeItem>>;

    // Show type 0 offers every project package; 1 only those not in the tree.
    static constexpr int kShowAll = 0;
    static constexpr int kShowNotInTree = 1;

    // No category has this number.
    static constexpr int kNoCategory = -99;

    // `projectPackages`: the IDs of the project's packages in project order.
    // The Select Packages screen's own tree:
    PackageTreeEditor(CPMRScreenSelectPackages *screen, std::vector<std::string> projectPackages);
    // Any tree, kept by `store`:
    PackageTreeEditor(std::unique_ptr<PackageTreeStore> store,
                      std::vector<std::string> projectPackages);
    ~PackageTreeEditor();

    PackageTreeStore &Store() const { return *m_store; }
    // The screen whose languages hold the category texts; may be null.
    CPMRScreenBase *Screen() const;
    // The item number of the category message ids.
    int ItemNumber() const;

    // With items already in the tree nothing is read (their names follow the
    // screen's language by themselves); otherwise the screen's tree is read.
    // A package the project no longer has is dropped with what is below it.
    void Load();
    // Writes the tree into its store (the tree kept before is freed) and the
    // show type. An empty tree is stored as no tree at all. False, keeping
    // nothing, without a screen or when the store cannot keep it.
    bool Save();

    const ItemList &TopLevel() const { return m_top; }
    bool IsEmpty() const { return m_top.empty(); }
    // The item's label: a category's name in the screen's selected language
    // (its message id without one), a package's ID.
    std::string ItemText(const PackageTreeItem &item) const;

    PackageTreeItem *Selected() const { return m_selected; }
    void Select(PackageTreeItem *item) { m_selected = item; }
    void ClearSelection() { m_selected = nullptr; }

    // `listSelection`: whether an entry of the package list is selected.
    PackageTreeButtons Buttons(bool listSelection) const;

    // The number the next category gets: the lowest one free; -99 when none
    // is (all 128 of a Select Packages screen in use) or there is no screen.
    int FreeCategoryNumber() const;
    // Adds a category with this number (after its dialog's OK) as the last
    // child of the selected category, or of the selected package's category,
    // or at the top level; takes the number from the store and selects the
    // parent.
    // Null, changing nothing, without a screen or when the number is taken.
    PackageTreeItem *AddCategory(int number, int install, int enabled, int expanded);
    // Appends packages by ID to the selected item (its category for a
    // package; the first top-level item with no selection); false when none
    // was added.
    bool AddPackages(const std::vector<std::string> &ids);
    // Removes the selected item and all below it, giving every category
    // number among them back to the store.
    bool RemoveSelected();
    // Removes the selected item when it is a package.
    bool RemoveSelectedPackage();

    // Moves of the selected item; false (nothing changed) when refused. The
    // item keeps its children, data and selection.
    bool MoveUp();
    bool MoveDown();
    bool MoveLeft();
    bool MoveRight();

    int PackageShowType() const { return m_showType; }
    void SetPackageShowType(int showType) { m_showType = showType ? kShowNotInTree : kShowAll; }
    // The packages the list offers, sorted as the list shows them; none
    // without a screen or while the screen has no language selected.
    std::vector<std::string> AvailablePackages() const;
    bool TreeHasPackage(const std::string &id) const;

private:
    ItemList &siblingsOf(PackageTreeItem *item);
    const ItemList &siblingsOf(const PackageTreeItem *item) const;
    std::size_t indexOf(const PackageTreeItem *item) const;
    PackageTreeItem *insert(PackageTreeItem *parent, std::size_t index,
                            std::unique_ptr<PackageTreeItem> item);
    std::unique_ptr<PackageTreeItem> detach(PackageTreeItem *item);
    void releaseNumbers(const PackageTreeItem &item);
    bool hasPackage(const std::string &id) const;

    std::unique_ptr<PackageTreeStore> m_store;
    std::vector<std::string> m_projectPackages;
    ItemList m_top;
    PackageTreeItem *m_selected = nullptr;
    int m_showType = kShowNotInTree;
};

// The IDs of the open project's packages, in project order.
std::vector<std::string> ProjectPackageIds();

} // namespace pm
