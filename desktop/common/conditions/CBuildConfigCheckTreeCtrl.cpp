/*
 * Shows a build-configuration model as a tree of check boxes, where row i of the model and entry i
 * of m_items are the same item, the root being 0. The model holds the states and the boxes mirror
 * them: a list set by the owner or a change made by the author goes into the model first, and
 * showStates then sets every box from it. Reading a list back asks the model alone.
 */
#include "desktop/common/conditions/CBuildConfigCheckTreeCtrl.h"

#include "desktop/common/core/CheckBoxStates.h"
#include "desktop/common/interaction/QtText.h"


#include <algorithm>

CBuildConfigCheckTreeCtrl::CBuildConfigCheckTreeCtrl(QWidget *parent)
    : CBWCheckBoxTreeCtrl(parent)
{
    FillTree();
}

void CBuildConfigCheckTreeCtrl::SetConfigManager(const CBuildConfigManager *configs)
{
    m_model.SetConfigs(configs);
    FillTree();
}

void CBuildConfigCheckTreeCtrl::SetMultiItem(bool multiItem)
{
    m_model.SetMultiItem(multiItem);
    m_bTriState = multiItem ? 1 : 0;
}

void CBuildConfigCheckTreeCtrl::FillTree()
{
    // clear() deletes the items, so the pointers kept in m_items have to go with them.
    clear();
    m_items.clear();
    InitStateImages();
    m_model.SetConfigs(m_model.GetConfigs());
    QTreeWidgetItem *root = nullptr;
    for (int i = 0; i < m_model.ItemCount(); ++i) {
        QTreeWidgetItem *item =
            InsertCheckItem(pm::toQString(m_model.ItemText(i)), pm::Unchecked, root);
        if (root == nullptr)
            root = item;
        m_items.push_back(item);
    }
    root->setExpanded(true);
}

QTreeWidgetItem *CBuildConfigCheckTreeCtrl::ConfigItem(int position) const
{
    // Position 0 is entry 1, behind the root. Position -1 would wrap round to entry 0, the root,
    // which is why the sign is tested as well.
    const std::size_t index = static_cast<std::size_t>(position) + 1;
    return position >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

int CBuildConfigCheckTreeCtrl::indexOf(const QTreeWidgetItem *item) const
{
    const auto found = std::find(m_items.begin(), m_items.end(), item);
    return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
}

void CBuildConfigCheckTreeCtrl::showStates()
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
        SetCheckState(m_items[i], m_model.GetCheckState(static_cast<int>(i)));
}

void CBuildConfigCheckTreeCtrl::SetCheckedConfigs(const ConfigNameList &list)
{
    m_model.SetCheckedConfigs(list);
    showStates();
}

void CBuildConfigCheckTreeCtrl::GetCheckedConfigs(ConfigNameList &list) const
{
    m_model.GetCheckedConfigs(list);
}

void CBuildConfigCheckTreeCtrl::SetMultiState(const ConfigNameList &inAll,
                                              const ConfigNameList &inSome)
{
    m_model.SetMultiState(inAll, inSome);
    showStates();
}

void CBuildConfigCheckTreeCtrl::GetMultiState(ConfigNameList &inAll, ConfigNameList &inSome,
                                              ConfigNameList &inNone) const
{
    m_model.GetMultiState(inAll, inSome, inNone);
}

void CBuildConfigCheckTreeCtrl::OnCheckChanged(QTreeWidgetItem *item)
{
    const int index = indexOf(item);
    if (index >= 0) {
        // The box already has its new state, which the model takes over; other boxes may change as
        // a result, so all are set again before the base class is told.
        m_model.OnStateChanged(index, GetCheckState(item));
        showStates();
    }
    CBWCheckBoxTreeCtrl::OnCheckChanged(item);
}

int CBuildConfigCheckTreeCtrl::ToggleWithSpace(QTreeWidgetItem *item)
{
    const int index = indexOf(item);
    if (index < 0)
        return 0;
    const int before = m_model.GetCheckState(index);
    m_model.Toggle(index);
    showStates();
    return m_model.GetCheckState(index) != before ? 1 : 0;
}
