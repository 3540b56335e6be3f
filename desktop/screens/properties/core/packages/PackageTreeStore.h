#pragma once

#include <memory>
#include <string>
#include <vector>

class CBWTreeNode;
class CPMRCtrlSelectPackageTree;
class CPMRScreenBase;
class CPMRScreenSelectPackages;

namespace pm {

class CustomCtrlRecords;

// Where a package tree being edited comes from and goes to, and how its
// category numbers are kept: the Select Packages screen's own tree with the
// screen's table of at most 128 numbers, or the tree of a package tree control
// on a Custom screen with the control's unbounded list.
class PackageTreeStore
{
public:
    virtual ~PackageTreeStore() = default;

    // The screen whose languages hold the category texts; null: nothing is
    // loaded or saved and no category can be added.
    virtual CPMRScreenBase *Screen() const = 0;
    // The item number the category message ids carry (kNoItemNumber for the
    // Select Packages screen's own tree).
    virtual int ItemNumber() const = 0;
    virtual const CBWTreeNode *StoredTree() const = 0;
    // The package filter the editor starts with.
    virtual int StoredShowType() const = 0;

    // The lowest free number; -99 when none is free.
    virtual int FreeCategoryNumber() const = 0;
    // Takes the number for a new category; false, changing nothing, when it is
    // taken or out of range.
    virtual bool TakeCategoryNumber(int number) = 0;
    // A removed category gives its number back.
    virtual void ReleaseCategoryNumber(int number) = 0;

    // Whether Store can keep a tree; `why` says why not.
    virtual bool CanStore(std::string *why) const = 0;
    // Keeps the tree (null: no tree) and the package filter; the tree held
    // before is freed. False, keeping nothing, when CanStore is false.
    virtual bool Store(std::unique_ptr<CBWTreeNode> root, int showType) = 0;
};

// The Select Packages screen's tree: numbers registered in the screen's table
// at once, released at once with their messages kept, the filter stored in
// the screen.
class SelectPackagesTreeStore final : public PackageTreeStore
{
public:
    explicit SelectPackagesTreeStore(CPMRScreenSelectPackages *screen) : m_screen(screen) {}

    CPMRScreenBase *Screen() const override;
    int ItemNumber() const override;
    const CBWTreeNode *StoredTree() const override;
    int StoredShowType() const override;
    int FreeCategoryNumber() const override;
    bool TakeCategoryNumber(int number) override;
    void ReleaseCategoryNumber(int number) override;
    bool CanStore(std::string *why) const override;
    bool Store(std::unique_ptr<CBWTreeNode> root, int showType) override;

private:
    CPMRScreenSelectPackages *m_screen;
};

// The tree of a package tree control on a Custom or Custom Progress screen,
// kept in the screen's record of the control. The category numbers are a
// working copy of the control's list, unbounded, a new one at its head; they
// and the tree reach the control and its record only through Store. A removed
// category's name and description leave every language of the screen at once.
// The filter starts at showing every package and is kept nowhere.
class ControlPackageTreeStore final : public PackageTreeStore
{
public:
    ControlPackageTreeStore(CPMRScreenBase &screen, CPMRCtrlSelectPackageTree &control);

    CPMRScreenBase *Screen() const override { return &m_screen; }
    int ItemNumber() const override;
    const CBWTreeNode *StoredTree() const override;
    int StoredShowType() const override { return 0; }
    int FreeCategoryNumber() const override;
    bool TakeCategoryNumber(int number) override;
    void ReleaseCategoryNumber(int number) override;
    // False when the screen keeps no record for the control.
    bool CanStore(std::string *why) const override;
    bool Store(std::unique_ptr<CBWTreeNode> root, int showType) override;

    const std::vector<int> &WorkingNumbers() const { return m_numbers; }

private:
    CustomCtrlRecords *records() const;

    CPMRScreenBase &m_screen;
    CPMRCtrlSelectPackageTree &m_control;
    std::vector<int> m_numbers;
};

} // namespace pm
