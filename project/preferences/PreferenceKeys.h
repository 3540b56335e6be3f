#pragma once

#include "project/preferences/CPreferences.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// How a preference is kept in "Preferences.xml".
enum class PreferenceKind : std::uint8_t {
    Int,          // signed 32-bit number
    UInt,         // unsigned 32-bit number
    Byte,         // 0..255
    Text,         // text as it stands
    NameList,     // names joined with ";" in one element ("IgnoreDLLs")
    LanguageList, // a count, then "Lang00", "Lang01", ... ("NumDefLangs")
    FileList,     // one element per existing file, repeated under the key's name
};

// Where a preference's default comes from when it is no fixed value.
enum class PreferenceDefault : std::uint8_t {
    Value,          // `number` or `text` of the key
    TempFolder,     // the system's temporary folder
    OutputFolder,   // the user's output folder
    ProjectsFolder, // the user's projects folder
    ProfileFolder,  // the profile's "Preferences"/"FolderLocation"
    Today,          // today's day number
};

// One preference: where it stands in the file, the member that holds it, its
// default, the range its page accepts and the page that edits it (the page's
// caption in the Preferences tree; empty when no page edits it).
struct PreferenceKey
{
    std::string_view group; // the element under the root; empty for the root itself
    std::string_view name;
    PreferenceKind kind;
    std::string_view page;
    std::int32_t CPreferences::*intMember = nullptr;
    std::uint32_t CPreferences::*uintMember = nullptr;
    std::uint8_t CPreferences::*byteMember = nullptr;
    std::string CPreferences::*textMember = nullptr;
    std::vector<std::string> CPreferences::*listMember = nullptr;
    std::int64_t number = 0;
    std::string_view text = {};
    PreferenceDefault from = PreferenceDefault::Value;
    // The range the page's field keeps a number in; `floorOnOk`: OK also
    // raises a smaller number to `lowest`, whatever the page holds.
    bool limited = false;
    std::int32_t lowest = 0;
    std::int32_t highest = 0;
    bool floorOnOk = false;
};

namespace preference_keys_detail {
using P = CPreferences;
using K = PreferenceKind;
using D = PreferenceDefault;

constexpr PreferenceKey intKey(std::string_view group, std::string_view name,
                               std::string_view page, std::int32_t P::*member, std::int32_t value)
{
    PreferenceKey key{group, name, K::Int, page};
    key.intMember = member;
    key.number = value;
    return key;
}
constexpr PreferenceKey limitedKey(std::string_view group, std::string_view name,
                                   std::string_view page, std::int32_t P::*member,
                                   std::int32_t value, std::int32_t lowest, std::int32_t highest,
                                   bool floorOnOk = false)
{
    PreferenceKey key = intKey(group, name, page, member, value);
    key.limited = true;
    key.lowest = lowest;
    key.highest = highest;
    key.floorOnOk = floorOnOk;
    return key;
}
constexpr PreferenceKey uintKey(std::string_view group, std::string_view name,
                                std::string_view page, std::uint32_t P::*member,
                                std::uint32_t value, D from = D::Value)
{
    PreferenceKey key{group, name, K::UInt, page};
    key.uintMember = member;
    key.number = value;
    key.from = from;
    return key;
}
constexpr PreferenceKey byteKey(std::string_view group, std::string_view name,
                                std::string_view page, std::uint8_t P::*member, std::uint8_t value)
{
    PreferenceKey key{group, name, K::Byte, page};
    key.byteMember = member;
    key.number = value;
    return key;
}
constexpr PreferenceKey textKey(std::string_view group, std::string_view name,
                                std::string_view page, std::string P::*member,
                                std::string_view value, D from = D::Value)
{
    PreferenceKey key{group, name, K::Text, page};
    key.textMember = member;
    key.text = value;
    key.from = from;
    return key;
}
constexpr PreferenceKey listKey(std::string_view group, std::string_view name, K kind,
                                std::string_view page, std::vector<std::string> P::*member,
                                std::string_view value)
{
    PreferenceKey key{group, name, kind, page};
    key.listMember = member;
    key.text = value;
    return key;
}
} // namespace preference_keys_detail

