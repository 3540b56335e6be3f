#pragma once

#include "foundation/system/WineRegistry.h"

#include <string>
#include <string_view>

namespace pm {

// What the designing machine tells about itself: its shell folders, registry
// values, temporary and system folders, environment and the program's own
// file. The design-time values of the built-in session variables and
// constants come from here; the build engine and the document use the one
// system answerer, tests a fake.
class DesignMachine
{
public:
    virtual ~DesignMachine() = default;
    // The shell folder `csidl` (pm::csidl) without a trailing separator; ""
    // when the machine has none.
    virtual std::string specialFolder(int csidl) const = 0;
    // True when the key opens for reading; `value` is then the value ("" when
    // it is missing).
    virtual bool registryValue(RegistryRoot root, std::string_view key, std::string_view name,
                               std::string &value) const = 0;
    // The system folder without a trailing separator.
    virtual std::string systemFolder() const = 0;
    // The temporary-files folder without a trailing separator; "" when it
    // cannot be told.
    virtual std::string tempFolder() const = 0;
    // The environment variable's value; "" when it is not set.
    virtual std::string environmentValue(std::string_view name) const = 0;
    // 1 for the Windows 95 family, 2 for the NT family.
    virtual int platformId() const = 0;
    // The host path of the program's own file.
    virtual std::string programPath() const = 0;
    // True when the folder exists: a host path, or a Windows path as the
    // registry gives it (looked for where the machine keeps its drives).
    virtual bool folderExists(std::string_view path) const = 0;
};

// The machine the program runs on: shell folders and registry of the Wine
// prefix (foundation/system), the process's environment and file.
const DesignMachine &designMachine();

} // namespace pm
