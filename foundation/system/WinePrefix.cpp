/*
 * Answers folder and registry questions about a Windows system from a Wine prefix on disk. A shell
 * folder id becomes a Windows path, which toHostPath turns into a host path through the prefix's
 * drive links. Registry questions load both hives on first use, then pick the hive and key path
 * that the root stands for. The prefix's width steers both halves, and since it may depend on
 * system.reg, asking for it loads the hives too. The current prefix is a shared object kept behind
 * a mutex.
 */
#include "foundation/system/WinePrefix.h"

#include "foundation/text/CaseFold.h"
#include "platform/HeldFolder.h"
#include "platform/HostFile.h"
#include "platform/PathReads.h"

#include <algorithm>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pm {

namespace {

// Anything at the name, a dangling link included.
bool anythingAt(const std::string &path)
{
    struct stat info {};
    return lookAtName(HostPath::fromNative(path), info).ok();
}

// The real user id's password entry comes first, then $USER, then the word "user", so a profile
// path never has an empty name in it.
std::string userName()
{
    // Wine names the profile folder after the login name.
    if (const passwd *entry = ::getpwuid(::getuid()); entry && entry->pw_name && *entry->pw_name)
        return entry->pw_name;
    const char *user = std::getenv("USER");
    return user && *user ? user : "user";
}

// The entry of `folder` whose name equals `name` without regard to case, else "".
std::string findEntryNoCase(const std::string &folder, const std::string &name)
{
    // Scans sort by name, so the first name in byte order is taken.
    std::vector<std::string> names;
    // A folder that can't be listed counts as having no match, and toHostPath then keeps the name
    // as it was given.
    if (!listFolderNames(HostPath::fromNative(folder), names).ok())
        return {};
    const auto found = std::find_if(names.begin(), names.end(),
                                    [&](const std::string &entry) { return equalsNoCase(entry, name); });
    return found == names.end() ? std::string() : *found;
}

std::string realFolder(const std::string &path)
{
    // The folder as the walk from its first name finds it, links resolved.
    HeldFolder held;
    // An empty result tells toHostPath that the drive isn't mapped or can't be opened.
    if (!HeldFolder::openToRead(HostPath::fromNative(path), held).ok())
        return {};
    return held.path().native();
}

// One row of the table below. Folders that depend on the prefix's width, such as System and
// Program Files, have no row; specialFolderWindowsPath answers them before it searches.
struct SpecialFolder
{
    int csidl;
    const char *path; // "~" stands for C:\users\<user>
};

// Windows paths of the shell folders in a Wine prefix laid out as Windows 10.
constexpr SpecialFolder specialFolders[] = {
    {csidl::Desktop, "~\\Desktop"},
    {csidl::Programs, "~\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"},
    {csidl::Personal, "~\\Documents"},
    {csidl::Favorites, "~\\Favorites"},
    {csidl::Startup, "~\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\StartUp"},
    {csidl::SendTo, "~\\AppData\\Roaming\\Microsoft\\Windows\\SendTo"},
    {csidl::StartMenu, "~\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu"},
    {csidl::MyMusic, "~\\Music"},
    {csidl::MyVideo, "~\\Videos"},
    {csidl::DesktopDirectory, "~\\Desktop"},
    {csidl::Fonts, "C:\\windows\\Fonts"},
    {csidl::Templates, "~\\AppData\\Roaming\\Microsoft\\Windows\\Templates"},
    {csidl::CommonStartMenu, "C:\\ProgramData\\Microsoft\\Windows\\Start Menu"},
    {csidl::CommonPrograms, "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs"},
    {csidl::CommonStartup, "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\StartUp"},
    {csidl::CommonDesktopDirectory, "C:\\users\\Public\\Desktop"},
    {csidl::AppData, "~\\AppData\\Roaming"},
    {csidl::LocalAppData, "~\\AppData\\Local"},
    {csidl::CommonFavorites, "C:\\users\\Public\\Favorites"},
    {csidl::CommonAppData, "C:\\ProgramData"},
    {csidl::Windows, "C:\\windows"},
    {csidl::MyPictures, "~\\Pictures"},
    {csidl::Profile, "~"},
    {csidl::CommonTemplates, "C:\\ProgramData\\Microsoft\\Windows\\Templates"},
    {csidl::CommonDocuments, "C:\\users\\Public\\Documents"},
    {csidl::CommonAdminTools,
     "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Administrative Tools"},
    {csidl::AdminTools,
     "~\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Administrative Tools"},
};

// The folder without the separators at its end; the root stays "/".
std::string withoutTrailingSlashes(std::string_view folder)
{
    // An empty root passes through unchanged, which matters because "" means no prefix;
    // "/home/u/.wine//" becomes "/home/u/.wine".
    while (folder.size() > 1 && folder.back() == '/')
        folder.remove_suffix(1);
    return std::string(folder);
}

// A registry key below another, one "\" between them.
std::string keyBelow(std::string_view parent, std::string_view key)
{
    std::string joined(parent);
    // An empty key asks for the parent itself, so no separator is added. Otherwise "\.txt" below
    // "Software\Classes" gives "Software\Classes\.txt".
    if (key.empty())
        return joined;
    if (key.front() == '\\')
        key.remove_prefix(1);
    joined += '\\';
    joined += key;
    return joined;
}

// Guards currentPrefix, which is null until the first request and again after a null is installed.
std::mutex currentPrefixMutex;
std::shared_ptr<const WinePrefix> currentPrefix;

} // namespace

