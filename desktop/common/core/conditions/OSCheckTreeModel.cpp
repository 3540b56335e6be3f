/*
 * Shows an operating-system condition as check states over a fixed three-level table and writes
 * the states back as bits. SetCondition keeps both the condition and a snapshot of the states it
 * produced; GetCondition compares the current states with that snapshot and calls writeStates, on
 * a copy, only if they differ. A change by the user goes down through setSubtree and then up
 * through the parents, where isUniform decides between a plain and a mixed state. The table's
 * parent numbers, the ItemIndex values and the record's entries all depend on the order of the
 * items, so they have to change together.
 */
#include "desktop/common/core/conditions/OSCheckTreeModel.h"

#include "desktop/common/core/CheckBoxStates.h"

namespace pm {

namespace {

using Manager = COSConditionManager;

// Stands for a system as a whole, and is more than its children's masks together: the three
// Windows XP children combine to 0x0004 | 0x0008 | 0xFF10 = 0xFF1C. A checked system is therefore
// written with this mask and not with theirs.
constexpr std::uint16_t kWholeWord = 0xFFFF;
constexpr std::uint16_t kFutureFlag = 0x8000;

// The masks are the stored meaning of the project file's condition words and
// are read back with the same values, irregular as some of them are
// ("Windows Server 2008 SP 2" is 0x0002, the Windows XP future mask 0xFF10).
constexpr std::array<OSCheckTreeModel::Item, OSCheckTreeModel::ItemCount> kItems = {{
    {"Any OS", -1, 0, 0},
    {"Windows XP", 0, Manager::WinXP, kWholeWord},
    {"Windows XP SP 2", 1, Manager::WinXP, 0x0004},
    {"Windows XP SP 3", 1, Manager::WinXP, 0x0008},
    {"Windows XP (All Future SP)", 1, Manager::WinXP, 0xFF10},
    {"Windows Server 2003", 0, Manager::WinServer2003, kWholeWord},
    {"Windows Server 2003 (No SP)", 5, Manager::WinServer2003, 0x0001},
    {"Windows Server 2003 SP 1", 5, Manager::WinServer2003, 0x0002},
    {"Windows Server 2003 SP 2", 5, Manager::WinServer2003, 0x0004},
    {"Windows Server 2003 (All Future SP)", 5, Manager::WinServer2003, 0xFFF8},
    {"Windows Vista", 0, Manager::WinVista, kWholeWord},
    {"Windows Vista (No SP)", 10, Manager::WinVista, 0x0001},
    {"Windows Vista SP 1", 10, Manager::WinVista, 0x0002},
    {"Windows Vista SP 2", 10, Manager::WinVista, 0x0004},
    {"Windows Vista (All Future SP)", 10, Manager::WinVista, 0xFFF8},
    {"Windows Server 2008", 0, Manager::WinServer2008, kWholeWord},
    {"Windows Server 2008 (No SP)", 15, Manager::WinServer2008, 0x0001},
    {"Windows Server 2008 SP 2", 15, Manager::WinServer2008, 0x0002},
    {"Windows Server 2008 (All Future SP)", 15, Manager::WinServer2008, 0xFFFC},
    {"Windows 7", 0, Manager::Win7, kWholeWord},
    {"Windows 7 (No SP)", 19, Manager::Win7, 0x0001},
    {"Windows 7 (All Future SP)", 19, Manager::Win7, 0xFFF2},
    {"Windows Server 2008 R2", 0, Manager::WinServer2008R2, kWholeWord},
    {"Windows Server 2008 R2 (No SP)", 22, Manager::WinServer2008R2, 0x0001},
    {"Windows Server 2008 R2 (All Future SP)", 22, Manager::WinServer2008R2, 0xFFF2},
    {"All Future OSs", 0, 0, kFutureFlag},
}};

// The systems in the order their words are written.
constexpr int kSystems[] = {
    OSCheckTreeModel::WindowsXP,         OSCheckTreeModel::WindowsServer2003,
    OSCheckTreeModel::WindowsVista,      OSCheckTreeModel::WindowsServer2008,
    OSCheckTreeModel::Windows7,          OSCheckTreeModel::WindowsServer2008R2,
};

bool validIndex(int index)
{
    return index >= 0 && index < OSCheckTreeModel::ItemCount;
}

} // namespace

OSCheckTreeModel::OSCheckTreeModel()
    : m_states(ItemCount, Unchecked), m_loadedStates(ItemCount, Unchecked)
{
}

const std::array<OSCheckTreeModel::Item, OSCheckTreeModel::ItemCount> &OSCheckTreeModel::Items()
{
    return kItems;
}

// Finds direct children by scanning the table, so they come in the order shown. A leaf or an
// unknown index gives an empty vector.
std::vector<int> OSCheckTreeModel::Children(int index)
{
    std::vector<int> children;
    for (int i = 0; i < ItemCount; ++i) {
        if (kItems[static_cast<std::size_t>(i)].parent == index)
            children.push_back(i);
    }
    return children;
}

bool OSCheckTreeModel::IsLeaf(int index)
{
    // The index is checked first, since an unknown one has no children either and would otherwise
    // pass for a leaf.
    return validIndex(index) && Children(index).empty();
}

int OSCheckTreeModel::GetCheckState(int index) const
{
    return validIndex(index) ? m_states[static_cast<std::size_t>(index)] : NoCheckBox;
}

// Overwrites the item and everything below it; the parents are left to the caller.
void OSCheckTreeModel::setSubtree(int index, int state)
{
    m_states[static_cast<std::size_t>(index)] = state;
    for (int child : Children(index))
        setSubtree(child, state);
}

// Compares the states below the item and ignores the item's own, so a parent can be recomputed
// while it still holds its old state. The recursion is needed because two mixed systems have equal
// states although their service packs differ.
bool OSCheckTreeModel::isUniform(int index) const
{
    const std::vector<int> children = Children(index);
    if (children.empty())
        return true;
    const int first = GetCheckState(children.front());
    for (int child : children) {
        if (GetCheckState(child) != first || !isUniform(child))
            return false;
    }
    return true;
}

void OSCheckTreeModel::SetCondition(const OSCondition &cond)
{
    m_condition = cond;
    if (m_manager.IsAll(cond)) {
        setSubtree(AnyOS, Checked);
    } else if (m_manager.IsAny(cond)) {
        // This branch assigns every item, so nothing remains from a condition shown earlier.
        m_states[AnyOS] = CheckedGreyed;
        for (int system : kSystems) {
            const int os = kItems[static_cast<std::size_t>(system)].os;
            if (m_manager.IsSet(cond, os, kWholeWord)) {
                setSubtree(system, Checked);
            } else if (m_manager.IsAnySet(cond, os, kWholeWord)) {
                // Clears the children first, then marks the system itself as mixed; the other way
                // round, setSubtree would wipe the mark.
                setSubtree(system, Unchecked);
                m_states[static_cast<std::size_t>(system)] = CheckedGreyed;
                for (int child : Children(system)) {
                    if (m_manager.IsSet(cond, os, kItems[static_cast<std::size_t>(child)].mask))
                        m_states[static_cast<std::size_t>(child)] = Checked;
                }
            } else {
                setSubtree(system, Unchecked);
            }
        }
        // The future flag is asked for by CodeFuture, not by the os and mask of its table item.
        m_states[AllFutureOSs] =
            m_manager.IsSet(cond, Manager::CodeFuture, 0) ? Checked : Unchecked;
    } else {
        setSubtree(AnyOS, Unchecked);
    }
    // Taken after all states are set, so that IsChanged starts out false.
    m_loadedStates = m_states;
}

void OSCheckTreeModel::writeStates(OSCondition &cond) const
{
    if (cond.empty())
        m_manager.Resize(cond, Manager::kWordCount);
    const int any = m_states[AnyOS];
    if (any == Checked) {
        m_manager.SetAll(cond);
        return;
    }
    // Only an unchecked root clears the whole condition. Under a mixed root, whatever lies outside
    // the six systems and the future flag is left as it was.
    if (any == Unchecked)
        m_manager.ClearAll(cond);
    for (int system : kSystems) {
        const int os = kItems[static_cast<std::size_t>(system)].os;
        if (m_states[static_cast<std::size_t>(system)] == Checked) {
            m_manager.Set(cond, os, kWholeWord);
            continue;
        }
        // Collects the checked children's bits: SP 2 and SP 3 of Windows XP give 0x0004 | 0x0008 =
        // 0x000C.
        std::uint16_t checked = 0;
        for (int child : Children(system)) {
            if (m_states[static_cast<std::size_t>(child)] == Checked)
                checked |= kItems[static_cast<std::size_t>(child)].mask;
        }
        // Clearing comes first, so that bits of children now unchecked go away. It applies to each
        // system that isn't checked, changed or not, so bits there that no checked item covers are
        // dropped as well.
        m_manager.Clear(cond, os, kWholeWord);
        m_manager.Set(cond, os, checked);
    }
    if (m_states[AllFutureOSs] == Checked)
        m_manager.Set(cond, Manager::CodeFuture, 0);
    else
        m_manager.Clear(cond, Manager::CodeFuture, 0);
}

OSCondition OSCheckTreeModel::GetCondition() const
{
    // Works on a copy and leaves m_condition as it was set, so repeated calls agree, and a user
    // who restores the shown states by hand gets the first condition back.
    OSCondition cond = m_condition;
    if (IsChanged())
        writeStates(cond);
    return cond;
}

int OSCheckTreeModel::ToggledState(int state)
{
    return state == Checked ? Unchecked : Checked;
}

bool OSCheckTreeModel::Toggle(int index)
{
    if (!validIndex(index))
        return false;
    const int before = m_states[static_cast<std::size_t>(index)];
    const int after = ToggledState(before);
    if (after != before)
        OnCheckStateChanged(index, after);
    return true;
}

void OSCheckTreeModel::OnCheckStateChanged(int index, int state)
{
    if (!validIndex(index))
        return;
    m_states[static_cast<std::size_t>(index)] = state;
    if (state == Checked || state == Unchecked)
        setSubtree(index, state);
    // Climbs from the nearest parent to the root, because the root's test reads the system state
    // set just before. Checking the last open service pack of Windows XP checks that system, then
    // leaves "Any OS" mixed if another system is unchecked.
    for (int parent = kItems[static_cast<std::size_t>(index)].parent; parent >= 0;
         parent = kItems[static_cast<std::size_t>(parent)].parent) {
        m_states[static_cast<std::size_t>(parent)] = isUniform(parent) ? state : CheckedGreyed;
    }
}

void OSCheckTreeModel::SaveCheckStates(CheckStateRecord &record) const
{
    // There are 18 service-pack items and one future item, which fill entries 8 to 26, the end of
    // the record. RestoreCheckStates must walk the leaves in the same order.
    int entry = kFirstRecordEntry;
    for (int i = 0; i < ItemCount; ++i) {
        if (i != AnyOS && IsLeaf(i))
            record[static_cast<std::size_t>(entry++)] = m_states[static_cast<std::size_t>(i)];
    }
}

void OSCheckTreeModel::RestoreCheckStates(const CheckStateRecord &record)
{
    int entry = kFirstRecordEntry;
    for (int i = 0; i < ItemCount; ++i) {
        if (i != AnyOS && IsLeaf(i))
            m_states[static_cast<std::size_t>(i)] = record[static_cast<std::size_t>(entry++)];
    }
    // The record holds leaves only, so parents are worked out again: systems first, since the
    // root's state is derived from theirs.
    for (int system : kSystems) {
        const int first = Children(system).front();
        m_states[static_cast<std::size_t>(system)] =
            isUniform(system) ? m_states[static_cast<std::size_t>(first)] : CheckedGreyed;
    }
    m_states[AnyOS] = isUniform(AnyOS) ? m_states[WindowsXP] : CheckedGreyed;
    // The restored states become the new baseline, so IsChanged reports only what the user alters
    // afterwards.
    m_loadedStates = m_states;
}

} // namespace pm
