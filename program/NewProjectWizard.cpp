/*
 * Carries the answers of the new project wizard between the stored profile and the project
 * document. runProjectWizard fills a set of values from both, hands it to the caller's callback,
 * and applies it only when the callback accepts. Applying writes answers to the profile, where
 * they become the next run's defaults, and into the document, then records a single change at the
 * end. The check functions touch neither; they return a message to show, or an empty string when
 * the answers pass.
 */
#include "program/NewProjectWizard.h"

#include "builder/steps/CVBProjectScanner.h"
#include "document/CDesignDoc.h"
#include "document/DocumentChanges.h"
#include "foundation/files/CBWIniFile.h"
#include "foundation/files/CDirectoryManager.h"
#include "foundation/files/SettingsProfile.h"
#include "platform/HostFile.h"
#include "platform/PathNames.h"
#include "platform/UserInteraction.h"
#include "project/build/CBuildConfig.h"
#include "project/settings/CDependencyModuleTemplateManager.h"

#include <memory>

namespace pm {

namespace {

constexpr const char *kSection = kProjectWizardSection;

// The profile keys of the remembered answers.
constexpr const char *kCompany = "LastProjWiz_Company";
constexpr const char *kProductName = "LastProjWiz_ProductName";
constexpr const char *kVersion = "LastProjWiz_Version";
constexpr const char *kURL = "LastProjWiz_URL";
constexpr const char *kPlatform = "LastProjWiz_Platform";
constexpr const char *kSrcDir = "LastProjWiz_SrcDir";
constexpr const char *kIncSubFld = "LastProjWiz_IncSubFld";
constexpr const char *kAppStyle = "LastProjWiz_AppStyle";
constexpr const char *kBGStyle = "LastProjWiz_BGStyle";
constexpr const char *kSolidClr = "LastProjWiz_SolidClr";
constexpr const char *kGradTop = "LastProjWiz_GradTop";
constexpr const char *kGradBtm = "LastProjWiz_GradBtm";
constexpr const char *kBGImagePath = "LastProjWiz_BGImagePath";
constexpr const char *kTheme = "LastProjWiz_Theme";
constexpr const char *kScanVB = "LastProjWiz_ScanVB";
constexpr const char *kVBFile = "LastProjWiz_VBFile";
constexpr const char *kVBVer = "LastProjWiz_VBVer";
constexpr const char *kWizardUninstall = "LastProjWiz_Uninstall";
constexpr const char *kLogs = "LastProjWiz_Logs";
constexpr const char *kAdmin = "LastProjWiz_Admin";

// The data folder's "Dependencies" folder and its "Data" folder.
constexpr int kDependenciesFolder = 9;
constexpr int kDataFolder = 12;

// A failed write is ignored on purpose: it costs a remembered default, while the document gets its
// value separately.
void writeString(SettingsProfile &profile, const char *key, const std::string &value)
{
    (void)profile.WriteProfileString(kSection, key, value);
}

// Colours arrive here as unsigned 32-bit values and may not fit an int. 0xFF000000 becomes
// -16777216, and the cast back to uint32 in loadProjectWizardValues yields the same bits.
void writeInt(SettingsProfile &profile, const char *key, std::int64_t value)
{
    (void)profile.WriteProfileInt(kSection, key, static_cast<int>(value));
}

// Gives each list its own map object, so the wizard's values and the project never hold the same
// one and a cancelled wizard leaves the project's maps alone.
std::unique_ptr<CPMRLanguageMap> copyOf(const CPMRLanguageMap &map)
{
    auto copy = std::make_unique<CPMRLanguageMap>();
    CopyLanguageMap(&map, copy.get());
    return copy;
}

// The templates must be loaded before this call. A result of 0 means the module was not added; the
// user is told and the loop goes on, so one bad name does not hold back the rest.
void addModules(CDesignDoc &document, const CDependencyModuleTemplateManager &templates,
                const std::vector<std::string> &names)
{
    CSetupDependencyList &modules = document.m_Content.m_ProjectData.m_DependencyModules;
    for (const std::string &name : names)
        if (templates.AddModuleToProject(name, modules) == 0)
            userInteraction().showMessage(kWizardModuleNotAdded + name, "Notice",
                                          MessageIcon::Warning);
}

// Scans first and adds the runtime module second, so a failed scan leaves the runtime out. Version
// 0 reads vb5.ini and 1 reads vb6.ini; another number leaves the scanner's data file as it was
// constructed.
void scanVBProject(CDesignDoc &document, const CProjectWizardValues &values,
                   CDependencyModuleTemplateManager &templates, ProjectWizardFiles *files)
{
    CVBProjectScanner scanner;
    scanner.m_Version = values.m_nVBVersion;
    scanner.m_ProjectPath = values.m_strVBFile;
    const HostPath data =
        HostPath::fromNative(document.Folders().GetFolderPath(kDataFolder)).normalised();
    if (values.m_nVBVersion == 0)
        scanner.m_DataFile = (data / "vbdata/vb5.ini").native();
    else if (values.m_nVBVersion == 1)
        scanner.m_DataFile = (data / "vbdata/vb6.ini").native();
    // The name stays "NONE" when the data file is absent, SetFile reports an error or the key is
    // missing. It then goes through the same template lookup as a real name.
    std::string runtimeName = "NONE";
    if (!scanner.m_DataFile.empty() && pathExists(HostPath::fromNative(scanner.m_DataFile))) {
        CBWIniFile ini;
        if (!ini.SetFile(pm::HostPath::fromNative(scanner.m_DataFile), true))
            runtimeName = ini.GetString("PMRDATA", "RuntimeName", "NONE");
    }
    if (runtimeName.size() > 1024)
        runtimeName.resize(1024);
    // The scanner gets only an address, so this fallback target is declared outside the choice and
    // lives until Scan has returned. It is used when the caller supplies no files object.
    DocumentFileTarget direct(document.m_Content.m_ArchiveFiles);
    scanner.m_Target = files ? &files->scanTarget() : &direct;
    if (!scanner.Scan()) {
        userInteraction().showMessage(kWizardVBScanFailed, "Status", MessageIcon::Warning);
        return;
    }
    templates.LoadTemplatesFrom(document.Folders().GetFolderPath(kDependenciesFolder));
    if (templates.AddModuleToProject(runtimeName,
                                     document.m_Content.m_ProjectData.m_DependencyModules)
        == 0)
        userInteraction().showMessage(kWizardVBRuntimeNotAdded + runtimeName, "Notice",
                                      MessageIcon::Warning);
}

// The folder without one trailing separator; a root keeps its own.
std::string withoutOneTrailingSeparator(std::string folder)
{
    // The length test keeps a lone "/" from becoming empty. Only one character goes: "/src//"
    // becomes "/src/".
    if (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    return folder;
}

} // namespace

// Reads remembered answers with a fallback for each, but takes the languages and the OS conditions
// from the document, which must therefore hold its initial content already. Nothing is written
// here.
void loadProjectWizardValues(const CDesignDoc &document, const SettingsProfile &profile,
                             CProjectWizardValues &values)
{
    const auto text = [&profile](const char *key, std::string_view fallback) {
        return profile.GetProfileString(kSection, key, fallback);
    };
    const auto number = [&profile](const char *key, int fallback) {
        return profile.GetProfileInt(kSection, key, fallback);
    };
    values.m_strCompany = text(kCompany, "Your Company");
    values.m_strProductName = text(kProductName, "Your Product");
    values.m_strVersion = text(kVersion, "1.0");
    values.m_strURL = text(kURL, kProjectWizardDefaultURL);
    values.m_nPlatform = number(kPlatform, 0);
    values.m_strSourceDir = text(kSrcDir, "C:\\My Project");
    values.m_bIncludeSubFolders = number(kIncSubFld, 1);
    values.m_nAppStyle = number(kAppStyle, 0);
    values.m_nBGStyle = number(kBGStyle, 0);
    values.m_SolidColor = static_cast<std::uint32_t>(number(kSolidClr, 0x808000));
    values.m_GradTopColor = static_cast<std::uint32_t>(number(kGradTop, 0xB67159));
    values.m_GradBottomColor = static_cast<std::uint32_t>(number(kGradBtm, 0xE3C2B4));
    values.m_strBGImagePath = text(kBGImagePath, "");
    // Without a remembered theme the project's own theme is offered, so accepting the default
    // leaves it unchanged.
    values.m_strTheme = text(kTheme, document.m_Content.m_ProjectData.m_ProjectTheme);
    // Emptied first, so that loading into used values does not list the languages twice.
    values.m_Languages.clear();
    for (const auto &map : document.m_Content.m_Languages)
        values.m_Languages.push_back(copyOf(*map));
    values.m_Modules.clear();
    values.m_bScanVB = number(kScanVB, 0);
    values.m_strVBFile = text(kVBFile, "");
    values.m_nVBVersion = number(kVBVer, 1);
    values.m_bUninstall = number(kWizardUninstall, 1);
    values.m_bLogs = number(kLogs, 1);
    values.m_bAdmin = number(kAdmin, 1);
    // Not remembered in the profile: it comes from the project and finishProjectWizard writes it
    // back, so an unedited value passes through unchanged.
    values.m_OSCond = document.m_Content.m_ProjectData.m_SetupRequirements.m_OSCond;
}

bool isUsableSourceFolder(std::string_view folder)
{
    return !folder.empty() && pathExists(HostPath::fromNative(folder));
}

// Uses the same numbers as finishProjectWizard. Application style 1 with background style 2
// enables the backgrounds group and the image fields; any other application style returns the
// defaults. A background style outside 0 to 2 enables the group but none of its three choices.
WindowStyleEnabling windowStyleEnabling(int appStyle, int bgStyle)
{
    WindowStyleEnabling enabling;
    if (appStyle != 1)
        return enabling;
    enabling.backgrounds = true;
    enabling.solid = bgStyle == 0;
    enabling.gradient = bgStyle == 1;
    enabling.image = bgStyle == 2;
    return enabling;
}

// The first failing test decides the message. With 2 languages checked and 0 having a file, the
// answer is kWizardNoLanguageFile, whatever the default language is.
std::string checkWizardLanguages(int checked, int checkedWithFile, bool defaultChosen,
                                 bool defaultHasFile)
{
    if (checked <= 0)
        return kWizardNoLanguage;
    if (checkedWithFile <= 0)
        return kWizardNoLanguageFile;
    if (!defaultChosen)
        return kWizardNoDefaultLanguage;
    if (!defaultHasFile)
        return kWizardDefaultWithoutFile;
    return {};
}

bool hasMessageFile(const CPMRLanguageMap &map)
{
    return !map.m_msgFile.empty() && pathExists(HostPath::fromNative(map.m_msgFile));
}

// With the scan switched off, an empty or vanished project file is accepted, so a stale remembered
// path does not block the wizard.
std::string checkWizardVBProject(bool scan, std::string_view projectFile)
{
    if (!scan)
        return {};
    if (projectFile.empty())
        return kWizardNoVBFile;
    if (!pathExists(HostPath::fromNative(projectFile)))
        return kWizardVBFileMissing;
    return {};
}

// Does not run the language or VB project checks itself, so the caller has to do so beforehand.
// With a null files object the VB scan writes straight to the document and the source folder's
// files are not added.
void finishProjectWizard(CDesignDoc &document, SettingsProfile &profile,
                         const CProjectWizardValues &values, ProjectWizardFiles *files)
{
    pm::ProjectContent &project = document.m_Content;
    CProjectData &data = project.m_ProjectData;

    writeString(profile, kCompany, values.m_strCompany);
    writeString(profile, kProductName, values.m_strProductName);
    writeString(profile, kVersion, values.m_strVersion);
    writeString(profile, kURL, values.m_strURL);
    project.m_SessionVars.SetVariable("%CompanyName%", values.m_strCompany, 1);
    project.m_SessionVars.SetVariable("%ProductName%", values.m_strProductName, 1);
    project.m_SessionVars.SetVariable("%ProductVer%", values.m_strVersion, 1);
    project.m_SessionVars.SetVariable("%CompanyURL%", values.m_strURL, 1);

    writeInt(profile, kPlatform, values.m_nPlatform);
    // Only the first configuration takes the platform. The test is needed because front() on an
    // empty list is undefined.
    if (!project.m_BuildConfigs.GetConfigs().empty())
        project.m_BuildConfigs.GetConfigs().front()->m_Platform = values.m_nPlatform;

    // The background answers are remembered even when no background window is wanted, so they
    // return as defaults next time.
    writeInt(profile, kBGStyle, values.m_nBGStyle);
    writeInt(profile, kAppStyle, values.m_nAppStyle);
    writeInt(profile, kSolidClr, values.m_SolidColor);
    writeInt(profile, kGradTop, values.m_GradTopColor);
    writeInt(profile, kGradBtm, values.m_GradBottomColor);
    writeString(profile, kBGImagePath, values.m_strBGImagePath);
    CMainWindowSettings &window = data.m_MainWindowSettings;
    if (values.m_nAppStyle == 1) {
        window.m_ShowBackGroundWindow = 1;
        window.m_WindowAppearance = values.m_nBGStyle;
        // Only the chosen style's fields are written. Style 1 sets the two gradient colours and
        // leaves the solid colour and image file as they were.
        if (values.m_nBGStyle == 0) {
            window.m_SolidBackColor = values.m_SolidColor;
        } else if (values.m_nBGStyle == 1) {
            window.m_GradientForeColor = values.m_GradTopColor;
            window.m_GradientBackColor = values.m_GradBottomColor;
        } else if (values.m_nBGStyle == 2) {
            window.m_ImageFile = values.m_strBGImagePath;
        }
    } else {
        window.m_ShowBackGroundWindow = 0;
    }

    writeString(profile, kTheme, values.m_strTheme);
    data.m_ProjectTheme = values.m_strTheme;
    document.Workspace().m_Themes.UpdateScreenThemes(false, values.m_strTheme);

    // The list is replaced, not merged: a language absent from the values leaves the project.
    project.m_Languages.clear();
    for (const auto &map : values.m_Languages)
        project.m_Languages.push_back(copyOf(*map));

    writeInt(profile, kScanVB, values.m_bScanVB);
    writeString(profile, kVBFile, values.m_strVBFile);
    writeInt(profile, kVBVer, values.m_nVBVersion);
    // Loaded before addModules, which looks names up in it. The chosen modules go in ahead of the
    // runtime module that the scan may add.
    CDependencyModuleTemplateManager templates;
    templates.LoadTemplatesFrom(document.Folders().GetFolderPath(kDependenciesFolder));
    addModules(document, templates, values.m_Modules);
    if (values.m_bScanVB != 0)
        scanVBProject(document, values, templates, files);

    writeInt(profile, kWizardUninstall, values.m_bUninstall);
    writeInt(profile, kLogs, values.m_bLogs);
    writeInt(profile, kAdmin, values.m_bAdmin);
    project.m_UninstallData.m_CreateUninstall = values.m_bUninstall;
    // Compared with 0 before narrowing, since a bare cast to eight bits would turn 256 into 0. The
    // setup and the uninstall get the same log setting.
    data.m_LFCreate = static_cast<std::uint8_t>(values.m_bLogs != 0);
    project.m_UninstallData.m_LFCreate = static_cast<std::uint8_t>(values.m_bLogs != 0);
    data.m_SetupRequirements.m_AdminReq = values.m_bAdmin;
    data.m_SetupRequirements.m_OSCond = values.m_OSCond;

    // Has to follow the replacement of m_Languages above, so that it works from the new list.
    document.SyncLanguages();

    // A folder that is empty or does not exist is skipped without a message: it is not remembered
    // and the project's base folder stays as it was.
    if (isUsableSourceFolder(values.m_strSourceDir)) {
        writeString(profile, kSrcDir, values.m_strSourceDir);
        writeInt(profile, kIncSubFld, values.m_bIncludeSubFolders);
        // The profile keeps the folder as entered, while the project and the file list get it
        // trimmed: "C:\Src\" is remembered as such but used as "C:\Src".
        const std::string folder = withoutOneTrailingSeparator(values.m_strSourceDir);
        data.m_BaseFolderArchive = folder;
        if (files)
            files->addSourceFolder(folder, values.m_bIncludeSubFolders != 0);
    }

    // The new project's answers, the source folder's files among them, are
    // one step the author can undo.
    document.Project().recordChange(ArchiveFilesChanged | ProjectDataChanged
                                        | SessionVariablesChanged,
                                    "Project Wizard");
}

// Returns true only when the answers were applied. With the wizard switched off in the
// preferences, no callback, or a callback that declines, it returns false before
// finishProjectWizard has written anything.
bool runProjectWizard(CDesignDoc &document, SettingsProfile &profile,
                      const ProjectWizardShow &show, ProjectWizardFiles *files)
{
    if (document.Workspace().m_Preferences.m_ShowProjWizard == 0)
        return false;
    CProjectWizardValues values;
    loadProjectWizardValues(document, profile, values);
    // The callback is tested before it is called, so an empty one counts as a cancel.
    if (!show || !show(values))
        return false;
    finishProjectWizard(document, profile, values, files);
    return true;
}

} // namespace pm
