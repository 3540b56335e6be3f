#pragma once

#include "project/files/COSConditionManager.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pm {

// What the operating-system tree decides without a window: its fixed items,
// their check states, how a condition shows in them and how the states are
// written back. States are those of the check-box tree: 1 unchecked,
// 2 checked, 3 mixed (a parent whose descendants differ).
//
// The tree writes a condition back only when the author changed what it
// shows: an untouched tree gives the condition it was given, bit for bit, so
// opening and confirming a page never sets the future flag nor drops the bits
// that no item stands for.
class OSCheckTreeModel
{
public:
    // One item of the fixed tree, in the order it is shown (an item, its
    // children, then its next sibling).
    struct Item
    {
        const char *text;
        // The parent's index; -1 for "Any OS".
        int parent;
        // The system the item's word belongs to (0 for "Any OS" and "All
        // Future OSs").
        int os;
        // The bits a checked item stands for: 0xFFFF for a system, a service
        // pack's bits for its children, 0x8000 (the future flag) for "All
        // Future OSs", 0 for "Any OS".
        std::uint16_t mask;
    };

    // Indexes of the items that the code names.
    enum ItemIndex : int {
        AnyOS = 0,
        WindowsXP = 1,
        WindowsServer2003 = 5,
        WindowsVista = 10,
        WindowsServer2008 = 15,
        Windows7 = 19,
        WindowsServer2008R2 = 22,
        AllFutureOSs = 25,
        ItemCount = 26,
    };

    // The record that keeps the author's choice while no tree is shown (the
    // page for several files): entry 8 on holds the states of the service-pack
    // items in tree order, entry 26 "All Future OSs"; entries 0 to 7 are
    // neither read nor written.
    using CheckStateRecord = std::array<int, 27>;
    static constexpr int kFirstRecordEntry = 8;

    OSCheckTreeModel();

    static const std::array<Item, ItemCount> &Items();
    // The items below `index`, in order.
    static std::vector<int> Children(int index);
    static bool IsLeaf(int index);

    int GetCheckState(int index) const;
    const std::vector<int> &States() const { return m_states; }

    // Shows a condition and remembers it as the one to give back untouched.
    void SetCondition(const OSCondition &cond);
    // The condition the tree stands for: the one it was given while the
    // author has changed no state, else the states written into it.
    OSCondition GetCondition() const;
    // The author's states differ from those the last SetCondition or
    // RestoreCheckStates showed.
    bool IsChanged() const { return m_states != m_loadedStates; }

    // The state an item takes from a click on its box or the space bar:
    // checked becomes unchecked, anything else (mixed too) checked.
    static int ToggledState(int state);
    // The space bar (or a click) on an item: the item toggles and the tree
    // follows. False when the index names no item.
    bool Toggle(int index);
    // The item's state was changed to `state` by the author: its descendants
    // take the state, and each ancestor takes it when its subtree agrees,
    // else becomes mixed.
    void OnCheckStateChanged(int index, int state);

    void SaveCheckStates(CheckStateRecord &record) const;
    // Shows a record: the service-pack items and "All Future OSs" from it,
    // each system the state of its first child when its subtree agrees (else
    // mixed), and "Any OS" that of "Windows XP" when everything agrees.
    void RestoreCheckStates(const CheckStateRecord &record);

private:
    void setSubtree(int index, int state);
    bool isUniform(int index) const;
    void writeStates(OSCondition &cond) const;

    COSConditionManager m_manager;
    OSCondition m_condition;
    std::vector<int> m_states;
    std::vector<int> m_loadedStates;
};

} // namespace pm
