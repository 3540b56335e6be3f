#pragma once

#include "project/build/BuildConfigDefaults.h"
#include "project/build/CBuildConfigManager.h"
#include "project/build/CBuildConfigTransactionManager.h"
#include "document/DesignWorkspace.h"
#include "document/DocumentChanges.h"
#include "document/Project.h"
#include "project/files/CPMRFilterManager.h"
#include "project/files/CPMRPackage.h"
#include "project/files/CSetupFileData.h"
#include "project/preferences/CPreferences.h"
#include "project/resources/CFontManager.h"
#include "project/resources/CImageInfoList.h"
#include "project/resources/CPMR7RuntimeModuleManager.h"
#include "project/resources/CPMRThemeManager.h"
#include "project/content/ProjectContent.h"
#include "project/storage/ProjectFileStatus.h"
#include "project/settings/CUninstallData.h"
#include "project/shell/HelpTopicDisplayer.h"
#include "project/shell/ProjectImportManager.h"
#include "project/variables/CDTSessionVarMgr.h"

#include "platform/Clock.h"
#include "project/screens/drawing/CBuildTimeImageConverter.h"
#include "project/screens/languages/CPMRLanguageMapManager.h"
#include "project/screens/screens/ScreenProjectServices.h"
#include "scripting/actions/CActionTemplateManager.h"
#include "scripting/conversion/LuaConversionProject.h"
#include "scripting/plugins/CActionPluginManager.h"
#include "project/scripts/CGlobalIncludeLuaFileList.h"

#include <functional>
#include <memory>
#include <sys/stat.h>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class CDirectoryManager;
class CScreenController;

namespace pm {
class DesignApplication;
class FolderPicker;
} // namespace pm

