/*
 * Finds the files a Visual Basic project needs and adds them to a target file list. The project's
 * Reference and Object lines are turned into type library paths through the registry, and these
 * start a work list. Each entry taken from it is looked up by file name in INI-style dependency
 * data, which can add further entries, until the list is empty. Scan drives all this and must set
 * the system and Windows folders before any entry is processed, as destinations are built from
 * them. Files that are not on this machine are added first, shown, then removed again.
 */
#include "builder/steps/CVBProjectScanner.h"

#include "foundation/executables/SelfRegisteringFile.h"
#include "foundation/files/CBWIniFile.h"
#include "foundation/system/SystemFunctions.h"
#include "foundation/system/WinePrefix.h"
#include "foundation/text/CaseFold.h"
#include "platform/HostFile.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Folder numbers of the Windows shell, passed to GetSpecialFolderPath.
constexpr int kCsidlWindows = 0x24;
constexpr int kCsidlSystem = 0x25;
// Stands in the work list for a section of the dependency data, not for a file: its uses are
// followed, but no entry is added for it.
constexpr char kRuntimeMarker[] = "VB Runtime";

// Both separators count, because paths here join host folders with "/" to names taken from Windows
// data.
std::string nameOf(const std::string &path)
{
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Paths are later built as folder + "/" + name, so a separator left at the end would be doubled. A
// lone "/" is kept, since the loop stops at one character.
std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    return path;
}


bool equalsNoCase(std::string_view a, std::string_view b)
{
    return pm::toUpperCase(std::string(a)) == pm::toUpperCase(std::string(b));
}

// A tail the data file writes for Windows ("\" between names), as host text.
std::string hostTail(std::string_view tail)
{
    return pm::HostPath::fromStoredText(tail).native();
}

} // namespace

namespace pm {

// Returns null when the list already has the path in any letter case, so a caller can tell a new
// entry from a known one. The list owns the entry. The returned pointer stays good while the list
// grows, because the list holds pointers to entries, but not after RemoveFile.
CSetupFileData *DocumentFileTarget::AddFile(const std::string &path)
{
    const std::string key = toUpperCase(path);
    for (const auto &entry : m_list)
        if (toUpperCase(entry->m_FullName) == key)
            return nullptr;
    auto entry = std::make_unique<CSetupFileData>();
    // For "/w/sys/foo.dll" the name is "foo.dll", m_Source is "/w/sys/" with its last separator,
    // and m_Ext is ".dll" with its dot. A name without a dot leaves m_Ext empty.
    entry->m_FullName = path;
    entry->m_FileName = nameOf(path);
    entry->m_Source = path.substr(0, path.size() - entry->m_FileName.size());
    const std::size_t dot = entry->m_FileName.find_last_of('.');
    if (dot != std::string::npos)
        entry->m_Ext = entry->m_FileName.substr(dot);
    m_list.push_back(std::move(entry));
    return m_list.back().get();
}

// Matches by address and destroys the entry, so every other pointer to it is dead afterwards. An
// entry that is not in the list changes nothing.
void DocumentFileTarget::RemoveFile(CSetupFileData *entry)
{
    std::erase_if(m_list, [entry](const auto &item) { return item.get() == entry; });
}

} // namespace pm

// Gives the registered library as a path of this machine. An absent and an empty value both return
// false and leave `path` as it was.
bool CVBProjectScanner::ReadTypeLibPath(const std::string &key, std::string &path) const
{
    std::string value;
    if (!ReadRegistryValue(pm::RegistryRoot::ClassesRoot, key, "", value) || value.empty())
        return false;
    path = pm::hostPathForWindowsPath(value);
    return true;
}

// The same contract as ReadTypeLibPath, but for a named value under the local machine root.
bool CVBProjectScanner::ReadMachinePath(const std::string &key, const std::string &valueName,
                                        std::string &path) const
{
    std::string value;
    if (!ReadRegistryValue(pm::RegistryRoot::LocalMachine, key, valueName, value) || value.empty())
        return false;
    path = pm::hostPathForWindowsPath(value);
    return true;
}

std::string CVBProjectScanner::GetSpecialFolder(int csidl) const
{
    return GetSpecialFolderPath(csidl);
}

