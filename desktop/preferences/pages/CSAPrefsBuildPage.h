#pragma once

#include "desktop/preferences/CSAPrefsSubDlg.h"

class QCheckBox;
class QLineEdit;

// "Build": the publish wizard, the confirmation, the output folder after a
// build, the Output pane during a build, UPX and the fonts never collected.
class CSAPrefsBuildPage : public CSAPrefsSubDlg
{
    Q_OBJECT

public:
    explicit CSAPrefsBuildPage(pm::PreferencePageValues &values, QWidget *parent = nullptr);
    bool SaveControls() override;

protected:
    void OnInitDialog() override;

private:
    QCheckBox *m_wizard = nullptr;
    QCheckBox *m_confirm = nullptr;
    QCheckBox *m_openFolder = nullptr;
    QCheckBox *m_report = nullptr;
    QCheckBox *m_upx = nullptr;
    QLineEdit *m_excludeFonts = nullptr;
};
