#pragma once

#include "desktop/preferences/CSAPrefsSubDlg.h"

class QButtonGroup;

// "Startup": what the program does when it starts without a project.
class CSAPrefsStartupPage : public CSAPrefsSubDlg
{
    Q_OBJECT

public:
    explicit CSAPrefsStartupPage(pm::PreferencePageValues &values, QWidget *parent = nullptr);
    bool SaveControls() override;

protected:
    void OnInitDialog() override;

private:
    QButtonGroup *m_choice = nullptr;
};
