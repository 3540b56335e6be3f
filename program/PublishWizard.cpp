/*
 * Takes one build configuration through the publish wizard and turns the outcome of the build into
 * text and a log file. runPublishWizard picks the configuration, copies its output settings into a
 * CPubWizardData and hands that record to showWizard. Choices reach the configuration through
 * storeWizardChoices, which has to run before runPublishBuild because the build reads the
 * configuration. runPublishBuild then fills the result fields that publishResultText and
 * saveBuildLog read.
 */
#include "program/PublishWizard.h"
#include "program/BuildInputs.h"

#include "builder/pipeline/CSetupBuilderWizard.h"
#include "document/CDesignDoc.h"
#include "project/storage/ProjectFileStatus.h"
#include "project/build/CBuildConfig.h"

#include "platform/SaveFile.h"
#include "platform/Clock.h"
#include "platform/HostFile.h"
#include "platform/PathNames.h"
#include "platform/UserInteraction.h"

#include <cstdio>

namespace pm {

namespace {

constexpr std::int64_t kLargestSegment = 2147483648LL;

struct Medium
{
    const char *name;
    const char *description;
};

// The index is the medium's number, so the order has to match the page's choices and "Custom size"
// has to stay at kCustomMedium (5). A row left out would still compile and leave null pointers at
// the end.
constexpr Medium kMedia[kPublishMediaCount] = {
    {"Web, email, LAN or local",
     "Creates a single setup executable on your hard drive suitable for Web, email, LAN, or "
     "local distribution."},
    {"1.44 MB floppy disks",
     "Creates a setup in 1.44 MB segments suitable for floppy disk distribution."},
    {"CD-ROM (650 MB)",
     "Creates a setup in 650 MB segments suitable for CD-ROM/R/RW distribution."},
    {"CD-ROM (700 MB)",
     "Creates a setup in 700 MB segments suitable for CD-ROM/R/RW distribution."},
    {"DVD", "Creates a setup in 2 GB segments suitable for DVD distribution."},
    {"Custom size", "Lets you choose a custom segment size."},
};

// The output settings of a configuration, kept to put back.
struct OutputSettings
{
    // Copies by value, so later writes to the configuration don't reach the kept settings. These
    // are the same five fields storeWizardChoices writes; a field added there has to be added here
    // and in restore too.
    explicit OutputSettings(const CBuildConfig &config)
        : mode(config.m_SegmentSizeMode), unit(config.m_CustomSegSizeMode),
          size(config.m_CustomSegSize), folder(config.m_OutputFolder), name(config.m_Filename)
    {
    }
    void restore(CBuildConfig &config) const
    {
        config.m_SegmentSizeMode = mode;
        config.m_CustomSegSizeMode = unit;
        config.m_CustomSegSize = size;
        config.m_OutputFolder = folder;
        config.m_Filename = name;
    }