// Reads no registry file; the hives wait until a question needs them.
WinePrefix::WinePrefix(std::string root)
    : m_root(withoutTrailingSlashes(root)), m_userName(userName())
{
}

std::string WinePrefix::rootFromEnvironment()
{
    // The variable is taken without a look at the disk, while the default folder below must exist.
    if (const char *prefix = std::getenv("WINEPREFIX"); prefix && *prefix)
        return prefix;
    const char *home = std::getenv("HOME");
    if (home && *home) {
        const std::string dotWine = (HostPath::fromNative(home) / ".wine").native();
        if (isFolder(dotWine))
            return dotWine;
    }
    return {};
}

bool WinePrefix::exists() const
{
    return isFolder(m_root);
}

// Fills both hives once per object, even when several threads ask together; the others wait and
// then read data that no longer changes. That is what lets const methods share the mutable hives.
// Code inside the call must not ask this prefix a registry question or call is64Bit, as entering
// the same once_flag from within would deadlock.
void WinePrefix::loadRegistry() const
{
    std::call_once(m_loaded, [this] {
        if (m_root.empty())
            return;
        // A missing or damaged file reads as "not found", as on a system without
        // the key; the program never writes these files.
        if (!m_machine.loadFile(m_root + "/system.reg").ok())
            m_machine = WineRegistry();
        // Each hive is reset by itself, so a failed user.reg leaves the machine keys in place.
        if (!m_user.loadFile(m_root + "/user.reg").ok())
            m_user = WineRegistry();
    });
}

bool WinePrefix::is64Bit() const
{
    loadRegistry();
    if (m_machine.architecture() == "win64")
        return true;
    // Any architecture text other than these two words, an absent one included, leaves the
    // decision to the disk.
    if (m_machine.architecture() == "win32" || m_root.empty())
        return false;
    return isFolder(toHostPath("C:\\windows\\syswow64"));
}

