#pragma once

#include "desktop/common/sheets/CBWPropertyPage.h"

#include <cstdint>
#include <string>

class CPMREdit;
class CUninstallData;
class QCheckBox;
class QGroupBox;
class QLabel;

// The Settings page of the Uninstall Settings sheet: whether the project
// makes an uninstaller, where its files go, what an existing uninstaller
// keeps, silent uninstallation and "always on top" of the uninstaller's
// window. The create-uninstall box writes into the project as soon as it is
// clicked (the sheet's other pages follow it); the sheet puts it back when
// cancelled. Everything else is written back on OK.
class CUninstallBasicSettingsPage : public CBWPropertyPage
{
    Q_OBJECT

public:
    // The help topic of the page, for the sheet it is added to.
    static constexpr const char *kHelpKey = "UNINSTALL_SETTINGS";

    explicit CUninstallBasicSettingsPage(CUninstallData &data, QWidget *parent = nullptr);

    void OnInitDialog() override;
    void OnSetActive() override;
    bool OnKillActive() override;
    void OnOK() override;
    // Reads the controls, then enables what the values allow.
    void UpdateControls();

    QCheckBox *CreateCheck() const { return m_create; }
    CPMREdit *FolderEdit() const { return m_folder; }
    CPMREdit *ConfigFileEdit() const { return m_cfg; }
    CPMREdit *ProgramEdit() const { return m_exe; }
    QCheckBox *OverwriteDataCheck() const { return m_overwriteDat; }
    QCheckBox *OverwriteEntryCheck() const { return m_overwriteCP; }
    QCheckBox *OverwriteShortcutCheck() const { return m_overwriteSC; }
    QCheckBox *AllowSilentCheck() const { return m_allowSilent; }
    QCheckBox *StartSilentCheck() const { return m_startSilent; }
    QCheckBox *AlwaysOnTopCheck() const { return m_onTop; }

private:
    void loadControls();
    void readControls();

    CUninstallData &m_data;
    std::string m_folderValue, m_cfgValue, m_exeValue;
    bool m_overwriteDatValue, m_overwriteCPValue, m_overwriteSCValue;
    bool m_allowSilentValue, m_startSilentValue, m_onTopValue;

    QCheckBox *m_create;
    QGroupBox *m_files;
    QLabel *m_labels[3];
    CPMREdit *m_folder;
    CPMREdit *m_cfg;
    CPMREdit *m_exe;
    QGroupBox *m_existing;
    QCheckBox *m_overwriteDat;
    QCheckBox *m_overwriteCP;
    QCheckBox *m_overwriteSC;
    QGroupBox *m_silent;
    QCheckBox *m_allowSilent;
    QCheckBox *m_startSilent;
    QCheckBox *m_onTop;
};
