#pragma once

#include "project/build/BuildConfigDefaults.h"
#include "project/build/CBuildConfigManager.h"
#include "project/build/CBuildConfigTransactionManager.h"
#include "project/storage/CUndo.h"
#include "document/DocumentChanges.h"
#include "project/files/CPMRFilterManager.h"
#include "project/files/CPMRPackage.h"
#include "project/files/CSetupFileData.h"
#include "project/preferences/CPreferences.h"
#include "project/resources/CFontManager.h"
#include "project/resources/CImageInfoList.h"
#include "project/resources/CPMR7RuntimeModuleManager.h"
#include "project/resources/CPMRThemeManager.h"
#include "project/content/ProjectContent.h"
#include "document/ProjectFileStatus.h"
#include "project/settings/CUninstallData.h"
#include "project/shell/HelpTopicDisplayer.h"
#include "project/shell/ProjectImportManager.h"
#include "project/variables/CDTSessionVarMgr.h"

#include "platform/Clock.h"
#include "screens/model/drawing/CBuildTimeImageConverter.h"
#include "screens/model/languages/CPMRLanguageMapManager.h"
#include "screens/model/screens/ScreenProjectServices.h"
#include "scripting/actions/CActionTemplateManager.h"
#include "scripting/conversion/LuaConversionProject.h"
#include "scripting/plugins/CActionPluginManager.h"
#include "project/scripts/CGlobalIncludeLuaFileList.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CDirectoryManager;
class CScreenController;

namespace pm {
class DesignApplication;
class FolderPicker;
} // namespace pm

