#include "project/preferences/CPreferences.h"

#include "foundation/files/CDirectoryManager.h"
#include "foundation/files/FileSystemInfo.h"
#include "foundation/files/PathFunctions.h"
#include "foundation/files/SaveFile.h"
#include "foundation/files/SettingsProfile.h"
#include "foundation/text/CBWDelimitedString.h"
#include "foundation/text/EnglishTime.h"
#include "foundation/text/TextCodec.h"
#include "foundation/xml/XmlValues.h"
#include "platform/HostFile.h"
#include "platform/PathNames.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <unordered_set>

using pm::PathStyle;

namespace {

constexpr std::string_view kFileName = "Preferences.xml";
constexpr std::string_view kParseFailure = "Could not parse preferences file.  Using default settings.";

// A new preferences file is the user's alone: "CodeSignArguments" may hold
// the password of a certificate.
constexpr unsigned kNewFileMode = 0600;

bool fileExists(std::string_view storedPath)
{
    const std::string resolved = pm::resolveStoredHostPath(storedPath);
    pm::FileStatus status;
    return !resolved.empty() && GetFileStatus(resolved, status);
}

std::vector<std::string> splitUnique(std::string_view text, std::string_view delimiter)
{
    const CBWDelimitedString items(text, delimiter, false, true, " ");
    std::vector<std::string> list;
    // Lists of many thousand names are read at every start: one look-up each.
    std::unordered_set<std::string_view> seen;
    seen.reserve(items.GetItems().size());
    for (const std::string &item : items.GetItems()) {
        if (!item.empty() && seen.insert(item).second)
            list.push_back(item);
    }
    return list;
}

std::string folderWithoutSeparators(std::string_view folder)
{
    return folder.empty() ? std::string() : pm::withoutTrailingSeparators(folder, PathStyle::Host);
}

void createStoredFolder(std::string_view stored)
{
    const std::string resolved = pm::resolveStoredHostPath(stored);
    if (!resolved.empty())
        (void)pm::createFolderLevels(resolved);
}

// Steps into a group of the root, or the root itself for an empty name.
bool enterGroup(CXmlDocument &doc, std::string_view group)
{
    doc.RewindDocument();
    if (!doc.FindNextElement("Preferences"))
        return false;
    if (group.empty())
        return true;
    return FindXmlElement(doc, group) && doc.EnterElement();
}

void leaveGroup(CXmlDocument &doc, std::string_view group)
{
    if (!group.empty())
        doc.LeaveElement();
}

// Adds a group under the root and steps into it.
bool addGroup(CXmlDocument &doc, std::string_view group)
{
    return doc.AddElementEx(group, {}, CXmlDocument::AddAsChild) && doc.EnterElement();
}

std::string langKey(int index)
{
    char key[16];
    std::snprintf(key, sizeof key, "Lang%02d", index);
    return key;
}

// The languages "Lang00" up to the count that are present, in index order.
// One walk over the group's elements: the count is the file's word and may
// name far more languages than the file holds.
std::vector<std::string> readLanguages(CXmlDocument &doc, std::int32_t count)
{
    std::map<std::int32_t, std::string> present;
    doc.RewindChildren();
    while (doc.FindNextChildElement()) {
        const std::string name = doc.GetChildElementName();
        if (name.size() < 6 || name.compare(0, 4, "Lang") != 0)
            continue;
        std::int32_t index = -1;
        const char *digits = name.data() + 4;
        const auto [end, error] = std::from_chars(digits, name.data() + name.size(), index);
        if (error != std::errc() || end != name.data() + name.size() || index < 0
            || index >= count || langKey(index) != name)
            continue;
        // The first element of a name counts, as a look-up by name finds it.
        present.emplace(index, doc.GetChildText());
    }
    std::vector<std::string> languages;
    for (auto &entry : present)
        languages.push_back(std::move(entry.second));
    return languages;
}

// Moves a preferences file the program cannot use out of the way, so that
// writing the defaults never destroys it.
void setAsideDamagedFile(const std::string &path)
{
    std::string aside;
    std::string text(kParseFailure);
    // The notice says where the user finds the file again.
    if (pm::setAsideFile(path, &aside).ok())
        text += "  The damaged file is kept as \"" + aside + "\".";
    pm::userInteraction().showMessage(text, "Notice", pm::MessageIcon::Information);
}

} // namespace

