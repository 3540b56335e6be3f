#pragma once

#include "desktop/preferences/CSAPrefsSubDlg.h"

class CIntegerEdit;
class QButtonGroup;
class QCheckBox;

// "Document": autosave (on, minutes, copies kept), the undo levels and how a
// new project starts.
class CSAPrefsDocumentPage : public CSAPrefsSubDlg
{
    Q_OBJECT

public:
    explicit CSAPrefsDocumentPage(pm::PreferencePageValues &values, QWidget *parent = nullptr);
    bool SaveControls() override;
    // At least one autosave copy is kept.
    bool ValidatePage() override;

protected:
    void OnInitDialog() override;

private:
    void applyAutoSaveSwitch();

    QCheckBox *m_autoSave = nullptr;
    CIntegerEdit *m_interval = nullptr;
    CIntegerEdit *m_purge = nullptr;
    CIntegerEdit *m_undo = nullptr;
    QButtonGroup *m_newProject = nullptr;
    QList<QWidget *> m_autoSaveControls;
};
