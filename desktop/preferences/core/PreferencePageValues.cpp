#include "desktop/preferences/core/PreferencePageValues.h"

#include "foundation/files/PathFunctions.h"
#include "foundation/files/SettingsProfile.h"
#include "foundation/text/CaseFold.h"
#include "foundation/text/EnglishTime.h"
#include "platform/Clock.h"
#include "platform/HostFile.h"
#include "project/preferences/CPreferences.h"
#include "desktop/preferences/core/PreferenceRules.h"

#include <algorithm>

namespace pm {

PreferencePageValues preferencePagesFrom(const CPreferences &p,
                                         const CPMRLanguageMapList &installed)
{
    PreferencePageValues v;
    v.buildWithWizard = p.m_BuildWithWizard;
    v.buildConfirm = p.m_BuildConfirm;
    v.openFolderAfterBuild = p.m_OpenFolderAfterBuild;
    v.reportStatusDuringBuild = p.m_ReportStatusDuringBuild;
    v.compressWithUPX = p.m_NoUPX == 0 ? 1 : 0;
    v.excludeFonts = p.m_ExcludeFonts;

    v.codeSignSetups = p.m_CodeSignSetups;
    v.codeSignTool = p.m_CodeSignTool;
    v.codeSignLocation = p.m_CodeSignLocation;
    v.codeSignSPCFile = p.m_CodeSignSPCFile;
    v.codeSignPVKFile = p.m_CodeSignPVKFile;
    v.codeSignTimeStampURL = p.m_CodeSignTimeStampURL;
    v.codeSignArguments = p.m_CodeSignArguments;

    v.autoSaveEnabled = p.m_AutoSaveEnabled;
    v.autoSaveInterval = p.m_AutoSaveInterval;
    v.autoSavePurgeLevel = p.m_AutoSavePurgeLevel;
    v.undoRedoLevels = p.m_UndoRedoLevels;
    v.newProjectChoice = p.m_ShowProjWizard == 0 ? 1 : 0;

    v.createSCExtensions = p.m_CreateSCExtensions;
    v.registerTTF = p.m_RegisterTTF;
    v.scanDLL = p.m_ScanDLL;
    v.ignoreDLLs = p.GetIgnoreDLLsText();
    v.versionFileExtensions = p.m_VersionFileExtensions;
    v.saveFileTimeStatInfo = p.m_SaveFileTimeStatInfo;
    v.saveFileVersionInfo = p.m_SaveFileVersionInfo;
    v.fileDestinationOption = p.m_FileDestinationOption;
    v.dropFolderMode = p.m_DropFolderMode;

    for (const auto &language : installed) {
        if (std::find(p.m_DefaultLanguages.begin(), p.m_DefaultLanguages.end(), language->m_name)
            == p.m_DefaultLanguages.end())
            continue;
        auto copy = std::make_unique<CPMRLanguageMap>();
        CopyLanguageMap(language.get(), copy.get());
        copy->m_default = equalsNoCase(language->m_name, p.m_DefaultLang) ? 1 : 0;
        v.languages.push_back(std::move(copy));
    }

    v.missingFile = p.m_MissingFile;
    v.guiPaintTheme = p.m_GUIPaintTheme;
    v.dockingPaneTheme = p.m_DockingPaneTheme;
    v.taskPanelTheme = p.m_TaskPanelTheme;
    v.taskPanelAnimation = p.m_TaskPanelAnimation;

    v.tempFilesFolder = p.m_TempFilesFolder;
    v.outputFolder = p.m_OutputFolder;
    v.preferencesXMLLocation = p.m_PreferencesXMLLocation;
    v.projectsFolder = p.m_ProjectsFolder;
    v.additionalThemesFolder = p.m_AdditionalThemesFolder;

    v.doubleClickEditsAction = p.m_DoubleClickEditsAction;
    v.autoSyntaxCheck = p.m_AutoSyntaxCheck;
    v.confirmScriptCancel = p.m_ConfirmScriptCancel;

    v.alwaysSuggestCorrections = p.m_AlwaysSuggestCorrections;
    v.suggestFromMainDictionariesOnly = p.m_SuggestFromMainDictionariesOnly;
    v.ignoreWordsInUppercase = p.m_IgnoreWordsInUppercase;
    v.ignoreWordsWithNumbers = p.m_IgnoreWordsWithNumbers;
    v.ignoreInternetAddresses = p.m_IgnoreInternetAddresses;
    v.capitalizeSentences = p.m_CapitalizeSentences;
    v.lastCustDict = p.m_LastCustDict;
    v.dictionaries = p.m_Dictionaries;

    v.startupOption = p.m_StartupOption;

    v.updateEnabled = p.m_UpdateEnabled;
    v.frequency = p.m_Frequency;
    v.hideInterface = p.m_HideInterface;
    return v;
}

bool applyPreferencePages(CPreferences &p, const PreferencePageValues &v, SettingsProfile &profile,
                          PreferencesEffects &effects, const Clock &clock)
{
    // The autosave timer, from the old and the new settings.
    if (const std::optional<int> minutes =
            autoSaveTimerChange(p.m_AutoSaveEnabled != 0, p.m_AutoSaveInterval,
                                v.autoSaveEnabled != 0, v.autoSaveInterval))
        effects.setAutoSaveTimer(*minutes);

    // Build, Code Signing and Document, then the undo levels.
    p.m_BuildWithWizard = v.buildWithWizard;
    p.m_BuildConfirm = v.buildConfirm;
    p.m_OpenFolderAfterBuild = v.openFolderAfterBuild;
    p.m_ReportStatusDuringBuild = static_cast<std::uint8_t>(v.reportStatusDuringBuild != 0);
    p.m_NoUPX = v.compressWithUPX != 0 ? 0 : 1;
    p.m_ExcludeFonts = v.excludeFonts;
    p.m_CodeSignSetups = v.codeSignSetups;
    p.m_CodeSignTool = v.codeSignTool;
    p.m_CodeSignLocation = v.codeSignLocation;
    p.m_CodeSignSPCFile = v.codeSignSPCFile;
    p.m_CodeSignPVKFile = v.codeSignPVKFile;
    p.m_CodeSignTimeStampURL = v.codeSignTimeStampURL;
    p.m_CodeSignArguments = v.codeSignArguments;
    p.m_AutoSaveEnabled = v.autoSaveEnabled;
    p.m_AutoSaveInterval = v.autoSaveInterval;
    // At least one autosave copy is kept: none would delete every copy made.
    p.m_AutoSavePurgeLevel = std::max<std::int32_t>(1, v.autoSavePurgeLevel);
    p.m_UndoRedoLevels = v.undoRedoLevels;
    p.m_ShowProjWizard = v.newProjectChoice == 0 ? 1 : 0;
    effects.setUndoLevels(p.m_UndoRedoLevels);

    // Files, Drop and Options.
    p.m_CreateSCExtensions = v.createSCExtensions;
    p.m_RegisterTTF = v.registerTTF;
    p.m_ScanDLL = v.scanDLL;
    p.m_IgnoreDLLs = splitIgnoreDLLs(v.ignoreDLLs);
    p.m_VersionFileExtensions = v.versionFileExtensions;
    p.m_SaveFileTimeStatInfo = v.saveFileTimeStatInfo;
    p.m_SaveFileVersionInfo = v.saveFileVersionInfo;
    p.m_DropFolderMode = v.dropFolderMode;
    p.m_FileDestinationOption = v.fileDestinationOption;

    // Environment, then the looks.
    const bool missingFileChanged = p.m_MissingFile != v.missingFile;
    p.m_MissingFile = v.missingFile;
    p.m_GUIPaintTheme = v.guiPaintTheme;
    p.m_DockingPaneTheme = v.dockingPaneTheme;
    p.m_TaskPanelTheme = v.taskPanelTheme;
    p.m_TaskPanelAnimation = v.taskPanelAnimation;
    effects.applyGuiThemes();

    // Languages: the names in list order, the default one's name.
    p.m_DefaultLanguages.clear();
    for (const auto &language : v.languages) {
        p.m_DefaultLanguages.push_back(language->m_name);
        if (language->m_default != 0)
            p.m_DefaultLang = language->m_name;
    }

    // Folders; the folder of "Preferences.xml" is made when it is new.
    p.m_TempFilesFolder = v.tempFilesFolder;
    p.m_OutputFolder = v.outputFolder;
    p.m_ProjectsFolder = v.projectsFolder;
    if (!equalsNoCase(p.m_PreferencesXMLLocation, v.preferencesXMLLocation)) {
        const std::string folder = resolveStoredHostPath(v.preferencesXMLLocation);
        if (!folder.empty() && !isFolder(folder))
            (void)createFolderLevels(folder);
    }
    profile.WriteProfileString("Preferences", "FolderLocation", v.preferencesXMLLocation);
    p.m_PreferencesXMLLocation = v.preferencesXMLLocation;
    p.m_AdditionalThemesFolder = v.additionalThemesFolder;

    // Script Editor, Spell Checker and Startup.
    p.m_DoubleClickEditsAction = v.doubleClickEditsAction;
    p.m_AutoSyntaxCheck = v.autoSyntaxCheck;
    p.m_ConfirmScriptCancel = v.confirmScriptCancel;
    p.m_AlwaysSuggestCorrections = v.alwaysSuggestCorrections;
    p.m_SuggestFromMainDictionariesOnly = v.suggestFromMainDictionariesOnly;
    p.m_IgnoreWordsInUppercase = v.ignoreWordsInUppercase;
    p.m_IgnoreWordsWithNumbers = v.ignoreWordsWithNumbers;
    p.m_IgnoreInternetAddresses = v.ignoreInternetAddresses;
    p.m_CapitalizeSentences = v.capitalizeSentences;
    p.m_LastCustDict = v.lastCustDict;
    p.m_Dictionaries.clear();
    for (const std::string &file : v.dictionaries) {
        if (!file.empty())
            p.m_Dictionaries.push_back(file);
    }
    p.m_StartupOption = v.startupOption;

    // Updates: switching them on starts the count of days today.
    if (p.m_UpdateEnabled == 0 && v.updateEnabled != 0) {
        const LocalTime today = toLocalTime(clock.now());
        p.m_JulianLastUpdateDate = julianDayNumber(today.year, today.month, today.day);
    }
    p.m_UpdateEnabled = v.updateEnabled;
    p.m_Frequency = v.frequency;
    p.m_HideInterface = v.hideInterface;

    const bool saved = p.Save();
    if (missingFileChanged)
        effects.refreshFileInfo();
    return saved;
}

} // namespace pm
