#pragma once

#include "foundation/system/WineRegistry.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// Shell folder identifiers, numbered as Windows numbers them.
namespace csidl {
constexpr int Desktop = 0x0000;
constexpr int Programs = 0x0002;
constexpr int Personal = 0x0005;
constexpr int Favorites = 0x0006;
constexpr int Startup = 0x0007;
constexpr int SendTo = 0x0009;
constexpr int StartMenu = 0x000b;
constexpr int MyMusic = 0x000d;
constexpr int MyVideo = 0x000e;
constexpr int DesktopDirectory = 0x0010;
constexpr int Fonts = 0x0014;
constexpr int Templates = 0x0015;
constexpr int CommonStartMenu = 0x0016;
constexpr int CommonPrograms = 0x0017;
constexpr int CommonStartup = 0x0018;
constexpr int CommonDesktopDirectory = 0x0019;
constexpr int AppData = 0x001a;
constexpr int LocalAppData = 0x001c;
constexpr int CommonFavorites = 0x001f;
constexpr int CommonAppData = 0x0023;
constexpr int Windows = 0x0024;
constexpr int System = 0x0025;
constexpr int ProgramFiles = 0x0026;
constexpr int MyPictures = 0x0027;
constexpr int Profile = 0x0028;
constexpr int SystemX86 = 0x0029;
constexpr int ProgramFilesX86 = 0x002a;
constexpr int ProgramFilesCommon = 0x002b;
constexpr int ProgramFilesCommonX86 = 0x002c;
constexpr int CommonTemplates = 0x002d;
constexpr int CommonDocuments = 0x002e;
constexpr int CommonAdminTools = 0x002f;
constexpr int AdminTools = 0x0030;
} // namespace csidl

// The Wine prefix that stands in for "the Windows system" the program asks
// about: its registry files and its drive_c folders. A prefix that is missing,
// or lacks a part, answers "not found" for that part.
//
// The program looks at the system as a 32-bit Windows program would: in a 64-bit
// prefix HKLM\Software (but for the shared Software\Classes) reads go to
// Software\Wow6432Node, and the system and Program Files folders are the 32-bit ones.
class WinePrefix
{
public:
    // `root` is the prefix folder; "" stands for no prefix at all.
    explicit WinePrefix(std::string root);
    WinePrefix(const WinePrefix &) = delete;
    WinePrefix &operator=(const WinePrefix &) = delete;

    // $WINEPREFIX when it is set, else ~/.wine when that folder exists, else "".
    static std::string rootFromEnvironment();

    const std::string &root() const { return m_root; }
    bool exists() const;
    // The "#arch=" line of system.reg decides; without one, a syswow64 folder.
    bool is64Bit() const;

    // A Windows path ("C:\windows\Fonts", "c:/x") as a host path inside the prefix,
    // through its dosdevices drive links, matching each existing level without
    // regard to case. "" when the path has no drive or the drive is not mapped.
    std::string toHostPath(std::string_view windowsPath) const;

    // The Windows path of a shell folder in this prefix, "" for one we do not know.
    std::string specialFolderWindowsPath(int csidl) const;
    // The same folder as a host path; "" when it does not exist in the prefix.
    std::string specialFolder(int csidl) const;

    // Host folders the dependency scanner looks in: the Windows folder, and the
    // system folder that holds libraries of the given width (syswow64 for 32-bit
    // images in a 64-bit prefix, else system32). "" when missing.
    std::string windowsFolder() const;
    std::string systemFolderFor(bool sixtyFourBitImage) const;

    // HKLM is system.reg, HKCU user.reg, HKCR HKLM\Software\Classes overlaid by
    // HKCU\Software\Classes, HKCC the current hardware profile; HKU is not kept.
    bool hasKey(RegistryRoot root, std::string_view keyPath) const;
    const RegistryValue *findValue(RegistryRoot root, std::string_view keyPath,
                                   std::string_view valueName) const;
    // The sub-keys and value names of a key under a root, as the same reads
    // see it (HKCR the names of both hives, each once; HKU none).
    std::vector<std::string> subKeyNames(RegistryRoot root, std::string_view keyPath) const;
    std::vector<std::string> valueNames(RegistryRoot root, std::string_view keyPath) const;

private:
    using NameList = std::vector<std::string> (WineRegistry::*)(std::string_view) const;
    // The names one of the hive's lists gives for a key under a root.
    std::vector<std::string> namesUnder(RegistryRoot root, std::string_view keyPath,
                                        NameList list) const;
    void loadRegistry() const;
    std::string machineKeyPath(std::string_view keyPath) const;

    std::string m_root;
    std::string m_userName;
    mutable std::once_flag m_loaded;
    mutable WineRegistry m_machine;
    mutable WineRegistry m_user;
};

// The prefix the program uses; found from the environment on first use.
std::shared_ptr<const WinePrefix> currentWinePrefix();
// The one way a Windows path (from the registry or the shell folder table) becomes
// a host path that can be compared with host paths: through the current prefix.
std::string hostPathForWindowsPath(std::string_view windowsPath);
// Installs `prefix` (tests, or after the environment changed); null finds it again.
void setCurrentWinePrefix(std::shared_ptr<const WinePrefix> prefix);

} // namespace pm
