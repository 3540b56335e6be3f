/*
 * Builds the design-time variable list from three sources: the project's own document, a file of
 * defaults and the values of the designing machine. Reading a project goes through the base class
 * and then adds the defaults whose names are absent, so the project's values win. The built-in
 * values come through the DesignMachine interface, and several are derived from ones set earlier,
 * so the order of the assignments in InitBuiltInValues matters.
 */
#include "project/variables/CDTSessionVarMgr.h"

#include "foundation/system/SystemFunctions.h"
#include "foundation/system/WinePrefix.h"
#include "foundation/text/CaseFold.h"
#include "platform/Paths.h"

using pm::RegistryRoot;

namespace {

constexpr std::string_view kWindowsCurrentVersion = "Software\\Microsoft\\Windows\\CurrentVersion";
constexpr std::string_view kCurrentVersionNT = "Software\\Microsoft\\Windows NT\\CurrentVersion";

// Slashes go as well as backslashes: "C:\Windows\" gives "C:\Windows", "C:\" gives "C:" and a lone
// "/" gives an empty text.
std::string withoutTrailingBackslashes(std::string text)
{
    while (!text.empty() && (text.back() == '\\' || text.back() == '/'))
        text.pop_back();
    return text;
}

// "%SourceDrive%": the server part of a network path, else the first path
// component of a host path ("/opt" of "/opt/pellmoor/bin/pellmoor"), else the
// first two characters.
std::string driveOf(std::string_view path)
{
    if (path.size() > 2 && path.substr(0, 2) == "\\\\") {
        // The search starts behind the two leading backslashes, so "\\server\share\setup.exe"
        // gives "\\server". Without a further backslash, end is npos and substr returns the whole
        // path.
        const std::size_t end = path.find('\\', 2);
        return std::string(path.substr(0, end));
    }
    if (!path.empty() && path.front() == '/') {
        const std::size_t end = path.find('/', 1);
        return std::string(end == std::string_view::npos ? path : path.substr(0, end));
    }
    return std::string(path.substr(0, 2));
}

} // namespace

// The machine is kept by reference, so one passed in must outlive this object.
CDTSessionVarMgr::CDTSessionVarMgr(const pm::DesignMachine &machine) : m_machine(machine) {}

bool CDTSessionVarMgr::LoadVariablesFile()
{
    return LoadFile(m_DefaultsFile, false);
}

void CDTSessionVarMgr::MergeVariablesFile()
{
    // A plain base manager does the reading because LoadFile calls the virtual ReadXml: the
    // override in this class merges the defaults again and would recurse without end.
    CSessionVariableManager defaults;
    if (!defaults.LoadFile(m_DefaultsFile, true))
        return;
    for (const auto &variable : defaults.GetVariables()) {
        // The lookup also sees the defaults appended so far, so a name that occurs twice in the
        // file is taken once, with its first value.
        if (!FindVariable(variable->m_name))
            m_variables.push_back(std::make_unique<CSessionVar>(variable->m_name, variable->m_value,
                                                                variable->m_type));
    }
}

bool CDTSessionVarMgr::ReadXml(CXmlDocument &doc, bool clearFirst)
{
    const bool read = CSessionVariableManager::ReadXml(doc, clearFirst);
    // The merge runs even when the base reading failed; with clearFirst the list then holds the
    // defaults alone. The result still reports only on the project's own element.
    MergeVariablesFile();
    return read;
}

void CDTSessionVarMgr::setFolder(const char *name, int csidl)
{
    SetVariable(name, m_machine.specialFolder(csidl), CSessionVar::BuiltIn);
}