// Opens the file anew for each value. A true result from SetFile counts as failure, so a file that
// cannot be read gives the default, just like a missing key.
std::string CVBProjectScanner::ReadIni(const std::string &iniFile, const std::string &section,
                                       const std::string &key,
                                       const std::string &defaultValue) const
{
    CBWIniFile ini;
    if (ini.SetFile(pm::HostPath::fromNative(iniFile), true))
        return defaultValue;
    return ini.GetString(section, key, defaultValue);
}

// Returns false only when the data file is absent or the project text is empty or unreadable.
// Missing files and unregistered controls are reported to the user, and the result is still true.
bool CVBProjectScanner::Scan()
{
    if (!pm::pathExists(pm::HostPath::fromNative(m_DataFile))) {
        pm::userInteraction().showMessage("The VB dependency file does not exist!\n\n" + m_DataFile,
                                          "Notice", pm::MessageIcon::Warning);
        return false;
    }
    if (m_Version == 1)
        LoadDoNotRedistributeList();
    const std::string text = ReadProjectText();
    if (text.empty())
        return false;
    // GetDestination appends a separator and a name to these folders, so they are set, without
    // trailing separators, before the work list is processed.
    m_SystemFolder = withoutTrailingSlashes(GetSpecialFolder(kCsidlSystem));
    m_WindowsFolder = withoutTrailingSlashes(GetSpecialFolder(kCsidlWindows));
    ParseReferences(text);
    ParseObjects(text);
    // Starts again from the main data file alone. ProcessEntry puts .dep files in front of it, so
    // their sections win over the main file's.
    m_SearchList = {m_DataFile};
    // At the front, so the runtime's section is handled before the files the project names.
    m_WorkList.insert(m_WorkList.begin(), kRuntimeMarker);
    m_RuntimeName = ReadIni(m_DataFile, "PMRDATA", "RuntimeName", "NONE");

    // Dependency data may name files in a cycle: an entry already processed
    // is not processed again, so the work list always empties.
    std::set<std::string> processed;
    while (!m_WorkList.empty()) {
        const std::string entry = m_WorkList.front();
        m_WorkList.erase(m_WorkList.begin());
        // The key is upper-cased, so two spellings of one path that differ only in case are
        // processed once.
        if (!processed.insert(pm::toUpperCase(entry)).second)
            continue;
        ProcessEntry(entry);
    }
    if (m_Target != nullptr)
        m_Target->UpdateAllViews();
    if (!m_MissingFiles.empty() && m_Target != nullptr) {
        // The entries must be shown before they are removed, as RemoveFile destroys them. Clearing
        // the vector afterwards drops the dead pointers, and the second update takes the removed
        // entries out of the views.
        m_Target->ShowMissingFiles(m_MissingFiles);
        for (CSetupFileData *entry : m_MissingFiles)
            m_Target->RemoveFile(entry);
        m_MissingFiles.clear();
        m_Target->UpdateAllViews();
    }
    if (!m_MissingControls.empty())
        pm::userInteraction().showMessage(
            "The Following controls could not be located.\nThey may not be registered "
            "properly.\n\n" +
                m_MissingControls,
            "Notice", pm::MessageIcon::Warning);
    return true;
}

// A read failure, including a file over the size limit, gives an empty string, which Scan treats
// like an empty project.
std::string CVBProjectScanner::ReadProjectText() const
{
    std::string text;
    if (!pm::readWholeFile(pm::HostPath::fromNative(m_ProjectPath), text, pm::kTextFileLimit).ok())
        return {};
    if (!text.empty() && text.back() != '\n')
        text += "\r\n";
    return text;
}

void CVBProjectScanner::LoadDoNotRedistributeList()
{
    m_ExclusionList.clear();
    CBWIniFile ini;
    if (ini.SetFile(pm::HostPath::fromNative(m_DataFile), true))
        return;
    std::vector<std::string> lines;
    ini.GetSectionLines("Do Not Redistribute", lines);
    for (std::string line : lines) {
        // A bare name may be listed as a key without a value: "foo.dll=" becomes "foo.dll", which
        // can then be compared with a file name.
        if (!line.empty() && line.back() == '=')
            line.pop_back();
        if (!line.empty())
            m_ExclusionList.push_back(line);
    }
}