namespace pm {
std::string resolveStoredHostPath(std::string_view stored)
{
    const std::string normalised = normaliseHostPath(stored);
    return isAbsolutePath(normalised, PathStyle::Host) ? normalised : std::string();
}
} // namespace pm

CPreferences::Folders CPreferences::SystemFolders()
{
    Folders folders;
    folders.userFolder = folderWithoutSeparators(CDirectoryManager::GetFolder(5));
    const char *tmp = std::getenv("TMPDIR");
    folders.tempFolder = folderWithoutSeparators(tmp && *tmp ? tmp : "/tmp");
    folders.outputFolder = folderWithoutSeparators(CDirectoryManager::GetFolder(18));
    folders.projectsFolder = folderWithoutSeparators(CDirectoryManager::GetFolder(11));
    folders.dataFolder = folderWithoutSeparators(CDirectoryManager::GetFolder(0));
    return folders;
}

CPreferences::CPreferences(pm::SettingsProfile &profile, Folders folders, const pm::Clock &clock)
    : m_profile(profile), m_folders(std::move(folders)), m_clock(clock)
{
    SetDefaults();
}

void CPreferences::SetDefaults()
{
    m_CreateSCExtensions = "exe;hlp;chm;bat;com";
    m_RegisterTTF = 1;
    m_ScanDLL = 0;
    m_DropFolderMode = 2;
    m_FileDestinationOption = 2;
    m_VersionFileExtensions = "exe,dll,ocx";
    m_SaveFileTimeStatInfo = 0;
    m_SaveFileVersionInfo = 0;
    m_IgnoreDLLs = {"msvcr80d.dll", "msvcm80d.dll", "msvcp80d.dll"};
    m_AutoSaveInterval = 15;
    m_AutoSavePurgeLevel = 10;
    m_AutoSaveEnabled = 1;
    m_UndoRedoLevels = 10;
    m_ShowProjWizard = 1;
    m_BuildConfirm = 1;
    m_OpenFolderAfterBuild = 1;
    m_BuildWithWizard = 1;
    m_ReportStatusDuringBuild = 1;
    m_ExcludeFonts = "Arial, Courier New, Times New Roman";
    m_SupressResourceStampError = 0;
    m_CodeSignLocation.clear();
    m_CodeSignSPCFile.clear();
    m_CodeSignPVKFile.clear();
    m_CodeSignTimeStampURL.clear();
    m_CodeSignSetups = 0;
    m_CodeSignArguments.clear();
    m_CodeSignTool = 0;
    m_TempFilesFolder = folderWithoutSeparators(m_folders.tempFolder);
    m_OutputFolder = m_folders.outputFolder;
    m_ProjectsFolder = m_folders.projectsFolder;
    m_AdditionalThemesFolder.clear();
    // A stored folder that is not an absolute host path is not used.
    std::string location =
        m_profile.GetProfileString("Preferences", "FolderLocation", m_folders.userFolder);
    if (pm::resolveStoredHostPath(location).empty())
        location = m_folders.userFolder;
    m_profile.WriteProfileString("Preferences", "FolderLocation", location);
    m_PreferencesXMLLocation = location;
    m_StartupOption = 0;
    m_DefaultLanguages = {"English"};
    m_DefaultLang = "English";
    m_Frequency = 30;
    m_HideInterface = 0;
    m_UpdateEnabled = 1;
    const pm::LocalTime today = pm::toLocalTime(m_clock.now());
    m_JulianLastUpdateDate = pm::julianDayNumber(today.year, today.month, today.day);
    m_GUIPaintTheme = 0;
    m_DockingPaneTheme = 0;
    m_TaskPanelTheme = 0;
    m_TaskPanelAnimation = 0;
    m_MissingFile = 255;
    m_Dictionaries.clear();
    m_CustDictionaries.clear();
    m_LastCustDict.clear();
    m_AlwaysSuggestCorrections = 1;
    m_SuggestFromMainDictionariesOnly = 0;
    m_IgnoreWordsInUppercase = 1;
    m_IgnoreWordsWithNumbers = 1;
    m_IgnoreInternetAddresses = 1;
    m_CapitalizeSentences = 1;
    m_DoubleClickEditsAction = 1;
    m_AutoSyntaxCheck = 1;
    m_ConfirmScriptCancel = 1;
    m_NoUPX = 0;
}

