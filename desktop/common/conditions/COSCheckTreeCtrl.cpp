/*
 * Shows the fixed operating-system items of a model as a tree of check boxes, with m_items in the
 * same order as OSCheckTreeModel::Items(), so one index serves both. Conditions, saved records and
 * the author's changes go into the model, and showStates then sets every box from it. Which items
 * are expanded is kept apart from the model, as bytes read from and applied to the tree items.
 */
#include "desktop/common/conditions/COSCheckTreeCtrl.h"

#include "desktop/common/core/CheckBoxStates.h"
#include "desktop/common/interaction/QtText.h"


#include <algorithm>

namespace {

constexpr std::uint8_t kExpanded = 0x20;

} // namespace

COSCheckTreeCtrl::COSCheckTreeCtrl(QWidget *parent) : CBWCheckBoxTreeCtrl(parent)
{
    FillTree();
}

void COSCheckTreeCtrl::FillTree()
{
    clear();
    m_items.clear();
    InitStateImages();
    const auto &items = pm::OSCheckTreeModel::Items();
    for (const auto &item : items) {
        // A parent has to stand before its children in Items(), since it is looked up among the
        // items already inserted: parent 3 needs at least four entries in m_items.
        QTreeWidgetItem *parent =
            item.parent >= 0 ? m_items[static_cast<std::size_t>(item.parent)] : nullptr;
        m_items.push_back(InsertCheckItem(pm::toQString(item.text), pm::Unchecked, parent));
    }
    // The model keeps its states over a refill, so the new unchecked boxes take them on here.
    showStates();
}

QTreeWidgetItem *COSCheckTreeCtrl::Item(int index) const
{
    return index >= 0 && index < static_cast<int>(m_items.size())
               ? m_items[static_cast<std::size_t>(index)]
               : nullptr;
}

int COSCheckTreeCtrl::indexOf(const QTreeWidgetItem *item) const
{
    const auto found = std::find(m_items.begin(), m_items.end(), item);
    return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
}

void COSCheckTreeCtrl::showStates()
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
        SetCheckState(m_items[i], m_model.GetCheckState(static_cast<int>(i)));
}

void COSCheckTreeCtrl::SetCondition(const OSCondition &cond)
{
    m_model.SetCondition(cond);
    showStates();
}

void COSCheckTreeCtrl::GetCondition(OSCondition &cond) const
{
    cond = m_model.GetCondition();
}

void COSCheckTreeCtrl::SaveCheckStates(pm::OSCheckTreeModel::CheckStateRecord &record) const
{
    m_model.SaveCheckStates(record);
}

void COSCheckTreeCtrl::RestoreCheckStates(const pm::OSCheckTreeModel::CheckStateRecord &record)
{
    m_model.RestoreCheckStates(record);
    showStates();
}

void COSCheckTreeCtrl::SaveExpandState(std::vector<std::uint8_t> &bytes) const
{
    bytes.clear();
    for (const QTreeWidgetItem *item : m_items)
        bytes.push_back(item->isExpanded() ? kExpanded : 0);
}

void COSCheckTreeCtrl::RestoreExpandState(const std::vector<std::uint8_t> &bytes)
{
    // The shorter length rules: 3 saved bytes for 10 items touch the first 3 only, and an empty
    // array, as before the first shared save, changes nothing. Items are expanded here but never
    // collapsed.
    const std::size_t count = std::min(bytes.size(), m_items.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[i] == kExpanded)
            m_items[i]->setExpanded(true);
    }
}

std::vector<std::uint8_t> &COSCheckTreeCtrl::SharedExpandState()
{
    static std::vector<std::uint8_t> bytes;
    return bytes;
}

void COSCheckTreeCtrl::OnCheckChanged(QTreeWidgetItem *item)
{
    const int index = indexOf(item);
    if (index >= 0) {
        // The box already has its new state, which is handed to the model; ToggleWithSpace passes
        // no state and leaves the choice of the next one to the model.
        m_model.OnCheckStateChanged(index, GetCheckState(item));
        showStates();
    }
    CBWCheckBoxTreeCtrl::OnCheckChanged(item);
}

int COSCheckTreeCtrl::ToggleWithSpace(QTreeWidgetItem *item)
{
    const int index = indexOf(item);
    if (index < 0)
        return 0;
    const int before = m_model.GetCheckState(index);
    m_model.Toggle(index);
    showStates();
    return m_model.GetCheckState(index) != before ? 1 : 0;
}
