#include "document/CDesignDoc.h"
#include "platform/UserInteraction.h"

#include "project/storage/AutosaveCopies.h"
#include "project/content/CPMRXMLDocumentSerializer.h"
#include "document/DataFolders.h"
#include "project/storage/DocumentPaths.h"
#include "project/storage/ScreenFiles.h"
#include "project/shell/DesignApplication.h"
#include "project/shell/ScreenController.h"
#include "project/variables/DesignTimeConstants.h"

#include "foundation/files/CDirectoryManager.h"
#include "foundation/executables/CBWGetFileVersionInfo.h"
#include "foundation/files/FileSystemInfo.h"
#include "foundation/files/PathFunctions.h"
#include "platform/HeldFolder.h"
#include "platform/SaveFile.h"
#include "foundation/text/CBWDelimitedString.h"
#include "foundation/system/WinePrefix.h"
#include "foundation/text/CaseFold.h"
#include "foundation/text/VersionStrings.h"
#include "foundation/xml/XmlDocument.h"
#include "platform/Archive.h"
#include "platform/HostFile.h"
#include "platform/PathNames.h"
#include "platform/PathReads.h"
#include "platform/ProgramVersion.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/screens/ScreenFactory.h"
#include "scripting/conversion/CPMRHTMLLua50ToLua51Checker.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

using namespace pm::datafolders;

constexpr const char *kBuiltInFolders[] = {
    "%AppFolder%", "%ApplicationDataFolder%", "%ApplicationDataFolderCommon%",
    "%AppShortcutFolderName%", "%AppDrive%", "%CommonDocumentsFolder%", "%CommonFilesFolder%",
    "%CompanyName%", "%Copyright%", "%DAOPath%", "%DesktopFolder%", "%DesktopFolderCommon%",
    "%FontsFolder%", "%MyDocumentsFolder%", "%MyMusicFolder%", "%MyMusicFolderCommon%",
    "%MyPicturesFolder%", "%MyPicturesFolderCommon%", "%MyVideosFolder%",
    "%MyVideosFolderCommon%", "%SourceFolder%", "%SourceDrive%", "%SourceFilename%",
    "%StartFolder%", "%StartFolderCommon%", "%StartProgramsFolder%",
    "%StartProgramsFolderCommon%", "%StartupFolder%", "%StartupFolderCommon%",
    "%SystemFolder%", "%SystemDrive%", "%TempFolder%", "%TempLaunchFolder%", "%WindowsFolder%"};

void appendUnique(std::vector<std::string> &list, const std::string &text)
{
    for (const std::string &item : list) {
        if (item == text)
            return;
    }
    list.push_back(text);
}

} // namespace

CDesignDoc::CDesignDoc(const Environment &environment)
    : m_Content(m_project.contentForDocument()),
      m_imageConverters(environment.imageConverters),
      m_workspace(environment.application, environment.folders, environment.clock, *this,
                  environment.folderPicker),
      m_clearing(m_project.changes(), [this](unsigned changes) {
          if (changes & pm::ContentsClearing)
              contentsClearing();
      })
{
    m_Content.m_SessionVars.m_DefaultsFile =
        m_workspace.Folders().GetFilePath(DefaultSessionVarsFile);
    m_Fonts.SetFileNamePattern("setup%d.ttf");
    m_LuaCheckPending = m_workspace.Application().m_pendingLuaCheck ? 1 : 0;
}

CDesignDoc::~CDesignDoc()
{
    m_project.DeleteContents();
}

// ---------------------------------------------------------------------------
// New, clear, languages

void CDesignDoc::contentsClearing()
{
    m_workspace.SaveFilterChoice();
    m_Fonts.RemoveAll();
    m_Constants.DeleteAll();
    m_Images.RemoveAll();
}

bool CDesignDoc::OnNewDocument()
{
    m_project.DeleteContents();
    m_project.setModifiedQuietly(false);
    m_project.setPathQuietly({});
    InitNewProject();
    m_project.replaced(pm::ModifiedChanged | pm::PathChanged);
    return true;
}

