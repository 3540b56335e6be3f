#include "program/UnattendedRun.h"

#include "program/BuildInputs.h"
#include "program/CommandLine.h"

#include "builder/pipeline/SetupBuilderUnattended.h"
#include "builder/steps/SetupImageConverter.h"
#include "foundation/files/CDirectoryManager.h"
#include "platform/Clock.h"
#include "platform/HostFile.h"
#include "platform/StopSignals.h"
#include "platform/UserInteraction.h"
#include "document/CDesignDoc.h"
#include "project/storage/ProjectFileStatus.h"
#include "document/SaveAsCurrentVersion.h"
#include "project/shell/DesignApplication.h"
#include "project/shell/RecentFileList.h"

#include <cerrno>
#include <csignal>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace pm {

namespace {

// The file of the user's settings profile ("AppData.ini").
constexpr int kProfileFile = 12;

// Writes a failure that ends the run before a build: on standard output with
// "/STDOUT" only, never into the log.
void reportFailure(DesignApplication &app, int result, const std::string &text)
{
    if (app.m_standardOutput)
        app.WriteUnattendedLine(text);
    app.m_exitCode = result;
}

// A reader of standard output that goes away (`pellmoor ... /STDOUT | head`)
// must not end the build: while this lives, a write to a closed pipe fails
// instead of killing the process, and the build writes its log alone.
class ScopedIgnoredBrokenPipe
{
public:
    ScopedIgnoredBrokenPipe()
    {
        struct sigaction ignore{};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGPIPE, &ignore, &m_previous);
    }
    ~ScopedIgnoredBrokenPipe() { ::sigaction(SIGPIPE, &m_previous, nullptr); }
    ScopedIgnoredBrokenPipe(const ScopedIgnoredBrokenPipe &) = delete;
    ScopedIgnoredBrokenPipe &operator=(const ScopedIgnoredBrokenPipe &) = delete;

private:
    struct sigaction m_previous{};
};

// What the run says while it reads the user's settings (a damaged file set
// aside, and where it is kept) goes to standard error as every notice of the
// run does, and into the build's lines, so that the log keeps it too.
class SettingsNotices : public PumpingInteraction
{
public:
    explicit SettingsNotices(SetupBuilderUnattended &builder)
        : PumpingInteraction(userInteraction(), {}), m_builder(builder)
    {
    }
    void showMessage(std::string_view text, std::string_view caption, MessageIcon icon) override
    {
        PumpingInteraction::showMessage(text, caption, icon);
        m_builder.AddLine("> " + std::string(text));
    }

private:
    SetupBuilderUnattended &m_builder;
};

// The run's own words for a project it cannot build.
const std::string kCannotOpen = "Error (-4): Unattended build failed.  Could not open project file: ";
const std::string kNoProject = "Error (-4): Unattended build failed.  No project file was given.";

// Opens the project; false, with the result set, when the run cannot go on.
bool openProject(CDesignDoc &doc, DesignApplication &app, const HostPath &file)
{
    const std::string &path = file.native();
    // Older projects are refused by their name alone, before anything is read.
    if (!previousVersionName(path).empty()) {
        reportFailure(app, -5, previousVersionRefusal(path));
        return false;
    }
    // The run never saves the project: it keeps nothing of its bytes.
    const Status opened = doc.OnOpenDocument(file, CDesignDoc::OpenFor::BuildingOnly);
    for (const DesignWorkspace::StartupNotice &notice : doc.OpenNotices())
        userInteraction().showMessage(notice.text, notice.caption, notice.icon);
    if (opened.ok()) {
        // Under the path the designer keeps it by: that of the file reached.
        app.AddToRecentFileList(doc.GetPathName());
        return true;
    }
    std::string reason = opened.message();
    if (opened.code() == ProjectFileMissing) {
        // Told as the designer tells it (the notice goes to standard error),
        // and the system says why the file is not there.
        tellProjectFileFailure(opened);
        struct stat info{};
        const Status looked = lookAtFile(file, info);
        reason = errorText(looked.ok() ? ENOENT : looked.code());
    }
    reportFailure(app, -4, kCannotOpen + path + " (" + reason + ")");
    return false;
}

