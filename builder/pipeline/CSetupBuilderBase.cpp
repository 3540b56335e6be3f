#include "builder/pipeline/CSetupBuilderBase.h"
#include "builder/BuildCodes.h"

#include "builder/compression/CSetupArchiveWriter.h"

#include "project/screens/screens/CPMRScreenBase.h"

#include "foundation/files/FileSystemInfo.h"
#include "foundation/files/PathFunctions.h"
#include "foundation/text/CrtNumbers.h"
#include "foundation/text/EnglishTime.h"
#include "platform/Archive.h"
#include "platform/PathReads.h"
#include "platform/HostFile.h"
#include "platform/MemoryFile.h"
#include "platform/PrivateFolder.h"
#include "platform/ReadWalk.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

using pm::systemTempFolder;

// Why no folder could be made in `base`: what stands there when it is no
// folder, else the error of the attempt.
std::string whyNoFolderIn(const std::string &base, int error)
{
    struct stat info{};
    if (const pm::Status looked = pm::lookAtFile(pm::HostPath::fromNative(base), info);
        !looked.ok())
        return looked.message();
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

// True when the folder `name` of `parent`, never reached through a link, is
// the very folder open on `fd`: a folder removed meanwhile, and one made
// again under its name, is another folder.
bool isHeldFolderAt(const pm::HeldFolder &parent, const std::string &name, int fd)
{
    struct stat held{};
    struct stat named{};
    return fd >= 0 && parent.isOpen() && !name.empty() && ::fstat(fd, &held) == 0 &&
           parent.stat(name, named).ok() && S_ISDIR(named.st_mode) &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Opens the folder `name` of `parent` for its lock (a link is never opened);
// -1 with errno set.
int openFolderIn(const pm::HeldFolder &parent, const std::string &name)
{
    int fd = -1;
    if (const pm::Status opened = parent.openFile(name, O_RDONLY | O_DIRECTORY, 0, fd);
        !opened.ok())
        errno = opened.code();
    return fd;
}

std::string pathIn(const std::string &base, const std::string &name)
{
    return (base.empty() || base.back() == '/' ? base : base + "/") + name;
}

// Makes the missing folders of `folder`, each this user's alone (0700), and
// each only once the folder it goes into is known to be one that no other
// user could rename it away from (nor anything in it): through that folder,
// held. False with why not.
bool makeUnsharedFolders(const std::string &folder, std::string &why)
{
    std::string existing = folder;
    std::vector<std::string> missing;
    for (struct stat info{};;) {
        // Another user's link on the way is looked at itself, as the folders
        // above it are: the chain below tells why nothing is made there.
        const pm::Status looked = pm::lookAtName(pm::HostPath::fromNative(existing), info);
        if (looked.ok())
            break;
        if (looked.code() != ENOENT && !pm::isRefusedLink(looked)) {
            why = existing + ": " + looked.message();
            return false;
        }
        const std::size_t slash = existing.rfind('/');
        if (slash == std::string::npos) {
            why = "\"" + folder + "\" is not a full folder path";
            return false;
        }
        if (slash + 1 < existing.size())
            missing.insert(missing.begin(), existing.substr(slash + 1));
        existing = slash == 0 ? "/" : existing.substr(0, slash);
    }
    const pm::FolderChain chain = pm::examineFolderChain(existing);
    if (chain.error != 0) {
        why = existing + ": " + pm::errorText(chain.error);
        return false;
    }
    if (!chain.shared.empty()) {
        why = "other users could rename it or what it holds (" + chain.shared + ")";
        return false;
    }
    pm::HeldFolder held;
    if (const pm::Status opened = pm::HeldFolder::open(pm::HostPath::fromNative(chain.resolved),
                                                       held);
        !opened.ok()) {
        why = opened.message();
        return false;
    }
    for (const std::string &name : missing) {
        if (name == "." || name == "..") {
            why = "\"" + folder + "\" is not a plain folder path";
            return false;
        }
        pm::HeldFolder next;
        if (const pm::Status made = held.child(name, next, true, 0700); !made.ok()) {
            why = made.message();
            return false;
        }
        held = std::move(next);
    }
    return true;
}

// Six letters and digits, as mkdtemp gives them.
std::string claimSuffix()
{
    return pm::randomNameSuffix().substr(0, 6);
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

void CSetupBuilderBase::WriteLine(std::string_view) {}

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

bool CSetupBuilderBase::CreateUniqueNumberedFolder(const pm::HeldFolder &base,
                                                   std::string_view stem, std::string &name)
{
    // The folder made decides whether a name is free: a test before it would
    // leave a window in which another process takes the name.
    for (unsigned n = 0; n < 1000000; ++n) {
        std::string candidate = std::string(stem) + "_" + std::to_string(n);
        const pm::Status made = base.makeFolder(candidate, 0700);
        if (made.ok()) {
            name = std::move(candidate);
            return true;
        }
        if (made.code() != EEXIST) {
            errno = made.code();
            return false;
        }
    }
    errno = EEXIST;
    return false;
}

std::string CSetupBuilderBase::CreateUniqueNumberedFolder(const std::string &base,
                                                          std::string_view stem)
{
    pm::HeldFolder held;
    std::string name;
    if (!pm::HeldFolder::open(pm::HostPath::fromNative(base), held).ok() ||
        !CreateUniqueNumberedFolder(held, stem, name))
        return {};
    return pathIn(base, name);
}

bool CSetupBuilderBase::ClaimNumberedFolder(const pm::HeldFolder &base, std::string_view stem,
                                            int &lock, std::string &name)
{
    lock = -1;
    // Made and locked under a name no build looks at, then given its number:
    // a folder with the number is always held by its build while it runs.
    // Until it is locked another build may take it for a killed build's and
    // remove it: the claim is the build's once the folder locked is the one
    // at its name. Everything goes through the folder `base` held.
    int fd = -1;
    std::string claim;
    for (int attempt = 0; fd < 0; ++attempt) {
        if (attempt == 100) {
            errno = EEXIST;
            return false;
        }
        claim = std::string(stem) + "_claim-" + claimSuffix();
        if (const pm::Status made = base.makeFolder(claim, 0700); !made.ok()) {
            if (made.code() == EEXIST)
                continue;
            errno = made.code();
            return false;
        }
        fd = openFolderIn(base, claim);
        if (fd < 0) {
            if (errno == ENOENT)
                continue;
            const int error = errno;
            (void)base.removeFolder(claim);
            errno = error;
            return false;
        }
        if (::flock(fd, LOCK_EX) != 0) {
            const int error = errno;
            ::close(fd);
            (void)base.removeFolder(claim);
            errno = error;
            return false;
        }
        if (!isHeldFolderAt(base, claim, fd)) {
            ::close(fd);
            fd = -1;
        }
    }
    for (unsigned n = 0; n < 1000000; ++n) {
        std::string candidate = std::string(stem) + "_" + std::to_string(n);
        const pm::Status renamed = base.rename(claim, candidate, true);
        if (renamed.ok()) {
            lock = fd;
            name = std::move(candidate);
            return true;
        }
        const int error = renamed.code();
        if (error == EEXIST)
            continue;
        ::close(fd);
        (void)base.removeFolder(claim);
        // A file system that cannot rename without replacing (a folder
        // cannot take a second name either).
        if (error != EINVAL && error != ENOSYS && error != EPERM) {
            errno = error;
            return false;
        }
        return MakeAndLockNumberedFolder(base, stem, lock, name);
    }
    ::close(fd);
    (void)base.removeFolder(claim);
    errno = EEXIST;
    return false;
}

std::string CSetupBuilderBase::ClaimNumberedFolder(const std::string &base, std::string_view stem,
                                                   int &lock)
{
    lock = -1;
    pm::HeldFolder held;
    std::string name;
    if (const pm::Status opened = pm::HeldFolder::open(pm::HostPath::fromNative(base), held);
        !opened.ok()) {
        errno = opened.code();
        return {};
    }
    if (!ClaimNumberedFolder(held, stem, lock, name))
        return {};
    return pathIn(base, name);
}

bool CSetupBuilderBase::MakeAndLockNumberedFolder(const pm::HeldFolder &base,
                                                  std::string_view stem, int &lock,
                                                  std::string &name)
{
    lock = -1;
    // A file system that cannot rename without replacing: the folder is made
    // under its number and locked right after. Until then another build may
    // take it for a stale one and remove it; the folder is the build's only
    // when the one locked is still the one at its name.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string made;
        if (!CreateUniqueNumberedFolder(base, stem, made))
            return false;
        const int fd = openFolderIn(base, made);
        if (fd < 0)
            continue;
        if (!lockFolder(fd)) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return false;
        }
        if (isHeldFolderAt(base, made, fd)) {
            lock = fd;
            name = std::move(made);
            return true;
        }
        ::close(fd);
    }
    errno = EEXIST;
    return false;
}

std::string CSetupBuilderBase::MakeAndLockNumberedFolder(const std::string &base,
                                                         std::string_view stem, int &lock)
{
    lock = -1;
    pm::HeldFolder held;
    std::string name;
    if (!pm::HeldFolder::open(pm::HostPath::fromNative(base), held).ok() ||
        !MakeAndLockNumberedFolder(held, stem, lock, name))
        return {};
    return pathIn(base, name);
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
    const pm::HeldFolder &base, const std::string &basePath, std::string_view stem,
    const std::string &keep, const std::function<void(const std::string &)> &whileLocked)
{
    std::vector<std::string> removed;
    std::vector<std::string> names;
    if (!base.list(names).ok())
        return removed;
    for (const std::string &name : names) {
        if (!IsBuildFolderName(name, stem))
            continue;
        const std::string path = pathIn(basePath, name);
        struct stat info{};
        // Only this user's own folders, never through a link.
        if (path == keep || !base.stat(name, info).ok() || !S_ISDIR(info.st_mode) ||
            info.st_uid != ::geteuid())
            continue;
        const int fd = openFolderIn(base, name);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (whileLocked)
                whileLocked(path);
            // The build that held the folder may have removed it since it was
            // opened, and a new build claimed its name: only the folder locked
            // here is stale. Being locked, it stays at its name until removed;
            // no link in it is followed.
            if (isHeldFolderAt(base, name, fd) && base.removeTree(name).ok())
                removed.push_back(path);
        }
        ::close(fd);
    }
    return removed;
}