void CDTSessionVarMgr::InitBuiltInValues()
{
    namespace csidl = pm::csidl;
    const int builtIn = CSessionVar::BuiltIn;
    const bool win9x = m_machine.platformId() == 1;

    const pm::HostPath program = pm::HostPath::fromNative(m_machine.programPath());
    SetVariable("%SourceFilename%", program.native(), builtIn);
    // A program path without a slash has no folder part to offer, and %SourceFolder% is then left
    // as it was.
    if (program.native().find('/') != std::string::npos)
        SetVariable("%SourceFolder%", program.folder().native(), builtIn);
    SetVariable("%SourceDrive%", driveOf(program.native()), builtIn);

    SetVariable("%WindowsFolder%",
                withoutTrailingBackslashes(m_machine.specialFolder(csidl::Windows)), builtIn);
    // An empty Windows folder expands to an empty text, and the length test then leaves
    // %SystemDrive% alone; "C:\windows" gives "C:".
    const std::string windows = ExpandVariables("%WindowsFolder%");
    if (windows.size() >= 2)
        SetVariable("%SystemDrive%", windows.substr(0, 2), builtIn);
    SetVariable("%SystemFolder%", withoutTrailingBackslashes(m_machine.systemFolder()), builtIn);
    for (const char *name : {"%TempFolder%", "%TempLaunchFolder%"}) {
        // Without a temporary folder both names fall back to the program's folder, which is why
        // %SourceFolder% is set further up.
        const std::string temp = withoutTrailingBackslashes(m_machine.tempFolder());
        SetVariable(name, temp.empty() ? ExpandVariables("%SourceFolder%") : temp, builtIn);
    }

    // Both names are set to an empty text first, so that they exist, and lose any earlier value,
    // when the registry has no entry.
    SetVariable("%RegOwner%", "", builtIn);
    SetVariable("%RegOrganization%", "", builtIn);
    const std::string_view ownerKey = win9x ? kWindowsCurrentVersion : kCurrentVersionNT;
    std::string value;
    if (m_machine.registryValue(RegistryRoot::LocalMachine, ownerKey, "RegisteredOwner", value))
        SetVariable("%RegOwner%", value, builtIn);
    if (m_machine.registryValue(RegistryRoot::LocalMachine, ownerKey, "RegisteredOrganization",
                                value))
        SetVariable("%RegOrganization%", value, builtIn);

    setFolder("%FontsFolder%", csidl::Fonts);
    setFolder("%DesktopFolder%", csidl::Desktop);
    // On this platform a common folder repeats the user's own, here and in the three like tests
    // below, so each user folder has to be set before its common counterpart.
    if (win9x)
        SetVariable("%DesktopFolderCommon%", ExpandVariables("%DesktopFolder%"), builtIn);
    else
        setFolder("%DesktopFolderCommon%", csidl::CommonDesktopDirectory);
    setFolder("%StartFolder%", csidl::StartMenu);
    if (win9x)
        SetVariable("%StartFolderCommon%", ExpandVariables("%StartFolder%"), builtIn);
    else
        setFolder("%StartFolderCommon%", csidl::CommonStartMenu);
    setFolder("%ApplicationDataFolder%", csidl::AppData);
    setFolder("%ApplicationDataFolderCommon%", csidl::CommonAppData);
    setFolder("%StartProgramsFolder%", csidl::Programs);
    if (win9x)
        SetVariable("%StartProgramsFolderCommon%", ExpandVariables("%StartProgramsFolder%"),
                    builtIn);
    else
        setFolder("%StartProgramsFolderCommon%", csidl::CommonPrograms);
    setFolder("%StartupFolder%", csidl::Startup);
    if (win9x)
        SetVariable("%StartupFolderCommon%", ExpandVariables("%StartupFolder%"), builtIn);
    else
        setFolder("%StartupFolderCommon%", csidl::CommonStartup);

    // This has to come before the GetDaoPath call below, whose fallback path expands
    // %CommonFilesFolder%.
    if (m_machine.registryValue(RegistryRoot::LocalMachine, kWindowsCurrentVersion, "CommonFilesDir",
                                value))
        SetVariable("%CommonFilesFolder%", value, builtIn);
    else
        SetVariable("%CommonFilesFolder%", ExpandVariables("%WindowsFolder%"), builtIn);
    if (m_machine.registryValue(RegistryRoot::LocalMachine, kWindowsCurrentVersion, "ProgramFilesDir",
                                value))
        SetVariable("%ProgramFilesFolder%", value, builtIn);
    else
        SetVariable("%ProgramFilesFolder%", "C:\\Program Files", builtIn);

    std::string documents = m_machine.specialFolder(csidl::Personal);
    // Two characters or fewer are at most a bare drive and do not count as a documents folder. The
    // registry value has to pass the same test, else "C:" stays.
    if (documents.size() <= 2) {
        documents = "C:";
        if (m_machine.registryValue(RegistryRoot::CurrentUser, pm::shellFoldersKey, "Personal",
                                    value)
            && value.size() > 2)
            documents = value;
    }
    SetVariable("%MyDocumentsFolder%", documents, builtIn);
    SetVariable("%DAOPath%", GetDaoPath(), builtIn);
    setFolder("%CommonDocumentsFolder%", csidl::CommonDocuments);
    setFolder("%MyMusicFolder%", csidl::MyMusic);
    setFolder("%MyMusicFolderCommon%", 53);
    setFolder("%MyPicturesFolder%", csidl::MyPictures);
    setFolder("%MyPicturesFolderCommon%", 54);
    setFolder("%MyVideosFolder%", csidl::MyVideo);
    setFolder("%MyVideosFolderCommon%", 55);

    const std::string programFiles64 = m_machine.environmentValue("ProgramW6432");
    if (!programFiles64.empty())
        SetVariable("%ProgramFilesFolder64%", programFiles64, builtIn);
    else
        setFolder("%ProgramFilesFolder64%", csidl::ProgramFiles);
    const std::string commonFiles64 = m_machine.environmentValue("CommonProgramW6432");
    if (!commonFiles64.empty())
        SetVariable("%CommonFilesFolder64%", commonFiles64, builtIn);
    else
        setFolder("%CommonFilesFolder64%", csidl::ProgramFilesCommon);

    // The launching user's folders are the designer's own while designing.
    const std::pair<const char *, const char *> launchUser[] = {
        {"%LaunchUserApplicationDataFolder%", "%ApplicationDataFolder%"},
        {"%LaunchUserDesktopFolder%", "%DesktopFolder%"},
        {"%LaunchUserDomain%", nullptr},
        {"%LaunchUserMyDocumentsFolder%", "%MyDocumentsFolder%"},
        {"%LaunchUserName%", nullptr},
        {"%LaunchUserStartProgramsFolder%", "%StartProgramsFolder%"},
        {"%LaunchUserStartFolder%", "%StartFolder%"},
        {"%LaunchUserStartupFolder%", "%StartupFolder%"},
        {"%LaunchUserMyMusicFolder%", "%MyMusicFolder%"},
        {"%LaunchUserMyPicturesFolder%", "%MyPicturesFolder%"},
        {"%LaunchUserMyVideosFolder%", "%MyVideosFolder%"},
    };
    // GetValue copies the text a source variable has at this moment, so the loop has to follow all
    // the assignments above. A null source marks the two names that get a fixed sample text.
    for (const auto &[name, source] : launchUser) {
        if (source)
            SetVariable(name, GetValue(source), builtIn);
        else
            SetVariable(name,
                        std::string_view(name) == "%LaunchUserDomain%" ? "SampleUserDomain"
                                                                       : "SampleUserName",
                        builtIn);
    }
}

