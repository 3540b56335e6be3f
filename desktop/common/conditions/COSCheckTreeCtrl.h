#pragma once

#include "desktop/common/core/conditions/OSCheckTreeModel.h"
#include "desktop/common/lists/CBWCheckBoxTreeCtrl.h"

#include <cstdint>
#include <vector>

// The tree of check boxes with which the author chooses the operating systems
// and service packs something applies to: "Any OS", one item per system with
// its service packs, and "All Future OSs". A click on a box or the space bar
// on the current item toggles it; descendants follow, and parents become
// mixed (3) where their descendants differ.
//
// The owner gives the condition with SetCondition and reads it back with
// GetCondition; a tree the author left untouched gives back exactly what it
// was given.
class COSCheckTreeCtrl : public CBWCheckBoxTreeCtrl
{
    Q_OBJECT

public:
    explicit COSCheckTreeCtrl(QWidget *parent = nullptr);

    // Inserts the fixed items, all unchecked and collapsed (the constructor
    // does this).
    void FillTree();

    void SetCondition(const OSCondition &cond);
    // The condition as the tree stands for it (see OSCheckTreeModel).
    void GetCondition(OSCondition &cond) const;
    // The author has changed what the tree shows since the last
    // SetCondition or RestoreCheckStates.
    bool IsChanged() const { return m_model.IsChanged(); }

    // The states of the service-pack items and "All Future OSs", for a page
    // that keeps the author's choice while no tree is shown.
    void SaveCheckStates(pm::OSCheckTreeModel::CheckStateRecord &record) const;
    void RestoreCheckStates(const pm::OSCheckTreeModel::CheckStateRecord &record);

    // One byte per item, in tree order: 0x20 for an expanded item, else 0.
    // Saving empties the array first; restoring expands every item whose byte
    // is 0x20, while bytes remain.
    void SaveExpandState(std::vector<std::uint8_t> &bytes) const;
    void RestoreExpandState(const std::vector<std::uint8_t> &bytes);

    // The expand state every page showing the tree shares for the program's
    // run. It is view state: no project keeps it, no undo step holds it and
    // changing it never marks the project modified.
    static std::vector<std::uint8_t> &SharedExpandState();
    void SaveSharedExpandState() const { SaveExpandState(SharedExpandState()); }
    void RestoreSharedExpandState() { RestoreExpandState(SharedExpandState()); }

    // The item of an index of OSCheckTreeModel::Items().
    QTreeWidgetItem *Item(int index) const;
    const pm::OSCheckTreeModel &Model() const { return m_model; }

protected:
    // A click on a box changed an item: the tree follows.
    void OnCheckChanged(QTreeWidgetItem *item) override;
    // Space is a click on the current item's box.
    int ToggleWithSpace(QTreeWidgetItem *item) override;

private:
    int indexOf(const QTreeWidgetItem *item) const;
    void showStates();

    pm::OSCheckTreeModel m_model;
    std::vector<QTreeWidgetItem *> m_items;
};