std::vector<std::string> CSetupBuilderBase::RemoveUnheldFolders(
    const std::string &base, std::string_view stem, const std::string &keep,
    const std::function<void(const std::string &)> &whileLocked)
{
    pm::HeldFolder held;
    if (!pm::HeldFolder::open(pm::HostPath::fromNative(base), held).ok())
        return {};
    return RemoveUnheldFolders(held, base, stem, keep, whileLocked);
}

bool CSetupBuilderBase::MakeTempBuildFolder(std::string &failure)
{
    DeleteTempFolder();
    m_RemovedTempFolders.clear();
    m_TempFolderNotice.clear();
    // A host path, as the preferences hold it (by default TMPDIR's).
    std::string base = trimTrailingSeparators(m_Context.environment.tempFilesFolder);
    // The folders the build makes for its temporary files are its own, and
    // made only where no other user could rename them away.
    std::string notMade;
    const std::string preferred = base;
    if (!base.empty() && !pm::isFolder(base)) {
        if (std::string why; !makeUnsharedFolders(base, why))
            notMade = "Temporary folder not used: " + base + ": it is not made: " + why + ".";
    }
    if (!pm::isFolder(base))
        base = systemTempFolder();
    base = trimTrailingSeparators(base);
    // Tools run on the build's files by their paths: the build's folder
    // goes only where no other user can rename it away and put theirs in
    // its place. The system's folder that is the one not made (TMPDIR) is
    // told once.
    pm::HostPath unshared;
    std::string notice;
    const bool told = !notMade.empty() && base == preferred;
    if (const pm::Status chosen =
            pm::unsharedTemporaryFolder(pm::HostPath::fromNative(base), unshared, notice, told);
        !chosen.ok()) {
        failure = chosen.message();
        return false;
    }
    if (!notMade.empty())
        notice = notMade + " " +
                 (notice.empty() ? "Using " + unshared.native() + " instead." : notice);
    m_TempFolderNotice = notice;
    base = unshared.native();
    // What a killed build left (its folder, numbered or still waiting for its
    // number) goes first, so that a build alone takes the number a build
    // into a clean folder takes, and makes the same setup. The folder the
    // build's folder goes into is held, and everything in it is done
    // through it.
    std::string name;
    const auto claimIn = [this, &name](const std::string &in) {
        m_TempParent.close();
        if (const pm::Status held =
                pm::HeldFolder::open(pm::HostPath::fromNative(in), m_TempParent);
            !held.ok()) {
            errno = held.code();
            return false;
        }
        for (std::string &removed : RemoveUnheldFolders(m_TempParent, in, "_bw_pm_build", ""))
            m_RemovedTempFolders.push_back(std::move(removed));
        return ClaimNumberedFolder(m_TempParent, "_bw_pm_build", m_TempFolderLock, name);
    };
    bool claimed = claimIn(base);
    if (!claimed) {
        const int error = errno;
        pm::HostPath system;
        std::string systemNotice;
        if (pm::unsharedTemporaryFolder(pm::HostPath::fromNative(systemTempFolder()), system,
                                        systemNotice)
                .ok() &&
            system.native() != base) {
            base = system.native();
            if (!systemNotice.empty())
                m_TempFolderNotice += (m_TempFolderNotice.empty() ? "" : " ") + systemNotice;
            claimed = claimIn(base);
        } else {
            errno = error;
        }
    }
    // The steps reach the folder through the folder held, never again by
    // its path: the one at its name, which is the one locked.
    if (claimed) {
        if (const pm::Status held = m_TempParent.child(name, m_Context.tempHeld); !held.ok() ||
            !isHeldFolderAt(m_TempParent, name, m_TempFolderLock)) {
            errno = held.ok() ? ENOENT : held.code();
            claimed = false;
            if (m_TempFolderLock >= 0)
                ::close(m_TempFolderLock);
            m_TempFolderLock = -1;
            m_Context.tempHeld.close();
        }
    }
    if (!claimed) {
        failure = base + " (" + whyNoFolderIn(base, errno) + ")";
        m_TempParent.close();
        return false;
    }
    m_TempBuildName = name;
    m_TempBuildFolder = pathIn(base, name);
    return true;
}

