#pragma once

#include "platform/Clock.h"
#include "platform/Status.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm {
class SettingsProfile;

// A folder or file path the preferences or the settings hold, as an absolute
// host path: it is this machine's path as the program wrote it ("\" is part of
// a name; "." and ".." folded); "" when it is not absolute ("C:\Output",
// "Projects"), so that nothing is ever created relative to the current folder.
std::string resolveStoredHostPath(std::string_view stored);
} // namespace pm

// The designer's own settings, kept in "Preferences.xml" in a folder of the
// user: how added files are treated, default folders, build confirmations,
// the code-signing tool, autosave and undo, start-up, the languages of new
// projects, updates, themes, the script editor and the spell checker.
class CPreferences
{
public:
    // The folders the defaults come from.
    struct Folders
    {
        std::string userFolder;      // the per-user data folder
        std::string tempFolder;      // the system's temporary folder
        std::string outputFolder;    // the user's output folder
        std::string projectsFolder;  // the user's projects folder
        std::string dataFolder;      // the product's data folder
    };
    // The folders the folder manager and the environment give.
    static Folders SystemFolders();

    // `profile` ("AppData.ini") names the preferences folder; not owned.
    explicit CPreferences(pm::SettingsProfile &profile, Folders folders = SystemFolders(),
                          const pm::Clock &clock = pm::systemClock());
    virtual ~CPreferences() = default;
    CPreferences(const CPreferences &) = delete;
    CPreferences &operator=(const CPreferences &) = delete;

    // Every value to its default; the preferences folder comes from the
    // profile ("Preferences"/"FolderLocation") and is written back at once.
    void SetDefaults();
    // The preferences file in the preferences folder, which is made first
    // when missing.
    std::string GetFilePath();
    // The defaults, then the file. A missing file is written with the
    // defaults (unless the defaults are only read: SetDefaultsOnlyRead); one
    // that cannot be read or is damaged (no XML, another root, UTF-8 with
    // damaged bytes) is set aside as "Preferences.xml.bad" (".bad2", ... when
    // that is taken), reported once, and the defaults are used. Always true.
    bool Load();
    // A run that only builds writes no preference it was not asked to change:
    // Load then writes no file in place of a missing or unreadable one.
    void SetDefaultsOnlyRead(bool onlyRead) { m_defaultsOnlyRead = onlyRead; }
    // Writes the file (a new one readable by its owner alone: it may hold the
    // signing password). The temporary-files folder is written only as the
    // author's choice: a folder other than the system's temporary folder of
    // this run, or the one the file held; else each run takes its own.
    // False, reported to the user, when it cannot be written.
    bool Save();
    const pm::Status &GetLastSaveStatus() const { return m_lastSave; }

    // ExcludeFonts split at ",", trimmed, without empty names or repeats.
    void GetExcludedFonts(std::vector<std::string> &fonts) const;
    std::string GetIgnoreDLLsText() const;
    // Splits at ";", trims, drops empty names and repeats.
    void SetIgnoreDLLs(std::string_view text);
    // Whether a file's destination follows its new source folder: by the
    // option, or by asking (an empty question asks the standard one).
    bool ConfirmDestinationUpdate(std::string_view question);

    // AddingFiles
    std::string m_CreateSCExtensions;
    std::int32_t m_RegisterTTF = 1;
    std::int32_t m_ScanDLL = 0;
    std::int32_t m_DropFolderMode = 2;
    std::int32_t m_FileDestinationOption = 2;
    std::string m_VersionFileExtensions;
    std::int32_t m_SaveFileTimeStatInfo = 0;
    std::int32_t m_SaveFileVersionInfo = 0;
    std::vector<std::string> m_IgnoreDLLs;
    // Documents
    std::int32_t m_AutoSaveInterval = 15;
    std::int32_t m_AutoSavePurgeLevel = 10;
    std::int32_t m_AutoSaveEnabled = 1;
    std::int32_t m_UndoRedoLevels = 10;
    std::int32_t m_ShowProjWizard = 1;
    // Build
    std::int32_t m_BuildConfirm = 1;
    std::int32_t m_OpenFolderAfterBuild = 1;
    std::int32_t m_BuildWithWizard = 1;
    std::uint8_t m_ReportStatusDuringBuild = 1;
    std::string m_ExcludeFonts;
    std::int32_t m_SupressResourceStampError = 0;
    // CodeSigning: the defaults every new build configuration copies.
    std::string m_CodeSignLocation;
    std::string m_CodeSignSPCFile;
    std::string m_CodeSignPVKFile;
    std::string m_CodeSignTimeStampURL;
    std::int32_t m_CodeSignSetups = 0;
    std::string m_CodeSignArguments;
    std::int32_t m_CodeSignTool = 0;
    // Folders
    std::string m_TempFilesFolder;
    std::string m_OutputFolder;
    std::string m_PreferencesXMLLocation;
    std::string m_ProjectsFolder;
    std::string m_AdditionalThemesFolder;
    // StartupOptions
    std::int32_t m_StartupOption = 0;
    // Languages
    std::vector<std::string> m_DefaultLanguages;
    std::string m_DefaultLang;
    // Updates
    std::int32_t m_Frequency = 30;
    std::int32_t m_HideInterface = 0;
    std::int32_t m_UpdateEnabled = 1;
    std::uint32_t m_JulianLastUpdateDate = 0;
    // GUI
    std::int32_t m_GUIPaintTheme = 0;
    std::int32_t m_DockingPaneTheme = 0;
    std::int32_t m_TaskPanelTheme = 0;
    std::uint32_t m_TaskPanelAnimation = 0;
    std::uint32_t m_MissingFile = 255;
    // SpellChecker
    std::vector<std::string> m_Dictionaries;
    std::vector<std::string> m_CustDictionaries;
    std::string m_LastCustDict;
    std::int32_t m_AlwaysSuggestCorrections = 1;
    std::int32_t m_SuggestFromMainDictionariesOnly = 0;
    std::int32_t m_IgnoreWordsInUppercase = 1;
    std::int32_t m_IgnoreWordsWithNumbers = 1;
    std::int32_t m_IgnoreInternetAddresses = 1;
    std::int32_t m_CapitalizeSentences = 1;
    // GUI (script editor)
    std::int32_t m_DoubleClickEditsAction = 1;
    std::int32_t m_AutoSyntaxCheck = 1;
    std::int32_t m_ConfirmScriptCancel = 1;
    // (root)
    std::int32_t m_NoUPX = 0;

private:
    // The values of the file's bytes; false when they are no preferences file.
    bool readFile(const std::string &bytes);

    // The temporary-files folder as the system gives it to this run.
    std::string defaultTempFilesFolder() const;
    // Whether Save writes the temporary-files folder.
    bool tempFilesFolderChosen() const;

    pm::SettingsProfile &m_profile;
    Folders m_folders;
    const pm::Clock &m_clock;
    pm::Status m_lastSave;
    bool m_defaultsOnlyRead = false;
    // The temporary-files folder the file holds; none when it holds none.
    std::optional<std::string> m_tempFilesFolderInFile;
};
