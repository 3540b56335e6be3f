#pragma once

#include "project/plugins/CActionPluginInfo.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace pm {
class PluginLoader;
}

// The installed action plugins: every acceptable ".lmd" file in the plugins
// folder and the folders below it, in scan order. The document fills it once
// when it is made; plugins installed later are seen after a restart.
class CActionPluginManager
{
public:
    // An empty folder means the folder manager's plugins folder; a null loader
    // the native one.
    explicit CActionPluginManager(std::int32_t requiredSdkLevel = CActionPluginInfo::kRequiredSdkLevel,
                                  std::string pluginsFolder = {}, pm::PluginLoader *loader = nullptr);
    virtual ~CActionPluginManager();
    CActionPluginManager(const CActionPluginManager &) = delete;
    CActionPluginManager &operator=(const CActionPluginManager &) = delete;

    void RemoveAll();
    // Rebuilds the list from the plugins folder.
    void ScanPluginFolder();
    // The first installed plugin whose relative path names the same file
    // ("\" and "/" alike, case ignored); null when there is none.
    CActionPluginInfo *FindPlugin(std::string_view relativePath) const;

    // Why a plugin the project names is not installed, as the missing-plugins
    // message lists it: "  (file not found)" (also for a path that leaves the
    // plugins folder, which is never loaded), "  (failed to load plugin)",
    // "  (unsupported plugin version)", or "".
    std::string GetMissingReason(std::string_view relativePath) const;

    const CActionPluginList &GetPlugins() const { return m_plugins; }
    std::string GetPluginFolder() const;
    std::int32_t GetRequiredSdkLevel() const { return m_requiredSdkLevel; }

private:
    // A record that looks in this manager's folder with its loader.
    std::unique_ptr<CActionPluginInfo> newRecord() const;

    std::int32_t m_requiredSdkLevel;
    pm::HostPath m_pluginsFolder;
    pm::PluginLoader *m_loader;
    CActionPluginList m_plugins;
};
