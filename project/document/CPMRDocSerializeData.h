#pragma once

#include "screens/model/languages/CPMRLanguageMap.h"
#include "screens/model/screens/ScreenListXml.h"

class CDuringInstallingScreenData;
class CSessionVariableManager;

// The parts of a project the project-file reader and writer work on. It only
// points at them; the document owns them.
class CPMRDocSerializeData
{
public:
    CPMRScreenList *m_beforeScreens = nullptr;
    CDuringInstallingScreenData *m_duringScreens = nullptr;
    CPMRScreenList *m_afterScreens = nullptr;
    CPMRLanguageMapList *m_languages = nullptr;
    CSessionVariableManager *m_sessionVars = nullptr;
};