// Builds with the configuration of "/CONFIG:" (the first one when none was
// named); gives -3 when the name matches no configuration.
int buildProject(CDesignDoc &doc, DesignApplication &app, SetupBuilderUnattended &builder,
                 const Clock &clock)
{
    CPMR7BuildSettings settings;
    if (!app.m_configName.empty()) {
        settings.m_pBuildConfig = doc.m_Content.m_BuildConfigs.FindConfig(app.m_configName);
        if (settings.m_pBuildConfig == nullptr) {
            reportFailure(app, -3,
                          "Error (-3): Unattended build failed.  Could not find build configuration: "
                              + app.m_configName);
            return -3;
        }
    } else if (!doc.m_Content.m_BuildConfigs.GetConfigs().empty()) {
        settings.m_pBuildConfig = doc.m_Content.m_BuildConfigs.GetConfigs().front().get();
    }
    // Without any configuration the build runs all the same and fails with
    // its own code.

    builder.SetClock(clock);
    // The time a build took is the time it took, even with the clock fixed.
    builder.SetElapsedClock(elapsedTimeClock());
    builder.SetLatestFileTime(sourceDateEpoch());
    // The flag is set for exactly the time of the build: the build copy's
    // screens are stored without their editor state.
    doc.SetBuilding(1);
    builder.SetInput(makeBuildInput(doc, settings.m_pBuildConfig));
    const int result = builder.Build(&settings);
    doc.SetBuilding(0);
    return result;
}

} // namespace

int runUnattendedBuild(const CommandLine &commandLine)
{
    // A runner's timeout or Ctrl+C stops the build as the Stop command does:
    // its temporary folder and parts go, the earlier setup stays, and the
    // run ends with the cancel code.
    const ScopedStopSignals stopSignals;
    const ScopedIgnoredBrokenPipe brokenPipe;
    const CDirectoryManager &folders = *CDirectoryManager::GetInstance();
    // The profile is read once the build's lines have their way out.
    HeadlessApplication app;
    applyCommandLine(commandLine, app);
    const std::optional<std::int64_t> epoch = sourceDateEpoch();
    const FixedClock fixedClock(epoch.value_or(0));
    const Clock &clock = epoch ? static_cast<const Clock &>(fixedClock) : systemClock();

    // The builder writes the build's lines and the run's last one: on
    // standard output with "/STDOUT", appended to the "/LOG:" file.
    SetupBuilderUnattended builder;
    builder.Configure(app);
    SettingsNotices settingsNotices(builder);
    std::optional<ScopedUserInteraction> tellingSettings(std::in_place, settingsNotices);
    app.m_profile = IniSettingsProfile(folders.GetFilePath(kProfileFile));
    if (const Status loaded = app.m_profile.load(); !loaded.ok())
        userInteraction().showMessage(loaded.message(), "Notice", MessageIcon::Information);

    if (commandLine.projectFile.empty()) {
        // Nothing is built: a new empty project would only make a setup that
        // nobody asked for.
        reportFailure(app, -4, kNoProject);
    } else {
        CDesignDoc doc(CDesignDoc::Environment{app, folders, clock, nullptr,
                                               makeSetupImageConverter});
        for (const DesignWorkspace::StartupNotice &notice : doc.Workspace().StartupNotices())
            userInteraction().showMessage(notice.text, notice.caption, notice.icon);
        // The preferences are read: what follows is told as it always is.
        tellingSettings.reset();
        if (openProject(doc, app, projectArgumentPath(commandLine.projectFile)))
            app.m_exitCode = buildProject(doc, app, builder, clock);
        // The opened project goes first in the recent files as the run ends.
        // The preferences stay as the run found them: it changes none.
        RecentFileList recent(app.Profile());
        recent.Load();
        for (auto path = app.m_recentFiles.rbegin(); path != app.m_recentFiles.rend(); ++path)
            recent.Add(*path);
    }

    builder.AddLine("Result: " + std::to_string(app.m_exitCode));
    return app.m_exitCode;
}

} // namespace pm