// The one project document of a run: the project (pm::Project: its content,
// history, file and change notices) and the workspace it is designed in
// (pm::DesignWorkspace: the data folder's content and the designer's
// preferences), with the services both give together. The core is handed the
// document, or better the narrower project or workspace; only the program
// makes one global. For as long as it lives the document is what the screens
// ask of their project (pm::screenProjectServices()) and where new build
// configurations take their defaults: whoever makes a document gets both.
// The document tells nobody anything: what goes wrong is in the status it
// gives back, and in the workspace's start-up notices.
class CDesignDoc : public pm::ScreenProjectServices,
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

    // --- The project and the workspace
    pm::Project &Project() { return m_project; }
    const pm::Project &Project() const { return m_project; }
    pm::DesignWorkspace &Workspace() { return m_workspace; }
    const pm::DesignWorkspace &Workspace() const { return m_workspace; }

    // --- New, clear, languages
    // Empties the project (and what the document keeps of it besides).
    void DeleteContents() { m_project.DeleteContents(); }
    // Clears the document and makes a new project; true.
    bool OnNewDocument();
    void InitNewProject();
    void SetDefaultLanguages();
    void SetNewProjectInfo();
    void EnsureProjectLanguages();
    void SyncLanguages();

    // --- The binary image (undo snapshots and build copies)
    void Serialize(pm::Archive &ar) { m_project.Serialize(ar); }

    // --- Files
    // Each gives success or why not (pm::ProjectFileFailure codes with the
    // text, the file and, for a damaged project file, the byte offset) and
    // tells nobody: the caller decides how the author hears of it, and asks
    // what is to be asked first (a read-only file, the path to save to).
    // What an open keeps of the project file to tell, at a save, whether
    // another designer saved it since: a designer keeps the digest of the
    // bytes it read; a build that never saves keeps the file's stamp alone.
    enum class OpenFor { Editing, BuildingOnly };
    pm::Status OnOpenDocument(const pm::HostPath &path, OpenFor use = OpenFor::Editing);
    // What the last open found that the author should hear besides its
    // status (a project without languages and no English map to give it).
    const std::vector<pm::DesignWorkspace::StartupNotice> &OpenNotices() const
    {
        return m_notices;
    }
    // `digest`, when given, receives the digest of the bytes read.
    pm::Status ReadProjectFile(const pm::HostPath &path, pm::ContentDigest *digest = nullptr);
    // Saves the project to `path`, which becomes writable by its owner. A
    // save over the project's own file that changed on disk since this
    // designer opened or last saved it is refused (pm::ProjectFileChanged,
    // nothing written) unless `overwriteChanged`: the caller asks first.
    pm::Status OnSaveDocument(const pm::HostPath &path, bool overwriteChanged = false);
    pm::Status SaveProjectFile(const pm::HostPath &path, bool resetModified,
                               const pm::SaveOptions &options = {});
    pm::Status WriteProjectFile(const pm::HostPath &path, const pm::SaveOptions &options = {});
    // Saves (replace false: a copy) to `path`; as a copy, the project keeps
    // its own path and its modified flag. `overwriteChanged` as for
    // OnSaveDocument.
    pm::Status DoSave(const pm::HostPath &path, bool replace = true,
                      bool overwriteChanged = false);
    // Whether the file at `path` is the project's own file and changed on
    // disk since this designer opened or last saved it (a file gone since
    // counts as unchanged: nothing saved there is lost; a file whose time
    // alone changed, its bytes those this designer read or wrote, too).
    bool ProjectFileChangedOnDisk(const pm::HostPath &path) const;
    // A time-stamped copy in the "Autosave" folder beside the project file,
    // written at its own name and only into a real folder the user owns,
    // held from before the purge to the end of the write. A link at the
    // folder's name (the user's own too), what is no folder there and a
    // folder of another user take no copy and lose none: the status names
    // them (pm::ProjectFileNotSaved), once while the designer runs; after
    // that, and where the folder cannot be made, pm::ProjectFileNotDone.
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
    // ReadFileVersionInfo for many entries whose files the caller has found
    // on this machine (a build, which resolved the project's paths itself):
    // the extension list is taken once, when the reader is made, and the
    // document's constants stay as they are.
    // `known`, when given, is what stat found at the file already.
    std::function<bool(CSetupFileData &, const pm::HostPath &, const struct stat *known)>
    FileFactsReader() const;
    // Resolves the project's stored paths to this machine's: relative ones
    // from the project's folder, which (like the program's folder of
    // "#PMRDIR#" and the theme folders) stays as it stands whatever
    // characters its name holds.
    pm::StoredPathResolver PathResolver() const override;
    // The file of this machine a path of the project names: the design-time
    // constants of the current configuration expanded (loaded afresh), then
    // located as the build does (StoredPathResolver::locate).
    pm::HostPath HostPathOf(std::string_view stored);

    // --- Configuration-name lists of every item
    void RenameBuildConfiguration(std::string_view oldName, std::string_view newName) override;
    void RemoveBuildConfiguration(std::string_view name) override;

    // --- BuildConfigDefaults: what a new configuration of this project starts with
    const CPreferences *preferences() const override { return &m_workspace.m_Preferences; }
    std::string programVersion() const override { return m_workspace.m_ProgramVersion; }

    // --- The framework's names for the project's state
    void SetPathName(pm::HostPath path) { m_project.setPath(std::move(path)); }
    bool IsModified() const { return m_project.isModified(); }
    void SetModifiedFlag(bool modified = true) { m_project.setModified(modified); }
    // What the windows that show the project subscribe to.
    pm::DocumentNotifier &Changes() { return m_project.changes(); }
    // The workspace's filters, the current filter or its switch changed: the
    // file lists show what passes now.
    void TellFiltersChanged() { m_project.changes().notify(pm::FiltersChanged); }

    // --- pm::ScreenProjectServices
    pm::SessionVariables *DesignVariables() override { return &m_Content.m_SessionVars; }
    int IsBuilding() const override { return m_project.building(); }
    // The Build command sets the flag before a build; Stop Build clears it.
    void SetBuilding(int building) { m_project.setBuilding(building); }
    // Every screen wears the project's theme again (the build starts so).
    void ApplyProjectTheme();
    // The program's state: how it was started ("/BUILD", "/CONST:").
    pm::DesignApplication &Application() const { return m_workspace.Application(); }
    // The folder of the program's own files ("#PMRDIR#"): its data folder.
    const std::string &ProgramFolder() const { return m_workspace.m_ProgramFolder; }
    // The program's folders (the user folder keeps what belongs to no project).
    const CDirectoryManager &Folders() const { return m_workspace.Folders(); }
    std::uint8_t UserProfile() const override
    {
        return m_Content.m_ProjectData.m_UserProfile;
    }
    std::vector<pm::PackageView *> Packages() override;
    std::string GetThemeFilePath(std::string_view imageName, int overrideProjTheme) override;
    pm::HostPath ProjectFile(std::string_view path) override { return HostPathOf(path); }
    std::string TempFilesFolder() const override
    {
        return m_workspace.m_Preferences.m_TempFilesFolder;
    }
    // Each notice is kept once while the designer runs (the preview asks on
    // every screen it shows) for the window that shows the preview to tell:
    // the document tells nobody.
    void TellPreviewFolder(std::string_view notice) override;
    std::vector<std::string> TakePreviewFolderNotices() override;
    void AddImage(std::string_view path, int kind) override { m_Images.AddImage(path, kind); }
    const CPMRLanguageMapManager *LanguageMapManager() const override
    {
        return &m_workspace.m_LanguageMapManager;
    }
    std::unique_ptr<CBuildTimeImageConverter> CreateImageConverter() override
    {
        return m_imageConverters ? m_imageConverters() : nullptr;
    }

    // --- pm::LuaConversionProject
    std::string GetPathName() const override { return m_project.path().native(); }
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

