/*
 * Declares the wizard page that gathers dependency modules and the settings of a Visual Basic
 * scan.
 */
#pragma once

#include "desktop/designer/newproject/CProjectWizardPage.h"

#include "project/settings/CDependencyModuleTemplateManager.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

// Page 7: dependency modules and the scan of a Visual Basic project.
class CProjectWizardRuntimesPage : public CProjectWizardPage
{
    Q_OBJECT

public:
    CProjectWizardRuntimesPage(CDesignDoc &document, CProjectWizardValues &values,
                               QWidget *parent = nullptr);
    void initializePage() override;
    void SaveValues() override;
    // Code that sets Scan() itself must call this afterwards, since only a user's click is
    // connected to it.
    void UpdateEnabling();
    void OnBrowse();
    QListWidget *Modules() const { return m_modules; }
    QCheckBox *Scan() const { return m_scan; }
    QLineEdit *ProjectFile() const { return m_file; }

protected:
    bool CheckPage() override;

private:
    // Loaded in the constructor; initializePage takes the row names from it.
    CDependencyModuleTemplateManager m_templates;
    QListWidget *m_modules;
    QCheckBox *m_scan;
    QLineEdit *m_file;
    QToolButton *m_browse;
    QLabel *m_versionLabel;
    QButtonGroup *m_version;
    // Set at the first initializePage, so later visits neither repeat the rows nor lose their
    // checks.
    bool m_filled = false;
};
