#include "project/preferences/CPreferences.h"

#include "project/preferences/PreferenceKeys.h"

#include "foundation/files/CDirectoryManager.h"
#include "foundation/files/FileSystemInfo.h"
#include "foundation/files/PathFunctions.h"
#include "platform/SaveFile.h"
#include "foundation/files/SettingsProfile.h"
#include "foundation/text/CBWDelimitedString.h"
#include "foundation/text/EnglishTime.h"
#include "foundation/text/TextCodec.h"
#include "foundation/xml/XmlValues.h"
#include "platform/HostFile.h"
#include "platform/Paths.h"
#include "platform/PrivateFolder.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <span>
#include <unordered_set>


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
    return folder.empty() ? std::string() : pm::HostPath::fromNative(folder).normalised().native();
}

void createStoredFolder(std::string_view stored)
{
    const std::string resolved = pm::resolveStoredHostPath(stored);
    if (!resolved.empty())
        (void)pm::createFolderLevels(pm::HostPath::fromNative(resolved));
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
void setAsideDamagedFile(const pm::HostPath &path)
{
    std::string aside;
    std::string text(kParseFailure);
    // The notice says where the user finds the file again.
    if (pm::setAsideFile(path, &aside).ok())
        text += "  The damaged file is kept as \"" + aside + "\".";
    pm::userInteraction().showMessage(text, "Notice", pm::MessageIcon::Information);
}

// Reads the key's value where the file holds it; false when it holds none.
bool readPreference(CPreferences &p, CXmlDocument &doc, const pm::PreferenceKey &key)
{
    switch (key.kind) {
    case pm::PreferenceKind::Int:
        return ReadXmlInt(doc, key.name, p.*key.intMember);
    case pm::PreferenceKind::UInt:
        return ReadXmlULong(doc, key.name, p.*key.uintMember);
    case pm::PreferenceKind::Byte:
        return ReadXmlByte(doc, key.name, p.*key.byteMember);
    case pm::PreferenceKind::Text:
        return ReadXmlString(doc, key.name, p.*key.textMember);
    case pm::PreferenceKind::NameList: {
        std::string text;
        if (!ReadXmlString(doc, key.name, text))
            return false;
        p.*key.listMember = splitUnique(text, ";");
        return true;
    }
    case pm::PreferenceKind::LanguageList: {
        std::int32_t count = 0;
        if (!ReadXmlInt(doc, key.name, count))
            return false;
        if (count > 0)
            p.*key.listMember = readLanguages(doc, count);
        return true;
    }
    case pm::PreferenceKind::FileList: {
        // Files that are gone are dropped.
        std::vector<std::string> &list = p.*key.listMember;
        bool held = false;
        doc.RewindChildren();
        while (doc.FindNextChildElement(key.name)) {
            held = true;
            std::string file = doc.GetChildText();
            if (fileExists(file))
                list.push_back(std::move(file));
        }
        return held;
    }
    }
    return false;
}

bool writePreference(const CPreferences &p, CXmlDocument &doc, const pm::PreferenceKey &key)
{
    switch (key.kind) {
    case pm::PreferenceKind::Int:
        return WriteXmlInt(doc, key.name, p.*key.intMember);
    case pm::PreferenceKind::UInt:
        return WriteXmlUInt(doc, key.name, p.*key.uintMember);
    case pm::PreferenceKind::Byte:
        return WriteXmlUInt(doc, key.name, p.*key.byteMember);
    case pm::PreferenceKind::Text:
        return WriteXmlString(doc, key.name, p.*key.textMember);
    case pm::PreferenceKind::NameList: {
        std::string text;
        const std::vector<std::string> &names = p.*key.listMember;
        for (std::size_t i = 0; i < names.size(); ++i)
            text += (i ? ";" : "") + names[i];
        return WriteXmlString(doc, key.name, text);
    }
    case pm::PreferenceKind::LanguageList: {
        const std::vector<std::string> &languages = p.*key.listMember;
        bool ok = WriteXmlInt(doc, key.name, static_cast<std::int32_t>(languages.size()));
        for (std::size_t i = 0; i < languages.size(); ++i)
            ok = WriteXmlString(doc, langKey(static_cast<int>(i)), languages[i]) && ok;
        return ok;
    }
    case pm::PreferenceKind::FileList: {
        bool ok = true;
        for (const std::string &file : p.*key.listMember) {
            if (fileExists(file))
                ok = WriteXmlString(doc, key.name, file) && ok;
        }
        return ok;
    }
    }
    return false;
}

} // namespace

namespace pm {
std::string resolveStoredHostPath(std::string_view stored)
{
    const HostPath folder = HostPath::fromNative(stored).normalised();
    return folder.isAbsolute() ? folder.native() : std::string();
}
} // namespace pm

