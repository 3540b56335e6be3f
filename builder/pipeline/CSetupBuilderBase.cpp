#include "builder/pipeline/CSetupBuilderBase.h"
#include "builder/BuildCodes.h"

#include "builder/compression/CSetupArchiveWriter.h"

#include "project/screens/screens/CPMRScreenBase.h"

#include "foundation/files/FileSystemInfo.h"
#include "foundation/files/PathFunctions.h"
#include "foundation/text/CrtNumbers.h"
#include "foundation/text/EnglishTime.h"
#include "platform/Archive.h"
#include "platform/HostFile.h"
#include "platform/MemoryFile.h"
#include "platform/PrivateFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <system_error>

namespace codes = pm::build_codes;

namespace {


std::string trimTrailingSeparators(std::string path)
{
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    return path;
}

// The writer's timeline, when the build records one.
pm::BuildTimeline *timelineOf(CSetupArchiveWriter *writer)
{
    return writer != nullptr ? writer->Timeline() : nullptr;
}

// The temporary folder and the check that a folder is the one held open
// are those of every folder the program makes there.
using pm::isFolderAt;
using pm::systemTempFolder;

bool folderExists(const std::string &path)
{
    struct stat info{};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Why no folder could be made in `base`: what stands there when it is no
// folder, else the error of the attempt.
std::string whyNoFolderIn(const std::string &base, int error)
{
    struct stat info{};
    if (::stat(base.c_str(), &info) != 0)
        return pm::errorText(errno);
    if (S_ISREG(info.st_mode))
        return "Not a folder: a file";
    if (!S_ISDIR(info.st_mode))
        return "Not a folder: " + pm::fileKindText(info.st_mode);
    return pm::errorText(error);
}

// Takes the lock that shows a build holding its folder. A file system
// without locks counts as held: the build still removes only its own folder.
bool lockFolder(int fd)
{
    if (::flock(fd, LOCK_EX) == 0)
        return true;
    return errno == ENOLCK || errno == EOPNOTSUPP;
}

} // namespace

CSetupBuilderBase::CSetupBuilderBase(bool reportStatus)
    : m_ReportStatus(reportStatus), m_Steps(pm::buildSteps())
{
    ClearBuildData();
}

void CSetupBuilderBase::SetInput(pm::BuildInput input)
{
    m_HasInput = true;
    m_ProjectImage = std::move(input.projectImage);
    m_InputConfiguration = std::move(input.configuration);
    static_cast<pm::BuildWorkspace &>(m_Context.environment) = std::move(input.workspace);
}

CSetupBuilderBase::~CSetupBuilderBase()
{
    DeleteTempFolder();
    ClearBuildData();
}

void CSetupBuilderBase::AddLine(std::string_view) {}

void CSetupBuilderBase::Warning(std::string_view text, int code)
{
    ++m_WarningCount;
    AddLine("Warning " + pm::formatInt(code) + ": " + std::string(text));
}

void CSetupBuilderBase::Error(std::string_view text, int code)
{
    ++m_ErrorCount;
    if (m_FirstErrorCode == 0)
        m_FirstErrorCode = code;
    AddLine("Error " + pm::formatInt(code) + ": " + std::string(text));
}

bool CSetupBuilderBase::IsCancelled()
{
    return false;
}

void CSetupBuilderBase::PumpMessages() {}

void CSetupBuilderBase::SetProgressRange(int) {}

void CSetupBuilderBase::StepProgress() {}

void CSetupBuilderBase::AddSummaryLine(std::string_view line)
{
    AddLine(line);
}

void CSetupBuilderBase::AddSegmentCreated(std::string_view fileName)
{
    AddLine("> Setup segment created: " + std::string(fileName));
    m_Context.outputs.createdFiles.emplace_back(fileName);
}

void CSetupBuilderBase::ClearBuildData()
{
    m_Context.Clear();
}

int CSetupBuilderBase::ErrorLinesResult() const
{
    if (m_ErrorCount == 0)
        return 0;
    return m_FirstErrorCode != 0 ? m_FirstErrorCode : 1;
}

std::string CSetupBuilderBase::CreateUniqueNumberedFolder(const std::string &base,
                                                          std::string_view stem)
{
    // mkdir itself decides whether a name is free: a test before it would
    // leave a window in which another process takes the name.
    for (unsigned n = 0; n < 1000000; ++n) {
        std::string candidate = base + "/" + std::string(stem) + "_" + std::to_string(n);
        if (::mkdir(candidate.c_str(), 0700) == 0)
            return candidate;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

std::string CSetupBuilderBase::ClaimNumberedFolder(const std::string &base, std::string_view stem,
                                                   int &lock)
{
    lock = -1;
    // Made and locked under a name no build looks at, then given its number:
    // a folder with the number is always held by its build while it runs.
    // Until it is locked another build may take it for a killed build's and
    // remove it: the claim is the build's once the folder locked is the one
    // at its name.
    int fd = -1;
    std::string claim;
    for (int attempt = 0; fd < 0; ++attempt) {
        if (attempt == 100) {
            errno = EEXIST;
            return {};
        }
        claim = base + "/" + std::string(stem) + "_claim-XXXXXX";
        if (::mkdtemp(claim.data()) == nullptr)
            return {};
        fd = ::open(claim.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT)
                continue;
            ::rmdir(claim.c_str());
            return {};
        }
        if (::flock(fd, LOCK_EX) != 0) {
            const int error = errno;
            ::close(fd);
            ::rmdir(claim.c_str());
            errno = error;
            return {};
        }
        if (!isFolderAt(fd, claim)) {
            ::close(fd);
            fd = -1;
        }
    }
    for (unsigned n = 0; n < 1000000; ++n) {
        std::string candidate = base + "/" + std::string(stem) + "_" + std::to_string(n);
        if (::renameat2(AT_FDCWD, claim.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) ==
            0) {
            lock = fd;
            return candidate;
        }
        const int error = errno;
        if (error == EEXIST)
            continue;
        ::close(fd);
        ::rmdir(claim.c_str());
        if (error != EINVAL && error != ENOSYS) {
            errno = error;
            return {};
        }
        return MakeAndLockNumberedFolder(base, stem, lock);
    }
    ::close(fd);
    ::rmdir(claim.c_str());
    return {};
}

std::string CSetupBuilderBase::MakeAndLockNumberedFolder(const std::string &base,
                                                         std::string_view stem, int &lock)
{
    lock = -1;
    // A file system that cannot rename without replacing: the folder is made
    // under its number and locked right after. Until then another build may
    // take it for a stale one and remove it; the folder is the build's only
    // when the one locked is still the one at its name.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string made = CreateUniqueNumberedFolder(base, stem);
        if (made.empty())
            return {};
        const int fd = ::open(made.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (!lockFolder(fd)) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return {};
        }
        if (isFolderAt(fd, made)) {
            lock = fd;
            return made;
        }
        ::close(fd);
    }
    errno = EEXIST;
    return {};
}

bool CSetupBuilderBase::IsBuildFolderName(std::string_view name, std::string_view stem)
{
    if (name.size() <= stem.size() + 1 || name.substr(0, stem.size()) != stem ||
        name[stem.size()] != '_')
        return false;
    const std::string_view rest = name.substr(stem.size() + 1);
    const auto digits = [](std::string_view text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // A folder given its number, or one still waiting for it under the
    // name mkdtemp made ("claim-" and six letters or digits).
    constexpr std::string_view claim = "claim-";
    if (rest.size() == claim.size() + 6 && rest.substr(0, claim.size()) == claim)
        return std::all_of(rest.begin() + claim.size(), rest.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        });
    return digits(rest);
}

std::vector<std::string> CSetupBuilderBase::RemoveUnheldFolders(
    const std::string &base, std::string_view stem, const std::string &keep,
    const std::function<void(const std::string &)> &whileLocked)
{
    std::vector<std::string> removed;
    DIR *dir = ::opendir(base.c_str());
    if (dir == nullptr)
        return removed;
    std::vector<std::string> candidates;
    while (const dirent *entry = ::readdir(dir)) {
        if (IsBuildFolderName(entry->d_name, stem))
            candidates.push_back(base + "/" + std::string(entry->d_name));
    }
    ::closedir(dir);
    std::sort(candidates.begin(), candidates.end());
    for (const std::string &path : candidates) {
        struct stat info{};
        // Only this user's own folders, never through a link.
        if (path == keep || ::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
            info.st_uid != ::geteuid())
            continue;
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (whileLocked)
                whileLocked(path);
            // The build that held the folder may have removed it since it was
            // opened, and a new build claimed its name: only the folder locked
            // here is stale. Being locked, it stays at its name until removed.
            std::error_code error;
            if (isFolderAt(fd, path)) {
                // remove_all removes a symbolic link itself, never what it points to.
                std::filesystem::remove_all(path, error);
                if (!error)
                    removed.push_back(path);
            }
        }
        ::close(fd);
    }
    return removed;
}

