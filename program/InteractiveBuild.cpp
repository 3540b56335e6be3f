#include "program/InteractiveBuild.h"
#include "program/BuildInputs.h"

#include "platform/Clock.h"

#include "builder/pipeline/CSetupBuilderGUI.h"
#include "project/build/CBuildConfig.h"
#include "document/CDesignDoc.h"
#include "project/storage/ProjectFileStatus.h"

#include "foundation/text/CaseFold.h"
#include "platform/Clock.h"
#include "platform/HostFile.h"
#include "platform/PathNames.h"
#include "platform/PathReads.h"
#include "platform/UserInteraction.h"

#include <sys/stat.h>

namespace pm {

namespace {

constexpr std::uint64_t kLargeProject = 2147483648ULL;

// Anything there, a dangling link included.
bool anythingAt(const HostPath &path)
{
    struct stat info {};
    return lookAtName(path, info).ok();
}

// The configuration's output folder as a host path: the project's folder in it
// is kept as it stands.
HostPath expandedOutputFolder(CDesignDoc &document, const CBuildConfig &config)
{
    return buildOutputPath(document,
                           StoredPath(document.m_Constants.ExpandVariables(config.m_OutputFolder)));
}

// Clears the building flag and shows the collected log however the command ends.
class BuildCommandEnd
{
public:
    BuildCommandEnd(CDesignDoc &document, BuildCommandWindows &windows,
                    const CSetupBuilderGUI &builder)
        : m_document(document), m_windows(windows), m_builder(builder)
    {
    }
    ~BuildCommandEnd()
    {
        if (!m_builder.GetReportStatus())
            m_windows.SetOutputText(m_builder.GetLogText());
        m_document.SetBuilding(0);
    }
    BuildCommandEnd(const BuildCommandEnd &) = delete;
    BuildCommandEnd &operator=(const BuildCommandEnd &) = delete;

private:
    CDesignDoc &m_document;
    BuildCommandWindows &m_windows;
    const CSetupBuilderGUI &m_builder;
};

} // namespace

int preselectedConfiguration(const CBuildConfigManager &configurations, std::string_view name)
{
    int chosen = 0;
    const auto &list = configurations.GetConfigs();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (equalsNoCase(list[i]->m_Name, name))
            chosen = static_cast<int>(i);
    }
    return chosen;
}

HostPath interactiveOutputPath(CDesignDoc &document, const CBuildConfig &config)
{
    return expandedOutputFolder(document, config).normalised()
           / document.m_Constants.ExpandVariables(config.m_Filename);
}

int runInteractiveBuild(CDesignDoc &document, BuildCommandWindows &windows,
                        const BuildRunner &runner)
{
    // The pump inside a build may deliver a second Build command.
    if (document.IsBuilding() != 0)
        return -1;
    const CPreferences &prefs = document.Workspace().m_Preferences;
    CSetupBuilderGUI builder(prefs.m_ReportStatusDuringBuild != 0);
    builder.SetLatestFileTime(sourceDateEpoch());
    // Stop Build reaches this build from here on.
    const RunningBuild running(builder);
    builder.m_OutputPane = windows.OutputLog();
    CPMR7BuildSettings settings;

    windows.ShowOutputPane();
    document.SetBuilding(1);
    const BuildCommandEnd end(document, windows, builder);
    UserInteraction &ui = userInteraction();

    if (prefs.m_BuildConfirm != 0
        && !ui.askYesNo("Are you sure you want to start the build process?", "Confirm", true))
        return -1;

    CBuildConfigManager &configurations = document.m_Content.m_BuildConfigs;
    CBuildConfig *config = nullptr;
    if (configurations.GetConfigs().empty()) {
        ui.showMessage("Invalid project - no build configurations", "Error", MessageIcon::Error);
        return -1;
    }
    if (configurations.GetConfigs().size() == 1) {
        config = configurations.GetConfigs().front().get();
    } else {
        config = windows.SelectBuildConfiguration(configurations, document.Workspace().m_CurrentBuildConfig);
        if (config == nullptr)
            return -1;
        document.Workspace().m_CurrentBuildConfig = config->m_Name;
    }
    document.LoadDesignTimeConstants(config);

    // The setup that is there stays until the new one is complete: the build
    // writes beside it and replaces it only when it succeeds.
    const HostPath outputPath = interactiveOutputPath(document, *config);
    if (anythingAt(outputPath)
        && !ui.askYesNo("The file:\n\n" + outputPath.native()
                            + "\n\nalready exists.  Do you want to overwrite it?",
                        "Output File Exists", true))
        return -1;

    windows.ClearOutput();
    if (document.GetTotalFileSize() >= kLargeProject && config->m_SegmentSizeMode == 0
        && !ui.askYesNo("Your project size is greater then 2GB. A file this large\r\nwill cause "
                        "problems on many operating systems. Please \r\nconsider altering the "
                        "'Segment size' under\r\nPublish > Settings.\r\n\r\nWould you like to "
                        "continue?",
                        "Warning", true))
        return -1;

    if (prefs.m_AutoSaveEnabled != 0)
        tellProjectFileFailure(document.Autosave());

    // The build works on its own copies of the project and the configuration,
    // made now, with the constants of the chosen configuration.
    settings.m_pBuildConfig = config;
    builder.SetInput(makeBuildInput(document, config));
    const int result = runner ? runner(builder, settings) : builder.Build(&settings);
    if (result == 0 && prefs.m_OpenFolderAfterBuild != 0)
        ui.openDocument(expandedOutputFolder(document, *config).normalised());
    return result;
}

} // namespace pm
