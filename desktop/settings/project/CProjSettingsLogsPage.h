#pragma once

#include "desktop/common/sheets/CBWPropertyPage.h"

class CPMREdit;
class CProjectData;
class QButtonGroup;
class QCheckBox;
class QComboBox;

// The log files page of Project Settings: whether the setup writes an
// installation log, its file name (with a folder), append or overwrite, and
// how much of each action it records.
class CProjSettingsLogsPage : public CBWPropertyPage
{
    Q_OBJECT

public:
    // The help topic of the page: the sheet shows it for F1 and Help while
    // the page is active (CBWResizePropSheet::AddPage).
    static constexpr char kHelpKey[] = "LOGS";

    explicit CProjSettingsLogsPage(CProjectData &data, QWidget *parent = nullptr);

    void OnInitDialog() override;
    bool OnKillActive() override;
    void OnOK() override;

    QCheckBox *CreateBox() const { return m_create; }
    CPMREdit *FileNameEdit() const { return m_fileName; }
    QButtonGroup *WriteModeButtons() const { return m_writeMode; }
    QComboBox *DetailList() const { return m_detail; }

private:
    void updateEnabling();

    CProjectData &m_data;
    QCheckBox *m_create;
    QWidget *m_fields;
    CPMREdit *m_fileName;
    QButtonGroup *m_writeMode;
    QComboBox *m_detail;
};