bool CSetupBuilderBase::MakeTempBuildFolder(std::string &failure)
{
    DeleteTempFolder();
    std::string base;
    // A host path, as the preferences hold it (by default TMPDIR's).
    base = m_Context.environment.tempFilesFolder;
    // The folders the build makes for its temporary files are its own.
    if (!base.empty())
        (void)pm::createFolderLevels(pm::HostPath::fromNative(base), 0700);
    if (!folderExists(base))
        base = systemTempFolder();
    base = trimTrailingSeparators(base);
    std::string &folder = m_TempBuildFolder;
    m_RemovedTempFolders.clear();
    m_TempFolderNotice.clear();
    // Tools run on the build's files by their paths: the build's folder
    // goes only where no other user can rename it away and put theirs in
    // its place.
    pm::HostPath unshared;
    if (const pm::Status chosen =
            pm::unsharedTemporaryFolder(pm::HostPath::fromNative(base), unshared,
                                        m_TempFolderNotice);
        !chosen.ok()) {
        failure = chosen.message();
        return false;
    }
    base = unshared.native();
    // What a killed build left (its folder, numbered or still waiting for its
    // number) goes first, so that a build alone takes the number a build
    // into a clean folder takes, and makes the same setup.
    const auto claimIn = [this, &folder](const std::string &in) {
        for (std::string &removed : RemoveUnheldFolders(in, "_bw_pm_build", ""))
            m_RemovedTempFolders.push_back(std::move(removed));
        folder = ClaimNumberedFolder(in, "_bw_pm_build", m_TempFolderLock);
    };
    claimIn(base);
    if (folder.empty()) {
        const int error = errno;
        pm::HostPath system;
        std::string notice;
        if (pm::unsharedTemporaryFolder(pm::HostPath::fromNative(systemTempFolder()), system,
                                        notice)
                .ok() &&
            system.native() != base) {
            base = system.native();
            if (!notice.empty())
                m_TempFolderNotice += (m_TempFolderNotice.empty() ? "" : " ") + notice;
            claimIn(base);
        } else {
            errno = error;
        }
    }
    if (folder.empty()) {
        failure = base + " (" + whyNoFolderIn(base, errno) + ")";
        return false;
    }
    return true;
}

