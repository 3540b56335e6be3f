#pragma once

#include "project/build/CBuildConfig.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CXmlDocument;

namespace pm {
class Archive;
}

// A configuration-name list: the configurations an item of the project is
// built in. Empty: none; first entry "All": every configuration, also those
// added later; else exactly the named ones (names that match no configuration
// are kept and ignored).
using ConfigNameList = std::vector<std::string>;

// The entries joined into one text with `separator` between them.
std::string JoinStringList(const ConfigNameList &list, std::string_view separator);

// The project's build configurations in order, and the operations on
// configuration-name lists. List entries compare with configuration names
// exactly; configuration names among themselves ignore case.
class CBuildConfigManager
{
public:
    using ConfigList = std::vector<std::unique_ptr<CBuildConfig>>;

    static constexpr std::string_view kAll = "All";

    CBuildConfigManager() = default;
    virtual ~CBuildConfigManager() = default;
    CBuildConfigManager(const CBuildConfigManager &) = delete;
    CBuildConfigManager &operator=(const CBuildConfigManager &) = delete;

    // The first configuration of that name, ignoring case; null when none.
    CBuildConfig *FindConfig(std::string_view name) const;
    // Appends a new configuration named `name`: a copy of `source` (through
    // its archive form, constants included) or one with the defaults.
    CBuildConfig *AddConfig(std::string_view name, const CBuildConfig *source = nullptr);
    void DeleteAllConfigs();
    const ConfigList &GetConfigs() const { return m_configs; }
    ConfigList &GetConfigs() { return m_configs; }

    // Record version 1, then the configurations; loading replaces them.
    void Serialize(pm::Archive &ar);
    // "BuildConfigurations" with one "BuildConfig" per configuration.
    bool WriteXml(CXmlDocument &doc) const;
    // False, keeping the configurations, when there is no "BuildConfigurations".
    bool ReadXml(CXmlDocument &doc);

    // Configuration-name lists.
    static void ResetToAll(ConfigNameList &list);
    static void ClearList(ConfigNameList &list) { list.clear(); }
    static bool IsListEmpty(const ConfigNameList &list) { return list.empty(); }
    static bool IsAll(const ConfigNameList &list) { return !list.empty() && list.front() == kAll; }
    bool NamesEveryConfig(const ConfigNameList &list) const;
    bool IsInConfig(std::string_view name, const ConfigNameList &list) const;
    void AddConfigToList(std::string_view name, ConfigNameList &list) const;
    // Removing one configuration from "All" lists the others by name.
    void RemoveConfigFromList(std::string_view name, ConfigNameList &list) const;
    // Removing a configuration from the project: "All" stays "All".
    static void RemoveNameFromList(std::string_view name, ConfigNameList &list);
    static void RenameConfigInList(std::string_view oldName, std::string_view newName,
                                   ConfigNameList &list);
    void MergeConfigLists(const ConfigNameList &source, ConfigNameList &target) const;
    void RemoveConfigLists(const ConfigNameList &source, ConfigNameList &target) const;

private:
    ConfigList m_configs;
};
