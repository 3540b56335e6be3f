#pragma once

#include "project/files/CPMRFilterManager.h"
#include "project/preferences/CPreferences.h"
#include "project/resources/CPMR7RuntimeModuleManager.h"
#include "project/resources/CPMRThemeManager.h"
#include "project/shell/HelpTopicDisplayer.h"
#include "project/shell/ProjectImportManager.h"
#include "project/screens/languages/CPMRLanguageMap.h"
#include "project/screens/languages/CPMRLanguageMapManager.h"
#include "scripting/actions/CActionTemplateManager.h"
#include "scripting/plugins/CActionPluginManager.h"

#include "platform/Clock.h"
#include "platform/UserInteraction.h"

#include <string>
#include <vector>

class CDirectoryManager;

namespace pm {

class DesignApplication;
class FolderPicker;

// What the designer works with besides the project: the data folder's content
// (themes, language maps, action templates, plugins, importers, runtime
// modules), the designer's preferences, help and file filters, the filter and
// build configuration chosen now, and the program's folders. It outlives any
// one project; opening another changes none of it.
class DesignWorkspace
{
public:
    // Something the data folder could not give at start-up, for the program
    // to tell the author (the workspace itself asks nobody).
    struct StartupNotice
    {
        std::string text;
        std::string caption;
        MessageIcon icon = MessageIcon::Error;
    };

    // Reads the preferences and the data folder's content. The themes apply
    // to `themedProject`'s screens; `folderPicker` is what the missing-theme
    // search asks (none: nothing is chosen).
    DesignWorkspace(DesignApplication &application, const CDirectoryManager &folders,
                    const Clock &clock, ThemedProject &themedProject, FolderPicker *folderPicker);
    ~DesignWorkspace();
    DesignWorkspace(const DesignWorkspace &) = delete;
    DesignWorkspace &operator=(const DesignWorkspace &) = delete;

    // What went wrong while the workspace was read, in the order it happened.
    const std::vector<StartupNotice> &StartupNotices() const { return m_notices; }
    // Keeps the current filter and its switch in the settings for the next run.
    void SaveFilterChoice();

    DesignApplication &Application() const { return m_app; }
    const CDirectoryManager &Folders() const { return m_folders; }
    const Clock &ClockOfRun() const { return m_clock; }

    CPreferences m_Preferences;
    CPMRLanguageMapManager m_LanguageMapManager;
    CPMRThemeManager m_Themes;
    CActionTemplateManager m_ActionTemplates;
    CPMRHelpTopicDisplayer m_Help;
    CActionPluginManager m_Plugins;
    CProjectImportManager m_Importers;
    CPMR7RuntimeModuleManager m_RuntimeModules;
    CPMRFilterManager m_Filters;
    std::string m_CurrentFilter;
    int m_FilterOn = 0;
    std::string m_CurrentBuildConfig;
    // The language the screens are shown in while they are designed.
    CPMRLanguageMap m_CurrentDesignLanguage;
    // The program's own folder ("#PMRDIR#": its data folder), the design
    // machine's Windows and system folders, the program's version.
    std::string m_ProgramFolder;
    std::string m_WindowsFolder;
    std::string m_SystemFolder;
    std::string m_ProgramVersion;

private:
    void initSystemPaths();
    void loadThemes(ThemedProject &themedProject, FolderPicker *folderPicker);
    void loadFilters();
    void notice(std::string text, std::string caption, MessageIcon icon);

    DesignApplication &m_app;
    const CDirectoryManager &m_folders;
    const Clock &m_clock;
    std::vector<StartupNotice> m_notices;
};

} // namespace pm