void CDesignDoc::InitNewProject()
{
    {
        pm::Project::QuietHistory quiet(m_project);
        SetDefaultLanguages();
        // The configuration takes the designer's defaults from this document.
        auto config = std::make_unique<CBuildConfig>(this);
        config->m_Name = "Default";
        m_Content.m_BuildConfigs.GetConfigs().push_back(std::move(config));
        m_Content.m_UninstallData.SetDefaults();
        m_Content.m_SessionVars.LoadVariablesFile();
        m_Content.m_SessionVars.InitBuiltInValues();
        m_Content.m_GlobalIncludes.AddAutomaticIncludes();
        AddDefaultScreens();
        // New screens wear the project's theme.
        ForEachScreen([this](CPMRScreenBase &screen) { m_workspace.m_Themes.ApplyTheme(&screen, nullptr); });
        m_workspace.m_ActionTemplates.LoadPluginActions(m_Content.m_ProjectData.m_ActionPlugins, m_workspace.m_Plugins);
        SetNewProjectInfo();
    }
    // The new project is the first snapshot.
    m_project.StartHistory();
}

void CDesignDoc::SetDefaultLanguages()
{
    m_Content.m_Languages.clear();
    m_workspace.m_Preferences.Load();
    for (const auto &map : m_workspace.m_LanguageMapManager.GetMaps()) {
        bool wanted = false;
        for (const std::string &name : m_workspace.m_Preferences.m_DefaultLanguages)
            wanted = wanted || name == map->m_name;
        if (!wanted)
            continue;
        auto copy = std::make_unique<CPMRLanguageMap>();
        CopyLanguageMap(map.get(), copy.get());
        copy->m_default = map->m_name == m_workspace.m_Preferences.m_DefaultLang ? 1 : 0;
        m_Content.m_Languages.push_back(std::move(copy));
    }
}

void CDesignDoc::SetNewProjectInfo()
{
    pm::SettingsProfile &profile = m_workspace.Application().Profile();
    CProjectData &p = m_Content.m_ProjectData;
    p.m_ProjFileDesc = "New Project";
    p.m_ProjFileAuthor = profile.GetProfileString("Preferences", "LastAuthor", "");
    p.m_ProjFileCompany = profile.GetProfileString("Preferences", "LastCompany", "");
    p.m_ProjFileNotes.clear();
    p.m_ProjFileCopyright = "Copyright " + std::to_string(pm::toLocalTime(m_workspace.ClockOfRun().now()).year) + " "
                            + p.m_ProjFileCompany;
    p.m_ProjFileURL = profile.GetProfileString("Preferences", "LastURL", "");
    p.m_ProjFileEmail = profile.GetProfileString("Preferences", "LastEmail", "");
    p.m_ProjFileCreatedVer = m_workspace.m_ProgramVersion;
    p.m_ProjFileSavedVer.clear();
}

void CDesignDoc::EnsureProjectLanguages()
{
    if (m_Content.m_Languages.empty()) {
        const CPMRLanguageMap *english = m_workspace.m_LanguageMapManager.FindMap(9, CSecondaryIds{1});
        if (!english) {
            m_notices.push_back(
                {"There are no languages in your project and the English language map\r\ncould "
                 "not be found. Please re-install Pellmoor and try again.",
                 "Error", pm::MessageIcon::Warning});
            return;
        }
        auto copy = std::make_unique<CPMRLanguageMap>();
        CopyLanguageMap(english, copy.get());
        copy->m_default = 1;
        m_Content.m_Languages.push_back(std::move(copy));
    }
    bool hasDefault = false;
    for (const auto &language : m_Content.m_Languages)
        hasDefault = hasDefault || language->m_default != 0;
    if (!hasDefault)
        m_Content.m_Languages.front()->m_default = 1;
    for (auto &language : m_Content.m_Languages) {
        if (const CPMRLanguageMap *installed =
                m_workspace.m_LanguageMapManager.FindMap(language->m_primary, language->m_secondary)) {
            const std::int32_t isDefault = language->m_default;
            CopyLanguageMap(installed, language.get());
            language->m_default = isDefault;
        }
    }
}

