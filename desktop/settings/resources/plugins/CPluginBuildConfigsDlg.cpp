/*
 * Edits a list of build configurations in a tree of check boxes. The dialog works on its own list,
 * taken by value: the constructor marks the tree from it and accept reads the tree back.
 */
#include "desktop/settings/resources/plugins/CPluginBuildConfigsDlg.h"

#include "desktop/common/conditions/CBuildConfigCheckTreeCtrl.h"
#include "desktop/common/controls/DialogButtons.h"

#include <QVBoxLayout>

CPluginBuildConfigsDlg::CPluginBuildConfigsDlg(const CBuildConfigManager &configs,
                                               ConfigNameList list, QWidget *parent)
    : QDialog(parent), m_list(std::move(list)), m_tree(new CBuildConfigCheckTreeCtrl(this))
{
    setObjectName(QStringLiteral("PluginBuildConfigsDlg"));
    setWindowTitle(QStringLiteral("Plugin Build Configurations"));
    m_tree->setObjectName(QStringLiteral("ConfigTree"));
    // The tree gets its configurations before the checks that refer to them.
    m_tree->SetConfigManager(&configs);
    m_tree->SetCheckedConfigs(m_list);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
    pm::addDialogButtons(*this, *layout, kHelpKey);
    resize(320, 300);
}

void CPluginBuildConfigsDlg::accept()
{
    // Written only on OK, so after Cancel m_list still holds the configurations passed in.
    m_tree->GetCheckedConfigs(m_list);
    QDialog::accept();
}