void CSetupBuilderBase::DeleteTempFolder()
{
    m_Context.tempHeld.close();
    // Once the build's end removed its empty folder, the name may be another
    // build's: only the folder this build holds is removed, through the
    // folder that holds it; no link in it is followed.
    if (isHeldFolderAt(m_TempParent, m_TempBuildName, m_TempFolderLock))
        (void)m_TempParent.removeTree(m_TempBuildName);
    m_TempBuildFolder.clear();
    m_TempBuildName.clear();
    m_TempParent.close();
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
    // Where the setup was written: the folder held, links followed.
    const std::string folder = m_Context.outputs.outputFolder.empty()
                                   ? pm::ExpandedOutputFolder(m_Context)
                                   : m_Context.outputs.outputFolder;
    AddSummaryLine("Output folder: " + folder);
    AddSummaryLine("Setup files created:");
    const CBuildConfig *config = m_Context.config;
    for (const std::string &name : m_Context.outputs.createdFiles) {
        // The file the build wrote, in the output folder it holds; a build
        // whose own steps wrote none looks at the folder by its path.
        pm::FileStatus status;
        std::uint64_t size = 0;
        if (m_Context.writer == nullptr || !m_Context.writer->OutputFileSize(name, size))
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
    // The folders the build's reads walk to are kept while it runs, and each
    // link at a file's name is judged once: a tree of files costs a name
    // each, not the whole way from the root for every read.
    const pm::KeptReadFolders keptFolders;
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
        writer->DeleteArchive();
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
    // The folder goes when it is empty (files left in it go with the builder).
    m_Context.tempHeld.close();
    if (isHeldFolderAt(m_TempParent, m_TempBuildName, m_TempFolderLock))
        (void)m_TempParent.removeFolder(m_TempBuildName);
    m_Context.writer = nullptr;
    m_Context.tempFolder.clear();
    // A stop asked for belongs to this build; the next one starts afresh.
    m_StopRequested.store(false);
    return result;
}
