#pragma once

#include "desktop/common/sheets/CBWPropertyPage.h"

#include <array>
#include <cstdint>
#include <string>

class CPMREdit;
class CUninstallData;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;

// The Log Files page of the Uninstall Settings sheet: whether the
// uninstaller writes a log, its file name, write mode and action detail.
// The file name is not checked. Written back on OK.
class CUninstallLogsPage : public CBWPropertyPage
{
    Q_OBJECT

public:
    // The help topic of the page, for the sheet it is added to.
    static constexpr const char *kHelpKey = "UNINSTALL_LOGS";

    explicit CUninstallLogsPage(CUninstallData &data, QWidget *parent = nullptr);

    void OnInitDialog() override;
    void OnSetActive() override;
    bool OnKillActive() override;
    void OnOK() override;
    void UpdateControls();

    QGroupBox *LogGroup() const { return m_group; }
    QCheckBox *CreateLogCheck() const { return m_create; }
    CPMREdit *FileNameEdit() const { return m_fileName; }
    QRadioButton *WriteModeButton(int mode) const { return m_mode[mode]; }
    QComboBox *DetailList() const { return m_detail; }

private:
    void loadControls();
    void readControls();

    CUninstallData &m_data;
    bool m_createValue;
    std::string m_fileNameValue;
    int m_modeValue;
    int m_detailValue;

    QGroupBox *m_group;
    QCheckBox *m_create;
    std::array<QWidget *, 3> m_labels{};
    CPMREdit *m_fileName;
    std::array<QRadioButton *, 2> m_mode{};
    QComboBox *m_detail;
};
