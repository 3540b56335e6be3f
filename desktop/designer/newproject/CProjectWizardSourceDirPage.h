/*
 * Declares the wizard page for the source folder, an edit with a browse button and a box for
 * subfolders.
 */
#pragma once

#include "desktop/designer/newproject/CProjectWizardPage.h"

class QCheckBox;
class QLineEdit;
class QToolButton;

// Page 3: the folder whose files the project starts with.
class CProjectWizardSourceDirPage : public CProjectWizardPage
{
    Q_OBJECT

public:
    CProjectWizardSourceDirPage(CDesignDoc &document, CProjectWizardValues &values,
                                QWidget *parent = nullptr);
    void initializePage() override;
    void SaveValues() override;
    // Picks a folder and puts it into both the edit and the answers; without a choice the edit
    // stays as it is.
    void OnBrowse();
    QLineEdit *FolderEdit() const { return m_folder; }
    QCheckBox *SubFolders() const { return m_subFolders; }

protected:
    bool CheckPage() override;

private:
    QLineEdit *m_folder;
    QToolButton *m_browse;
    QCheckBox *m_subFolders;
};
