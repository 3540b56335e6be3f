/*
 * Answers registry queries from a Wine prefix and translates roots to and from their names.
 * WineRegistrySource forwards each query to the prefix it shares, and without one gives empty
 * lists or no value. The name functions rest on two parallel tables indexed by the root's number.
 */
#include "scripting/registry/WineRegistrySource.h"

#include "foundation/system/WinePrefix.h"
#include "platform/HostFile.h"

namespace pm {

namespace {

// Both tables must keep the numeric order of RegistryRoot, since a position is cast to a root and
// back; position 3 is the local machine in each.
constexpr std::string_view kLongNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_CONFIG",
                                           "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                                           "HKEY_USERS"};
constexpr std::string_view kShortNames[] = {"ClassesRoot", "CurrentConfig", "CurrentUser",
                                            "LocalMachine", "Users"};

} // namespace

std::string_view registryRootName(RegistryRoot root)
{
    return kLongNames[static_cast<int>(root)];
}

std::string_view registryRootShortName(RegistryRoot root)
{
    return kShortNames[static_cast<int>(root)];
}

std::optional<RegistryRoot> registryRootFromName(std::string_view name)
{
    for (int i = 0; i < 5; ++i) {
        if (kLongNames[i] == name)
            return static_cast<RegistryRoot>(i);
    }
    return std::nullopt;
}

// The fallback's result is not checked here, which is why each method tests m_prefix before using
// it.
WineRegistrySource::WineRegistrySource(std::shared_ptr<const WinePrefix> prefix)
    : m_prefix(prefix ? std::move(prefix) : currentWinePrefix())
{
}

// Either of the two files is enough. An empty root path is ruled out first, as it would turn the
// names into "/system.reg" and "/user.reg" at the top of the file system.
bool WineRegistrySource::available() const
{
    return m_prefix && !m_prefix->root().empty()
           && (pathExists(pm::HostPath::fromNative(m_prefix->root() + "/system.reg"))
               || pathExists(pm::HostPath::fromNative(m_prefix->root() + "/user.reg")));
}

std::vector<std::string> WineRegistrySource::SubKeys(RegistryRoot root, std::string_view keyPath) const
{
    return m_prefix ? m_prefix->subKeyNames(root, keyPath) : std::vector<std::string>();
}

std::vector<std::string> WineRegistrySource::ValueNames(RegistryRoot root,
                                                        std::string_view keyPath) const
{
    return m_prefix ? m_prefix->valueNames(root, keyPath) : std::vector<std::string>();
}

std::optional<RegistryValue> WineRegistrySource::Value(RegistryRoot root, std::string_view keyPath,
                                                       std::string_view valueName) const
{
    if (!m_prefix)
        return std::nullopt;
    // The prefix gives a pointer to its value; the caller receives a copy.
    if (const RegistryValue *value = m_prefix->findValue(root, keyPath, valueName))
        return *value;
    return std::nullopt;
}

} // namespace pm
