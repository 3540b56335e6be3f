#pragma once

#include "project/build/CBuildConfigManager.h"

#include <string>
#include <vector>

namespace pm {

// What the build-configuration tree decides without a window: the root "All
// Build Configurations" with one child per configuration, their states, and
// how configuration-name lists show in them and are read back. States are
// those of the check-box tree: 1 unchecked, 2 checked, 3 partly checked (the
// root over children that differ), 4 mixed (several items, some in the
// configuration and some not; only in multi-item mode).
class BuildConfigTreeModel
{
public:
    static constexpr int kRoot = 0;
    static constexpr const char *kRootText = "All Build Configurations";

    // The project's configurations; none shows only the root and leaves
    // every list untouched. The manager must outlive the model (or be
    // replaced first). Every item starts unchecked.
    void SetConfigs(const CBuildConfigManager *configs);
    const CBuildConfigManager *GetConfigs() const { return m_configs; }

    // Several items at once: the cycle on a click or the space bar goes
    // through the mixed state too.
    void SetMultiItem(bool multiItem) { m_multiItem = multiItem; }
    bool IsMultiItem() const { return m_multiItem; }

    // The root and one item per configuration, in the manager's order.
    int ItemCount() const { return static_cast<int>(m_texts.size()); }
    const std::string &ItemText(int index) const;
    int GetCheckState(int index) const;

    // Shows one item's list: every configuration named checks everything,
    // an empty list unchecks everything, else the root is partly checked and
    // each named configuration checked.
    void SetCheckedConfigs(const ConfigNameList &list);
    // The list the tree stands for: "All" when the root is checked, empty
    // when it is unchecked, else the checked names (a list that names every
    // configuration becomes "All"). Without configurations the list stays.
    void GetCheckedConfigs(ConfigNameList &list) const;

    // Shows several items' lists: the configurations every item has, and
    // those only some have.
    void SetMultiState(const ConfigNameList &inAll, const ConfigNameList &inSome);
    // The lists the tree stands for: checked configurations in `inAll`, mixed
    // ones in `inSome`, unchecked ones in `inNone`. Without configurations
    // the lists stay.
    void GetMultiState(ConfigNameList &inAll, ConfigNameList &inSome,
                       ConfigNameList &inNone) const;

    // The state a click or the space bar gives: unchecked, checked,
    // unchecked; in multi-item mode unchecked, checked, mixed, unchecked. A
    // partly checked item counts as unchecked.
    int NextState(int state) const;
    // The space bar (or a click) on an item; false when the index names none.
    bool Toggle(int index);
    // An item's state was changed to `state`: checked, unchecked and mixed
    // pass to its descendants; each ancestor takes the state when its
    // children agree, else becomes partly checked.
    void OnStateChanged(int index, int state);

private:
    void setAll(int state);
    bool childrenAgree() const;

    const CBuildConfigManager *m_configs = nullptr;
    bool m_multiItem = false;
    std::vector<std::string> m_texts{kRootText};
    std::vector<int> m_states{1};
};

} // namespace pm
