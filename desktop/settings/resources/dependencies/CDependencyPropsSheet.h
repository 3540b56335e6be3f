#pragma once

#include "project/build/CBuildConfigManager.h"
#include "project/settings/CSetupDependency.h"
#include "desktop/scripteditor/panel/CScriptEditorEmbedded.h"
#include "scripting/scripts/CScriptChangeDetector.h"
#include "desktop/common/sheets/CBWResizePropSheet.h"

#include <functional>

class CDependencyPropsBuildConfigs;
class CDependencyPropsFiles;
class CDependencyPropsInfo;
class CDependencyPropsScript;
class CPreferences;

// The "Dependency Module Properties" sheet over one module: Information,
// Detection, Installation, Files and Build Configurations. The pages work on
// copies; `Apply` writes them into the module after OK. Cancel asks first when
// a script changed (the preference allowing), and nothing reaches the module.
class CDependencyPropsSheet : public CBWResizePropSheet
{
    Q_OBJECT

public:
    // `setup` is what the script editor panels of Detection and Installation
    // take from the project (empty: no actions, names or templates).
    CDependencyPropsSheet(const CSetupDependency &module, const CBuildConfigManager &configs,
                          const CPreferences *preferences, pm::ScriptEditorSetup setup = {},
                          QWidget *parent = nullptr);

    // The pages' values into the module: its fields, its configurations and
    // one support file per line of the Files page.
    void Apply(CSetupDependency &module) const;

    CDependencyPropsInfo *InfoPage() const { return m_info; }
    CDependencyPropsScript *DetectionPage() const { return m_detection; }
    CDependencyPropsScript *InstallationPage() const { return m_installation; }
    CDependencyPropsFiles *FilesPage() const { return m_files; }
    CDependencyPropsBuildConfigs *ConfigsPage() const { return m_configs; }
    const CScriptChangeDetector &ChangeDetector() const { return m_detector; }

public slots:
    void done(int result) override;

private:
    CDependencyPropsInfo *m_info;
    CDependencyPropsScript *m_detection;
    CDependencyPropsScript *m_installation;
    CDependencyPropsFiles *m_files;
    CDependencyPropsBuildConfigs *m_configs;
    CScriptChangeDetector m_detector;
    bool m_confirmCancel;
};

namespace pm {

// Runs the sheet over the module, its script panels made with `setup`; true
// when OK wrote it back.
bool runDependencyModuleProperties(QWidget *parent, CSetupDependency &module,
                                   const CBuildConfigManager &configs,
                                   const CPreferences *preferences,
                                   ScriptEditorSetup setup = {});

} // namespace pm
