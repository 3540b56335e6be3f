#pragma once

#include "desktop/preferences/CSAPrefsSubDlg.h"

class QButtonGroup;

// "Options": what happens to a file's destination when its source changes.
class CSAPrefsFileOptionsPage : public CSAPrefsSubDlg
{
    Q_OBJECT

public:
    explicit CSAPrefsFileOptionsPage(pm::PreferencePageValues &values, QWidget *parent = nullptr);
    bool SaveControls() override;

protected:
    void OnInitDialog() override;

private:
    QButtonGroup *m_choice = nullptr;
};