void CDesignDoc::SyncLanguages()
{
    m_Content.ForEachScreen([this](CPMRScreenBase &screen) {
        screen.SyncLanguages(&m_Content.m_Languages);
        screen.AddItemMessages();
    });
    for (auto &package : m_Content.m_Packages)
        package->SyncLanguages(m_Content.m_Languages, m_workspace.m_LanguageMapManager);
}

void CDesignDoc::ApplyProjectTheme()
{
    ForEachScreen([this](CPMRScreenBase &screen) { m_workspace.m_Themes.ApplyTheme(&screen, nullptr); });
}

// ---------------------------------------------------------------------------
// Files

pm::ProjectContent::XmlOptions CDesignDoc::xmlOptions() const
{
    pm::ProjectContent::XmlOptions options;
    options.files = CSetupFileData::OptionsFrom(m_workspace.m_Preferences);
    options.installedPlugins = &m_workspace.m_Plugins.GetPlugins();
    return options;
}

namespace {

// Whether a regular file gives no bytes when read: what its size says is not
// enough, as a file of the kernel's (/proc/self/status) says 0 and has text.
bool readsEmpty(const pm::HostPath &path)
{
    int fd = -1;
    if (!pm::openRegularFile(path, fd).ok())
        return false;
    char byte = 0;
    const long long got = pm::readUpTo(fd, &byte, 1);
    ::close(fd);
    return got == 0;
}

// The project file `path` as it was opened: its stamp before it was read
// (`before`) and the digest of the bytes read (`read`, none when they are not
// to be kept). When the file changed meanwhile the digest is not kept: a
// save then compares the stamp alone, and asks.
pm::FileSnapshot openedSnapshot(const pm::HostPath &path, const struct stat &before,
                                const pm::ContentDigest *read)
{
    pm::FileSnapshot snapshot{pm::fileStampOf(before), std::nullopt};
    if (read != nullptr && pm::fileStampOf(path) == snapshot.stamp)
        snapshot.content = *read;
    return snapshot;
}

// The project file's path as the document keeps it: the file the walk
// reaches at `path`, the author's own links followed, at its own name too.
// The project's folder, where #PROJECTFILEDIR# and every relative path of
// the project start, its autosave copies and its reports, is then the one
// the system finds, however the author named the file: a ".." after a link
// leads where the link leads, as it does from inside the folder. `path` as
// given when the walk reaches nothing there.
pm::HostPath projectFileReached(const pm::HostPath &path)
{
    pm::HostPath reached;
    return pm::reachedPath(path, reached).ok() ? reached : path;
}

} // namespace

pm::Status CDesignDoc::OnOpenDocument(const pm::HostPath &path, OpenFor use)
{
    // A host path as the user gave it (a "\\" in it is part of a name),
    // reached as every file the program reads: another user's link on its
    // way would choose which of the author's projects is opened, built and
    // shown.
    struct stat info {};
    const pm::Status looked = pm::lookAtFile(path, info);
    const bool refused = pm::isRefusedLink(looked);
    const bool exists = looked.ok();
    m_project.DeleteContents();
    m_notices.clear();

    pm::Status result;
    // What was read, for a save to tell a touched file from a changed one.
    pm::ContentDigest read;
    const bool keepsDigest = use == OpenFor::Editing;
    {
        pm::Project::QuietHistory quiet(m_project);
        if (refused) {
            result = pm::Status::inFile(pm::ProjectFileUnreadable, looked.message(),
                                        path.native());
        } else if (exists && !S_ISREG(info.st_mode)) {
            // A folder, a pipe or a device is no empty project: its "size"
            // says nothing.
            result = pm::Status::inFile(pm::ProjectFileUnreadable,
                                        "Not a regular file: " + pm::fileKindText(info.st_mode),
                                        path.native());
        } else if (exists && readsEmpty(path)) {
            // An empty file opens as a new project under its own name.
            InitNewProject();
            read = pm::digestOf({});
        } else if (exists) {
            result = ReadProjectFile(path, keepsDigest ? &read : nullptr);
        } else {
            result = pm::Status::inFile(pm::ProjectFileMissing,
                                        "Failed to find project file: " + path.native(),
                                        path.native());
            InitNewProject();
        }
        m_Content.m_SessionVars.InitBuiltInValues();
        m_project.setPathQuietly(result.ok() ? projectFileReached(path) : pm::HostPath());
        // The file as it was before it was read: one saved while it was read
        // counts as changed.
        m_project.setFileSnapshot(result.ok() && exists
                                      ? openedSnapshot(path, info, keepsDigest ? &read : nullptr)
                                      : pm::FileSnapshot());
        m_workspace.m_Themes.UpdateScreenThemes(true, {});
        m_workspace.m_ActionTemplates.LoadPluginActions(m_Content.m_ProjectData.m_ActionPlugins,
                                                        m_workspace.m_Plugins);
        EnsureProjectLanguages();
        SyncLanguages();
    }
    m_project.setModifiedQuietly(false);
    m_project.StartHistory();
    m_project.replaced(pm::ModifiedChanged | pm::PathChanged);
    return result;
}

