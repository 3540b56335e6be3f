#pragma once

#include "desktop/common/sheets/CBWPropertyPage.h"

class CPMREdit;
class CProjectData;
class QButtonGroup;
class QCheckBox;
class QToolButton;

// The advanced page of Project Settings: silent mode, the user profile, the
// requested privilege level, and the setup window's custom icon, task-bar
// icon and always-on-top switches. It reads the project data it is given
// when first shown and writes it back on OK.
class CGenDesignOptions : public CBWPropertyPage
{
    Q_OBJECT

public:
    // The help topic of the page: the sheet shows it for F1 and Help while
    // the page is active (CBWResizePropSheet::AddPage).
    static constexpr char kHelpKey[] = "ADVANCED";

    // The browse button picks the icon from the primer files of the project
    // that the edit services of the run give (pm::editServices()).
    explicit CGenDesignOptions(CProjectData &data, QWidget *parent = nullptr);

    void OnInitDialog() override;
    bool OnKillActive() override;
    void OnOK() override;

    QCheckBox *SilentAllowedBox() const { return m_silent; }
    QCheckBox *StartSilentBox() const { return m_startSilent; }
    QCheckBox *CustomIconBox() const { return m_useIcon; }
    CPMREdit *IconPathEdit() const { return m_iconPath; }
    QToolButton *BrowseButton() const { return m_browse; }
    QButtonGroup *ProfileButtons() const { return m_profile; }
    QButtonGroup *PrivilegeButtons() const { return m_privilege; }

private:
    void updateEnabling();
    void privilegeClicked(int level);
    void browseForIcon();

    CProjectData &m_data;
    QCheckBox *m_silent;
    QCheckBox *m_startSilent;
    QButtonGroup *m_profile;
    QCheckBox *m_useIcon;
    CPMREdit *m_iconPath;
    QToolButton *m_browse;
    QCheckBox *m_hideTaskbar;
    QCheckBox *m_onTop;
    QButtonGroup *m_privilege;
};
