/*
 * Shows the build configurations as a tree of check marks and reads the ticked ones back. The
 * ticks live only in the tree, so List() builds its answer anew at each call and the caller has to
 * store it.
 */
#include "desktop/settings/resources/dependencies/CDependencyPropsBuildConfigs.h"

#include "desktop/common/conditions/CBuildConfigCheckTreeCtrl.h"

#include <QVBoxLayout>

CDependencyPropsBuildConfigs::CDependencyPropsBuildConfigs(const CBuildConfigManager &configs,
                                                           ConfigNameList list, QWidget *parent)
    : CBWPropertyPage(parent), m_tree(new CBuildConfigCheckTreeCtrl(this))
{
    setObjectName(QStringLiteral("DependencyPropsBuildConfigs"));
    setWindowTitle(QStringLiteral("Build Configurations"));
    m_tree->setObjectName(QStringLiteral("ConfigTree"));
    // The configurations go in before the ticks, which refer to them by name.
    m_tree->SetConfigManager(&configs);
    m_tree->SetCheckedConfigs(list);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
}

ConfigNameList CDependencyPropsBuildConfigs::List() const
{
    ConfigNameList list;
    m_tree->GetCheckedConfigs(list);
    return list;
}