void CSetupBuilderBase::DeleteTempFolder()
{
    // Once the build's end removed its empty folder, the name may be another
    // build's: only the folder this build holds is removed.
    if (!m_TempBuildFolder.empty() && isFolderAt(m_TempFolderLock, m_TempBuildFolder)) {
        // remove_all removes a symbolic link itself, never what it points to.
        std::error_code error;
        std::filesystem::remove_all(m_TempBuildFolder, error);
    }
    m_TempBuildFolder.clear();
    if (m_TempFolderLock >= 0)
        ::close(m_TempFolderLock);
    m_TempFolderLock = -1;
}

bool CSetupBuilderBase::LoadBuildCopy()
{
    if (!m_ProjectImage)
        return false;
    pm::MemoryFile image(*m_ProjectImage);
    m_Context.project.Clear();
    pm::Archive load(image, pm::Archive::Load);
    m_Context.project.Serialize(load);
    if (!load.ok())
        return false;
    // The copy's screens take the project's theme; the designer's stay as
    // they are.
    if (m_Context.environment.projectTheme && m_Context.environment.projectTheme->style) {
        const CStyleData &style = *m_Context.environment.projectTheme->style;
        m_Context.project.ForEachScreen([&style](CPMRScreenBase &screen) {
            if (screen.GetOverrideProjTheme() == 0)
                screen.SetStyle(style);
        });
    }
    return true;
}

std::string CSetupBuilderBase::FormatFileSizeLine(std::string_view name, std::uint64_t size)
{
    const std::string bytes = std::to_string(size);
    if (size < 1024)
        return "> " + std::string(name) + "  - " + bytes + " bytes";
    if (size < 1048576)
        return "> " + std::string(name) + " - " + std::to_string(size / 1024) + " KB (" + bytes +
               " bytes)";
    char megabytes[64];
    std::snprintf(megabytes, sizeof megabytes, "%2.2f", static_cast<double>(size) / 1048576.0);
    return "> " + std::string(name) + " - " + megabytes + " MB (" + bytes + " bytes)";
}

std::string CSetupBuilderBase::FormatTimeSpan(std::int64_t seconds)
{
    if (seconds < 0)
        seconds = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>((seconds % 86400) / 3600),
                  static_cast<int>((seconds % 3600) / 60), static_cast<int>(seconds % 60));
    return text;
}

void CSetupBuilderBase::WriteSummary(std::int64_t elapsedSeconds)
{
    AddSummaryLine("\r\nBuild Summary:");
    const std::string folder = pm::ExpandedOutputFolder(m_Context);
    AddSummaryLine("Output folder: " + folder);
    AddSummaryLine("Setup files created:");
    const CBuildConfig *config = m_Context.config;
    for (const std::string &name : m_Context.outputs.createdFiles) {
        pm::FileStatus status;
        std::uint64_t size = 0;
        if (GetFileStatus(folder + "/" + name, status))
            size = status.size;
        AddSummaryLine(FormatFileSizeLine(name, size));
        if (size > 2147483648ULL && config != nullptr &&
            config->m_SegmentSizeMode == 0)
            Warning("Your setup is over 2GB in size. For maximum compatibility  it is highly "
                    "recommended that you split your executable up into 2GB segments.",
                    codes::kSetupOver2GB);
    }
    AddSummaryLine("Total build time: " + FormatTimeSpan(elapsedSeconds));
}

