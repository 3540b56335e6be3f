/*
 * Answers the DesignMachine queries from the running system: special folders, registry,
 * environment and program path. The designMachine function hands out one shared instance, which
 * CDTSessionVarMgr takes when its creator names no other.
 */
#include "project/variables/DesignMachine.h"

#include "foundation/files/PathFunctions.h"
#include "foundation/system/SystemFunctions.h"
#include "foundation/system/WinePrefix.h"
#include "platform/HostFile.h"
#include "platform/Paths.h"
#include "platform/PrivateFolder.h"

#include <cstdlib>

namespace pm {

namespace {

std::string trimmed(std::string path)
{
    // An empty path stays empty, so that a caller can still recognise a folder that was not found
    // and use its fallback.
    return path.empty() ? path : HostPath::fromNative(path).normalised().native();
}

class SystemDesignMachine final : public DesignMachine
{
public:
    std::string specialFolder(int csidl) const override
    {
        return trimmed(GetSpecialFolderPath(csidl));
    }
    bool registryValue(RegistryRoot root, std::string_view key, std::string_view name,
                       std::string &value) const override
    {
        return ReadRegistryValue(root, key, name, value);
    }
    std::string systemFolder() const override { return specialFolder(csidl::System); }
    std::string tempFolder() const override
    {
        return trimmed(systemTempFolder());
    }
    std::string environmentValue(std::string_view name) const override
    {
        // The view need not end in a null character, hence the string copy for getenv. An unset
        // variable gives a null pointer, which becomes an empty text.
        const char *value = std::getenv(std::string(name).c_str());
        return value ? value : "";
    }
    // Any value but 1 makes InitBuiltInValues look up the common folders separately and read the
    // owner from the Windows NT key.
    int platformId() const override { return 2; }
    std::string programPath() const override { return executablePath(); }
    bool folderExists(std::string_view path) const override
    {
        // A Windows path is looked up in the prefix; anything else was typed
        // for this machine, with either separator.
        const std::string host = TargetPath(std::string(path)).isAbsolute()
            ? hostPathForWindowsPath(path)
            : HostPath::fromStoredText(path).native();
        return !host.empty() && isFolder(host);
    }
};

} // namespace

const DesignMachine &designMachine()
{
    static const SystemDesignMachine machine;
    return machine;
}

} // namespace pm
