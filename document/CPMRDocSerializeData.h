#pragma once

#include "project/files/CSetupFileData.h"
#include "screens/model/languages/CPMRLanguageMap.h"
#include "screens/model/screens/ScreenListXml.h"

class CActionPluginManager;
class CBuildConfigManager;
class CDuringInstallingScreenData;
class CGlobalIncludeLuaFileList;
class CPMRPackage;
class CProjectData;
class CSessionVariableManager;
class CUninstallData;

// The parts of a project the project-file reader and writer work on. It only
// points at them; the document owns them.
class CPMRDocSerializeData
{
public:
    CSetupFileDataList *m_archiveFiles = nullptr;
    CDuringInstallingScreenData *m_duringScreens = nullptr;
    CSetupFileDataList *m_externalFiles = nullptr;
    CPMRScreenList *m_beforeScreens = nullptr;
    CPMRScreenList *m_afterScreens = nullptr;
    std::vector<std::unique_ptr<CPMRPackage>> *m_packages = nullptr;
    CUninstallData *m_uninstallData = nullptr;
    CProjectData *m_projectData = nullptr;
    CPMRLanguageMapList *m_languages = nullptr;
    CSessionVariableManager *m_sessionVars = nullptr;
    CBuildConfigManager *m_buildConfigs = nullptr;
    CGlobalIncludeLuaFileList *m_globalIncludes = nullptr;

    // What the file entries store besides their install properties.
    CSetupFileData::XmlOptions m_fileOptions;
    // The installed plugins the project's references are matched with.
    const CActionPluginManager *m_installedPlugins = nullptr;
};