pm::Status CDesignDoc::ReadProjectFile(const pm::HostPath &path, pm::ContentDigest *digest)
{
    CPMRXMLDocumentSerializer serializer;
    serializer.SetData(&m_Content, xmlOptions());
    pm::Status result;
    if (!serializer.LoadFromFile(path, digest)) {
        std::string text = serializer.GetErrorText();
        if (text.empty())
            text = "Failed to read the \"" + serializer.GetFailedSection()
                   + "\" section of the project file.";
        // What the XML document knows of a damaged file: the problem and its
        // byte offset.
        if (!serializer.GetXmlProblem().empty()) {
            if (!text.empty() && text.back() == '.')
                text.pop_back();
            text += ": " + serializer.GetXmlProblem() + ".";
        }
        result = pm::Status::inFile(pm::ProjectFileUnreadable, std::move(text), path.native(),
                                    serializer.GetXmlOffset());
    } else {
        if (serializer.GetProductVersion() == "7.0.0.0" && m_Content.m_ProjectData.m_LFActionDetailLevel == 0)
            m_Content.m_ProjectData.m_LFActionDetailLevel = 1;
        if (CompareVersionStrings(m_Content.m_ProjectData.m_ProjFileSavedVer, "7.0.2.0") <= 0)
            UpdateCancelScripts();
    }
    m_project.setModifiedQuietly(false);
    return result;
}

void CDesignDoc::UpdateCancelScripts()
{
    m_Content.ForEachScreen([](CPMRScreenBase &screen) { UpgradeExitCalls(screen); });
}

bool CDesignDoc::ProjectFileChangedOnDisk(const pm::HostPath &path) const
{
    if (path.empty() || path != m_project.path())
        return false;
    return pm::changedSince(m_project.fileSnapshot(), path);
}

pm::Status CDesignDoc::OnSaveDocument(const pm::HostPath &path, bool overwriteChanged)
{
    // Another designer's save is never replaced without a word.
    if (!overwriteChanged && ProjectFileChangedOnDisk(path))
        return pm::Status::inFile(pm::ProjectFileChanged,
                                  pm::projectFileChangedText(path.native()), path.native());
    m_Content.m_ProjectData.m_ProjFileSavedVer = m_workspace.m_ProgramVersion;
    // A read-only project file is saved like any other, and is read-only no
    // more: the next open asks nothing.
    pm::FileSnapshot written;
    pm::Status outcome;
    pm::SaveOptions options;
    options.ownerWritable = true;
    options.written = &written;
    options.outcome = &outcome;
    // The project's own file is replaced only while it is still the file
    // this designer knows: the look and the replacement are one step for
    // the designers of this machine, so that of two saves at the same moment
    // the second sees the first.
    const pm::FileSnapshot known = m_project.fileSnapshot();
    if (!overwriteChanged && path == m_project.path() && known.stamp.exists)
        options.expected = &known;
    const pm::Status saved = SaveProjectFile(path, true, options);
    if (!saved.ok() && outcome.code() == pm::SaveTargetChanged)
        return pm::Status::inFile(pm::ProjectFileChanged,
                                  pm::projectFileChangedText(path.native()), path.native());
    if (saved.ok()) {
        m_savedSnapshot = written;
        if (path == m_project.path())
            m_project.setFileSnapshot(std::move(written));
    }
    return saved;
}