std::string CDTSessionVarMgr::GetDaoPath() const
{
    std::string path;
    for (const char *key :
         {"Software\\Microsoft\\Shared Tools\\DAO360.dll", "Software\\Microsoft\\Shared Tools\\DAO350.dll",
          "Software\\Microsoft\\Shared Tools\\DAO350", "Software\\Microsoft\\Shared Tools\\DAO"}) {
        // The first key that answers ends the search, even if the folder it names turns out not to
        // exist; the fallback then applies, not the next key.
        if (m_machine.registryValue(RegistryRoot::LocalMachine, key, "Path", path))
            break;
        path.clear();
    }
    path = withoutTrailingBackslashes(path);
    // The value may name the library file instead of its folder: "C:\DAO\dao360.dll" is cut to
    // "C:\DAO". A file name without a backslash leaves an empty text and so leads to the fallback.
    if (path.size() > 4 && pm::equalsNoCase(std::string_view(path).substr(path.size() - 4), ".DLL")) {
        const std::size_t last = path.rfind('\\');
        path = withoutTrailingBackslashes(last == std::string::npos ? std::string()
                                                                    : path.substr(0, last));
    }
    if (path.empty() || !m_machine.folderExists(path))
        return ExpandVariables("%CommonFilesFolder%\\Microsoft Shared\\DAO");
    return path;
}
