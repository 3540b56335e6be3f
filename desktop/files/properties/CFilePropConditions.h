#pragma once

#include "project/build/CBuildConfigManager.h"
#include "project/files/COSConditionManager.h"
#include "desktop/common/sheets/CBWPropertyPage.h"

#include <string>

class CBuildConfigCheckTreeCtrl;
class COSCheckTreeCtrl;
class CPMREdit;

// The Conditions page of one entry's Properties sheet: the build
// configurations the entry belongs to, the operating systems it is installed
// on and its script condition. The operating-system tree's expand state is
// shared by every Conditions page of the run.
class CFilePropConditions : public CBWPropertyPage
{
    Q_OBJECT

public:
    explicit CFilePropConditions(QWidget *parent = nullptr);

    void OnInitDialog() override;
    bool OnKillActive() override;
    // "FILE_PROP_CONDITIONS" or "FOLDER_REF_PROP_CONDITIONS".
    std::string HelpKey() const;

    CBuildConfigCheckTreeCtrl *ConfigTree() const { return m_configs; }
    COSCheckTreeCtrl *OSTree() const { return m_os; }
    CPMREdit *ScriptConditionEdit() const { return m_script; }

    // The project's configurations, not owned.
    const CBuildConfigManager *m_pConfigManager = nullptr;
    ConfigNameList m_BuildConfigs;
    OSCondition m_OSCondition;
    std::string m_strScriptCondition;
    bool m_bFolderReference = false;

private:
    CBuildConfigCheckTreeCtrl *m_configs;
    COSCheckTreeCtrl *m_os;
    CPMREdit *m_script;
};