// Compares bare file names without regard to case, so the folder a file comes from plays no part.
bool CVBProjectScanner::IsDoNotRedistribute(std::string_view fileName) const
{
    return std::any_of(m_ExclusionList.begin(), m_ExclusionList.end(),
                       [fileName](const std::string &name) { return equalsNoCase(name, fileName); });
}

void CVBProjectScanner::ParseReferences(const std::string &text)
{
    ParseLines(text, "Reference=", false);
}

void CVBProjectScanner::ParseObjects(const std::string &text)
{
    ParseLines(text, "Object={", true);
}

// Reads each line holding the marker and queues the library it names.
// "Reference=*\G{A}#2.0#0#C:\x.tlb#Text" gives id "{A}", version "2.0", locale "0" and recorded
// path "C:\x.tlb", looked up as TypeLib\{A}\2.0\0\Win32. "Object={A}#1.1#0; X.OCX" gives "1.1",
// "0" and "X.OCX". Lines that don't fit the pattern are skipped without a message.
void CVBProjectScanner::ParseLines(const std::string &text, std::string_view marker, bool isObject)
{
    std::size_t at = 0;
    while ((at = text.find(marker, at)) != std::string::npos) {
        // A line ends at CR or LF, so LF-only project files parse too.
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        // Moved on before the checks below, so that a `continue` goes to the next line and cannot
        // find the same marker again.
        at = end;
        const std::size_t open = line.find('{');
        const std::size_t close = line.rfind('}');
        if (open == std::string::npos || close == std::string::npos || close < open)
            continue;
        const std::string id = line.substr(open, close - open + 1);
        const std::size_t versionStart = line.find("}#", open);
        if (versionStart == std::string::npos)
            continue;
        std::string version, locale, recorded;
        if (isObject) {
            const std::size_t lastHash = line.rfind('#');
            const std::size_t semicolon = line.find(';', lastHash);
            // In "{A}#1.1; X.OCX" the last "#" is the one right after the brace, so there is no
            // locale. Without this test the length of the version would wrap below zero.
            if (lastHash == std::string::npos || lastHash < versionStart + 2 ||
                semicolon == std::string::npos)
                continue;
            version = line.substr(versionStart + 2, lastHash - versionStart - 2);
            locale = line.substr(lastHash + 1, semicolon - lastHash - 1);
            // Skips the semicolon and the blank after it. The length check keeps substr from
            // throwing on a line that ends at the semicolon.
            recorded = semicolon + 2 <= line.size() ? line.substr(semicolon + 2) : "";
        } else {
            const std::size_t h1 = line.find('#', versionStart + 2);
            // When the first "#" is not found, h2 takes the same npos, so the one test below
            // covers both.
            const std::size_t h2 = h1 == std::string::npos ? h1 : line.find('#', h1 + 1);
            if (h2 == std::string::npos)
                continue;
            const std::size_t h3 = line.find('#', h2 + 1);
            version = line.substr(versionStart + 2, h1 - versionStart - 2);
            locale = line.substr(h1 + 1, h2 - h1 - 1);
            // Without a closing "#" the length is npos, which takes the rest of the line.
            recorded = line.substr(h2 + 1, h3 == std::string::npos ? h3 : h3 - h2 - 1);
        }
        std::string path;
        if (!ReadTypeLibPath("TypeLib\\" + id + "\\" + version + "\\" + locale + "\\Win32", path)) {
            // An unregistered library has no path to follow, so its recorded name is collected for
            // the one message at the end of Scan.
            m_MissingControls += recorded + "\r\n";
            continue;
        }
        // The OLE automation library is on every machine; its registration
        // names it with its folder.
        if (!isObject && equalsNoCase(nameOf(path), "stdole2.tlb"))
            continue;
        AppendToWorkList(path);
    }
}

// Drops exact repeats only; spellings that differ in case are caught by the processed set in Scan.
void CVBProjectScanner::AppendToWorkList(const std::string &path)
{
    if (std::find(m_WorkList.begin(), m_WorkList.end(), path) == m_WorkList.end())
        m_WorkList.push_back(path);
}

