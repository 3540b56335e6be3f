#pragma once

#include "project/preferences/PreferenceKeys.h"
#include "project/screens/languages/CPMRLanguageMap.h"

#include <cstdint>
#include <string>
#include <vector>

class CPreferences;

namespace pm {

// The autosave intervals the Document page offers, in minutes. The timer
// runs at most the longest of them, whatever a preferences file holds.
constexpr std::int32_t kAutoSaveIntervalMin = preferenceKey("AutoSaveInterval").lowest;
constexpr std::int32_t kAutoSaveIntervalMax = preferenceKey("AutoSaveInterval").highest;

class Clock;
class SettingsProfile;

// The values the Preferences dialog's pages edit: copied from the designer's
// preferences object when the dialog opens, written back on OK. Pages never
// touch the preferences themselves.
struct PreferencePageValues
{
    // Build
    std::int32_t buildWithWizard = 1;
    std::int32_t buildConfirm = 1;
    std::int32_t openFolderAfterBuild = 1;
    std::int32_t reportStatusDuringBuild = 1;
    std::int32_t compressWithUPX = 1; // "NoUPX" negated
    std::string excludeFonts;
    // Code Signing
    std::int32_t codeSignSetups = 0;
    std::int32_t codeSignTool = 0;
    std::string codeSignLocation;
    std::string codeSignSPCFile;
    std::string codeSignPVKFile;
    std::string codeSignTimeStampURL;
    std::string codeSignArguments;
    // Document
    std::int32_t autoSaveEnabled = 1;
    std::int32_t autoSaveInterval = 15;
    std::int32_t autoSavePurgeLevel = 10;
    std::int32_t undoRedoLevels = 10;
    std::int32_t newProjectChoice = 0; // 0 the wizard, 1 empty ("ShowProjWizard" negated)
    // Files
    std::string createSCExtensions;
    std::int32_t registerTTF = 1;
    std::int32_t scanDLL = 0;
    std::string ignoreDLLs; // the names joined with ";"
    std::string versionFileExtensions;
    std::int32_t saveFileTimeStatInfo = 0;
    std::int32_t saveFileVersionInfo = 0;
    // Options
    std::int32_t fileDestinationOption = 2;
    // Drop
    std::int32_t dropFolderMode = 2;
    // Languages: copies of the installed maps the new projects start with,
    // the default one marked.
    CPMRLanguageMapList languages;
    // Environment
    std::uint32_t missingFile = 255; // 0x00BBGGRR
    std::int32_t guiPaintTheme = 0;
    std::int32_t dockingPaneTheme = 0;
    std::int32_t taskPanelTheme = 0;
    std::uint32_t taskPanelAnimation = 0;
    // Folders
    std::string tempFilesFolder;
    std::string outputFolder;
    std::string preferencesXMLLocation;
    std::string projectsFolder;
    std::string additionalThemesFolder;
    // Script Editor
    std::int32_t doubleClickEditsAction = 1;
    std::int32_t autoSyntaxCheck = 1;
    std::int32_t confirmScriptCancel = 1;
    // Spell Checker
    std::int32_t alwaysSuggestCorrections = 1;
    std::int32_t suggestFromMainDictionariesOnly = 0;
    std::int32_t ignoreWordsInUppercase = 1;
    std::int32_t ignoreWordsWithNumbers = 1;
    std::int32_t ignoreInternetAddresses = 1;
    std::int32_t capitalizeSentences = 1;
    std::string lastCustDict;
    std::vector<std::string> dictionaries;
    // Startup
    std::int32_t startupOption = 0;
    // Updates
    std::int32_t updateEnabled = 1;
    std::int32_t frequency = 30;
    std::int32_t hideInterface = 0;
};

// The names the Environment page lists for the four looks, each list indexed
// by the preference's value: the program's own tables of looks.
struct ThemeChoices
{
    std::vector<std::string> paint;
    std::vector<std::string> docking;
    std::vector<std::string> taskPanel;
    std::vector<std::string> animation;
};

// The pages' values from the preferences as they are in memory (changes not
// yet saved included). The language list holds a copy of every installed
// language the preferences name, in the installed order, the one named by
// "DefaultLang" (case ignored) marked default.
PreferencePageValues preferencePagesFrom(const CPreferences &preferences,
                                         const CPMRLanguageMapList &installed);

// What OK changes outside the preferences object; the program supplies it.
class PreferencesEffects
{
public:
    virtual ~PreferencesEffects() = default;
    // Restarts the autosave timer with these minutes (0 stops it).
    virtual void setAutoSaveTimer(int minutes) = 0;
    // The number of undo levels of the project's history.
    virtual void setUndoLevels(int levels) = 0;
    // The main window's looks from the GUI preferences.
    virtual void applyGuiThemes() = 0;
    // Both file lists read their files' information again and repaint.
    virtual void refreshFileInfo() = 0;
};

// OK: the values back into the preferences in the dialog's order, with the
// changes that take effect at once (the autosave timer, the undo levels, the
// looks), the folder of "Preferences.xml" (made when new, and written to the
// profile's "Preferences"/"FolderLocation"), today's day number when updates
// are switched on, the file saved, and the file lists refreshed when the
// colour of missing files changed. False when the file could not be saved
// (the user has been told).
bool applyPreferencePages(CPreferences &preferences, const PreferencePageValues &pages,
                          SettingsProfile &profile, PreferencesEffects &effects,
                          const Clock &clock);

} // namespace pm