pm::Status CDesignDoc::SaveProjectFile(const pm::HostPath &path, bool resetModified,
                                       const pm::SaveOptions &options)
{
    pm::Status result = WriteProjectFile(path, options);
    if (result.ok() && resetModified)
        SetModifiedFlag(false);
    return result;
}

pm::Status CDesignDoc::WriteProjectFile(const pm::HostPath &path, const pm::SaveOptions &options)
{
    CPMRXMLDocumentSerializer serializer;
    serializer.SetData(&m_Content, xmlOptions());
    if (!serializer.SaveToFile(path, options)) {
        std::string text = serializer.GetErrorText();
        // Why the file could not be written: the file and the reason, or the
        // link or folder refused.
        if (!serializer.GetSaveProblem().empty()) {
            if (!text.empty() && text.back() == '.')
                text.pop_back();
            text += ": " + serializer.GetSaveProblem() + ".";
        }
        return pm::Status::inFile(pm::ProjectFileNotSaved, std::move(text), path.native());
    }
    return {};
}

pm::Status CDesignDoc::DoSave(const pm::HostPath &path, bool replace, bool overwriteChanged)
{
    if (path.empty())
        return pm::Status::failure("No project file was named.");
    // A failed save leaves the file that was there; nothing to delete.
    if (pm::Status saved = OnSaveDocument(path, overwriteChanged); !saved.ok())
        return saved;
    if (replace) {
        SetPathName(projectFileReached(path));
        m_project.setFileSnapshot(m_savedSnapshot);
    }
    return {};
}

pm::Status CDesignDoc::Autosave()
{
    // A project never saved has no folder for its copies, and a folder that
    // cannot be made takes none: nothing is written and nothing told.
    const pm::HostPath &project = m_project.path();
    const pm::HostPath folder = pm::autosaveFolderFor(project);
    if (project.empty() || folder.empty())
        return {pm::ProjectFileNotDone, {}};
    const std::string name = pm::autosaveFileName(m_workspace.ClockOfRun());
    const pm::HostPath copy = folder / name;
    // The folder checked is the folder used: it is held from here on, and
    // the purge and the copy reach it through the descriptor, whatever its
    // name leads to by then. A link at its name (the user's own too), what
    // is no folder and a folder of another user are told, each once while
    // the designer runs, and take no copy.
    pm::HeldFolder held;
    if (const pm::Status refused = pm::holdAutosaveFolder(project, held); !refused.ok()) {
        if (!pm::isAutosaveFolderRefusal(refused)
            || !m_ToldAutosaveFolders.insert(refused.message()).second)
            return {pm::ProjectFileNotDone, {}};
        return pm::Status::inFile(pm::ProjectFileNotSaved, refused.message(), copy.native());
    }
    // A copy that cannot be purged stays; the new one is written all the same.
    (void)pm::purgeAutosaveCopies(held, m_workspace.m_Preferences.m_AutoSavePurgeLevel);
    pm::SaveOptions options;
    options.links = pm::LinkRule::AtItsName;
    options.folder = &held;
    return SaveProjectFile(copy, false, options);
}

// ---------------------------------------------------------------------------
// Screens

bool CDesignDoc::LoadScreenFile(CPMRScreenList *list, std::string_view path, int whileInstallingMode)
{
    return ::LoadScreenFile(list, pm::HostPath::fromNative(path), whileInstallingMode,
                            &m_Content.m_Languages);
}

void CDesignDoc::AddDefaultScreens()
{
    ::AddDefaultScreens(pm::HostPath::fromNative(m_workspace.Folders().GetFilePath(DefaultScreensFile)),
                        pm::HostPath::fromNative(m_workspace.Folders().GetFolderPath(ScreensFolder)),
                        m_Content.ScreenLists(), &m_Content.m_Languages);
}

