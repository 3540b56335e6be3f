/*
 * Sets up and empties the state one build works on, and locates the files its project names. A
 * chosen configuration is duplicated through its own serialization, so the steps can change the
 * duplicate freely. Stored paths go through a resolver filled from the project, program and theme
 * folders.
 */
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
    // These entries hold bare pointers into the project copy cleared above, so they must go with
    // it.
    outputs.scrollingTexts.clear();
    outputs.outputFolder.clear();
    outputs.names.ForgetFollowers();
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

std::optional<HostPath> BuildWorkspace::ThemeFile(std::string_view name,
                                                  int overrideProjectTheme) const
{
    if (!projectTheme || !projectTheme->folder)
        return std::nullopt;
    return CPMRThemeManager::FindThemeFile(*projectTheme->folder, name, overrideProjectTheme != 0);
}

HostPath BuildContext::SourcePath(const StoredPath &expanded) const
{
    return resolveBuildPath(sourcePaths, expanded);
}

HostPath resolveBuildPath(const StoredPathResolver &paths, const StoredPath &expanded)
{
    return paths.locate(expanded);
}

StoredPathResolver buildSourcePaths(const BuildWorkspace &environment)
{
    StoredPathResolver paths = buildSourcePaths(environment.projectPath,
                                                HostPath::fromNative(environment.programFolder));
    for (const HostPath &folder : environment.themeFolders)
        paths.addFolder({}, folder);
    return paths;
}

StoredPathResolver buildSourcePaths(const HostPath &projectPath, const HostPath &programFolder)
{
    // A relative path of the project starts at the project's folder, never
    // at the folder the program was started in.
    const HostPath folder = projectPath.folder();
    StoredPathResolver paths(folder);
    // A project never saved has no folder, so the variable stays unregistered. For a project file
    // /work/demo/app, both the base and the variable are /work/demo.
    if (!folder.empty())
        paths.addFolder("#PROJECTFILEDIR#", folder);
    if (!programFolder.empty())
        paths.addFolder("#PMRDIR#", programFolder);
    return paths;
}

std::unique_ptr<CBuildConfig> copyConfiguration(const CBuildConfig &chosen)
{
    MemoryFile image(4096);
    {
        // The scope ends the storing archive before the image is rewound and read back.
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
    // A bare pointer into configCopy: set it anew with each replacement, or it would point at the
    // freed copy.
    config = configCopy.get();
    // The flag described the replaced copy; left true, the new one's paths would pass for host
    // paths.
    configurationResolved = false;
}

} // namespace pm