// Maps the drive letter through dosdevices, then walks the rest name by name. With c: leading to
// /p/drive_c and "windows/Fonts" on disk, "C:\WINDOWS\fonts\New.ttf" gives
// "/p/drive_c/windows/Fonts/New.ttf". A non-empty result doesn't mean that the file exists.
std::string WinePrefix::toHostPath(std::string_view windowsPath) const
{
    if (m_root.empty())
        return {};
    // Drops the long-path marker, so "\\?\C:\x" goes on as "C:\x". A network path has no colon in
    // second place and is turned away below.
    if (windowsPath.starts_with("\\\\?\\"))
        windowsPath.remove_prefix(4);
    if (windowsPath.size() < 2 || windowsPath[1] != ':')
        return {};
    const char letter = windowsPath[0];
    if (!((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z')))
        return {};
    // Setting bit 0x20 lower-cases an ASCII letter ('C' 0x43 becomes 'c' 0x63), as the drive links
    // have lower-case names.
    const char lower = static_cast<char>(letter | 0x20);
    std::string path = realFolder(m_root + "/dosdevices/" + lower + ":");
    if (path.empty())
        return {};
    const std::string driveRoot = path;

    // Each level as it exists on disk, whatever its letter case; the rest as given.
    bool existing = true;
    // What follows the colon needn't begin with a separator: "c:x" is read from the drive's root
    // just like "c:\x".
    std::string_view rest = windowsPath.substr(2);
    while (!rest.empty()) {
        std::size_t sep = 0;
        while (sep < rest.size() && rest[sep] != '\\' && rest[sep] != '/')
            ++sep;
        const std::string part(rest.substr(0, sep));
        rest.remove_prefix(sep < rest.size() ? sep + 1 : sep);
        if (part.empty() || part == ".")
            continue;
        // The last name is cut from the text without asking the disk. From "/usr" on a drive at
        // "/", rfind gives 0, but the max keeps the size at 1.
        if (part == "..") {
            // Never above the drive's root, even when that root is "/".
            if (path.size() > driveRoot.size())
                path.resize(std::max(path.rfind('/'), driveRoot.size()));
            continue;
        }
        std::string name = part;
        if (existing) {
            // An exact match wins over one that differs in case, and it saves scanning the folder.
            const std::string exact = (HostPath::fromNative(path) / part).native();
            if (!anythingAt(exact)) {
                name = findEntryNoCase(path, part);
                if (name.empty()) {
                    name = part;
                    // The disk isn't asked again after a missing level, so the remaining names
                    // keep the caller's letter case.
                    existing = false;
                }
            }
        }
        path = (HostPath::fromNative(path) / name).native();
    }
    return path;
}

std::string WinePrefix::specialFolderWindowsPath(int id) const
{
    // In a 64-bit prefix the ids with and without X86 both give the 32-bit folder, in line with
    // the 32-bit view of the registry.
    const bool wide = is64Bit();
    switch (id) {
    case csidl::System:
        return wide ? "C:\\windows\\syswow64" : "C:\\windows\\system32";
    case csidl::SystemX86:
        return wide ? "C:\\windows\\syswow64" : "C:\\windows\\system32";
    case csidl::ProgramFiles:
    case csidl::ProgramFilesX86:
        return wide ? "C:\\Program Files (x86)" : "C:\\Program Files";
    case csidl::ProgramFilesCommon:
    case csidl::ProgramFilesCommonX86:
        return wide ? "C:\\Program Files (x86)\\Common Files" : "C:\\Program Files\\Common Files";
    default:
        break;
    }
    for (const SpecialFolder &folder : specialFolders) {
        if (folder.csidl != id)
            continue;
        std::string path = folder.path;
        if (path.front() == '~')
            path = "C:\\users\\" + m_userName + path.substr(1);
        return path;
    }
    return {};
}

std::string WinePrefix::specialFolder(int id) const
{
    const std::string windowsPath = specialFolderWindowsPath(id);
    if (windowsPath.empty())
        return {};
    // toHostPath also returns paths whose last levels are missing, hence the folder check.
    std::string host = toHostPath(windowsPath);
    return isFolder(host) ? host : std::string();
}

std::string WinePrefix::windowsFolder() const
{
    return specialFolder(csidl::Windows);
}

// Goes by the image's width and not by the program's 32-bit view, so unlike
// specialFolder(csidl::System) it can give system32 in a 64-bit prefix.
std::string WinePrefix::systemFolderFor(bool sixtyFourBitImage) const
{
    const char *path = is64Bit() && !sixtyFourBitImage ? "C:\\windows\\syswow64"
                                                       : "C:\\windows\\system32";
    std::string host = toHostPath(path);
    return isFolder(host) ? host : std::string();
}

// Redirects machine keys to the 32-bit view: in a 64-bit prefix "Software\Foo\Bar" becomes
// "Software\Wow6432Node\Foo\Bar", while a key under "System" keeps its path. Normalising comes
// first so that a leading or doubled "\" can't hide the "Software\" prefix.
std::string WinePrefix::machineKeyPath(std::string_view keyPath) const
{
    std::string path = normaliseRegistryKeyPath(keyPath);
    if (!is64Bit())
        return path;
    constexpr std::string_view software = "Software\\";
    if (!startsWithNoCase(path, software))
        return path;
    const std::string_view below = std::string_view(path).substr(software.size());
    const std::string_view first = below.substr(0, below.find('\\'));
    // Classes are shared by both views; a path already in the 32-bit view stays.
    if (equalsNoCase(first, "Classes") || equalsNoCase(first, "Wow6432Node"))
        return path;
    return "Software\\Wow6432Node\\" + std::string(below);
}

// Must choose hives and paths the same way as findValue and namesUnder, or a key could be reported
// whose values and names can't be read.
bool WinePrefix::hasKey(RegistryRoot root, std::string_view keyPath) const
{
    loadRegistry();
    switch (root) {
    case RegistryRoot::LocalMachine:
        return m_machine.hasKey(machineKeyPath(keyPath));
    case RegistryRoot::CurrentUser:
        return m_user.hasKey(keyPath);
    case RegistryRoot::ClassesRoot: {
        const std::string path = keyBelow("Software\\Classes", keyPath);
        return m_user.hasKey(path) || m_machine.hasKey(path);
    }
    case RegistryRoot::CurrentConfig:
        return m_machine.hasKey(
            keyBelow("System\\CurrentControlSet\\Hardware Profiles\\Current", keyPath));
    case RegistryRoot::Users:
        break;
    }
    return false;
}

// The pointer leads into one of the hives, so it is good only while this prefix lives; a caller
// that got the prefix from currentWinePrefix must hold that shared pointer meanwhile.
const RegistryValue *WinePrefix::findValue(RegistryRoot root, std::string_view keyPath,
                                           std::string_view valueName) const
{
    loadRegistry();
    switch (root) {
    case RegistryRoot::LocalMachine:
        return m_machine.findValue(machineKeyPath(keyPath), valueName);
    case RegistryRoot::CurrentUser:
        return m_user.findValue(keyPath, valueName);
    // The user's hive hides the machine's one value at a time: a value missing from the user's key
    // is still looked for in the machine's.
    case RegistryRoot::ClassesRoot: {
        const std::string path = keyBelow("Software\\Classes", keyPath);
        if (const RegistryValue *value = m_user.findValue(path, valueName))
            return value;
        return m_machine.findValue(path, valueName);
    }
    case RegistryRoot::CurrentConfig:
        return m_machine.findValue(
            keyBelow("System\\CurrentControlSet\\Hardware Profiles\\Current", keyPath),
            valueName);
    case RegistryRoot::Users:
        break;
    }
    return nullptr;
}

namespace {

// Both lists, each name once (case ignored), in the order of their upper-cased names.
std::vector<std::string> mergedNames(std::vector<std::string> first,
                                     const std::vector<std::string> &second)
{
    // For a name in both lists the first list's spelling is kept. {"b", "A"} and {"a", "C"} merge
    // to b, A, C and sort to A, b, C.
    for (const std::string &name : second) {
        if (std::none_of(first.begin(), first.end(),
                         [&](const std::string &have) { return equalsNoCase(have, name); }))
            first.push_back(name);
    }
    std::stable_sort(first.begin(), first.end(), [](const std::string &a, const std::string &b) {
        return toUpperCase(a) < toUpperCase(b);
    });
    return first;
}

} // namespace

// `list` picks the WineRegistry method to call, so sub-keys and value names share one choice of
// hive and path.
std::vector<std::string> WinePrefix::namesUnder(RegistryRoot root, std::string_view keyPath,
                                                NameList list) const
{
    loadRegistry();
    switch (root) {
    case RegistryRoot::LocalMachine:
        return (m_machine.*list)(machineKeyPath(keyPath));
    case RegistryRoot::CurrentUser:
        return (m_user.*list)(keyPath);
    case RegistryRoot::ClassesRoot: {
        const std::string path = keyBelow("Software\\Classes", keyPath);
        return mergedNames((m_user.*list)(path), (m_machine.*list)(path));
    }
    case RegistryRoot::CurrentConfig:
        return (m_machine.*list)(
            keyBelow("System\\CurrentControlSet\\Hardware Profiles\\Current", keyPath));
    case RegistryRoot::Users:
        break;
    }
    return {};
}

std::vector<std::string> WinePrefix::subKeyNames(RegistryRoot root, std::string_view keyPath) const
{
    return namesUnder(root, keyPath, &WineRegistry::subKeyNames);
}

std::vector<std::string> WinePrefix::valueNames(RegistryRoot root, std::string_view keyPath) const
{
    return namesUnder(root, keyPath, &WineRegistry::valueNames);
}

// Builds the prefix under the lock, so two first callers get the same object. The returned shared
// pointer keeps it alive even if another prefix is installed meanwhile.
std::shared_ptr<const WinePrefix> currentWinePrefix()
{
    std::lock_guard lock(currentPrefixMutex);
    if (!currentPrefix)
        currentPrefix = std::make_shared<WinePrefix>(WinePrefix::rootFromEnvironment());
    return currentPrefix;
}

std::string hostPathForWindowsPath(std::string_view windowsPath)
{
    return currentWinePrefix()->toHostPath(windowsPath);
}

void setCurrentWinePrefix(std::shared_ptr<const WinePrefix> prefix)
{
    // Holders of the earlier prefix go on using it; later calls to currentWinePrefix see the
    // change.
    std::lock_guard lock(currentPrefixMutex);
    currentPrefix = std::move(prefix);
}

} // namespace pm