void CDesignDoc::PreviewScreen(const CPMRScreenBase *screen, CScreenController &controller)
{
    if (!screen)
        return;
    pm::MemoryFile image(8192);
    {
        pm::Archive ar(image, pm::Archive::Store);
        const_cast<CPMRScreenBase *>(screen)->Serialize(ar);
    }
    std::unique_ptr<CPMRScreenBase> copy =
        CreateScreenOfType(screen->m_Type, screen->IsWhileInstallingMode());
    if (!copy)
        return;
    image.seekToBegin();
    {
        pm::Archive ar(image, pm::Archive::Load);
        copy->Serialize(ar);
    }
    FillDesignTimeConstants();
    copy->ExpandVariables(m_Constants);
    m_workspace.m_Themes.ApplyTheme(copy.get(), nullptr);
    // The design language when one is chosen, else the copy's first table,
    // else US English.
    CStaticLanguageManager &languages = copy->m_LanguageManager;
    const CPMRLanguageFileList *tables = languages.GetLanguageList();
    const CPMRLanguageMap &current = m_workspace.m_CurrentDesignLanguage;
    if (current.m_primary != -1)
        languages.SelectLanguage(current.m_primary, current.m_secondary);
    else if (tables && !tables->empty())
        languages.SelectLanguageFile(tables->front().get());
    else
        languages.SelectLanguage(9, CSecondaryIds{1});
    copy->PreparePreviewData();
    CPMRScreenList list;
    list.push_back(std::move(copy));
    controller.Run(list, {});
    list.front()->DestroyControlWindows();
}

// ---------------------------------------------------------------------------
// Queries

void CDesignDoc::GetFileStatistics(double &files, double &folderRefs, double &totalSize) const
{
    files = folderRefs = totalSize = 0;
    for (const CSetupFileDataList *list : {&m_Content.m_ArchiveFiles, &m_Content.m_ExternalFiles}) {
        for (const auto &entry : *list) {
            if (entry->m_FldRef) {
                folderRefs += 1;
            } else {
                files += 1;
                totalSize += static_cast<double>(entry->m_Size);
            }
        }
    }
}

std::uint64_t CDesignDoc::GetTotalFileSize() const
{
    std::uint64_t total = 0;
    for (const CSetupFileDataList *list : {&m_Content.m_ArchiveFiles, &m_Content.m_ExternalFiles})
        for (const auto &entry : *list)
            total += entry->m_Size;
    return total;
}

void CDesignDoc::GetDestinationFolderList(std::vector<std::string> &list) const
{
    for (const CSetupFileDataList *files : {&m_Content.m_ArchiveFiles, &m_Content.m_ExternalFiles})
        for (const auto &entry : *files)
            appendUnique(list, entry->m_Dest);
    for (const char *folder : kBuiltInFolders)
        list.emplace_back(folder);
}

void CDesignDoc::GetFileDescriptions(std::vector<std::string> &list) const
{
    for (const CSetupFileDataList *files : {&m_Content.m_ArchiveFiles, &m_Content.m_ExternalFiles})
        for (const auto &entry : *files)
            appendUnique(list, entry->m_Desc);
}

void CDesignDoc::GetFileDestinationPaths(std::vector<std::string> &list, bool archive) const
{
    for (const auto &entry : archive ? m_Content.m_ArchiveFiles : m_Content.m_ExternalFiles)
        appendUnique(list, entry->m_Dest + "\\" + entry->m_FileName);
}

std::string CDesignDoc::GetBaseFolder(int which) const
{
    return which == 1 ? m_Content.m_ProjectData.m_BaseFolderExternal : m_Content.m_ProjectData.m_BaseFolderArchive;
}

bool CDesignDoc::PassesCurrentFilter(const CSetupFileData &entry) const
{
    const CPMRFilesFilter *filter = m_workspace.m_Filters.FindFilter(m_workspace.m_CurrentFilter);
    return !filter || !m_workspace.m_FilterOn || filter->Matches(entry);
}

CPMRLanguageMap *CDesignDoc::GetDefaultLanguage() const
{
    for (const auto &language : m_Content.m_Languages) {
        if (language->m_default)
            return language.get();
    }
    return nullptr;
}