    std::int32_t mode;
    std::int32_t unit;
    std::uint64_t size;
    std::string folder;
    std::string name;
};

// Ties the document's building state to a scope, so every return of runPublishWizard clears it. It
// sets plain 1 and 0 and doesn't nest: an inner flag would clear the state while the outer one
// still needs it.
class BuildingFlag
{
public:
    explicit BuildingFlag(CDesignDoc &document) : m_document(document)
    {
        m_document.SetBuilding(1);
    }
    ~BuildingFlag() { m_document.SetBuilding(0); }
    // A copy would clear the flag when it is destroyed, while the command is still running.
    BuildingFlag(const BuildingFlag &) = delete;
    BuildingFlag &operator=(const BuildingFlag &) = delete;

private:
    CDesignDoc &m_document;
};

} // namespace

// A number outside 0 to 5, such as -1 for no selection, gives an empty string and not null.
const char *publishMediumName(int medium)
{
    return medium >= 0 && medium < kPublishMediaCount ? kMedia[medium].name : "";
}

const char *publishMediumDescription(int medium)
{
    return medium >= 0 && medium < kPublishMediaCount ? kMedia[medium].description : "";
}

std::string checkCustomSegmentSize(std::int64_t size, int unit)
{
    if (size <= 0)
        return "Custom size must be greater than 0 bytes.";
    // Compared before multiplying, so no size can wrap round below the limit.
    const std::int64_t perUnit = unit == 2 ? 1048576 : unit == 1 ? 1024 : 1;
    // With unit 2 the limit is 2147483648 / 1048576 = 2048, so 3000 MB is refused; with unit 1 it
    // is 2097152 KB. Any unit other than 1 or 2 counts as bytes.
    if (size > kLargestSegment / perUnit)
        return "Custom size must be less than 2 GB";
    return {};
}

std::string checkOutputLocation(std::string_view folder, std::string_view fileName,
                                int *emptyField)
{
    // The folder is tested first: with both fields empty the caller gets 0 and the folder's text.
    // When both are filled, emptyField is left untouched.
    if (folder.empty()) {
        if (emptyField)
            *emptyField = 0;
        return "The output folder cannot be empty.";
    }
    if (fileName.empty()) {
        if (emptyField)
            *emptyField = 1;
        return "The setup filename cannot be empty.";
    }
    return {};
}

std::string buildLogFileName(std::string_view projectPath, std::int64_t unixSeconds)
{
    std::string name = "Unsaved Project";
    if (!projectPath.empty()) {
        const std::size_t slash = projectPath.find_last_of("/\\");
        std::string_view file =
            slash == std::string_view::npos ? projectPath : projectPath.substr(slash + 1);
        // Searched after the folders are cut off, so a dot in a folder name does no harm. Only the
        // last extension goes: "/work.d/demo.v2.abc" gives "demo.v2".
        const std::size_t dot = file.rfind('.');
        if (dot != std::string_view::npos)
            file = file.substr(0, dot);
        name = std::string(file);
    }
    const LocalTime t = toLocalTime(unixSeconds);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "_%02d-%02d-%04d_%02d-%02d-%02d.txt", t.day, t.month,
                  t.year, t.hour, t.minute, t.second);
    return name + stamp;
}

// The configuration's folder wins over the record's, so a choice not yet stored by
// storeWizardChoices has no effect here. Variables are expanded before the path is built, with the
// constants the document holds at that moment.
HostPath publishOutputFolder(CDesignDoc &document, const CPubWizardData &data)
{
    const std::string folder =
        data.m_pConfig ? data.m_pConfig->m_OutputFolder : data.m_strOutputFolder;
    return buildOutputPath(document, StoredPath(document.m_Constants.ExpandVariables(folder)));
}

Status saveBuildLog(CDesignDoc &document, const CPubWizardData &data, std::int64_t unixSeconds,
                    HostPath *written)
{
    const HostPath path =
        publishOutputFolder(document, data) / buildLogFileName(document.GetPathName(), unixSeconds);
    // Set before the write, so the caller can name the path in a message even when saving fails.
    if (written)
        *written = path;
    // A name the program makes: written at it, into a folder the user owns.
    return saveFileContents(path, data.m_strBuildLog, SaveOptions{.links = LinkRule::AtItsName});
}

std::string publishResultText(const CPubWizardData &data)
{
    std::string text;
    // The abort flag counts only for a build that didn't return 0: a stop that came too late to
    // prevent success is still shown as success.
    if (data.m_nBuildResult != 0)
        text = data.m_bAborted ? "Build aborted.\r\n" : "Build failed.\r\n";
    else
        text = "Build completed successfully.:\r\n" + data.m_strSummary;
    // Follows the count, not the result, so a successful build can list errors or warnings too.
    // The closing line is joined straight to the text, which has to bring its own line break.
    if (data.m_nErrorCount > 0)
        text += "\r\n--------- Errors ---------\r\n" + data.m_strErrors +
                "--------------------------\r\n";
    if (data.m_nWarningCount > 0)
        text += "\r\n--------- Warnings ---------\r\n" + data.m_strWarnings +
                "----------------------------\r\n";
    return text;
}

