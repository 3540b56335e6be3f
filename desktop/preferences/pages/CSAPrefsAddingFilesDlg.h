#pragma once

#include "desktop/preferences/CSAPrefsSubDlg.h"

class QCheckBox;
class QLineEdit;

// "Files": shortcuts, fonts, the self-registration scan and the version and
// time information kept for files added to a project.
class CSAPrefsAddingFilesDlg : public CSAPrefsSubDlg
{
    Q_OBJECT

public:
    explicit CSAPrefsAddingFilesDlg(pm::PreferencePageValues &values, QWidget *parent = nullptr);
    bool SaveControls() override;

protected:
    void OnInitDialog() override;

private:
    QLineEdit *m_shortcutExtensions = nullptr;
    QCheckBox *m_registerFonts = nullptr;
    QCheckBox *m_scan = nullptr;
    QLineEdit *m_ignore = nullptr;
    QLineEdit *m_versionExtensions = nullptr;
    QCheckBox *m_timeInfo = nullptr;
    QCheckBox *m_versionInfo = nullptr;
};
