#pragma once

#include "desktop/preferences/CSAPrefsSubDlg.h"

class QCheckBox;

// "Script Editor": how the script editors treat action lines, the syntax
// check and Cancel with changed scripts.
class CSAPrefsScriptEditor : public CSAPrefsSubDlg
{
    Q_OBJECT

public:
    explicit CSAPrefsScriptEditor(pm::PreferencePageValues &values, QWidget *parent = nullptr);
    bool SaveControls() override;

protected:
    void OnInitDialog() override;

private:
    QCheckBox *m_doubleClick = nullptr;
    QCheckBox *m_syntax = nullptr;
    QCheckBox *m_confirmCancel = nullptr;
};
