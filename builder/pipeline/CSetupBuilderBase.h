#pragma once

#include "builder/BuildContext.h"
#include "builder/BuildReporter.h"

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

class CActionPluginInfo;
class CBuildConfig;
class CCompressionType;
class CDirectoryManager;
class CPMRScreenBase;
class CSetupArchiveWriter;
class CMainWindowSettings;
class CSessionVariableManager;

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
// Build runs the steps in a fixed order on a private copy of the project; the
// first step that answers non-zero ends the build. Result codes: 0 built,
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
    // The named step that ended the last build with a non-zero answer, among
    // those from the configuration to the setup's languages; null when none did.
    const char *FailedStep() const { return m_CurrentStep; }

    // What the build reports (pm::BuildReporter).
    void AddLine(std::string_view line) override;
    void Warning(std::string_view text, int code) override;
    void Error(std::string_view text, int code) override;
    bool IsCancelled() override;
    void PumpMessages() override;
    void SetProgressRange(int steps) override;
    void StepProgress() override;
    void AddSummaryLine(std::string_view line) override;
    void AddSegmentCreated(std::string_view fileName) override;
    virtual void ClearBuildData();

    // The steps, in the order Build calls them.
    virtual int ReadUnattendedConstantsFile();
    virtual int LocateBuildConfiguration();
    virtual int ExpandDesignTimeConstants(CBuildConfig *config);
    virtual int ExcludeFilesNotInBuildConfig();
    virtual int ExcludeDependencyModulesNotInBuildConfig();
    virtual int PreBuildChecks();
    virtual int VerifyFiles(CSetupFileDataList &files, bool archive);
    virtual int OrderFileList(CSetupFileDataList &files);
    virtual int ExpandFolderReferences();
    virtual int CalculatePackageSizes();
    virtual int CalculateExternalFileCRCs();
    virtual int ExcludeGlobalScriptsNotInBuildConfig();
    virtual int IncludeGlobalScriptFiles();
    virtual int InitializeArchive(CSetupArchiveWriter *writer, const std::string &tempFolder);
    virtual int GatherPrimerFiles(CSetupArchiveWriter *writer);
    virtual int IncludeActionPlugins(CSetupArchiveWriter *writer);
    virtual int CollectFonts();
    virtual int BuildImageFiles(const std::string &tempFolder);
    // The images of one screen list into the image list; raises the largest
    // width and height to the largest screen met. 1010 for a null list.
    virtual int CollectImages(CPMRScreenList *screens, std::string_view label, int &largestWidth,
                              int &largestHeight);
    virtual int ProcessLanguageModules(const std::string &tempFolder);
    virtual int ProcessWhileInstallingScreens(CDuringInstallingScreenData &data);
    virtual int CreateSetupConfigFile(const std::string &path);
    virtual int GenerateSetupExecutable(CSetupArchiveWriter *writer, std::uint64_t minimumSegment);
    virtual int AddPluginSupportFiles(const std::string &pluginPath,
                                      const std::string &pluginsFolder,
                                      std::vector<std::string> &headerFiles);
    virtual int MergeRuntimeModules(const std::string &runtimeModulePath);
    virtual int CheckScriptSyntax(std::string_view script, std::string_view chunkName);

    // What the build asks of the archive writer. Each answers 0 when done.
    virtual int CompressArchiveFiles(CSetupArchiveWriter *writer, const CCompressionType &settings);
    virtual int CreateArchive(CSetupArchiveWriter *writer);
    virtual int WriteArchiveHeader(CSetupArchiveWriter *writer);
    // The setup-size field and the signature of the finished setup.
    virtual int SignSetup(CSetupArchiveWriter *writer);
    // Puts the setup files in place once the build succeeded; then deletes the
    // old segments. 0 or 3020.
    virtual int CommitSetupFiles(CSetupArchiveWriter *writer);
    // Deletes the setup files of a build that failed; the earlier setup stays.
    virtual void DiscardSetupFiles(CSetupArchiveWriter *writer);
    // Bytes per output file for a segment choice (0: one file); a custom size
    // beyond 64 bits stops at the largest value.
    static std::uint64_t SegmentSizeBytes(std::int32_t mode, std::uint64_t customSize,
                                          std::int32_t customUnit);
    // What waits between attempts at the setup-size field (milliseconds);
    // the thread sleeps when none is set.
    void SetRetryWait(std::function<void(int)> wait) { m_RetryWait = std::move(wait); }
    virtual void DeleteArchiveTempFiles(CSetupArchiveWriter *writer);
    // The temporary archive's path; empty while there is no writer.
    virtual std::string GetArchivePath(CSetupArchiveWriter *writer);
    virtual std::string GetSetupConfigFilePath(CSetupArchiveWriter *writer);
    // Hands the header-file list to the writer's primer list.
    virtual void SetWriterPrimerList(CSetupArchiveWriter *writer,
                                     const std::vector<std::string> *list);

    // What the steps work on: the build copy, the configuration, what the
    // build takes from the designer and what it makes. Build fills it; a
    // caller may fill it to run single steps.
    pm::BuildContext &Context() { return m_Context; }
    const pm::BuildContext &Context() const { return m_Context; }
    // Puts the entry after the last one whose install order is not greater.
    void InsertByInstallOrder(CSetupFileDataList &list, std::unique_ptr<CSetupFileData> entry);
    // Refreshes an entry from its source file with the reader of the build's
    // input (size and times only without one); false when the file does not
    // exist.
    virtual bool ReadFileVersionInfo(CSetupFileData &entry);

    // The plugin installed with the designer under that relative path; null
    // when there is none.
    virtual const CActionPluginInfo *FindInstalledPlugin(const std::string &relativePath) const;

    // True when the list already holds the entry's file: full names expanded
    // with the configuration's constants, letter case ignored.
    bool IsFileInList(const CSetupFileDataList &list, const CSetupFileData &entry);

    // Reads the library's compile error: the line number that follows the
    // chunk's "]" (the last "]" before ":<digits>:", so a name holding "]"
    // still gives its line), the detail after it, and that line of the script
    // without its leading blanks.
    static void ParseLuaError(std::string_view message, std::string_view script, int &line,
                              std::string &detail, std::string &sourceLine);

    // Adds the files that scrolling-text controls load as primer files, with
    // `neededByUninstall` for each.
    void AddScrollingTextPrimerFiles(CPMRScreenBase *screen, int neededByUninstall);
    // The primer files of the configuration into the header-file list; the
    // part of GatherPrimerFiles that needs no writer.
    int CollectPrimerFiles();

    std::string GetLogText() const { return m_LogText; }
    int GetErrorCount() const { return m_ErrorCount; }
    int GetWarningCount() const { return m_WarningCount; }
    bool GetReportStatus() const override { return m_ReportStatus; }
    const std::vector<std::string> &GetCreatedFiles() const
    {
        return m_Context.outputs.createdFiles;
    }
    const std::string &GetTempBuildFolder() const { return m_TempBuildFolder; }

    // "%s/%s_%d" for n = 0, 1, ... : the first folder that mkdir could make
    // (mode 0700). Empty when a failure other than "exists" stops it.
    static std::string CreateUniqueNumberedFolder(const std::string &base, std::string_view stem);
    // As CreateUniqueNumberedFolder, but the folder is locked (flock, on the
    // descriptor `lock` receives) before it has its name, so that no other
    // build ever sees it unlocked.
    static std::string ClaimNumberedFolder(const std::string &base, std::string_view stem,
                                           int &lock);
    // Removes the "<stem>_<n>" folders of `base` that this user's builds left
    // behind: those no running build holds locked. Gives their paths.
    static std::vector<std::string> RemoveUnheldFolders(const std::string &base,
                                                        std::string_view stem,
                                                        const std::string &keep);
    // "> %s  - %u bytes", "> %s - %u KB (%u bytes)" or "> %s - %2.2f MB (%u bytes)".
    static std::string FormatFileSizeLine(std::string_view name, std::uint64_t size);
    // A time span as "%H:%M:%S", hours within a day.
    static std::string FormatTimeSpan(std::int64_t seconds);