// The first search file with a non-empty section for the entry's name decides where the file goes
// and what it uses; later ones are not asked. When none has one, the file is added from its own
// folder and no uses are followed.
void CVBProjectScanner::ProcessEntry(const std::string &entry)
{
    const std::string name = nameOf(entry);
    if (entry.size() > 4) {
        // Takes the last four characters as the extension: "/w/foo.ocx" looks for "/w/foo.dep"
        // beside it. The search list is extended here, before the loop below walks it, since an
        // insert during the walk would break its iterators.
        const std::string dep = entry.substr(0, entry.size() - 4) + ".dep";
        const bool known = std::any_of(m_SearchList.begin(), m_SearchList.end(),
                                       [&dep](const std::string &f) { return equalsNoCase(f, dep); });
        // One that cannot be read is passed over below, as any search file.
        if (!known && pm::pathExists(pm::HostPath::fromNative(dep)))
            m_SearchList.insert(m_SearchList.begin(), dep);
    }
    for (const std::string &iniFile : m_SearchList) {
        CBWIniFile ini;
        std::vector<std::string> keys;
        if (ini.SetFile(pm::HostPath::fromNative(iniFile), true)
            || !ini.GetSectionKeys(name, keys) || keys.empty())
            continue;
        // A section with a Replace value drops the file altogether: neither it nor its uses are
        // added.
        if (HasReplaceValue(iniFile, name))
            return;
        CollectUses(iniFile, name);
        if (entry == kRuntimeMarker)
            return;
        const std::string localFolder = GetDestination(iniFile, name);
        const std::string destination = MapDestination(iniFile, name);
        // The path is built from the section's Dest and the name, not from the folder in `entry`,
        // so a library registered elsewhere is looked for where the dependency data puts it.
        const std::string localPath = localFolder + "/" + name;
        CSetupFileData *added = AddFileToProject(localFolder, destination, false, localPath);
        // A null result means the file was refused or already listed, so only entries this call
        // added can be marked missing and later removed by Scan.
        if (added != nullptr && !pm::pathExists(pm::HostPath::fromNative(localPath)))
            m_MissingFiles.push_back(added);
        return;
    }
    // Without a section for the runtime there is nothing to follow, and the marker must not be
    // added as a file.
    if (entry == kRuntimeMarker)
        return;
    const std::size_t slash = entry.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? "" : entry.substr(0, slash);
    CSetupFileData *added =
        AddFileToProject(folder, ReplaceSystemFoldersWithConstants(folder, "%SystemFolder%"), false,
                         entry);
    if (added != nullptr && !pm::pathExists(pm::HostPath::fromNative(entry)))
        m_MissingFiles.push_back(added);
}

// Reads Uses1, Uses2 and so on until the first gap, so with Uses1, Uses2 and Uses4 the last is not
// read. Each used file gets the folder its own section in the same INI file names, or the system
// folder when it has no Dest. Repeats may be queued here, as Scan skips them.
void CVBProjectScanner::CollectUses(const std::string &iniFile, const std::string &section)
{
    for (int n = 1;; ++n) {
        std::string value = ReadIni(iniFile, section, "Uses" + std::to_string(n), "None");
        if (value == "None")
            break;
        // Version 0 sends this name to the section called "MSJInt35.dll <0009>", as the entry's
        // name is also the section ProcessEntry looks up.
        if (m_Version == 0 && equalsNoCase(value, "MSJInt35.dll"))
            value = "MSJInt35.dll <0009>";
        m_WorkList.push_back(GetDestination(iniFile, value) + "/" + value);
    }
}

// Empty when the registry has no such value; each caller then falls back to the system folder.
std::string CVBProjectScanner::CommonFilesFolder() const
{
    std::string folder;
    if (ReadMachinePath("Software\\Microsoft\\Windows\\CurrentVersion", "CommonFilesDir", folder))
        return withoutTrailingSlashes(folder);
    return {};
}

// Tries the registry keys in order and takes the first with a Path, cutting its last component to
// leave the folder. If none has one, the folder is assumed below Common Files, or below the system
// folder when that is unknown too.
std::string CVBProjectScanner::DaoFolder() const
{
    for (const char *key :
         {"Software\\Microsoft\\Shared Tools\\DAO360.dll", "Software\\Microsoft\\Shared Tools\\DAO350.dll",
          "Software\\Microsoft\\Shared Tools\\DAO350", "Software\\Microsoft\\Shared Tools\\DAO"}) {
        std::string path;
        if (ReadMachinePath(key, "Path", path)) {
            const std::size_t slash = path.find_last_of("\\/");
            return slash == std::string::npos ? path : path.substr(0, slash);
        }
    }
    const std::string common = CommonFilesFolder();
    return (common.empty() ? m_SystemFolder : common) + "/Microsoft Shared/DAO";
}

