#pragma once

#include "desktop/common/core/conditions/BuildConfigTreeModel.h"
#include "desktop/common/lists/CBWCheckBoxTreeCtrl.h"

#include <vector>

// The tree of check boxes with which the author chooses the build
// configurations an item belongs to: the root "All Build Configurations"
// and one item per configuration. It shows one item's configuration-name
// list, or, in multi-item mode, the lists of several items with a mixed
// state (4) for configurations that only some of them have. A click on a box
// or the space bar on the current item changes it; the items below follow,
// and the root is partly checked (3) where its items differ.
class CBuildConfigCheckTreeCtrl : public CBWCheckBoxTreeCtrl
{
    Q_OBJECT

public:
    explicit CBuildConfigCheckTreeCtrl(QWidget *parent = nullptr);

    // The project's configurations (the document's manager, which must
    // outlive the tree or be replaced first); fills the tree. With none only
    // the root shows and the lists stay as they are.
    void SetConfigManager(const CBuildConfigManager *configs);
    // Several items at once; set before showing their lists.
    void SetMultiItem(bool multiItem);

    // The root unchecked and expanded, one unchecked item per configuration
    // in the manager's order.
    void FillTree();

    // One item's list: see pm::BuildConfigTreeModel.
    void SetCheckedConfigs(const ConfigNameList &list);
    void GetCheckedConfigs(ConfigNameList &list) const;
    // Several items' lists: those every item has, those only some have, and
    // read back also those none has.
    void SetMultiState(const ConfigNameList &inAll, const ConfigNameList &inSome);
    void GetMultiState(ConfigNameList &inAll, ConfigNameList &inSome,
                       ConfigNameList &inNone) const;

    QTreeWidgetItem *RootItem() const { return m_items.empty() ? nullptr : m_items.front(); }
    // The item of a configuration's position in the manager.
    QTreeWidgetItem *ConfigItem(int position) const;
    const pm::BuildConfigTreeModel &Model() const { return m_model; }

protected:
    // A click on a box changed an item: the tree follows (OnStateChanged).
    void OnCheckChanged(QTreeWidgetItem *item) override;
    // Space is a click on the current item's box.
    int ToggleWithSpace(QTreeWidgetItem *item) override;

private:
    int indexOf(const QTreeWidgetItem *item) const;
    void showStates();

    pm::BuildConfigTreeModel m_model;
    std::vector<QTreeWidgetItem *> m_items;
};
