/*
 * Shows and edits the conditions of one entry: build configurations, operating systems and a
 * script condition. The owner fills the public members first; OnInitDialog loads them into the two
 * trees and the edit, and OnKillActive reads them back. The expand state of the system tree is
 * restored and saved in the same two steps, so it carries over from one page to the next.
 */
#include "desktop/files/properties/CFilePropConditions.h"

#include "desktop/common/conditions/CBuildConfigCheckTreeCtrl.h"
#include "desktop/common/conditions/COSCheckTreeCtrl.h"
#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/files/properties/PageParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

using namespace pm::pages;

CFilePropConditions::CFilePropConditions(QWidget *parent) : CBWPropertyPage(parent)
{
    setObjectName(QStringLiteral("Conditions"));
    auto *layout = new QGridLayout(this);
    auto *configGroup = new QGroupBox(QStringLiteral("Build configurations"), this);
    auto *configLayout = new QVBoxLayout(configGroup);
    m_configs = new CBuildConfigCheckTreeCtrl(configGroup);
    m_configs->setObjectName(QStringLiteral("ConfigTree"));
    configLayout->addWidget(m_configs);
    auto *osGroup = new QGroupBox(QStringLiteral("Operating systems"), this);
    auto *osLayout = new QVBoxLayout(osGroup);
    m_os = new COSCheckTreeCtrl(osGroup);
    m_os->setObjectName(QStringLiteral("OSTree"));
    osLayout->addWidget(m_os);
    auto *scriptGroup = new QGroupBox(QStringLiteral("Script condition"), this);
    auto *scriptLayout = new QVBoxLayout(scriptGroup);
    // Takes every edit feature but the spelling check, as the field holds script and not prose.
    m_script = makeEdit(scriptGroup, "ScriptCondition", AllFeatures & ~SpellCheck);
    scriptLayout->addWidget(m_script);
    // The configurations keep their width; the systems take what is left.
    layout->addWidget(configGroup, 0, 0);
    layout->addWidget(osGroup, 0, 1);
    layout->addWidget(scriptGroup, 1, 0, 1, 2);
    // Only column 1 and row 0 stretch, so extra height goes to the trees and the script group
    // keeps its own.
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(0, 1);
}

// The key depends on m_bFolderReference at the time of the call, so that member has to be set
// before help is asked for.
std::string CFilePropConditions::HelpKey() const
{
    return m_bFolderReference ? "FOLDER_REF_PROP_CONDITIONS" : "FILE_PROP_CONDITIONS";
}

void CFilePropConditions::OnInitDialog()
{
    // The tree gets the project's configurations before the names to tick among them. The manager
    // may be null.
    m_configs->SetConfigManager(m_pConfigManager);
    m_configs->SetCheckedConfigs(m_BuildConfigs);
    m_os->SetCondition(m_OSCondition);
    m_script->setText(pm::toQString(m_strScriptCondition));
    m_os->RestoreSharedExpandState();
}

// Accepts whatever was entered and always lets the page go. Without a configuration manager,
// m_BuildConfigs keeps the names it came with instead of being replaced from a tree that had none
// to offer.
bool CFilePropConditions::OnKillActive()
{
    m_strScriptCondition = pm::toUtf8(m_script->text());
    m_os->GetCondition(m_OSCondition);
    // Without the project's configurations the tree shows none to read.
    if (m_pConfigManager)
        m_configs->GetCheckedConfigs(m_BuildConfigs);
    m_os->SaveSharedExpandState();
    return true;
}
