#pragma once

#include "builder/BuildContext.h"
#include "builder/BuildReporter.h"
#include "builder/BuildSteps.h"

#include "platform/Clock.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CBuildConfig;
class CDirectoryManager;

// What the caller hands to a build: the chosen configuration (not owned).
struct CPMR7BuildSettings
{
    CBuildConfig *m_pBuildConfig = nullptr;
};

// Turns the open project into a setup executable. The steps, the archive
// writer and the tools it runs report through the build's pm::BuildReporter,
// which the builder is; the variants send the lines to the Output pane, to
// standard output and a log file, or to the publish wizard. Every sink of the
// base does nothing but count and format.
//
// Build runs the steps of pm::buildSteps(), in their fixed order, on a private
// copy of the project (the context, pm::BuildContext, holds it with the
// archive writer and the temporary folder the builder made for the build);
// the first step that answers non-zero ends the build. Result codes: 0 built,
// 1000 cancelled, 1xxx internal and input, 2xxx project content, 3xxx output,
// archive and script, 4xxx stamping, compressing and signing tools, 7xxx
// warnings (builder/BuildCodes.h names each one with its text).
class CSetupBuilderBase : public pm::BuildReporter
{
public:
    explicit CSetupBuilderBase(bool reportStatus = false);
    virtual ~CSetupBuilderBase();
    CSetupBuilderBase(const CSetupBuilderBase &) = delete;
    CSetupBuilderBase &operator=(const CSetupBuilderBase &) = delete;

    // What the next builds read: the project's image, the chosen
    // configuration's copy and the workspace's values. Build loads its copy
    // from it when it starts and reads nothing of the designer. Single steps
    // run before a build see the workspace's values at once.
    void SetInput(pm::BuildInput input);
    // Asks the build to end as cancelled (the Stop Build command): the one
    // running, or the next to run; the flag is the builder's own and is
    // cleared as a build ends.
    void RequestStop() { m_StopRequested.store(true); }
    // The clock of the time lines.
    void SetClock(const pm::Clock &clock) { m_Context.environment.clock = &clock; }
    // The clock the total build time is measured with (by default the one above).
    void SetElapsedClock(const pm::Clock &clock) { m_Context.environment.elapsedClock = &clock; }
    // No file time the setup records is later than this (a reproducible
    // build's SOURCE_DATE_EPOCH); none: the times as the files have them.
    void SetLatestFileTime(std::optional<std::int64_t> seconds)
    {
        m_Context.environment.latestFileTime = seconds;
    }
    // The program's folders (data files); the one in use when none is set.
    void SetFolders(const CDirectoryManager &folders) { m_Context.environment.folders = &folders; }

    // 0 when the setup was built, else the first non-zero result code.
    int Build(CPMR7BuildSettings *settings);
    // The named step that ended the last build with a non-zero answer; null
    // when none did.
    const char *FailedStep() const { return m_CurrentStep; }

    // What the build reports (pm::BuildReporter).
    void Warning(std::string_view text, int code) override;
    void Error(std::string_view text, int code) override;
    bool IsCancelled() override;
    void PumpMessages() override;
    void SetProgressRange(int steps) override;
    void StepProgress() override;
    void AddSummaryLine(std::string_view line) override;
    void AddSegmentCreated(std::string_view fileName) override;
    virtual void ClearBuildData();
    // 0 while this build wrote no error line, else the first one's code (1
    // when it was 0).
    int ErrorLinesResult() const override;

    // The steps Build runs, in order: pm::buildSteps() unless a test hands
    // in its own (the span must outlive the builds).
    void SetSteps(std::span<const pm::BuildStep> steps) { m_Steps = steps; }
    // While a step runs, its name.
    const char *RunningStep() const { return m_CurrentStep; }
    // What waits between attempts at the setup-size field (milliseconds);
    // the thread sleeps when none is set.
    void SetRetryWait(std::function<void(int)> wait)
    {
        m_Context.environment.retryWait = std::move(wait);
    }

    // What the steps work on: the build copy, the configuration, what the
    // build takes from the designer and what it makes. Build fills it; a
    // caller may fill it to run single steps.
    pm::BuildContext &Context() { return m_Context; }
    const pm::BuildContext &Context() const { return m_Context; }

    std::string GetLogText() const { return m_LogText; }
    int GetErrorCount() const { return m_ErrorCount; }
    int GetWarningCount() const { return m_WarningCount; }
    bool GetReportStatus() const override { return m_ReportStatus; }
    const std::vector<std::string> &GetCreatedFiles() const
    {
        return m_Context.outputs.createdFiles;
    }
    const std::string &GetTempBuildFolder() const { return m_TempBuildFolder; }

