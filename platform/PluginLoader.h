#pragma once

#include "platform/Paths.h"

#include <memory>
#include <string>

namespace pm {

// One action plugin or importer library, open while the object lives and
// closed when it goes: no library stays loaded past the call it was opened for.
class PluginLibrary
{
public:
    virtual ~PluginLibrary() = default;
    // The address of an exported function; null when the library has none of that name.
    virtual void *function(const char *name) = 0;
};

// Opens design-time plugin libraries. The program's loader takes native shared
// objects; tests may put another in its place.
class PluginLoader
{
public:
    virtual ~PluginLoader() = default;
    // Null when the file cannot be loaded as a library.
    virtual std::unique_ptr<PluginLibrary> load(const HostPath &file) = 0;
};

// Loads with dlopen (symbols resolved at once, kept local to the library) and
// closes with dlclose.
PluginLoader &nativePluginLoader();

} // namespace pm