// The one project document of a run: every list and setting of the project,
// the managers of the data folder's content and the designer's preferences,
// with its undo history and its project file. The core is handed the document
// (or one of the views it gives of itself); only the program makes one global.
// For as long as it lives the document is what the screens ask of their
// project (pm::screenProjectServices()) and where new build configurations
// take their defaults: whoever makes a document gets both.
class CDesignDoc : public CUndo,
                   public pm::ScreenProjectServices,
                   public pm::LuaConversionProject,
                   public pm::ThemedProject,
                   public ConfigNameListOwner,
                   public BuildConfigDefaults
{
public:
    // What the document is given: the application object, the program's
    // folders, the clock of its time stamps and the folder picker of the
    // missing-theme search (none: nothing is chosen).
    struct Environment
    {
        pm::DesignApplication &application;
        const CDirectoryManager &folders;
        const pm::Clock &clock = pm::systemClock();
        pm::FolderPicker *folderPicker = nullptr;
        // Makes the build's image converter for the screens' preview images;
        // none: the previews show no images.
        std::function<std::unique_ptr<CBuildTimeImageConverter>()> imageConverters = {};
    };

    explicit CDesignDoc(const Environment &environment);
    ~CDesignDoc() override;
    CDesignDoc(const CDesignDoc &) = delete;
    CDesignDoc &operator=(const CDesignDoc &) = delete;

    // --- New, clear, languages
    void DeleteContents() override;
    // Clears the document and makes a new project; true.
    bool OnNewDocument();
    void InitNewProject();
    void SetDefaultLanguages();
    void SetNewProjectInfo();
    void EnsureProjectLanguages();
    void SyncLanguages();
    void CheckLuaConversion();

    // --- The binary image (undo snapshots and build copies)
    void Serialize(pm::Archive &ar) override;

    // --- Files
    // Each gives success or why not (pm::ProjectFileFailure codes with the
    // text, the file and, for a damaged project file, the byte offset) and
    // tells nobody: the caller decides how the author hears of it.
    pm::Status OnOpenDocument(std::string_view path);
    pm::Status ReadProjectFile(std::string_view path);
    pm::Status OnSaveDocument(std::string_view path);
    pm::Status SaveProjectFile(std::string_view path, bool resetModified);
    pm::Status WriteProjectFile(std::string_view path);
    // Save (replace false: a copy) to `path`, or to a path the author chooses
    // when it is empty.
    pm::Status DoSave(std::string_view path, bool replace = true);
    pm::Status Autosave();
    void UpdateCancelScripts();

    // --- Screens
    bool LoadScreenFile(CPMRScreenList *list, std::string_view path, int whileInstallingMode);
    void AddDefaultScreens();
    // Shows a copy of the screen through `controller`; the screen is not changed.
    void PreviewScreen(const CPMRScreenBase *screen, CScreenController &controller);

    // --- Queries
    void GetFileStatistics(double &files, double &folderRefs, double &totalSize) const;
    std::uint64_t GetTotalFileSize() const;
    void GetDestinationFolderList(std::vector<std::string> &list) const;
    void GetFileDescriptions(std::vector<std::string> &list) const;
    void GetFileDestinationPaths(std::vector<std::string> &list, bool archive) const;
    std::string GetBaseFolder(int which) const;
    bool PassesCurrentFilter(const CSetupFileData &entry) const;
    CPMRLanguageMap *GetDefaultLanguage() const;
    void AddSessionVariableNames(std::vector<std::string> &list) const;
    void AddBuiltInConstantNames(std::vector<std::string> &list) const;
    void GetVariableNames(std::vector<std::string> &list) const;
    void GetGlobalVariableNames(std::vector<std::string> &list);
    bool IsShortcutExtension(std::string_view extension) const;
    bool IsInWindowsOrSystemFolder(std::string_view path) const;
    std::string MapToFolderVariable(std::string_view path) const;
    int ValidatePath(std::string_view path, bool constants, bool mustExist, bool variables,
                     bool fullPath, std::string &error);
    void FillDesignTimeConstants();
    // The design-time constants of `config` (the current configuration's when
    // none) and the built-in ones, for texts the Build command expands.
    void LoadDesignTimeConstants(const CBuildConfig *config);
    // Refreshes the entry's size, attributes and times from its file, and its
    // versions when its extension is one of the preference's; false when the
    // file is not found (the entry is left as it was).
    bool ReadFileVersionInfo(CSetupFileData &entry);
    // ReadFileVersionInfo for many entries: the constants and the extension
    // list are taken once, when the reader is made, and the document's own
    // constants stay as they are.
    std::function<bool(CSetupFileData &)> FileFactsReader() const;

    // --- Configuration-name lists of every item
    void RenameBuildConfiguration(std::string_view oldName, std::string_view newName) override;
    void RemoveBuildConfiguration(std::string_view name) override;

    // --- BuildConfigDefaults: what a new configuration of this project starts with
    const CPreferences *preferences() const override { return &m_Preferences; }
    std::string programVersion() const override { return m_ProgramVersion; }

    // --- The framework's document state
    void SetPathName(std::string path);
    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true);

    // --- What the windows that show the document subscribe to
    pm::DocumentNotifier &Changes() { return m_changes; }
    // Views that changed a list of the document say so here (a mask of
    // pm::DocumentChange).
    void NotifyChanged(unsigned changes) { m_changes.notify(changes); }

    // --- pm::ScreenProjectServices
    pm::SessionVariables *DesignVariables() override { return &m_Content.m_SessionVars; }
    int IsBuilding() const override { return m_Building; }
    // The Build command sets the flag before a build; Stop Build clears it.
    void SetBuilding(int building);
    // Every screen wears the project's theme again (the build starts so).
    void ApplyProjectTheme();
    // The program's state: how it was started ("/BUILD", "/CONST:").
    pm::DesignApplication &Application() const { return m_app; }
    // The folder of the program's own files ("#PMRDIR#"): its data folder.
    const std::string &ProgramFolder() const { return m_ProgramFolder; }
    // The program's folders (the user folder keeps what belongs to no project).
    const CDirectoryManager &Folders() const { return m_folders; }
    std::uint8_t UserProfile() const override
    {
        return m_Content.m_ProjectData.m_UserProfile;
    }
    std::vector<pm::PackageView *> Packages() override;
    std::string GetThemeFilePath(std::string_view imageName, int overrideProjTheme) override;
    std::string TempFilesFolder() const override { return m_Preferences.m_TempFilesFolder; }
    void AddImage(std::string_view path, int kind) override { m_Images.AddImage(path, kind); }
    const CPMRLanguageMapManager *LanguageMapManager() const override
    {
        return &m_LanguageMapManager;
    }
    std::unique_ptr<CBuildTimeImageConverter> CreateImageConverter() override
    {
        return m_imageConverters ? m_imageConverters() : nullptr;
    }

    // --- pm::LuaConversionProject
    std::string GetPathName() const override { return m_pathName; }
    const CBWEventList &GetProjectEvents() const override
    {
        return m_Content.m_ProjectData.m_Events;
    }
    const CBWEventList &GetUninstallEvents() const override
    {
        return m_Content.m_UninstallData.m_Events;
    }
    const CPMRScreenList *GetScreens(ScreenPhase phase) const override;
    std::vector<pm::DependencyModuleScripts> GetDependencyModules() const override;
    const CActionPluginList &GetActionPlugins() const override
    {
        return m_Content.m_ProjectData.m_ActionPlugins;
    }

    // --- pm::ThemedProject
    std::string GetProjectTheme() const override
    {
        return m_Content.m_ProjectData.m_ProjectTheme;
    }
    void SetProjectTheme(const std::string &name) override
    {
        m_Content.m_ProjectData.m_ProjectTheme = name;
    }
    void ForEachScreen(const std::function<void(CPMRScreenBase &)> &visit) override;

    // The project.
    pm::ProjectContent m_Content;
    CFontManager m_Fonts;
    CImageInfoList m_Images;
    // The data folder's content and the designer's settings.
    CPMRLanguageMapManager m_LanguageMapManager;
    CBuiltInConstExpander m_Constants;
    CPMRThemeManager m_Themes;
    CPreferences m_Preferences;
    CActionTemplateManager m_ActionTemplates;
    CPMRHelpTopicDisplayer m_Help;
    CActionPluginManager m_Plugins;
    CProjectImportManager m_Importers;
    CPMR7RuntimeModuleManager m_RuntimeModules;
    CBuildConfigTransactionManager m_ConfigTransactions;
    // State of the run.
    std::string m_ProgramFolder;
    std::string m_WindowsFolder;
    std::string m_SystemFolder;
    std::string m_ProgramVersion;
    int m_Building = 0;
    CPMRLanguageMap m_CurrentDesignLanguage;
    std::string m_CurrentFilter;
    int m_FilterOn = 0;
    CPMRFilterManager m_Filters;
    std::vector<std::string> m_GlobalVarNames;
    std::string m_CurrentBuildConfig;
    int m_LuaCheckPending = 0;