void storeWizardChoices(CPubWizardData &data)
{
    if (!data.m_pConfig)
        return;
    CBuildConfig &config = *data.m_pConfig;
    config.m_OutputFolder = data.m_strOutputFolder;
    config.m_Filename = data.m_strSetupFilename;
    config.m_SegmentSizeMode = data.m_nSegmentSizeMode;
    config.m_CustomSegSizeMode = data.m_nCustomSizeUnit;
    // A negative size would turn into a huge unsigned one, so checkCustomSegmentSize has to have
    // passed the size before.
    config.m_CustomSegSize = static_cast<std::uint64_t>(data.m_nCustomSegSize);
}

int runPublishBuild(CDesignDoc &document, CPubWizardData &data, CSetupBuilderWizard &builder,
                    const std::int32_t *abortFlag, const PublishBuildRunner &runner)
{
    builder.SetLatestFileTime(sourceDateEpoch());
    builder.m_CancelFlag = abortFlag;
    CPMR7BuildSettings settings;
    settings.m_pBuildConfig = data.m_pConfig;
    // The build works on its own copies of the project and the configuration;
    // Stop Build reaches it while it runs.
    builder.SetInput(makeBuildInput(document, data.m_pConfig));
    const RunningBuild running(builder);
    const int result = runner ? runner(builder, settings) : builder.Build(&settings);

    data.m_nBuildResult = result;
    // Read after the build, as the flag may be raised while it runs. Without a flag the build
    // never counts as aborted.
    data.m_bAborted = abortFlag != nullptr && *abortFlag != 0 ? 1 : 0;
    data.m_nErrorCount = builder.GetErrorCount();
    data.m_nWarningCount = builder.GetWarningCount();
    data.m_strWarnings = builder.m_WarningsText;
    data.m_strErrors = builder.m_ErrorsText;
    data.m_strSummary = builder.m_SummaryText;
    // With a report status other than zero, m_strBuildLog keeps the value it had.
    if (!builder.GetReportStatus())
        data.m_strBuildLog = builder.GetLogText();
    return result;
}

bool runPublishWizard(CDesignDoc &document, BuildCommandWindows &windows,
                      const PublishWizardShow &showWizard)
{
    // The pump inside a build may deliver a second Build command.
    if (document.IsBuilding() != 0)
        return false;
    // Has to come after the IsBuilding test: a second command that got this far would clear the
    // first one's flag on its return.
    const BuildingFlag building(document);

    CBuildConfigManager &configurations = document.m_Content.m_BuildConfigs;
    if (configurations.GetConfigs().empty()) {
        userInteraction().showMessage("Invalid project - no build configurations", "Error",
                                      MessageIcon::Error);
        return false;
    }
    CBuildConfig *config = nullptr;
    if (configurations.GetConfigs().size() == 1) {
        config = configurations.GetConfigs().front().get();
    } else {
        config = windows.SelectBuildConfiguration(configurations, document.Workspace().m_CurrentBuildConfig);
        if (config == nullptr)
            return false;
        // Remembered as soon as it is chosen, so it stays even when the wizard is cancelled. A
        // sole configuration is taken without asking and leaves the remembered name alone.
        document.Workspace().m_CurrentBuildConfig = config->m_Name;
    }
    document.LoadDesignTimeConstants(config);

    CPubWizardData data;
    data.m_pConfig = config;
    data.m_nSegmentSizeMode = config->m_SegmentSizeMode;
    data.m_nCustomSizeUnit = config->m_CustomSegSizeMode;
    data.m_nCustomSegSize = static_cast<std::int64_t>(config->m_CustomSegSize);
    data.m_strOutputFolder = config->m_OutputFolder;
    data.m_strSetupFilename = config->m_Filename;

    // Taken before the wizard opens, since its pages may write into the configuration through
    // data.m_pConfig.
    const OutputSettings before(*config);
    // An empty showWizard counts as not finished.
    const bool finished = showWizard && showWizard(data);
    if (!finished) {
        // The building page stored the choices; a wizard that was not
        // finished leaves the project as it found it.
        before.restore(*config);
        return false;
    }
    if (data.m_bSettingsChanged != 0) {
        document.Project().recordChange(BuildConfigsChanged, "Publish Wizard");
    }
    return true;
}

} // namespace pm
