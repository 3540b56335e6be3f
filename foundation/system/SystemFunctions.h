#pragma once

#include "foundation/system/WineRegistry.h"
#include "platform/Paths.h"

#include <cstdint>
#include <string>
#include <string_view>

// Questions about the machine: registry values, disk space, special folders and
// the user's rights. "The Windows system" is the Wine prefix (WinePrefix.h); paths
// given and returned are host paths unless a function says otherwise.

// True when the key exists; `value` is then the value ("" when it is missing). A
// string value comes as UTF-8 text, any other as its raw bytes.
bool ReadRegistryValue(pm::RegistryRoot root, std::string_view subKey, std::string_view valueName,
                       std::string &value);
// As ReadRegistryValue with the root by index (0 HKCR, 1 HKCC, 2 HKCU, 3 HKLM,
// 4 HKU, any other HKCU), but true only when the value was read; `type` is its
// type. The name "**keyexists**" asks only whether the key exists (type 1, "TRUE").
bool ReadRegistryValueByIndex(int rootIndex, std::string_view subKey, std::string_view valueName,
                              std::string &value, std::uint32_t &type);

// 0 with the free bytes of the file system holding `rootPath` (all of them, not
// only those available to this user), or 1 with 0.
int GetDiskFreeSpace64(const pm::HostPath &rootPath, std::uint64_t &freeBytes);
// 0 with the file system's total size, or 1 with 0.
int GetDiskTotalSize(const pm::HostPath &rootPath, std::uint64_t &totalBytes);

namespace pm {
// Where Windows records the shell folders, under HKCU and HKLM.
constexpr std::string_view shellFoldersKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
} // namespace pm

// The shell folder `csidl` (pm::csidl), "" when there is none.
std::string GetSpecialFolderPath(int csidl);
// The user's documents folder in the prefix, or "" when it has none.
std::string GetMyDocumentsFolder();

// Turns a host path inside the prefix's Windows, system, fonts or Common Files
// folder into the folder constant and the rest ("%SystemFolder%\x.dll"); the
// deepest folder wins. Folders compare exactly; any other path gives `fallback`.
std::string ReplaceSystemFoldersWithConstants(std::string_view path, std::string_view fallback);

// The program runs as a plain process: only root counts as an administrator, and
// its rights are never a filtered (limited) token.
bool IsUserAdmin();
bool IsAdminWithLimitedToken();
bool IsTokenNotLimited();
bool IsTokenLimited();
