/*
 * Answers questions about the system from two sources: registry values and special folders come
 * from the current Wine prefix, disk sizes and user rights from the host. The folder functions
 * build on the registry reads and return host paths, which ReplaceSystemFoldersWithConstants can
 * turn into constants for the target machine. Success is reported in two ways: the registry
 * readers return true, the disk functions 0.
 */
#include "foundation/system/SystemFunctions.h"

#include "foundation/system/WinePrefix.h"
#include "platform/HostFile.h"
#include "platform/PathReads.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <utility>
#include <vector>

namespace {

pm::RegistryRoot rootForIndex(int index)
{
    switch (index) {
    case 0:
        return pm::RegistryRoot::ClassesRoot;
    case 1:
        return pm::RegistryRoot::CurrentConfig;
    case 3:
        return pm::RegistryRoot::LocalMachine;
    case 4:
        return pm::RegistryRoot::Users;
    // Index 2 and every number outside the list mean the current user.
    default:
        return pm::RegistryRoot::CurrentUser;
    }
}

std::string valueBytes(const pm::RegistryValue &value)
{
    // Values that are not strings come back as their raw bytes, which may include zeros, so use
    // the string's size and not a terminator.
    return value.isString() ? value.text() : value.data;
}

} // namespace

bool ReadRegistryValue(pm::RegistryRoot root, std::string_view subKey, std::string_view valueName,
                       std::string &value)
{
    value.clear();
    const auto prefix = pm::currentWinePrefix();
    if (!prefix->hasKey(root, subKey))
        return false;
    // The result tells whether the key exists. A key without this value still gives true, with an
    // empty text.
    if (const pm::RegistryValue *found = prefix->findValue(root, subKey, valueName))
        value = valueBytes(*found);
    return true;
}

bool ReadRegistryValueByIndex(int rootIndex, std::string_view subKey, std::string_view valueName,
                              std::string &value, std::uint32_t &type)
{
    value.clear();
    const pm::RegistryRoot root = rootForIndex(rootIndex);
    const auto prefix = pm::currentWinePrefix();
    if (!prefix->hasKey(root, subKey))
        return false;
    // This special name asks only whether the key exists, so it is answered before any value is
    // looked up.
    if (valueName == "**keyexists**") {
        type = pm::regtype::String;
        value = "TRUE";
        return true;
    }
    const pm::RegistryValue *found = prefix->findValue(root, subKey, valueName);
    // Unlike ReadRegistryValue, a missing value is a failure here, and `type` keeps what the
    // caller had in it.
    if (!found)
        return false;
    type = found->type;
    value = valueBytes(*found);
    return true;
}

int GetDiskFreeSpace64(const pm::HostPath &rootPath, std::uint64_t &freeBytes)
{
    freeBytes = 0;
    struct statvfs info {};
    if (!pm::fileSystemInfo(rootPath, info).ok())
        return 1;
    // The cast comes before the multiplication so that it is done in 64 bits: 2,000,000 blocks of
    // 4096 bytes are 8,192,000,000, too much for 32 bits.
    freeBytes = static_cast<std::uint64_t>(info.f_bfree) * info.f_frsize;
    return 0;
}

int GetDiskTotalSize(const pm::HostPath &rootPath, std::uint64_t &totalBytes)
{
    totalBytes = 0;
    struct statvfs info {};
    if (!pm::fileSystemInfo(rootPath, info).ok())
        return 1;
    totalBytes = static_cast<std::uint64_t>(info.f_blocks) * info.f_frsize;
    return 0;
}

std::string GetSpecialFolderPath(int csidl)
{
    return pm::currentWinePrefix()->specialFolder(csidl);
}

std::string GetMyDocumentsFolder()
{
    std::string folder = GetSpecialFolderPath(pm::csidl::Personal);
    if (folder.size() < 3) {
        folder.clear();
        std::string windowsPath;
        // The value needs at least three characters, the length of a bare drive root such as C:\,
        // before it is converted to a host path.
        if (ReadRegistryValue(pm::RegistryRoot::CurrentUser, pm::shellFoldersKey, "Personal",
                              windowsPath)
            && windowsPath.size() >= 3) {
            folder = pm::hostPathForWindowsPath(windowsPath);
        }
    }
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string ReplaceSystemFoldersWithConstants(std::string_view path, std::string_view fallback)
{
    const auto prefix = pm::currentWinePrefix();
    const std::string windows = GetSpecialFolderPath(pm::csidl::Windows);
    // Without the registry key the Windows folder stands in. A key with no value gives an empty
    // path, which the loop below skips.
    std::string commonFiles = windows;
    std::string commonFilesDir;
    if (ReadRegistryValue(pm::RegistryRoot::LocalMachine,
                          "Software\\Microsoft\\Windows\\CurrentVersion", "CommonFilesDir",
                          commonFilesDir)) {
        commonFiles = commonFilesDir.empty() ? std::string() : prefix->toHostPath(commonFilesDir);
    }
    // Both system folders of a 64-bit prefix hold system files.
    const std::vector<std::pair<std::string, const char *>> folders = {
        {windows, "%WindowsFolder%"},
        {GetSpecialFolderPath(pm::csidl::System), "%SystemFolder%"},
        {prefix->systemFolderFor(true), "%SystemFolder%"},
        {GetSpecialFolderPath(pm::csidl::Fonts), "%FontsFolder%"},
        {commonFiles, "%CommonFilesFolder%"},
    };

    // Tries the whole path, then cuts one name at a time from its end, so the deepest folder wins.
    // With /p/windows/system32 as the system folder, /p/windows/system32/a/b.dll becomes
    // %SystemFolder%\a\b.dll and not a path under %WindowsFolder%. Comparing whole candidates
    // keeps /p/windows2 from matching /p/windows.
    std::string_view candidate = path;
    while (!candidate.empty()) {
        std::string result;
        // The loop runs through all rows and a match starts the result afresh, so when two rows
        // hold the same folder the later one counts.
        for (const auto &[folder, constant] : folders) {
            if (folder.empty() || candidate != folder)
                continue;
            // The rest names a place on the target machine: backslashes.
            result = constant;
            for (char c : path.substr(folder.size()))
                result += c == '/' ? '\\' : c;
        }
        if (!result.empty())
            return result;
        const std::size_t sep = candidate.rfind('/');
        // A cut at a leading slash leaves nothing, which ends the loop just as a missing slash
        // does, and the fallback is returned.
        candidate = sep == std::string_view::npos ? std::string_view() : candidate.substr(0, sep);
    }
    return std::string(fallback);
}

bool IsUserAdmin()
{
    // An effective user id of 0 is root, which stands for the administrator here.
    return ::geteuid() == 0;
}

bool IsAdminWithLimitedToken()
{
    // The three token functions give fixed answers and look nothing up. They must agree:
    // IsTokenNotLimited is the opposite of IsTokenLimited.
    return false;
}

bool IsTokenNotLimited()
{
    return true;
}

bool IsTokenLimited()
{
    return false;
}