private:
    pm::Project m_project;

public:
    // The project's content, written in place by the windows that keep a
    // history of their own while they are open (a sheet's Cancel puts it
    // back); each such change ends in an edit of the parts it touched.
    pm::ProjectContent &m_Content;
    // What the build takes of the project besides its content.
    CFontManager m_Fonts;
    CImageInfoList m_Images;
    // The design-time constants (the current configuration's and the
    // built-in ones) and the configuration dialog's pending renames.
    CBuiltInConstExpander m_Constants;
    CBuildConfigTransactionManager m_ConfigTransactions;
    std::vector<std::string> m_GlobalVarNames;
    int m_LuaCheckPending = 0;

private:
    // What the project file's sections take from the designer.
    pm::ProjectContent::XmlOptions xmlOptions() const;
    // Lets go of what the document keeps beside a project that is emptied.
    void contentsClearing();
    // The design-time constants of `config` (the current configuration's when
    // none) into `constants`.
    void FillDesignTimeConstantsInto(CSessionVariableManager &constants,
                                     const CBuildConfig *config) const;

    std::function<std::unique_ptr<CBuildTimeImageConverter>()> m_imageConverters;
    // The preview-folder notices handed over so far, and those the preview
    // window has still to tell.
    std::set<std::string, std::less<>> m_ToldPreviewFolders;
    std::vector<std::string> m_PendingPreviewNotices;
    // The refusals of an autosave folder told so far (each names the link or
    // what stands there).
    std::set<std::string, std::less<>> m_ToldAutosaveFolders;
    pm::DesignWorkspace m_workspace;
    pm::DocumentSubscription m_clearing;
    std::vector<pm::DesignWorkspace::StartupNotice> m_notices;
    // What the file the last OnSaveDocument wrote was then, and its bytes.
    pm::FileSnapshot m_savedSnapshot;
    // What the document gives the screens and every new build configuration,
    // installed for the document's whole life (last: made after everything
    // it answers from, gone before it).
    pm::ScopedOverride<pm::ScreenProjectServices> m_installedServices{*this};
    pm::ScopedOverride<BuildConfigDefaults> m_installedDefaults{*this};
};
