#pragma once

#include "desktop/preferences/CSAPrefsSubDlg.h"

class QButtonGroup;

// "Drop": what a folder dropped on the file list becomes.
class CSAPrefsDropPage : public CSAPrefsSubDlg
{
    Q_OBJECT

public:
    explicit CSAPrefsDropPage(pm::PreferencePageValues &values, QWidget *parent = nullptr);
    bool SaveControls() override;

protected:
    void OnInitDialog() override;

private:
    QButtonGroup *m_choice = nullptr;
};
