/*
 * Offers the last choices of the wizard as three check boxes and a tree of operating systems.
 * initializePage copies the answers into the controls and SaveValues copies them back; clicks
 * alone write nothing, so the answers are current only after a save. The page adds no check of its
 * own and so accepts whatever is set.
 */
#include "desktop/designer/newproject/CProjectWizardOptionsPage.h"

#include "desktop/common/conditions/COSCheckTreeCtrl.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

CProjectWizardOptionsPage::CProjectWizardOptionsPage(CDesignDoc &document,
                                                     CProjectWizardValues &values,
                                                     QWidget *parent)
    : CProjectWizardPage(document, values, "PROJ_WIZ_OPTIONAL_FEATURES",
                         QStringLiteral("Optional Features"), parent),
      m_uninstall(new QCheckBox(QStringLiteral("Support &uninstall"), this)),
      m_logs(new QCheckBox(QStringLiteral("Create install and uninstall &log files"), this)),
      m_admin(new QCheckBox(QStringLiteral("&Warn when the user is not an administrator"), this)),
      m_systems(new COSCheckTreeCtrl(this))
{
    m_uninstall->setObjectName(QStringLiteral("Uninstall"));
    m_logs->setObjectName(QStringLiteral("LogFiles"));
    m_admin->setObjectName(QStringLiteral("AdminWarning"));
    m_systems->setObjectName(QStringLiteral("OperatingSystems"));
    Body()->addWidget(m_uninstall);
    Body()->addWidget(m_logs);
    Body()->addWidget(m_admin);
    Body()->addWidget(new QLabel(QStringLiteral("Supported operating systems:"), this));
    Body()->addWidget(m_systems, 1);
}

// The answers hold the flags as integers: any value but 0 shows as checked, and SaveValues later
// writes it back as 1.
void CProjectWizardOptionsPage::initializePage()
{
    m_admin->setChecked(m_values.m_bAdmin != 0);
    m_uninstall->setChecked(m_values.m_bUninstall != 0);
    m_logs->setChecked(m_values.m_bLogs != 0);
    m_systems->SetCondition(m_values.m_OSCond);
}

void CProjectWizardOptionsPage::SaveValues()
{
    m_values.m_bAdmin = m_admin->isChecked() ? 1 : 0;
    m_values.m_bUninstall = m_uninstall->isChecked() ? 1 : 0;
    m_values.m_bLogs = m_logs->isChecked() ? 1 : 0;
    // The counterpart of SetCondition: m_OSCond is handed over to be filled from the tree.
    m_systems->GetCondition(m_values.m_OSCond);
}
