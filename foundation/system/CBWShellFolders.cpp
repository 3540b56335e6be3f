/*
 * Finds shell folders by asking the Wine prefix first and, for the two application-data folders,
 * the registry second. GetSpecialFolderPath gives the prefix's answer unchanged.
 */
#include "foundation/system/CBWShellFolders.h"

#include "foundation/system/SystemFunctions.h"
#include "foundation/system/WinePrefix.h"

namespace {

// The special folder, else the shell folders key's value as a host path.
std::string folderOrRegistryValue(int csidl, pm::RegistryRoot root, std::string_view valueName)
{
    std::string folder = CBWShellFolders::GetSpecialFolderPath(csidl);
    // Anything shorter than three characters counts as no folder and is dropped before the
    // registry is asked.
    if (folder.size() < 3) {
        folder.clear();
        std::string windowsPath;
        // The read also succeeds when the key exists without this value, hence the separate test
        // for empty text.
        if (ReadRegistryValue(root, pm::shellFoldersKey, valueName, windowsPath)
            && !windowsPath.empty()) {
            folder = pm::hostPathForWindowsPath(windowsPath);
        }
    }
    // Stops at one character, so the root "/" survives.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

} // namespace

std::string CBWShellFolders::GetSpecialFolderPath(int csidl)
{
    return pm::currentWinePrefix()->specialFolder(csidl);
}

std::string CBWShellFolders::GetAppDataFolder()
{
    return folderOrRegistryValue(pm::csidl::AppData, pm::RegistryRoot::CurrentUser, "AppData");
}

std::string CBWShellFolders::GetCommonAppDataFolder()
{
    return folderOrRegistryValue(pm::csidl::CommonAppData, pm::RegistryRoot::LocalMachine,
                                 "Common AppData");
}
