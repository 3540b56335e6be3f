#pragma once

#include "scripting/registry/RegistrySource.h"

#include <functional>
#include <string>
#include <string_view>

namespace pm {

class ScriptSink;

// One key or value met while walking the registry.
struct RegistryItem
{
    // "\LocalMachine": the root's registry name with a leading backslash.
    std::string registryName;
    // The key's path below the root.
    std::string keyName;
    bool isKey = true;
    // A value's name ("" the default value) and data.
    std::string valueName;
    RegistryValue value;
};

// The script line for one item: "Registry.CreateKey(ROOT, \"key\");" for a
// key (import modes 0 and 2), "Registry.SetValue(ROOT, \"key\", \"name\",
// \"data\", TYPE);" for a value (modes 1 and 2), "" for what the mode leaves
// out. Every text is escaped for Lua. A value of a type the script cannot
// write, or an item under an unknown root, gives a comment line instead.
std::string MakeRegistryLine(const RegistryItem &item, int mode);

// What the registry values import is asked for.
struct RegistryImportRequest
{
    RegistryRoot root = RegistryRoot::LocalMachine;
    std::string keyPath;
    // 0 keys only, 1 values only, 2 both.
    int mode = 2;
    bool includeSubkeys = false;
};

// Appends the lines of a key (its own values and sub-keys; their values and
// sub-keys in turn when asked) to the end of the script, after
// "\r\n-- Values imported from the Registry:\r\n", one line and "\r\n" per
// item. `progress` receives the text of each item; the walk stops when
// `cancelled` gives true. False when cancelled.
bool ImportRegistryValues(const RegistrySource &source, const RegistryImportRequest &request,
                          ScriptSink &sink,
                          const std::function<bool()> &cancelled = {},
                          const std::function<void(std::string_view)> &progress = {});

} // namespace pm
