/*
 * Edits a list of build configuration names as check marks in a tree. The dialog works on its own
 * copy of the list: the constructor ticks the tree from it, and accept() reads the ticks back into
 * it. Until then the copy holds what the caller passed in, so after Cancel it is still the
 * original selection.
 */
#include "ui/settings/resources/plugins/CPluginBuildConfigsDlg.h"

#include "ui/common/conditions/CBuildConfigCheckTreeCtrl.h"
#include "ui/common/help/ContextHelp.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QVBoxLayout>

CPluginBuildConfigsDlg::CPluginBuildConfigsDlg(const CBuildConfigManager &configs,
                                               ConfigNameList list, QWidget *parent)
    : QDialog(parent), m_list(std::move(list)), m_tree(new CBuildConfigCheckTreeCtrl(this))
{
    setObjectName(QStringLiteral("PluginBuildConfigsDlg"));
    setWindowTitle(QStringLiteral("Plugin Build Configurations"));
    m_tree->setObjectName(QStringLiteral("ConfigTree"));
    m_tree->SetConfigManager(&configs);
    // Comes after the manager is set, so the tree already knows the configurations when it is told
    // which ones to tick.
    m_tree->SetCheckedConfigs(m_list);
    auto *separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    auto *buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addWidget(separator);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPluginBuildConfigsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPluginBuildConfigsDlg::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { pm::showHelpTopic(kHelpKey); });
    pm::bindHelpKey(this, std::string(kHelpKey));
    resize(320, 300);
}

// The list must be refreshed before the base call closes the dialog, as code that reacts to the
// accepted signal would otherwise read the old names.
void CPluginBuildConfigsDlg::accept()
{
    m_tree->GetCheckedConfigs(m_list);
    QDialog::accept();
}