std::string CPreferences::GetFilePath()
{
    std::string folder = pm::resolveStoredHostPath(m_PreferencesXMLLocation);
    if (folder.empty())
        folder = pm::resolveStoredHostPath(m_folders.userFolder);
    if (folder.empty())
        return {};
    (void)pm::createFolderLevels(folder);
    return pm::joinPath(folder, kFileName, PathStyle::Host);
}

bool CPreferences::Load()
{
    SetDefaults();
    const std::string path = GetFilePath();
    std::string bytes;
    const pm::Status read =
        path.empty() ? pm::Status::failure("", ENOENT) : pm::readWholeFile(path, bytes);
    if (!read.ok()) {
        // A file that is there but cannot be read is kept for the user too.
        if (read.code() != ENOENT && read.code() != ENOTDIR)
            setAsideDamagedFile(path);
        Save();
        return true;
    }
    if (!readFile(bytes)) {
        // Kept aside for the user; the next save writes a sound file.
        setAsideDamagedFile(path);
        return true;
    }
    createStoredFolder(m_ProjectsFolder);
    createStoredFolder(m_OutputFolder);
    return true;
}

bool CPreferences::readFile(const std::string &bytes)
{
    std::string text;
    std::string result;
    int flags = 0;
    CXmlDocument doc;
    if (!CXmlDocument::DecodeFileBytes(std::string(bytes), text, result, flags))
        return false;
    // The program writes this file as UTF-8. Undeclared 8-bit text is taken for
    // Windows-1252, but UTF-8 with a damaged byte in it is not that: read so,
    // every character the program wrote would turn into others.
    if ((flags & CXmlDocument::DocWindows1252) && pm::isDamagedUtf8(bytes))
        return false;
    if (!doc.SetDocumentString(std::move(text)) || !enterGroup(doc, {}))
        return false;

    if (enterGroup(doc, "AddingFiles")) {
        ReadXmlString(doc, "CreateSCExtensions", m_CreateSCExtensions);
        ReadXmlInt(doc, "RegisterTTF", m_RegisterTTF);
        ReadXmlInt(doc, "ScanDLL", m_ScanDLL);
        ReadXmlInt(doc, "DropFolderMode", m_DropFolderMode);
        ReadXmlInt(doc, "FileDestinationOption", m_FileDestinationOption);
        ReadXmlString(doc, "VersionFileExtensions", m_VersionFileExtensions);
        ReadXmlInt(doc, "SaveFileTimeStatInfo", m_SaveFileTimeStatInfo);
        ReadXmlInt(doc, "SaveFileVersionInfo", m_SaveFileVersionInfo);
        std::string ignore;
        if (ReadXmlString(doc, "IgnoreDLLs", ignore))
            SetIgnoreDLLs(ignore);
        leaveGroup(doc, "AddingFiles");
    }
    if (enterGroup(doc, "Folders")) {
        ReadXmlString(doc, "TempFilesFolder", m_TempFilesFolder);
        ReadXmlString(doc, "OutputFolder", m_OutputFolder);
        ReadXmlString(doc, "ProjectsFolder", m_ProjectsFolder);
        ReadXmlString(doc, "PreferencesXMLLocation", m_PreferencesXMLLocation);
        ReadXmlString(doc, "AdditionalThemesFolder", m_AdditionalThemesFolder);
        leaveGroup(doc, "Folders");
    }
    if (enterGroup(doc, "Build")) {
        ReadXmlInt(doc, "BuildConfirm", m_BuildConfirm);
        ReadXmlInt(doc, "OpenFolderAfterBuild", m_OpenFolderAfterBuild);
        ReadXmlInt(doc, "BuildWithWizard", m_BuildWithWizard);
        ReadXmlByte(doc, "ReportStatusDuringBuild", m_ReportStatusDuringBuild);
        ReadXmlString(doc, "ExcludeFonts", m_ExcludeFonts);
        ReadXmlInt(doc, "SupressResourceStampError", m_SupressResourceStampError);
        leaveGroup(doc, "Build");
    }
    if (enterGroup(doc, "CodeSigning")) {
        ReadXmlString(doc, "CodeSignLocation", m_CodeSignLocation);
        ReadXmlString(doc, "CodeSignSPCFile", m_CodeSignSPCFile);
        ReadXmlString(doc, "CodeSignPVKFile", m_CodeSignPVKFile);
        ReadXmlString(doc, "CodeSignTimeStampURL", m_CodeSignTimeStampURL);
        ReadXmlInt(doc, "CodeSignSetups", m_CodeSignSetups);
        ReadXmlInt(doc, "CodeSignTool", m_CodeSignTool);
        ReadXmlString(doc, "CodeSignArguments", m_CodeSignArguments);
        leaveGroup(doc, "CodeSigning");
    }
    if (enterGroup(doc, "Documents")) {
        ReadXmlInt(doc, "AutoSaveInterval", m_AutoSaveInterval);
        ReadXmlInt(doc, "AutoSavePurgeLevel", m_AutoSavePurgeLevel);
        ReadXmlInt(doc, "AutoSaveEnabled", m_AutoSaveEnabled);
        ReadXmlInt(doc, "UndoRedoLevels", m_UndoRedoLevels);
        ReadXmlInt(doc, "ShowProjWizard", m_ShowProjWizard);
        leaveGroup(doc, "Documents");
    }
    if (enterGroup(doc, "StartupOptions")) {
        ReadXmlInt(doc, "StartupOption", m_StartupOption);
        leaveGroup(doc, "StartupOptions");
    }
    if (enterGroup(doc, "Languages")) {
        std::int32_t count = 0;
        if (ReadXmlInt(doc, "NumDefLangs", count) && count > 0)
            m_DefaultLanguages = readLanguages(doc, count);
        ReadXmlString(doc, "DefaultLang", m_DefaultLang);
        leaveGroup(doc, "Languages");
    }
    if (enterGroup(doc, "Updates")) {
        ReadXmlInt(doc, "Frequency", m_Frequency);
        ReadXmlInt(doc, "HideInterface", m_HideInterface);
        ReadXmlInt(doc, "UpdateEnabled", m_UpdateEnabled);
        ReadXmlULong(doc, "JulianLastUpdateDate", m_JulianLastUpdateDate);
        leaveGroup(doc, "Updates");
    }
    if (enterGroup(doc, "GUI")) {
        ReadXmlULong(doc, "MissingFile", m_MissingFile);
        ReadXmlInt(doc, "GUIPaintTheme", m_GUIPaintTheme);
        ReadXmlInt(doc, "DockingPaneTheme", m_DockingPaneTheme);
        ReadXmlInt(doc, "TaskPanelTheme", m_TaskPanelTheme);
        ReadXmlULong(doc, "TaskPanelAnimation", m_TaskPanelAnimation);
        ReadXmlInt(doc, "DoubleClickEditsAction", m_DoubleClickEditsAction);
        ReadXmlInt(doc, "AutoSyntaxCheck", m_AutoSyntaxCheck);
        ReadXmlInt(doc, "ConfirmScriptCancel", m_ConfirmScriptCancel);
        leaveGroup(doc, "GUI");
    }
    if (enterGroup(doc, "SpellChecker")) {
        for (auto [name, list] : {std::pair{"Dictionary", &m_Dictionaries},
                                  std::pair{"CustDictionary", &m_CustDictionaries}}) {
            doc.RewindChildren();
            while (doc.FindNextChildElement(name)) {
                std::string file = doc.GetChildText();
                if (fileExists(file))
                    list->push_back(std::move(file));
            }
        }
        ReadXmlString(doc, "LastCustDict", m_LastCustDict);
        ReadXmlInt(doc, "AlwaysSuggestCorrections", m_AlwaysSuggestCorrections);
        ReadXmlInt(doc, "SuggestFromMainDictionariesOnly", m_SuggestFromMainDictionariesOnly);
        ReadXmlInt(doc, "IgnoreWordsInUppercase", m_IgnoreWordsInUppercase);
        ReadXmlInt(doc, "IgnoreWordsWithNumbers", m_IgnoreWordsWithNumbers);
        ReadXmlInt(doc, "IgnoreInternetAddresses", m_IgnoreInternetAddresses);
        ReadXmlInt(doc, "CapitalizeSentences", m_CapitalizeSentences);
        leaveGroup(doc, "SpellChecker");
    }
    if (m_Dictionaries.empty())
        m_Dictionaries.push_back(pm::joinPath(m_folders.dataFolder, "SpellUS.lex", PathStyle::Host));
    if (enterGroup(doc, {}))
        ReadXmlInt(doc, "NoUPX", m_NoUPX);
    return true;
}