protected:
    // Keeps what the binary image does not hold as it was before the restore.
    pm::Status RestoreSnapshot(pm::MemoryFile &snapshot) override;
    void OnHistoryChanged() override { m_changes.notify(pm::HistoryChanged); }

private:
    void initSystemPaths();
    void loadFilters();
    // What the project file's sections take from the designer.
    pm::ProjectContent::XmlOptions xmlOptions() const;
    void showError(const std::string &text, const std::string &caption);
    // The design-time constants of `config` (the current configuration's when
    // none) into `constants`.
    void FillDesignTimeConstantsInto(CSessionVariableManager &constants,
                                     const CBuildConfig *config) const;

    pm::DesignApplication &m_app;
    const CDirectoryManager &m_folders;
    std::function<std::unique_ptr<CBuildTimeImageConverter>()> m_imageConverters;
    const pm::Clock &m_clock;
    std::string m_pathName;
    bool m_modified = false;
    pm::DocumentNotifier m_changes;
    // What the document gives the screens and every new build configuration,
    // installed for the document's whole life (last: made after everything
    // it answers from, gone before it).
    pm::ScopedOverride<pm::ScreenProjectServices> m_installedServices{*this};
    pm::ScopedOverride<BuildConfigDefaults> m_installedDefaults{*this};
};
