#pragma once

#include "platform/ArchiveClass.h"
#include "platform/Paths.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CXmlDocument;

namespace pm {
class Archive;
class PluginLibrary;
class PluginLoader;
} // namespace pm

// One action plugin: a ".lmd" library below the plugins folder that adds
// actions to the script editor and goes into every setup that uses it. The
// same record serves as an installed plugin (found by the scan) and as a
// project's reference to one (relative path and build configurations, with the
// path and name of the installed plugin it matched).
//
// The library answers "bwPlg_" functions; a "_plugin_template.xml" beside it
// can answer for it, so that it need not be loaded at all. Every call loads the
// library and closes it again, and nothing is loaded from outside the plugins
// folder.
class CActionPluginInfo : public pm::ArchiveObject
{
public:
    // The plugin interface level this version needs; earlier plugins are refused.
    static constexpr std::int32_t kRequiredSdkLevel = 2;
    // A stored text size a plugin may ask for, at most (16 MiB).
    static constexpr std::int32_t kMaxTextSize = 16 * 1024 * 1024;

    explicit CActionPluginInfo(std::int32_t requiredSdkLevel = kRequiredSdkLevel);

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // Archive form: record version 1, path, relative path, name, build
    // configurations (undo snapshots, build copies, copies of installed plugins).
    void Serialize(pm::Archive &ar) override;

    // Where plugins are installed and how their libraries are opened; without
    // it the folder manager's plugins folder and the native loader.
    void SetPluginHost(pm::HostPath pluginsFolder, pm::PluginLoader *loader);

    // True when the file is an acceptable plugin below the plugins folder; the
    // record is filled from its description entry or from the library.
    bool LoadFromFile(const std::string &path);
    void LoadInfo();
    bool ReadTemplateFile();
    // The folder's "_plugin_template.xml" when it exists, else "".
    std::string GetTemplatePath() const;

    std::string QueryPluginName() const;
    std::string QueryPluginVersion() const;
    std::string QueryAuthorInfo() const;
    std::string QueryActionXml() const;
    std::string QueryLuaVersion() const;
    // -1 when the library or its function is missing.
    std::int32_t QuerySdkVersion() const;
    bool IsSdkSupported() const { return m_SDKVersion >= m_requiredSdkLevel; }

    // The library's answer (true when it showed help); false when the library
    // or its function is missing. `parentWindow` is handed through.
    bool ShowHelpForPlugin(void *parentWindow = nullptr) const;
    bool ShowHelpForAction(std::string_view actionName, void *parentWindow = nullptr) const;

    // The project's reference: a "Plugin" element with "RelativePath" and
    // "BuildConfigs"/"Cfg", added as a child of the current element.
    bool SaveXml(CXmlDocument &doc) const;
    // Reads the current child when it is a "Plugin", else the first "Plugin"
    // child. An element holding only text is the older form: that text is the
    // relative path and every configuration takes the plugin. False only when
    // there is no "Plugin" element.
    bool LoadXml(CXmlDocument &doc);

    pm::HostPath GetPluginFolder() const;

    std::vector<std::string> m_BuildConfigs{"All"};
    std::string m_Path;
    // Below the plugins folder, "\" between components, no leading or trailing "\".
    std::string m_RelativePath;
    std::string m_Name;
    // A second library that answers the help calls; "" means the ".lmd" itself.
    std::string m_InterfaceFile;
    std::string m_Version;
    std::string m_AuthorInfo;
    // The plugin's action definitions, an "ActionTemplates" XML text.
    std::string m_ActionXML;
    std::string m_LuaVersion;
    std::int32_t m_SDKVersion = -1;
    // 0 = x86, 1 = x64.
    std::int32_t m_Platform = 0;
    std::int32_t m_requiredSdkLevel;

private:
    pm::PluginLoader &loader() const;
    // Null when the path leaves the plugins folder or is no library.
    std::unique_ptr<pm::PluginLibrary> openLibrary(const std::string &path) const;
    std::string queryText(const char *function, std::int32_t initialSize) const;
    // Without an action name the plugin's own help is asked for.
    bool callHelp(const char *function, const std::string *actionName, void *parentWindow) const;

    pm::HostPath m_pluginsFolder;
    pm::PluginLoader *m_loader = nullptr;
};

using CActionPluginList = std::vector<std::unique_ptr<CActionPluginInfo>>;

// The project file's "ActionPlugins" element, always written, one "Plugin" per
// reference in list order.
bool WriteActionPluginsSection(CXmlDocument &doc, const CActionPluginList &plugins);
// Replaces the list with the references of the "ActionPlugins" child of the
// current element. A reference whose plugin is installed (found in the list
// `installed` by its relative path) takes that plugin's path and name.
bool ReadActionPluginsSection(CXmlDocument &doc, CActionPluginList &plugins,
                              const CActionPluginList *installed);