bool CPreferences::Save()
{
    CXmlDocument doc;
    bool ok = doc.AddElementEx("Preferences");
    auto group = [&](std::string_view name, auto writeKeys) {
        if (!ok || !addGroup(doc, name)) {
            ok = false;
            return;
        }
        writeKeys();
        doc.LeaveElement();
    };
    group("AddingFiles", [&] {
        WriteXmlString(doc, "CreateSCExtensions", m_CreateSCExtensions);
        WriteXmlInt(doc, "RegisterTTF", m_RegisterTTF);
        WriteXmlInt(doc, "ScanDLL", m_ScanDLL);
        WriteXmlInt(doc, "DropFolderMode", m_DropFolderMode);
        WriteXmlInt(doc, "FileDestinationOption", m_FileDestinationOption);
        WriteXmlString(doc, "VersionFileExtensions", m_VersionFileExtensions);
        WriteXmlInt(doc, "SaveFileTimeStatInfo", m_SaveFileTimeStatInfo);
        WriteXmlInt(doc, "SaveFileVersionInfo", m_SaveFileVersionInfo);
        WriteXmlString(doc, "IgnoreDLLs", GetIgnoreDLLsText());
    });
    group("Folders", [&] {
        WriteXmlString(doc, "TempFilesFolder", m_TempFilesFolder);
        WriteXmlString(doc, "OutputFolder", m_OutputFolder);
        WriteXmlString(doc, "ProjectsFolder", m_ProjectsFolder);
        WriteXmlString(doc, "PreferencesXMLLocation", m_PreferencesXMLLocation);
        WriteXmlString(doc, "AdditionalThemesFolder", m_AdditionalThemesFolder);
    });
    group("Build", [&] {
        WriteXmlInt(doc, "BuildConfirm", m_BuildConfirm);
        WriteXmlInt(doc, "OpenFolderAfterBuild", m_OpenFolderAfterBuild);
        WriteXmlInt(doc, "BuildWithWizard", m_BuildWithWizard);
        WriteXmlUInt(doc, "ReportStatusDuringBuild", m_ReportStatusDuringBuild);
        WriteXmlString(doc, "ExcludeFonts", m_ExcludeFonts);
        WriteXmlInt(doc, "SupressResourceStampError", m_SupressResourceStampError);
    });
    group("CodeSigning", [&] {
        WriteXmlString(doc, "CodeSignLocation", m_CodeSignLocation);
        WriteXmlString(doc, "CodeSignSPCFile", m_CodeSignSPCFile);
        WriteXmlString(doc, "CodeSignPVKFile", m_CodeSignPVKFile);
        WriteXmlString(doc, "CodeSignTimeStampURL", m_CodeSignTimeStampURL);
        WriteXmlInt(doc, "CodeSignSetups", m_CodeSignSetups);
        WriteXmlInt(doc, "CodeSignTool", m_CodeSignTool);
        WriteXmlString(doc, "CodeSignArguments", m_CodeSignArguments);
    });
    group("Documents", [&] {
        WriteXmlInt(doc, "AutoSaveInterval", m_AutoSaveInterval);
        WriteXmlInt(doc, "AutoSavePurgeLevel", m_AutoSavePurgeLevel);
        WriteXmlInt(doc, "AutoSaveEnabled", m_AutoSaveEnabled);
        WriteXmlInt(doc, "UndoRedoLevels", m_UndoRedoLevels);
        WriteXmlInt(doc, "ShowProjWizard", m_ShowProjWizard);
    });
    group("StartupOptions", [&] { WriteXmlInt(doc, "StartupOption", m_StartupOption); });
    group("Languages", [&] {
        WriteXmlString(doc, "DefaultLang", m_DefaultLang);
        WriteXmlInt(doc, "NumDefLangs", static_cast<std::int32_t>(m_DefaultLanguages.size()));
        for (std::size_t i = 0; i < m_DefaultLanguages.size(); ++i)
            WriteXmlString(doc, langKey(static_cast<int>(i)), m_DefaultLanguages[i]);
    });
    group("Updates", [&] {
        WriteXmlInt(doc, "Frequency", m_Frequency);
        WriteXmlInt(doc, "HideInterface", m_HideInterface);
        WriteXmlInt(doc, "UpdateEnabled", m_UpdateEnabled);
        WriteXmlUInt(doc, "JulianLastUpdateDate", m_JulianLastUpdateDate);
    });
    group("GUI", [&] {
        WriteXmlUInt(doc, "MissingFile", m_MissingFile);
        WriteXmlInt(doc, "GUIPaintTheme", m_GUIPaintTheme);
        WriteXmlInt(doc, "DockingPaneTheme", m_DockingPaneTheme);
        WriteXmlInt(doc, "TaskPanelTheme", m_TaskPanelTheme);
        WriteXmlUInt(doc, "TaskPanelAnimation", m_TaskPanelAnimation);
        WriteXmlInt(doc, "DoubleClickEditsAction", m_DoubleClickEditsAction);
        WriteXmlInt(doc, "AutoSyntaxCheck", m_AutoSyntaxCheck);
        WriteXmlInt(doc, "ConfirmScriptCancel", m_ConfirmScriptCancel);
    });
    group("SpellChecker", [&] {
        for (const std::string &file : m_Dictionaries) {
            if (fileExists(file))
                WriteXmlString(doc, "Dictionary", file);
        }
        for (const std::string &file : m_CustDictionaries) {
            if (fileExists(file))
                WriteXmlString(doc, "CustDictionary", file);
        }
        WriteXmlString(doc, "LastCustDict", m_LastCustDict);
        WriteXmlInt(doc, "AlwaysSuggestCorrections", m_AlwaysSuggestCorrections);
        WriteXmlInt(doc, "SuggestFromMainDictionariesOnly", m_SuggestFromMainDictionariesOnly);
        WriteXmlInt(doc, "IgnoreWordsInUppercase", m_IgnoreWordsInUppercase);
        WriteXmlInt(doc, "IgnoreWordsWithNumbers", m_IgnoreWordsWithNumbers);
        WriteXmlInt(doc, "IgnoreInternetAddresses", m_IgnoreInternetAddresses);
        WriteXmlInt(doc, "CapitalizeSentences", m_CapitalizeSentences);
    });
    ok = ok && WriteXmlInt(doc, "NoUPX", m_NoUPX);

    const std::string path = GetFilePath();
    std::string bytes;
    std::string result;
    if (!ok || path.empty()
        || !CXmlDocument::EncodeFileBytes(doc.GetDocument(), doc.GetDocumentFlags(), bytes, result)) {
        m_lastSave = pm::Status::failure("Could not write the preferences.", -1);
    } else {
        m_lastSave = pm::saveFileContents(path, bytes, kNewFileMode);
    }
    if (!m_lastSave.ok()) {
        // The message names the file, never a value of it.
        pm::userInteraction().showMessage(
            "Could not save preferences file.  " + m_lastSave.message(), "Error",
            pm::MessageIcon::Error);
        return false;
    }
    return true;
}

void CPreferences::GetExcludedFonts(std::vector<std::string> &fonts) const
{
    fonts = splitUnique(m_ExcludeFonts, ",");
}

std::string CPreferences::GetIgnoreDLLsText() const
{
    std::string text;
    for (std::size_t i = 0; i < m_IgnoreDLLs.size(); ++i)
        text += (i ? ";" : "") + m_IgnoreDLLs[i];
    return text;
}

void CPreferences::SetIgnoreDLLs(std::string_view text)
{
    m_IgnoreDLLs = splitUnique(text, ";");
}

bool CPreferences::ConfirmDestinationUpdate(std::string_view question)
{
    if (m_FileDestinationOption == 0)
        return true;
    if (m_FileDestinationOption == 1)
        return false;
    const std::string text = question.empty()
        ? "Would you like to update the destination to match with the new source location?"
        : std::string(question);
    // The question's choice not to be asked again is the dialog's; without a
    // window the answer is the default and nothing is remembered.
    return pm::userInteraction().askYesNo(text, "Confirm Destination Update", true);
}