void CDesignDoc::AddSessionVariableNames(std::vector<std::string> &list) const
{
    for (const auto &variable : m_Content.m_SessionVars.GetVariables())
        list.push_back(variable->m_name);
}

void CDesignDoc::AddBuiltInConstantNames(std::vector<std::string> &list) const
{
    for (const auto &constant : m_Constants.GetVariables())
        list.push_back(constant->m_name);
}

void CDesignDoc::GetVariableNames(std::vector<std::string> &list) const
{
    AddSessionVariableNames(list);
    AddBuiltInConstantNames(list);
}

void CDesignDoc::GetGlobalVariableNames(std::vector<std::string> &list)
{
    if (m_GlobalVarNames.empty()) {
        CXmlDocument doc;
        const pm::HostPath file =
            pm::HostPath::fromNative(m_workspace.m_ProgramFolder) / "Data" / "_globalvars.xml";
        if (doc.LoadFile(file)) {
            doc.RewindDocument();
            if (doc.FindNextElement("Globals")) {
                while (doc.FindNextChildElement("GlobalVar")) {
                    doc.EnterElement();
                    if (doc.FindNextChildElement("Name"))
                        m_GlobalVarNames.push_back(doc.GetChildText());
                    doc.LeaveElement();
                }
            }
        }
    }
    list.insert(list.end(), m_GlobalVarNames.begin(), m_GlobalVarNames.end());
}

bool CDesignDoc::IsShortcutExtension(std::string_view extension) const
{
    std::vector<std::string> extensions;
    SplitString(m_workspace.m_Preferences.m_CreateSCExtensions, ';', extensions);
    for (const std::string &item : extensions) {
        if (pm::equalsNoCase(item, extension))
            return true;
    }
    return false;
}

bool CDesignDoc::IsInWindowsOrSystemFolder(std::string_view path) const
{
    const pm::HostPath file = pm::HostPath::fromNative(path);
    return IsPathInFolder(file, pm::HostPath::fromNative(m_workspace.m_WindowsFolder))
           || IsPathInFolder(file, pm::HostPath::fromNative(m_workspace.m_SystemFolder));
}

std::string CDesignDoc::MapToFolderVariable(std::string_view path) const
{
    const pm::HostPath file = pm::HostPath::fromNative(path);
    const pm::HostPath system = pm::HostPath::fromNative(m_workspace.m_SystemFolder);
    const pm::HostPath windows = pm::HostPath::fromNative(m_workspace.m_WindowsFolder);
    if (IsPathInFolder(file, system))
        return ReplaceFolderWithVariable(file, system, "%SystemFolder%");
    if (IsPathInFolder(file, windows))
        return ReplaceFolderWithVariable(file, windows, "%WindowsFolder%");
    return std::string(path);
}

int CDesignDoc::ValidatePath(std::string_view path, bool constants, bool mustExist, bool variables,
                             bool fullPath, std::string &error)
{
    std::vector<std::string> names;
    if (constants) {
        FillDesignTimeConstants();
        AddBuiltInConstantNames(names);
    }
    if (variables)
        AddSessionVariableNames(names);
    return ValidatePathText(path, names, mustExist, variables, fullPath, error);
}

void CDesignDoc::FillDesignTimeConstants()
{
    LoadDesignTimeConstants(nullptr);
}

void CDesignDoc::LoadDesignTimeConstants(const CBuildConfig *config)
{
    FillDesignTimeConstantsInto(m_Constants, config);
}

void CDesignDoc::FillDesignTimeConstantsInto(CSessionVariableManager &constants,
                                             const CBuildConfig *config) const
{
    pm::DesignTimeSources sources;
    sources.configurations = &m_Content.m_BuildConfigs;
    sources.currentConfigName = m_workspace.m_CurrentBuildConfig;
    sources.projectPath = m_project.path().native();
    sources.sessionVariables = &m_Content.m_SessionVars;
    sources.clock = &m_workspace.ClockOfRun();
    sources.programFolder = m_workspace.m_ProgramFolder;
    pm::FillDesignTimeConstants(constants, config, sources);
}

