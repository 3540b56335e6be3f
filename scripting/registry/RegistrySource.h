#pragma once

#include "foundation/system/WineRegistry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// The design machine's registry as the registry values import reads it:
// the Wine prefix's registry files (WineRegistrySource), or a fake.
class RegistrySource
{
public:
    virtual ~RegistrySource() = default;
    // False when there is no registry to read at all.
    virtual bool available() const = 0;
    // A key's direct sub-keys, sorted without regard to case.
    virtual std::vector<std::string> SubKeys(RegistryRoot root, std::string_view keyPath) const = 0;
    // A key's value names ("" the default value).
    virtual std::vector<std::string> ValueNames(RegistryRoot root, std::string_view keyPath) const = 0;
    virtual std::optional<RegistryValue> Value(RegistryRoot root, std::string_view keyPath,
                                               std::string_view valueName) const = 0;
};

// "HKEY_CLASSES_ROOT" ... "HKEY_USERS" by root.
std::string_view registryRootName(RegistryRoot root);
// "ClassesRoot" ... "Users": the registry name of a root.
std::string_view registryRootShortName(RegistryRoot root);
// The root a "HKEY_..." name stands for (exact comparison); none for others.
std::optional<RegistryRoot> registryRootFromName(std::string_view name);

} // namespace pm
