#include "document/DesignWorkspace.h"

#include "document/DataFolders.h"
#include "project/shell/DesignApplication.h"

#include "foundation/files/CDirectoryManager.h"
#include "foundation/files/PathFunctions.h"
#include "platform/SaveFile.h"
#include "foundation/system/WinePrefix.h"
#include "project/storage/DocumentPaths.h"
#include "platform/HostFile.h"
#include "platform/Paths.h"
#include "platform/PrivateFolder.h"
#include "platform/ProgramVersion.h"

#include <cstdlib>
#include <filesystem>

namespace pm {

using namespace datafolders;

namespace {

// A folder of this machine without a trailing separator.
std::string hostFolder(std::string_view folder)
{
    return HostPath::fromNative(folder).normalised().native();
}

// The designer's folders as the folder manager has them.
CPreferences::Folders preferenceFolders(const CDirectoryManager &folders)
{
    const auto folder = [&](int index) { return hostFolder(folders.GetFolderPath(index)); };
    CPreferences::Folders result;
    result.tempFolder = hostFolder(systemTempFolder());
    result.userFolder = folder(5);
    result.outputFolder = folder(18);
    result.projectsFolder = folder(11);
    result.dataFolder = folder(0);
    return result;
}

} // namespace

DesignWorkspace::DesignWorkspace(DesignApplication &application, const CDirectoryManager &folders,
                                 const Clock &clock, ThemedProject &themedProject,
                                 FolderPicker *folderPicker)
    : m_Preferences(application.Profile(), preferenceFolders(folders), clock),
      m_Plugins(CActionPluginInfo::kRequiredSdkLevel, folders.GetFolderPath(PluginsFolder)),
      m_app(application),
      m_folders(folders),
      m_clock(clock)
{
    SettingsProfile &profile = m_app.Profile();
    m_CurrentFilter = profile.GetProfileString("Preferences", "CurrentFilter", "");
    m_FilterOn = profile.GetProfileInt("Preferences", "FilterOn", 0);
    initSystemPaths();

    // The unattended build reads the author's preferences and keeps them as
    // it finds them: no file of defaults where there is none.
    m_Preferences.SetDefaultsOnlyRead(application.m_unattended);
    m_Preferences.Load();
    loadThemes(themedProject, folderPicker);

    if (!m_LanguageMapManager.LoadMapFile(m_folders.GetFilePath(LanguageMapFile)))
        notice(m_LanguageMapManager.GetLastError(), "Failed to Read Language Map", MessageIcon::Error);
    else
        m_LanguageMapManager.LocateMessageFiles(m_folders.GetFolderPath(LanguagesFolder));

    if (!m_ActionTemplates.LoadFolder(m_folders.GetFolderPath(ActionsFolder)))
        notice("Failed to initialize action templates.", "Error", MessageIcon::Warning);

    m_Help.LoadTopicMap(m_folders.GetFilePath(HelpMapFile), "pmrhelp.chm",
                        m_folders.GetFilePath(HelpFile));
    m_Plugins.ScanPluginFolder();
    loadFilters();
    m_Importers.LoadImporters(m_folders.GetFolderPath(ImportersFolder));
    m_RuntimeModules.LoadModules(m_folders.GetFolderPath(RuntimesFolder));
}

DesignWorkspace::~DesignWorkspace() = default;

void DesignWorkspace::notice(std::string text, std::string caption, MessageIcon icon)
{
    m_notices.push_back({std::move(text), std::move(caption), icon});
}

void DesignWorkspace::initSystemPaths()
{
    const DesignMachine &machine = designMachine();
    m_SystemFolder = hostFolder(machine.systemFolder());
    m_WindowsFolder = hostFolder(machine.specialFolder(csidl::Windows));
    // The program's own folder is its data folder ("#PMRDIR#").
    m_ProgramFolder = hostFolder(m_folders.GetFolderPath(0));
    m_ProgramVersion = kProgramVersion;
}

void DesignWorkspace::loadThemes(ThemedProject &themedProject, FolderPicker *folderPicker)
{
    std::vector<std::string> themeFolders;
    SplitString(m_Preferences.m_AdditionalThemesFolder, ';', themeFolders);
    // The product's themes, the common ones, then the author's own (a later
    // folder's theme replaces one of the same name), then the additional ones.
    const std::string ownThemes = m_folders.GetUserThemesFolder();
    themeFolders.insert(themeFolders.begin(), {m_folders.GetFolderPath(ProductThemesFolder),
                                               m_folders.GetFolderPath(CommonThemesFolder),
                                               ownThemes});
    m_Themes.SetProject(&themedProject);
    m_Themes.SetOwnThemesFolder(ownThemes);
    m_Themes.SetCommonThemesFolder(m_folders.GetFolderPath(CommonThemesFolder));
    m_Themes.SetFolderPicker(folderPicker);
    m_Themes.LoadThemes(themeFolders);
}

void DesignWorkspace::loadFilters()
{
    const std::string userFile = m_folders.GetFilePath(UserFiltersFile);
    const std::string defaultFile = m_folders.GetFilePath(DefaultFiltersFile);
    if (pathExists(HostPath::fromNative(userFile)) && !m_Filters.LoadFromFile(userFile)) {
        // A damaged filters file is kept aside for the user, never overwritten.
        (void)setAsideFile(pm::HostPath::fromNative(userFile));
        notice("Failed to initialize user filters: " + userFile, "Error", MessageIcon::Error);
    }
    if (pathExists(HostPath::fromNative(userFile)))
        return;
    if (!m_Filters.LoadFromFile(defaultFile)) {
        notice("Failed to initialize default filters: " + defaultFile, "Error", MessageIcon::Error);
        return;
    }
    // The user's own copy; the product's file stays as it is. An unattended
    // run only reads the author's settings: the designer makes the copy.
    if (!m_app.m_unattended)
        m_Filters.SaveToFile(userFile);
}

void DesignWorkspace::SaveFilterChoice()
{
    SettingsProfile &profile = m_app.Profile();
    profile.WriteProfileString("Preferences", "CurrentFilter", m_CurrentFilter);
    profile.WriteProfileInt("Preferences", "FilterOn", m_FilterOn);
}

} // namespace pm
