#pragma once

#include <QDialog>

#include <string>

class CPMRHelpTopicDisplayer;
class QCheckBox;
class QListWidget;
class QRadioButton;
class QToolButton;

namespace pm {
class SettingsProfile;
}

// The choice the designer begins with: a new project (with or without the
// project wizard) or an existing one, from the recent projects or a file
// dialog. The dialog only chooses; the caller creates or opens.
class CStartupDialog : public QDialog
{
    Q_OBJECT

public:
    // `startOption`: 0 new project, 1 open a project.
    CStartupDialog(int startOption, bool useWizard, pm::SettingsProfile &profile,
                   CPMRHelpTopicDisplayer *help, QWidget *parent);

    // The file dialog's filter of Browse: project files, the projects of the
    // earlier versions (each with an entry of its own) and all files.
    static std::string BrowseFilter();

    int GetStartOption() const { return m_nStartOption; }
    bool GetUseWizard() const { return m_bUseWizard; }
    // The project chosen; meaningful when the option is 1.
    std::string GetSelectedFile() const { return m_strSelectedFile; }

    // OK: an open needs a file; a new project keeps the wizard choice.
    void accept() override;
    // The size and position are kept for the next time.
    void done(int result) override;

    void UpdateControls();
    void OnBrowse();

private:
    void readControls();

    int m_nStartOption = 0;
    bool m_bUseWizard = true;
    std::string m_strSelectedFile;
    pm::SettingsProfile &m_profile;
    CPMRHelpTopicDisplayer *m_help;

    QRadioButton *m_radNew = nullptr;
    QRadioButton *m_radOpen = nullptr;
    QCheckBox *m_chkWizard = nullptr;
    QListWidget *m_lstRecent = nullptr;
    QToolButton *m_btnBrowse = nullptr;
};