int CSetupBuilderBase::RunSteps()
{
    for (const pm::BuildStep &step : m_Steps) {
        m_CurrentStep = step.name;
        const pm::TimelinePhase phase(step.timed ? timelineOf(m_Context.writer) : nullptr,
                                      step.name);
        if (const int result = step.run(m_Context, *this); result != 0)
            return result;
    }
    m_CurrentStep = nullptr;
    return 0;
}

int CSetupBuilderBase::Build(CPMR7BuildSettings *settings)
{
    // The build works on copies: the chosen configuration and, once the
    // screens have their theme, the project are never written by it.
    m_CurrentStep = nullptr;
    if (m_HasInput)
        m_Context.UseConfiguration(m_InputConfiguration.get());
    else
        m_Context.UseConfiguration(settings != nullptr ? settings->m_pBuildConfig : nullptr);
    // The project's folder is a host path: a "\\" in its name is no separator
    // of the paths "#PROJECTFILEDIR#" begins.
    m_Context.sourcePaths = pm::buildSourcePaths(m_Context.environment);
    m_WarningCount = 0;
    m_ErrorCount = 0;
    m_FirstErrorCode = 0;
    int result = 0;
    const std::int64_t startTime = m_Context.environment.clock->now();
    const pm::Clock &stopwatch = m_Context.environment.elapsedClock != nullptr
                                     ? *m_Context.environment.elapsedClock
                                     : *m_Context.environment.clock;
    const std::int64_t started = stopwatch.now();
    // One writer per build; it lives until the build's files are cleaned up.
    auto writer = std::make_unique<CSetupArchiveWriter>();
    m_Context.writer = writer.get();

    // Any failure or cancel ends the block; the clean-up follows it.
    do {
        if (std::string failure; !MakeTempBuildFolder(failure)) {
            result = codes::kTempBuildFolderFailed;
            Error("Failed to create the temporary build folder in " + failure, result);
            break;
        }
        m_Context.tempFolder = m_TempBuildFolder;
        AddLine("Starting build...");
        AddLine(pm::formatEnglishTime(pm::toLocalTime(startTime), "%d-%b-%y  %I:%M:%S %p"));
        const std::string &projectPath = m_Context.environment.projectPath.native();
        AddLine("Project file: " + (projectPath.empty() ? std::string("Unsaved Document")
                                                        : projectPath));
        if (!m_TempFolderNotice.empty())
            AddLine("> " + m_TempFolderNotice);
        for (const std::string &folder : m_RemovedTempFolders)
            AddLine("> Removed the temporary folder of an unfinished build: " + folder);
        AddLine("");
        if (pm::CancelCheck(*this, result))
            break;

        // The copy's screens take the project's theme as it is loaded.
        AddLine("Updating screen themes");
        AddLine("");
        if (pm::CancelCheck(*this, result))
            break;

        AddLine("Creating build copy of data");
        if (pm::CancelCheck(*this, result))
            break;
        bool loaded = false;
        {
            const pm::TimelinePhase copying(timelineOf(m_Context.writer), "load the build copy");
            loaded = LoadBuildCopy();
        }
        if (!loaded) {
            result = codes::kInvalidInternalPointer;
            Error("Error invalide internal pointer", result);
            break;
        }
        if (pm::CancelCheck(*this, result))
            break;

        // Every step in its fixed order; the first that answers non-zero
        // ends the build.
        result = RunSteps();
    } while (false);

    {
        const pm::TimelinePhase cleanUp(writer->Timeline(), "delete the temporary files");
        if (result != 0)
            writer->DiscardOutput();
        writer->DeleteTempFiles();
        if (!writer->GetArchivePath().empty())
            std::remove(writer->GetArchivePath().c_str());
    }

    // A step that wrote an error line but answered 0 still fails the build.
    if (result == 0)
        result = ErrorLinesResult();
    if (result == 0)
        WriteSummary(stopwatch.now() - started);

    AddLine("");
    ClearBuildData();
    const char *outcome = result == 0 ? "Build completed successfully" : "Build failed";
    AddLine(std::string(outcome) + " - " + pm::formatInt(m_ErrorCount) + " Error(s), " +
            pm::formatInt(m_WarningCount) + " Warning(s)");
    if (isFolderAt(m_TempFolderLock, m_TempBuildFolder))
        ::rmdir(m_TempBuildFolder.c_str());
    m_Context.writer = nullptr;
    m_Context.tempFolder.clear();
    // A stop asked for belongs to this build; the next one starts afresh.
    m_StopRequested.store(false);
    return result;
}