    // "%s_%d" for n = 0, 1, ... : the first folder of `base` that could be
    // made there (mode 0700), through `base` held; its name in `name`. False
    // with errno set when a failure other than "exists" stops it.
    static bool CreateUniqueNumberedFolder(const pm::HeldFolder &base, std::string_view stem,
                                           std::string &name);
    // As above with the folder's path ("%s/%s_%d"), `base` walked first;
    // empty when it fails.
    static std::string CreateUniqueNumberedFolder(const std::string &base, std::string_view stem);
    // As CreateUniqueNumberedFolder, but the folder is locked (flock, on the
    // descriptor `lock` receives) before it has its name, so that no other
    // build ever sees it unlocked.
    static bool ClaimNumberedFolder(const pm::HeldFolder &base, std::string_view stem, int &lock,
                                    std::string &name);
    static std::string ClaimNumberedFolder(const std::string &base, std::string_view stem,
                                           int &lock);
    // As ClaimNumberedFolder on a file system that cannot rename without
    // replacing: the folder is made under its number, then locked, and is the
    // build's once the folder locked is the one at its name.
    static bool MakeAndLockNumberedFolder(const pm::HeldFolder &base, std::string_view stem,
                                          int &lock, std::string &name);
    static std::string MakeAndLockNumberedFolder(const std::string &base, std::string_view stem,
                                                 int &lock);
    // Whether a name is one a build gives its folder: "<stem>_<n>", or
    // "<stem>_claim-XXXXXX" while it waits for its number.
    static bool IsBuildFolderName(std::string_view name, std::string_view stem);
    // Removes the build folders of `base` (IsBuildFolderName) that this
    // user's builds left behind: those no running build holds locked, each
    // only while the folder at its name is the one locked, through `base`
    // held (`basePath` names it). Gives their paths. `whileLocked` is called
    // with each folder's path once its lock is taken (a test replaces the
    // folder there).
    static std::vector<std::string> RemoveUnheldFolders(
        const pm::HeldFolder &base, const std::string &basePath, std::string_view stem,
        const std::string &keep, const std::function<void(const std::string &)> &whileLocked = {});
    // As above, `base` walked from its first name.
    static std::vector<std::string> RemoveUnheldFolders(
        const std::string &base, std::string_view stem, const std::string &keep,
        const std::function<void(const std::string &)> &whileLocked = {});
    // "> %s  - %u bytes", "> %s - %u KB (%u bytes)" or "> %s - %2.2f MB (%u bytes)".
    static std::string FormatFileSizeLine(std::string_view name, std::uint64_t size);
    // A time span as "%H:%M:%S", hours within a day.
    static std::string FormatTimeSpan(std::int64_t seconds);

protected:
    // Collects nothing; the variants put the line where they show it.
    void WriteLine(std::string_view line) override;
    // True once the Stop Build command asked the build to end.
    bool StopRequested() const { return m_StopRequested.load(); }

    pm::BuildContext m_Context;

    int m_WarningCount = 0;
    int m_ErrorCount = 0;
    // The temporary folder the builder made for its build, and the lock that
    // shows the build running; -1 without one.
    std::string m_TempBuildFolder;
    int m_TempFolderLock = -1;
    // The folder it lies in, held, and its name there: it is made, renamed
    // and removed through that folder.
    pm::HeldFolder m_TempParent;
    std::string m_TempBuildName;
    // Folders of builds that ended without cleaning up, removed by this one.
    std::vector<std::string> m_RemovedTempFolders;
    // Why the temporary-files folder was not used, and which one is; empty
    // when it was.
    std::string m_TempFolderNotice;
    bool m_ReportStatus = false;
    std::string m_LogText;
    std::int32_t m_CollectedLines = 0;

    // The project's image and the configuration of the input; without an
    // input the build has no project and uses the settings' configuration.
    std::optional<std::string> m_ProjectImage;
    std::unique_ptr<CBuildConfig> m_InputConfiguration;
    bool m_HasInput = false;
    std::atomic<bool> m_StopRequested{false};
    // The code of the first error line of this build: a build that wrote an
    // error never reports success.
    int m_FirstErrorCode = 0;

private:
    // Runs the steps in order up to the first that answers non-zero.
    int RunSteps();
    std::span<const pm::BuildStep> m_Steps;
    const char *m_CurrentStep = nullptr;

    // False with `failure` naming the folder it was to be made in and why not.
    bool MakeTempBuildFolder(std::string &failure);
    void DeleteTempFolder();
    bool LoadBuildCopy();
    void WriteSummary(std::int64_t elapsedSeconds);
};