// Every preference, in the order the file is written: the groups one after
// another, the root's own keys last. A list's default `text` is its items
// joined with ";".
inline constexpr auto kPreferenceKeys = [] {
    using namespace preference_keys_detail;
    return std::array{
        // AddingFiles
        textKey("AddingFiles", "CreateSCExtensions", "Files", &P::m_CreateSCExtensions,
                "exe;hlp;chm;bat;com"),
        intKey("AddingFiles", "RegisterTTF", "Files", &P::m_RegisterTTF, 1),
        intKey("AddingFiles", "ScanDLL", "Files", &P::m_ScanDLL, 0),
        intKey("AddingFiles", "DropFolderMode", "Drop", &P::m_DropFolderMode, 2),
        intKey("AddingFiles", "FileDestinationOption", "Options", &P::m_FileDestinationOption, 2),
        textKey("AddingFiles", "VersionFileExtensions", "Files", &P::m_VersionFileExtensions,
                "exe,dll,ocx"),
        intKey("AddingFiles", "SaveFileTimeStatInfo", "Files", &P::m_SaveFileTimeStatInfo, 0),
        intKey("AddingFiles", "SaveFileVersionInfo", "Files", &P::m_SaveFileVersionInfo, 0),
        listKey("AddingFiles", "IgnoreDLLs", K::NameList, "Files", &P::m_IgnoreDLLs,
                "msvcr80d.dll;msvcm80d.dll;msvcp80d.dll"),
        // Folders
        textKey("Folders", "TempFilesFolder", "Folders", &P::m_TempFilesFolder, "", D::TempFolder),
        textKey("Folders", "OutputFolder", "Folders", &P::m_OutputFolder, "", D::OutputFolder),
        textKey("Folders", "ProjectsFolder", "Folders", &P::m_ProjectsFolder, "",
                D::ProjectsFolder),
        textKey("Folders", "PreferencesXMLLocation", "Folders", &P::m_PreferencesXMLLocation, "",
                D::ProfileFolder),
        textKey("Folders", "AdditionalThemesFolder", "Folders", &P::m_AdditionalThemesFolder, ""),
        // Build
        intKey("Build", "BuildConfirm", "Build", &P::m_BuildConfirm, 1),
        intKey("Build", "OpenFolderAfterBuild", "Build", &P::m_OpenFolderAfterBuild, 1),
        intKey("Build", "BuildWithWizard", "Build", &P::m_BuildWithWizard, 1),
        byteKey("Build", "ReportStatusDuringBuild", "Build", &P::m_ReportStatusDuringBuild, 1),
        textKey("Build", "ExcludeFonts", "Build", &P::m_ExcludeFonts,
                "Arial, Courier New, Times New Roman"),
        intKey("Build", "SupressResourceStampError", "", &P::m_SupressResourceStampError, 0),
        // CodeSigning
        textKey("CodeSigning", "CodeSignLocation", "Code Signing", &P::m_CodeSignLocation, ""),
        textKey("CodeSigning", "CodeSignSPCFile", "Code Signing", &P::m_CodeSignSPCFile, ""),
        textKey("CodeSigning", "CodeSignPVKFile", "Code Signing", &P::m_CodeSignPVKFile, ""),
        textKey("CodeSigning", "CodeSignTimeStampURL", "Code Signing", &P::m_CodeSignTimeStampURL,
                ""),
        intKey("CodeSigning", "CodeSignSetups", "Code Signing", &P::m_CodeSignSetups, 0),
        intKey("CodeSigning", "CodeSignTool", "Code Signing", &P::m_CodeSignTool, 0),
        textKey("CodeSigning", "CodeSignArguments", "Code Signing", &P::m_CodeSignArguments, ""),
        // Documents
        limitedKey("Documents", "AutoSaveInterval", "Document", &P::m_AutoSaveInterval, 15, 1,
                   300),
        limitedKey("Documents", "AutoSavePurgeLevel", "Document", &P::m_AutoSavePurgeLevel, 10, 1,
                   300, true),
        intKey("Documents", "AutoSaveEnabled", "Document", &P::m_AutoSaveEnabled, 1),
        limitedKey("Documents", "UndoRedoLevels", "Document", &P::m_UndoRedoLevels, 10, 0, 300),
        intKey("Documents", "ShowProjWizard", "Document", &P::m_ShowProjWizard, 1),
        // StartupOptions
        intKey("StartupOptions", "StartupOption", "Startup", &P::m_StartupOption, 0),
        // Languages
        textKey("Languages", "DefaultLang", "Languages", &P::m_DefaultLang, "English"),
        listKey("Languages", "NumDefLangs", K::LanguageList, "Languages", &P::m_DefaultLanguages,
                "English"),
        // Updates
        limitedKey("Updates", "Frequency", "Updates", &P::m_Frequency, 30, 1, 99),
        intKey("Updates", "HideInterface", "Updates", &P::m_HideInterface, 0),
        intKey("Updates", "UpdateEnabled", "Updates", &P::m_UpdateEnabled, 1),
        uintKey("Updates", "JulianLastUpdateDate", "", &P::m_JulianLastUpdateDate, 0, D::Today),
        // GUI
        uintKey("GUI", "MissingFile", "Environment", &P::m_MissingFile, 255),
        intKey("GUI", "GUIPaintTheme", "Environment", &P::m_GUIPaintTheme, 0),
        intKey("GUI", "DockingPaneTheme", "Environment", &P::m_DockingPaneTheme, 0),
        intKey("GUI", "TaskPanelTheme", "Environment", &P::m_TaskPanelTheme, 0),
        uintKey("GUI", "TaskPanelAnimation", "Environment", &P::m_TaskPanelAnimation, 0),
        intKey("GUI", "DoubleClickEditsAction", "Script Editor", &P::m_DoubleClickEditsAction, 1),
        intKey("GUI", "AutoSyntaxCheck", "Script Editor", &P::m_AutoSyntaxCheck, 1),
        intKey("GUI", "ConfirmScriptCancel", "Script Editor", &P::m_ConfirmScriptCancel, 1),
        // SpellChecker
        listKey("SpellChecker", "Dictionary", K::FileList, "Spell Checker", &P::m_Dictionaries,
                ""),
        listKey("SpellChecker", "CustDictionary", K::FileList, "", &P::m_CustDictionaries, ""),
        textKey("SpellChecker", "LastCustDict", "Spell Checker", &P::m_LastCustDict, ""),
        intKey("SpellChecker", "AlwaysSuggestCorrections", "Spell Checker",
               &P::m_AlwaysSuggestCorrections, 1),
        intKey("SpellChecker", "SuggestFromMainDictionariesOnly", "Spell Checker",
               &P::m_SuggestFromMainDictionariesOnly, 0),
        intKey("SpellChecker", "IgnoreWordsInUppercase", "Spell Checker",
               &P::m_IgnoreWordsInUppercase, 1),
        intKey("SpellChecker", "IgnoreWordsWithNumbers", "Spell Checker",
               &P::m_IgnoreWordsWithNumbers, 1),
        intKey("SpellChecker", "IgnoreInternetAddresses", "Spell Checker",
               &P::m_IgnoreInternetAddresses, 1),
        intKey("SpellChecker", "CapitalizeSentences", "Spell Checker", &P::m_CapitalizeSentences,
               1),
        // (root)
        intKey("", "NoUPX", "Build", &P::m_NoUPX, 0),
    };
}();

// The key of that name (names are unique across the groups), or null.
constexpr const PreferenceKey *findPreferenceKey(std::string_view name)
{
    for (const PreferenceKey &key : kPreferenceKeys) {
        if (key.name == name)
            return &key;
    }
    return nullptr;
}

// The key of a name the program spells out: a name no key bears does not
// compile.
consteval const PreferenceKey &preferenceKey(std::string_view name)
{
    return *findPreferenceKey(name);
}

// A number raised or lowered into the key's range; as it stands for a key
// without one.
constexpr std::int32_t clampToPreferenceLimits(const PreferenceKey &key, std::int32_t value)
{
    if (!key.limited)
        return value;
    return value < key.lowest ? key.lowest : value > key.highest ? key.highest : value;
}

} // namespace pm
