#pragma once

#include <string>

// The shell's special folders of "the Windows system", which here is the Wine
// prefix (WinePrefix.h). Paths are host paths without a trailing separator;
// a folder the prefix does not have is "".
class CBWShellFolders
{
public:
    // `csidl` is a shell folder identifier (pm::csidl).
    static std::string GetSpecialFolderPath(int csidl);
    // The per-user application-data folder; the registry's shell folders key
    // when the prefix has no such folder.
    static std::string GetAppDataFolder();
    // The all-users application-data folder, found the same way.
    static std::string GetCommonAppDataFolder();
};