// Gives the folder on this machine, while MapDestination gives the one on the target.
// "$(WinPath)\Sub" is the Windows folder plus the tail in host form here, and
// "%WindowsFolder%\Sub" there. A macro handled in one needs its match in the other, or a file
// would be read from one place and installed to an unrelated one.
std::string CVBProjectScanner::GetDestination(const std::string &iniFile,
                                              const std::string &section)
{
    const std::string dest = ReadIni(iniFile, section, "Dest", "None");
    if (dest == "None" || !dest.starts_with("$("))
        return m_SystemFolder;
    const std::size_t close = dest.find(')');
    const std::string macro = dest.substr(0, close == std::string::npos ? dest.size() : close + 1);
    const std::string tail = hostTail(close == std::string::npos ? "" : dest.substr(close + 1));
    if (macro == "$(WinSysPath)" || macro == "$(WinSysPathSysFile)")
        return m_SystemFolder + tail;
    if (macro == "$(WinPath)")
        return m_WindowsFolder + tail;
    if (equalsNoCase(macro, "$(CommonFilesSys)")) {
        const std::string common = CommonFilesFolder();
        return (common.empty() ? m_SystemFolder : common + "/System") + tail;
    }
    if (equalsNoCase(macro, "$(CommonFiles)")) {
        const std::string common = CommonFilesFolder();
        return (common.empty() ? m_SystemFolder : common) + tail;
    }
    if (equalsNoCase(macro, "$(MSDAOPath)"))
        return DaoFolder() + tail;
    return {};
}

// The tail keeps its backslashes, because the result is a Windows path for the target. Nothing is
// looked up here, so "$(CommonFiles)" gives its constant even when this machine has no such
// folder.
std::string CVBProjectScanner::MapDestination(const std::string &iniFile,
                                              const std::string &section)
{
    const std::string dest = ReadIni(iniFile, section, "Dest", "None");
    // The author's own system folder means nothing on the target machine:
    // its constant stands for it there.
    if (dest == "None" || !dest.starts_with("$("))
        return "%SystemFolder%";
    const std::size_t close = dest.find(')');
    const std::string macro = dest.substr(0, close == std::string::npos ? dest.size() : close + 1);
    const std::string tail = close == std::string::npos ? "" : dest.substr(close + 1);
    if (macro == "$(WinSysPath)" || macro == "$(WinSysPathSysFile)")
        return "%SystemFolder%" + tail;
    if (macro == "$(WinPath)")
        return "%WindowsFolder%" + tail;
    if (equalsNoCase(macro, "$(CommonFilesSys)"))
        return "%CommonFilesFolder%\\System" + tail;
    if (equalsNoCase(macro, "$(CommonFiles)"))
        return "%CommonFilesFolder%" + tail;
    if (equalsNoCase(macro, "$(MSDAOPath)"))
        return "%DAOPath%" + tail;
    return {};
}

bool CVBProjectScanner::HasReplaceValue(const std::string &iniFile,
                                        const std::string &section) const
{
    return ReadIni(iniFile, section, "Replace", "None") != "None";
}

// Refuses names on the exclusion list before they reach the target, and returns null for them as
// for duplicates. The unnamed folder and flag are not used.
CSetupFileData *CVBProjectScanner::AddFileToProject(const std::string &,
                                                    const std::string &destination, bool,
                                                    const std::string &path)
{
    if (IsDoNotRedistribute(nameOf(path)))
        return nullptr;
    CSetupFileData *entry = AddFile(path);
    if (entry == nullptr)
        return nullptr;
    entry->m_Dest = destination;
    // The call needs somewhere to put its error, but only its answer counts here: a file not found
    // to be self-registering gets 0.
    unsigned error = 0;
    entry->m_RegOCX = IsSelfRegisteringFile(path, error) ? 1 : 0;
    entry->m_SupInUse = 1;
    entry->m_Protect = 1;
    entry->m_NoRemove = 1;
    entry->m_Shared = 1;
    return entry;
}

// Without a target each add gives null, so no file is ever marked missing.
CSetupFileData *CVBProjectScanner::AddFile(const std::string &path)
{
    return m_Target != nullptr ? m_Target->AddFile(path) : nullptr;
}
