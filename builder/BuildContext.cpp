#include "builder/BuildContext.h"

#include "project/resources/CPMRThemeManager.h"
#include "project/plugins/PluginPaths.h"

#include "platform/Archive.h"
#include "platform/MemoryFile.h"

namespace pm {

void BuildContext::Clear()
{
    project.Clear();
    outputs.setupLanguages.clear();
    outputs.images.RemoveAll();
    outputs.convertedImages.clear();
    designTimeConstants.DeleteAll();
}

const CActionPluginInfo *BuildWorkspace::FindInstalledPlugin(std::string_view relativePath) const
{
    for (const auto &plugin : installedPlugins) {
        if (plugin != nullptr && samePluginPath(plugin->m_RelativePath, relativePath))
            return plugin.get();
    }
    return nullptr;
}

std::string BuildWorkspace::ThemeFilePath(std::string_view name, int overrideProjectTheme) const
{
    if (overrideProjectTheme != 0 || !projectTheme || !projectTheme->folder)
        return std::string(name);
    return CPMRThemeManager::ThemeFilePathIn(*projectTheme->folder, name);
}

HostPath BuildContext::SourcePath(std::string_view expanded) const
{
    return resolveBuildPath(sourcePaths, expanded);
}

HostPath resolveBuildPath(const StoredPathResolver &paths, std::string_view expanded)
{
    if (expanded.find('\\') == std::string_view::npos)
        return HostPath::fromNative(expanded);
    return paths.resolve(StoredPath(std::string(expanded)));
}

StoredPathResolver buildSourcePaths(const BuildWorkspace &environment)
{
    return buildSourcePaths(environment.projectPath,
                            HostPath::fromNative(environment.programFolder));
}

StoredPathResolver buildSourcePaths(const HostPath &projectPath, const HostPath &programFolder)
{
    StoredPathResolver paths;
    if (const HostPath folder = projectPath.folder(); !folder.empty())
        paths.addFolder("#PROJECTFILEDIR#", folder);
    if (!programFolder.empty())
        paths.addFolder("#PMRDIR#", programFolder);
    return paths;
}

std::unique_ptr<CBuildConfig> copyConfiguration(const CBuildConfig &chosen)
{
    MemoryFile image(4096);
    {
        Archive store(image, Archive::Store);
        const_cast<CBuildConfig &>(chosen).Serialize(store);
    }
    image.seekToBegin();
    auto copy = std::make_unique<CBuildConfig>(nullptr);
    Archive load(image, Archive::Load);
    copy->Serialize(load);
    return copy;
}

void BuildContext::UseConfiguration(const CBuildConfig *chosen)
{
    configCopy = chosen != nullptr ? copyConfiguration(*chosen) : nullptr;
    config = configCopy.get();
}

} // namespace pm
