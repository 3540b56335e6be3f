#include "scripting/plugins/CActionPluginManager.h"

#include "foundation/files/CFileInfoArray.h"
#include "platform/HostFile.h"
#include "platform/PathContainment.h"
#include "platform/PathReads.h"
#include "platform/Paths.h"
#include "platform/PluginLoader.h"
#include "project/plugins/PluginPaths.h"

#include <sys/stat.h>

CActionPluginManager::CActionPluginManager(std::int32_t requiredSdkLevel, std::string pluginsFolder,
                                           pm::PluginLoader *loader)
    : m_requiredSdkLevel(requiredSdkLevel), m_pluginsFolder(pm::HostPath::fromNative(pluginsFolder)), m_loader(loader)
{
}

CActionPluginManager::~CActionPluginManager() = default;

void CActionPluginManager::RemoveAll()
{
    m_plugins.clear();
}

std::unique_ptr<CActionPluginInfo> CActionPluginManager::newRecord() const
{
    auto record = std::make_unique<CActionPluginInfo>(m_requiredSdkLevel);
    record->SetPluginHost(m_pluginsFolder, m_loader);
    return record;
}

std::string CActionPluginManager::GetPluginFolder() const
{
    return newRecord()->GetPluginFolder().native();
}

void CActionPluginManager::ScanPluginFolder()
{
    RemoveAll();
    const pm::HostPath folder = newRecord()->GetPluginFolder();
    if (folder.empty())
        return;
    CFileInfoArray files;
    files.SetNoPump(true);
    // Only what lies in the plugins folder is a plugin: a link that leads out
    // (a plugin's link to the home folder) is told, never entered.
    files.SetStayInside(true);
    files.AddDir(folder, "*.lmd", true, CFileInfoArray::SortNone, false);
    files.TellUnreadFolders();
    for (const CFileInfo &file : files) {
        auto plugin = newRecord();
        if (plugin->LoadFromFile(file.GetFilePath()))
            m_plugins.push_back(std::move(plugin));
    }
}

CActionPluginInfo *CActionPluginManager::FindPlugin(std::string_view relativePath) const
{
    for (const auto &plugin : m_plugins) {
        if (pm::samePluginPath(plugin->m_RelativePath, relativePath))
            return plugin.get();
    }
    return nullptr;
}

std::string CActionPluginManager::GetMissingReason(std::string_view relativePath) const
{
    const pm::HostPath folder = newRecord()->GetPluginFolder();
    // A project's path may not lead out of the plugins folder: such a file is
    // never loaded, and reads as not found.
    if (folder.empty() || relativePath.empty())
        return "  (file not found)";
    const pm::HostPath file = pm::pluginFileIn(folder, relativePath);
    // Another user's link on the way is named: it is why the plugin was not
    // taken, wherever it leads.
    struct stat info {};
    if (const pm::Status looked = pm::lookAtFile(file, info); pm::isRefusedLink(looked))
        return "  (" + looked.message() + ")";
    if (!pm::isPathInside(file.native(), folder.native()) || !pm::isRegularFile(file))
        return "  (file not found)";
    const std::string &path = file.native();
    auto probe = newRecord();
    probe->m_Path = path;
    pm::PluginLoader &loader = m_loader ? *m_loader : pm::nativePluginLoader();
    if (!loader.load(file))
        return "  (failed to load plugin)";
    if (probe->QuerySdkVersion() < CActionPluginInfo::kRequiredSdkLevel)
        return "  (unsupported plugin version)";
    return {};
}