namespace {

// An entry's facts from the file its source names once `constants` are expanded.
bool readEntryFacts(CSetupFileData &entry, const CSessionVariableManager &constants,
                    const pm::StoredPathResolver &paths,
                    const CBWDelimitedString &versionExtensions)
{
    const pm::StoredPath source(
        constants.ExpandVariables(entry.m_FldRef ? entry.m_Source : entry.m_FullName));
    return entry.ReadFileFacts(paths.locate(source).native(),
                               versionExtensions.Find(entry.m_Ext, false) >= 0);
}

} // namespace

bool CDesignDoc::ReadFileVersionInfo(CSetupFileData &entry)
{
    const CBWDelimitedString extensions(m_workspace.m_Preferences.m_VersionFileExtensions, ",", false, true);
    FillDesignTimeConstants();
    return readEntryFacts(entry, m_Constants, PathResolver(), extensions);
}

std::function<bool(CSetupFileData &, const pm::HostPath &, const struct stat *)>
CDesignDoc::FileFactsReader() const
{
    auto extensions = std::make_shared<const CBWDelimitedString>(
        m_workspace.m_Preferences.m_VersionFileExtensions, ",", false, true);
    return [extensions](CSetupFileData &entry, const pm::HostPath &file,
                        const struct stat *known) {
        return entry.ReadFileFacts(file.native(), extensions->Find(entry.m_Ext, false) >= 0,
                                   known);
    };
}

pm::StoredPathResolver CDesignDoc::PathResolver() const
{
    const pm::HostPath projectFolder = m_project.path().folder();
    pm::StoredPathResolver paths(projectFolder);
    if (!projectFolder.empty())
        paths.addFolder("#PROJECTFILEDIR#", projectFolder);
    if (!m_workspace.m_ProgramFolder.empty())
        paths.addFolder("#PMRDIR#", pm::HostPath::fromNative(m_workspace.m_ProgramFolder));
    // A screen's image the Style page took over from a theme names the theme's
    // folder by its own text.
    for (pm::HostPath &folder : m_workspace.m_Themes.ThemeFolders())
        paths.addFolder({}, std::move(folder));
    return paths;
}

pm::HostPath CDesignDoc::HostPathOf(std::string_view stored)
{
    FillDesignTimeConstants();
    return PathResolver().locate(pm::StoredPath(m_Constants.ExpandVariables(std::string(stored))));
}

void CDesignDoc::RenameBuildConfiguration(std::string_view oldName, std::string_view newName)
{
    m_Content.RenameBuildConfiguration(oldName, newName);
}

void CDesignDoc::RemoveBuildConfiguration(std::string_view name)
{
    m_Content.RemoveBuildConfiguration(name);
}

// ---------------------------------------------------------------------------
// Views the document gives of itself

std::vector<pm::PackageView *> CDesignDoc::Packages()
{
    std::vector<pm::PackageView *> views;
    for (auto &package : m_Content.m_Packages)
        views.push_back(package.get());
    return views;
}

void CDesignDoc::TellPreviewFolder(std::string_view notice)
{
    if (m_ToldPreviewFolders.insert(std::string(notice)).second)
        m_PendingPreviewNotices.emplace_back(notice);
}

std::vector<std::string> CDesignDoc::TakePreviewFolderNotices()
{
    return std::exchange(m_PendingPreviewNotices, {});
}

std::string CDesignDoc::GetThemeFilePath(std::string_view imageName, int overrideProjTheme)
{
    return m_workspace.m_Themes.StyleImageFile(imageName, overrideProjTheme != 0).native();
}

const CPMRScreenList *CDesignDoc::GetScreens(ScreenPhase phase) const
{
    return &m_Content.Screens(phase);
}

std::vector<pm::DependencyModuleScripts> CDesignDoc::GetDependencyModules() const
{
    std::vector<pm::DependencyModuleScripts> modules;
    for (const auto &module : m_Content.m_ProjectData.m_DependencyModules)
        modules.push_back({module->m_Name, module->m_DetectScript, module->m_InstallScript});
    return modules;
}

void CDesignDoc::ForEachScreen(const std::function<void(CPMRScreenBase &)> &visit)
{
    m_Content.ForEachScreen(visit);
}
