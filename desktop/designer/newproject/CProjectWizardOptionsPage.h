#pragma once

#include "desktop/designer/newproject/CProjectWizardPage.h"

class COSCheckTreeCtrl;
class QCheckBox;

// Page 8: uninstall, logs, the administrator warning and the systems.
class CProjectWizardOptionsPage : public CProjectWizardPage
{
    Q_OBJECT

public:
    CProjectWizardOptionsPage(CDesignDoc &document, CProjectWizardValues &values,
                              QWidget *parent = nullptr);
    void initializePage() override;
    void SaveValues() override;
    COSCheckTreeCtrl *Systems() const { return m_systems; }

private:
    QCheckBox *m_admin;
    QCheckBox *m_uninstall;
    QCheckBox *m_logs;
    COSCheckTreeCtrl *m_systems;
};
