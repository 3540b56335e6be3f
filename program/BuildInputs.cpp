/*
 * Gathers what a setup build needs from an open document into one BuildInput and tracks which
 * builder a stop request should reach. makeBuildInput copies settings field by field, clones the
 * variable managers by storing and reloading them through an Archive, and adds the project as one
 * binary image. RunningBuild and stopRunningBuild share the pointer g_runningBuild: a RunningBuild
 * object sets it for its lifetime, and stopRunningBuild passes the request to the builder it then
 * points to.
 */
#include "program/BuildInputs.h"

#include "builder/pipeline/CSetupBuilderBase.h"
#include "document/CDesignDoc.h"
#include "project/shell/DesignApplication.h"

#include "platform/Archive.h"
#include "platform/MemoryFile.h"

namespace pm {

namespace {

// Room the project's image grows by while it is written.
constexpr std::size_t kProjectImageGrowBytes = 32768;

// The build the Stop Build command reaches; only the program's thread sets it.
CSetupBuilderBase *g_runningBuild = nullptr;

// A copy of the variables as the binary image holds them.
template <class Variables>
std::unique_ptr<Variables> copyVariables(CSessionVariableManager &source)
{
    MemoryFile image(4096);
    {
        // The inner block ends the storing archive before the image is rewound and a second
        // archive reads it. The type loaded is the caller's Variables, so its Serialize must read
        // what the source's Serialize wrote.
        Archive store(image, Archive::Store);
        source.Serialize(store);
    }
    image.seekToBegin();
    auto copy = std::make_unique<Variables>();
    Archive load(image, Archive::Load);
    copy->Serialize(load);
    return copy;
}

// The project's binary image; none when it could not be written whole.
std::optional<std::string> projectImage(ProjectContent &project)
{
    MemoryFile image(kProjectImageGrowBytes);
    bool stored = false;
    {
        Archive store(image, Archive::Store);
        project.Serialize(store);
        // Taken inside the block, because the archive no longer exists after it.
        stored = store.ok();
    }
    if (!stored)
        return std::nullopt;
    return image.detach();
}

} // namespace

HostPath buildOutputPath(const CDesignDoc &document, const StoredPath &expanded)
{
    return resolveBuildPath(buildSourcePaths(HostPath::fromNative(document.GetPathName()),
                                             HostPath::fromNative(document.ProgramFolder())),
                            expanded);
}

BuildInput makeBuildInput(CDesignDoc &document, const CBuildConfig *chosen)
{
    BuildInput input;
    BuildWorkspace &workspace = input.workspace;
    // Without preferences these four fields keep the values BuildInput starts with.
    if (const CPreferences *prefs = document.preferences()) {
        workspace.tempFilesFolder = prefs->m_TempFilesFolder;
        workspace.noUpx = prefs->m_NoUPX != 0;
        workspace.suppressStampErrors = prefs->m_SupressResourceStampError != 0;
        prefs->GetExcludedFonts(workspace.preferenceExcludedFonts);
    }
    workspace.projectPath = HostPath::fromNative(document.GetPathName());
    workspace.programFolder = document.ProgramFolder();
    workspace.privilegeLevel = document.m_Content.m_ProjectData.m_UserPrivilegeLevel;
    const DesignApplication &application = document.Application();
    workspace.unattendedConstantsFile =
        application.m_unattended ? application.m_constantsFile : HostPath();
    workspace.sessionVariables =
        copyVariables<CSessionVariableManager>(document.m_Content.m_SessionVars);
    workspace.designConstants = copyVariables<CBuiltInConstExpander>(document.m_Constants);
    for (const auto &plugin : document.Workspace().m_Plugins.GetPlugins()) {
        // Empty slots in the plugin list are skipped, since the copy dereferences the pointer.
        if (plugin != nullptr)
            workspace.installedPlugins.push_back(std::make_unique<CActionPluginInfo>(*plugin));
    }
    workspace.pluginsFolder =
        HostPath::fromNative(document.Workspace().m_Plugins.GetPluginFolder());
    // Handed over even when no theme is found; its style and folder are then the defaults.
    BuildWorkspace::ProjectTheme theme;
    if (const CPMRThemeData *found = document.Workspace().m_Themes.ProjectTheme()) {
        theme.style = found->m_style;
        theme.folder = HostPath::fromNative(found->m_folder);
    }
    workspace.projectTheme = std::move(theme);
    workspace.themeFolders = document.Workspace().m_Themes.ThemeFolders();
    // The build reads its files' facts with the constants of its start; the
    // document's own are left as the Build command set them.
    workspace.readFileVersionInfo = document.FileFactsReader();

    if (chosen != nullptr)
        input.configuration = copyConfiguration(*chosen);
    // A failed write shows as nullopt here, so the caller has to check the image before building.
    input.projectImage = projectImage(document.m_Content);
    return input;
}

RunningBuild::RunningBuild(CSetupBuilderBase &builder) : m_previous(g_runningBuild)
{
    g_runningBuild = &builder;
}

RunningBuild::~RunningBuild()
{
    // Puts back the earlier builder instead of null, so an inner build can end while the outer one
    // stays reachable. This needs the objects to end in reverse order of their creation.
    g_runningBuild = m_previous;
}

bool stopRunningBuild()
{
    if (g_runningBuild == nullptr)
        return false;
    g_runningBuild->RequestStop();
    return true;
}

} // namespace pm