CPreferences::Folders CPreferences::SystemFolders()
{
    Folders folders;
    folders.userFolder = folderWithoutSeparators(CDirectoryManager::GetFolder(5));
    folders.tempFolder = folderWithoutSeparators(pm::systemTempFolder());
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
    using pm::PreferenceDefault;
    const auto defaultText = [this](const pm::PreferenceKey &key) -> std::string {
        switch (key.from) {
        case pm::PreferenceDefault::TempFolder:
            return defaultTempFilesFolder();
        case pm::PreferenceDefault::OutputFolder:
            return m_folders.outputFolder;
        case pm::PreferenceDefault::ProjectsFolder:
            return m_folders.projectsFolder;
        case pm::PreferenceDefault::ProfileFolder: {
            // A stored folder that is not an absolute host path is not used; the
            // one in use is written back at once.
            std::string location =
                m_profile.GetProfileString("Preferences", "FolderLocation", m_folders.userFolder);
            if (pm::resolveStoredHostPath(location).empty())
                location = m_folders.userFolder;
            m_profile.WriteProfileString("Preferences", "FolderLocation", location);
            return location;
        }
        case pm::PreferenceDefault::Value:
        case pm::PreferenceDefault::Today:
            break;
        }
        return std::string(key.text);
    };
    m_tempFilesFolderInFile.reset();
    for (const pm::PreferenceKey &key : pm::kPreferenceKeys) {
        switch (key.kind) {
        case pm::PreferenceKind::Int:
            this->*key.intMember = static_cast<std::int32_t>(key.number);
            break;
        case pm::PreferenceKind::UInt:
            if (key.from == PreferenceDefault::Today) {
                const pm::LocalTime today = pm::toLocalTime(m_clock.now());
                this->*key.uintMember = pm::julianDayNumber(today.year, today.month, today.day);
            } else {
                this->*key.uintMember = static_cast<std::uint32_t>(key.number);
            }
            break;
        case pm::PreferenceKind::Byte:
            this->*key.byteMember = static_cast<std::uint8_t>(key.number);
            break;
        case pm::PreferenceKind::Text:
            this->*key.textMember = defaultText(key);
            break;
        case pm::PreferenceKind::NameList:
        case pm::PreferenceKind::LanguageList:
        case pm::PreferenceKind::FileList:
            this->*key.listMember = splitUnique(key.text, ";");
            break;
        }
    }
}

std::string CPreferences::defaultTempFilesFolder() const
{
    return folderWithoutSeparators(m_folders.tempFolder);
}

bool CPreferences::tempFilesFolderChosen() const
{
    // The system's temporary folder may be another at the next run (TMPDIR,
    // a build server's job of its own): as the default it follows the
    // system. A folder the file held stays the author's, whatever it names.
    return m_TempFilesFolder != defaultTempFilesFolder()
        || m_TempFilesFolder == m_tempFilesFolderInFile;
}

std::string CPreferences::GetFilePath()
{
    std::string folder = pm::resolveStoredHostPath(m_PreferencesXMLLocation);
    if (folder.empty())
        folder = pm::resolveStoredHostPath(m_folders.userFolder);
    if (folder.empty())
        return {};
    // A folder of this machine, as it stands.
    const pm::HostPath resolved = pm::HostPath::fromNative(folder);
    (void)pm::createFolderLevels(resolved);
    return (resolved / kFileName).native();
}

bool CPreferences::Load()
{
    SetDefaults();
    const std::string path = GetFilePath();
    std::string bytes;
    const pm::Status read =
        path.empty() ? pm::Status::failure("", ENOENT)
                     : pm::readWholeFile(pm::HostPath::fromNative(path), bytes,
                                         pm::kSettingsFileLimit);
    if (!read.ok()) {
        // A file that is there but cannot be read, or is too large to be
        // ours, is kept for the user too.
        if (read.code() != ENOENT && read.code() != ENOTDIR)
            setAsideDamagedFile(pm::HostPath::fromNative(path));
        if (!m_defaultsOnlyRead)
            Save();
        return true;
    }
    if (!readFile(bytes)) {
        // Kept aside for the user; the next save writes a sound file.
        setAsideDamagedFile(pm::HostPath::fromNative(path));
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

    const auto keys = std::span(pm::kPreferenceKeys);
    for (std::size_t first = 0; first < keys.size();) {
        const std::string_view group = keys[first].group;
        std::size_t end = first;
        while (end < keys.size() && keys[end].group == group)
            ++end;
        if (enterGroup(doc, group)) {
            for (const pm::PreferenceKey &key : keys.subspan(first, end - first)) {
                if (readPreference(*this, doc, key) &&
                    key.from == pm::PreferenceDefault::TempFolder)
                    m_tempFilesFolderInFile = this->*key.textMember;
            }
            leaveGroup(doc, group);
        }
        first = end;
    }
    if (m_Dictionaries.empty())
        m_Dictionaries.push_back((pm::HostPath::fromNative(m_folders.dataFolder) / "SpellUS.lex").native());
    return true;
}

bool CPreferences::Save()
{
    const bool tempFolderWritten = tempFilesFolderChosen();
    CXmlDocument doc;
    bool ok = doc.AddElementEx("Preferences");
    std::string_view group;
    for (const pm::PreferenceKey &key : pm::kPreferenceKeys) {
        if (!ok)
            break;
        if (key.group != group) {
            if (!group.empty())
                doc.LeaveElement();
            group = key.group;
            if (!group.empty() && !addGroup(doc, group)) {
                ok = false;
                break;
            }
        }
        if (key.from == pm::PreferenceDefault::TempFolder && !tempFolderWritten)
            continue;
        // Within a group only the group itself can fail the file.
        const bool written = writePreference(*this, doc, key);
        if (group.empty())
            ok = written;
    }
    if (ok && !group.empty())
        doc.LeaveElement();

    const std::string path = GetFilePath();
    std::string bytes;
    std::string result;
    if (!ok || path.empty()
        || !CXmlDocument::EncodeFileBytes(doc.GetDocument(), doc.GetDocumentFlags(), bytes, result)) {
        m_lastSave = pm::Status::failure("Could not write the preferences.", -1);
    } else {
        m_lastSave = pm::saveFileContents(pm::HostPath::fromNative(path), bytes, kNewFileMode);
    }
    if (!m_lastSave.ok()) {
        // The message names the file, never a value of it.
        pm::userInteraction().showMessage(
            "Could not save preferences file.  " + m_lastSave.message(), "Error",
            pm::MessageIcon::Error);
        return false;
    }
    m_tempFilesFolderInFile =
        tempFolderWritten ? std::optional(m_TempFilesFolder) : std::nullopt;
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
