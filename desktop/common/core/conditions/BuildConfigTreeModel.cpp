/*
 * Keeps the check states of a two-level tree, one root over the configurations, and translates
 * between them and lists of configuration names. Texts and states are parallel vectors with the
 * root at index 0, so configurations start at 1, and SetConfigs has to fill both before lists can
 * be shown or read. The setters choose a uniform tree or a partly checked root with separate child
 * states; the getters look at the root first and read the children only when it doesn't settle the
 * answer. Clicks pass through Toggle to OnStateChanged, which keeps root and children in step.
 */
#include "desktop/common/core/conditions/BuildConfigTreeModel.h"

#include "desktop/common/core/CheckBoxStates.h"

namespace pm {

namespace {

// The partly checked state of the root over children that differ.
constexpr int kPartly = CheckedGreyed;
// Some of several items are in the configuration.
constexpr int kMixed = ThirdState;

} // namespace

void BuildConfigTreeModel::SetConfigs(const CBuildConfigManager *configs)
{
    // The names are copied here, so configurations added or renamed in the manager later show only
    // after another call, which also resets the states.
    m_configs = configs;
    m_texts.assign(1, kRootText);
    if (configs != nullptr) {
        for (const auto &config : configs->GetConfigs())
            m_texts.push_back(config->m_Name);
    }
    m_states.assign(m_texts.size(), Unchecked);
}

const std::string &BuildConfigTreeModel::ItemText(int index) const
{
    // Static because the method returns a reference, which must outlive the call when the index
    // names no item.
    static const std::string none;
    return index >= 0 && index < ItemCount() ? m_texts[static_cast<std::size_t>(index)] : none;
}

int BuildConfigTreeModel::GetCheckState(int index) const
{
    return index >= 0 && index < ItemCount() ? m_states[static_cast<std::size_t>(index)]
                                             : NoCheckBox;
}

void BuildConfigTreeModel::setAll(int state)
{
    m_states.assign(m_texts.size(), state);
}

void BuildConfigTreeModel::SetCheckedConfigs(const ConfigNameList &list)
{
    if (m_configs == nullptr)
        return;
    // Tested before the per-name loop so that a list covering everything checks the root as well,
    // which GetCheckedConfigs later reads back as "All".
    if (m_configs->NamesEveryConfig(list)) {
        setAll(Checked);
    } else if (list.empty()) {
        setAll(Unchecked);
    } else {
        m_states[kRoot] = kPartly;
        for (int i = 1; i < ItemCount(); ++i) {
            const bool in = m_configs->IsInConfig(m_texts[static_cast<std::size_t>(i)], list);
            m_states[static_cast<std::size_t>(i)] = in ? Checked : Unchecked;
        }
    }
}

void BuildConfigTreeModel::GetCheckedConfigs(ConfigNameList &list) const
{
    if (m_configs == nullptr)
        return;
    // A uniform root answers for all its children, so their names aren't collected one by one.
    switch (m_states[kRoot]) {
    case Checked:
        CBuildConfigManager::ResetToAll(list);
        return;
    case Unchecked:
        list.clear();
        return;
    default:
        break;
    }
    // A mixed root comes here too; children in the mixed state are not added, as this list can't
    // express them.
    list.clear();
    for (int i = 1; i < ItemCount(); ++i) {
        if (m_states[static_cast<std::size_t>(i)] == Checked)
            m_configs->AddConfigToList(m_texts[static_cast<std::size_t>(i)], list);
    }
}

void BuildConfigTreeModel::SetMultiState(const ConfigNameList &inAll, const ConfigNameList &inSome)
{
    if (m_configs == nullptr)
        return;
    // The order decides: a configuration list that is complete in inAll wins over inSome, and
    // below a name found in both shows as checked.
    if (m_configs->NamesEveryConfig(inAll)) {
        setAll(Checked);
    } else if (m_configs->NamesEveryConfig(inSome)) {
        setAll(kMixed);
    } else if (inAll.empty() && inSome.empty()) {
        setAll(Unchecked);
    } else {
        m_states[kRoot] = kPartly;
        for (int i = 1; i < ItemCount(); ++i) {
            const std::string &name = m_texts[static_cast<std::size_t>(i)];
            int state = Unchecked;
            if (m_configs->IsInConfig(name, inAll))
                state = Checked;
            else if (m_configs->IsInConfig(name, inSome))
                state = kMixed;
            m_states[static_cast<std::size_t>(i)] = state;
        }
    }
}

void BuildConfigTreeModel::GetMultiState(ConfigNameList &inAll, ConfigNameList &inSome,
                                         ConfigNameList &inNone) const
{
    // Returns before the lists are cleared, so that the caller's values survive when there are no
    // configurations.
    if (m_configs == nullptr)
        return;
    inAll.clear();
    inSome.clear();
    inNone.clear();
    switch (m_states[kRoot]) {
    case Checked:
        CBuildConfigManager::ResetToAll(inAll);
        return;
    case Unchecked:
        CBuildConfigManager::ResetToAll(inNone);
        return;
    case kMixed:
        CBuildConfigManager::ResetToAll(inSome);
        return;
    default:
        break;
    }
    // Each configuration goes to exactly one list. With A checked, B mixed and C unchecked, inAll
    // receives A, inSome B and inNone C.
    for (int i = 1; i < ItemCount(); ++i) {
        const std::string &name = m_texts[static_cast<std::size_t>(i)];
        switch (m_states[static_cast<std::size_t>(i)]) {
        case Checked:
            m_configs->AddConfigToList(name, inAll);
            break;
        case kMixed:
            m_configs->AddConfigToList(name, inSome);
            break;
        default:
            m_configs->AddConfigToList(name, inNone);
            break;
        }
    }
}

int BuildConfigTreeModel::NextState(int state) const
{
    return checkBoxClickState(state, m_multiItem);
}

bool BuildConfigTreeModel::Toggle(int index)
{
    if (index < 0 || index >= ItemCount())
        return false;
    const int before = m_states[static_cast<std::size_t>(index)];
    const int after = NextState(before);
    // Goes through OnStateChanged instead of storing the state directly, so that a click on the
    // root reaches the configurations and a click on one of them updates the root.
    if (after != before)
        OnStateChanged(index, after);
    return true;
}

bool BuildConfigTreeModel::childrenAgree() const
{
    // Compares every later child with the first, at index 1; with a single child the loop doesn't
    // run and the answer is true.
    for (int i = 2; i < ItemCount(); ++i) {
        if (m_states[static_cast<std::size_t>(i)] != m_states[1])
            return false;
    }
    return true;
}

void BuildConfigTreeModel::OnStateChanged(int index, int state)
{
    if (index < 0 || index >= ItemCount())
        return;
    m_states[static_cast<std::size_t>(index)] = state;
    // Partly checked describes a root over differing children, so it is stored on the root alone
    // and never pushed down to them.
    const bool passesDown = state == Checked || state == Unchecked || state == kMixed;
    if (index == kRoot) {
        if (passesDown)
            setAll(state);
        return;
    }
    // A configuration has no children; its parent is the root.
    m_states[kRoot] = childrenAgree() ? state : kPartly;
}

} // namespace pm
