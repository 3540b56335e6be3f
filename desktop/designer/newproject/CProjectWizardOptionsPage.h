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
    // Made in the order they are shown, which is the order of the Tab key and
    // of the focus a page starts with.
    QCheckBox *m_uninstall;
    QCheckBox *m_logs;
    QCheckBox *m_admin;
    COSCheckTreeCtrl *m_systems;
};