protected:
    bool CancelCheck(int &result);
    // True once the Stop Build command asked the build to end.
    bool StopRequested() const { return m_StopRequested.load(); }
    std::string ExpandedOutputFolder() const;
    CBuildConfig *Config() const { return m_Context.config; }
    bool IsInConfig(const std::vector<std::string> &configs) const;
    std::string DataFilePath(int index) const;
    // The build's design-time constants, of `config` and the built-in ones.
    void FillBuildConstants(const CBuildConfig *config);

    pm::BuildContext m_Context;
    CBuiltInConstExpander m_DesignTimeConstants;

    int m_WarningCount = 0;
    int m_ErrorCount = 0;
    std::string m_TempBuildFolder;
    // The lock that shows the temporary build folder's build running; -1
    // without one.
    int m_TempFolderLock = -1;
    // Folders of builds that ended without cleaning up, removed by this one.
    std::vector<std::string> m_RemovedTempFolders;
    bool m_ReportStatus = false;
    std::string m_LogText;
    std::int32_t m_CollectedLines = 0;

    // The project's image and the configuration of the input; without an
    // input the build has no project and uses the settings' configuration.
    std::optional<std::string> m_ProjectImage;
    std::unique_ptr<CBuildConfig> m_InputConfiguration;
    bool m_HasInput = false;
    std::atomic<bool> m_StopRequested{false};
    // The build's archive writer, made by Build for one build.
    CSetupArchiveWriter *m_Writer = nullptr;
    std::function<void(int)> m_RetryWait;
    // The code of the first error line of this build: a build that wrote an
    // error never reports success.
    int m_FirstErrorCode = 0;

private:
    // One step of the build's fixed order, with the name it is known by.
    struct NamedStep
    {
        const char *name;
        std::function<int()> run;
    };
    // Runs the steps in order up to the first that answers non-zero.
    int RunSteps(std::span<const NamedStep> steps);
    const char *m_CurrentStep = nullptr;

    bool MakeTempBuildFolder();
    void DeleteTempFolder();
    bool LoadBuildCopy();
    int RunBuildProgram(bool before);
    void WriteSummary(std::int64_t startTime);
};
