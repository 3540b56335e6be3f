// Preparing the archive: the writer's paths and lists, the file lists checked
// against the disk and put in install order, the external files' CRCs and
// the packages' sizes.

#include "builder/BuildSteps.h"
#include "builder/BuildCodes.h"

#include "builder/compression/CSetupArchiveWriter.h"
#include "builder/compression/SourceChange.h"
#include "builder/steps/CBuildTimeFolderRefExpander.h"
#include "foundation/files/CDirectoryManager.h"
#include "foundation/files/FileSystemInfo.h"
#include "platform/PathReads.h"
#include "platform/HostFile.h"
#include "platform/LinksLeadingOut.h"
#include "project/build/CBuildConfig.h"
#include "project/settings/CMainWindowSettings.h"

#include <algorithm>
#include <cerrno>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace codes = pm::build_codes;

namespace {

constexpr int NoObjectCode = codes::kInvalidInternalPointer;
constexpr int ArchiveMissingCode = codes::kArchiveFileMissing;
constexpr int ExternalMissingCode = codes::kExternalFileMissing;

// The runtime files of the directory manager.
enum RuntimeFile {
    EngineX86 = 23,
    EngineX64 = 24,
    LauncherX86 = 25,
    LauncherX64 = 26,
    LuaRuntimeX86 = 33,
    LuaRuntimeX64 = 34,
};

// A missing entry as the build names it: the file on this machine (a folder
// reference's folder with its masks), in the host's form; one on a Windows
// drive as the project wrote it.
std::string missingEntryName(const CSetupFileData &entry, const pm::HostPath &file)
{
    if (entry.m_FldRef == 0)
        return file.shown();
    std::string folder = file.shown();
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return folder + (file.isUnreachable() ? "\\" : "/") + entry.m_FileName;
}

// Why a file is missing, when there is more to say than that nothing is
// there: a link another user owns on its way (the look's own text names it),
// a link that leads nowhere (to nothing, round a loop, through a file), or a
// path that passes through what is no folder.
std::string missingReason(const pm::HostPath &file, const pm::Status &looked)
{
    if (looked.ok())
        return {};
    const int error = looked.code();
    if (looked.message() != pm::errorText(error))
        return " (" + looked.message() + ")";
    struct stat link{};
    if (pm::lookAtName(file, link).ok() && S_ISLNK(link.st_mode))
        return " (link leads nowhere: " + pm::errorText(error) + ")";
    return error == ENOENT ? std::string() : " (" + pm::errorText(error) + ")";
}

} // namespace

namespace pm {

int InitializeArchive(BuildContext &context, BuildReporter &reporter)
{
    CSetupArchiveWriter *writer = context.writer;
    const std::string &tempFolder = context.tempFolder;
    if (!writer)
        return NoObjectCode;
    reporter.AddLine("Initializing archive...");
    reporter.AddLine("> Using temporary build folder: " + tempFolder);
    const CBuildConfig *config = context.config;
    CProjectData &project = context.project.m_ProjectData;
    // Only a setup in one file can check its own archive.
    project.m_VerifyArchive = config && config->m_SegmentSizeMode != 0 ? 0 : 1;
    writer->SetTempFolder(tempFolder, context.tempHeld.isOpen() ? &context.tempHeld : nullptr);
    writer->SetArchivePath(writer->GetTempFolder() + "/BWDATA.ARC");
    writer->SetFileList(&context.project.m_ArchiveFiles);
    writer->SetDependencyList(&project.m_DependencyModules);
    const bool x64 = config && config->m_Platform == 1;
    writer->SetRuntimePaths(CDirectoryManager::GetFile(x64 ? LauncherX64 : LauncherX86),
                            CDirectoryManager::GetFile(x64 ? EngineX64 : EngineX86),
                            CDirectoryManager::GetFile(x64 ? LuaRuntimeX64 : LuaRuntimeX86));
    writer->SetConfigFilePath(writer->GetTempFolder() + "/BWDATA.DAT");
    writer->SetImageList(&context.outputs.convertedImages);
    writer->SetReporter(&reporter);
    std::string icon;
    if (const CMainWindowSettings &window = project.m_MainWindowSettings;
        window.m_UseCustomIcon && !window.m_CustomIcon.empty()) {
        // Another user's link on its way is told by the writer's read.
        const HostPath source = context.SourcePath(StoredPath(window.m_CustomIcon));
        struct stat info {};
        if (const pm::Status looked = pm::lookAtFile(source, info);
            (looked.ok() && S_ISREG(info.st_mode)) || pm::isRefusedLink(looked))
            icon = source.native();
    }
    writer->SetIconPath(icon);
    return 0;
}

HostPath EntryFile(const BuildContext &context, const CSetupFileData &entry, bool archive)
{
    if (entry.m_FldRef != 0)
        return context.SourcePath(StoredPath(entry.m_Source));
    // An archive file's full name is a host path since its constants were
    // expanded.
    if (archive)
        return HostPath::fromNative(entry.m_FullName);
    // An external file a folder reference found is read where the scan found
    // it; the project's own keep the project's form of their path (the setup
    // looks for them on the end user's machine).
    if (!entry.m_DataPath.empty())
        return HostPath::fromNative(entry.m_DataPath);
    return context.SourcePath(StoredPath(entry.m_FullName));
}

bool ReadFileVersionInfo(const BuildContext &context, CSetupFileData &entry,
                         const HostPath &file, bool *noLink, Status *looked)
{
    // The file is looked at as the build reads it: one reached through
    // another user's link is no file of the author's to give.
    struct stat st{};
    const Status found = lookAtFile(file, st, noLink);
    if (looked != nullptr)
        *looked = found;
    if (!found.ok())
        return false;
    if (context.environment.readFileVersionInfo)
        return context.environment.readFileVersionInfo(entry, file, &st);
    if (S_ISDIR(st.st_mode))
        return false;
    entry.m_Size = static_cast<std::uint64_t>(st.st_size);
    // Times as every scan of the program records them.
    entry.m_TmModify = ConvertFileTime(st.st_mtim);
    entry.m_WriteStamp = FileWriteStamp(st);
    entry.m_TmAccess = ConvertFileTime(st.st_atim);
    entry.m_TmCreate = entry.m_TmModify;
    return true;
}

int ExpandFolderReferences(BuildContext &context, BuildReporter &reporter)
{
    reporter.AddLine("Expanding folder references...");
    CBuildTimeFolderRefExpander expander;
    expander.SetOutputFolder(HostPath::fromNative(ExpandedOutputFolder(context)));
    expander.SetContext(&context);
    expander.SetUnreadFolderCode(ArchiveMissingCode);
    int result = expander.ExpandFolderReferences(&context.project.m_ArchiveFiles, &reporter);
    expander.SetUnreadFolderCode(ExternalMissingCode);
    expander.SetArchive(false);
    if (result == 0)
        result = expander.ExpandFolderReferences(&context.project.m_ExternalFiles, &reporter);
    if (result == 0)
        TellSharedDestinations(context, reporter);
    return result;
}

int VerifyFiles(BuildContext &context, BuildReporter &reporter, CSetupFileDataList &list,
                bool archive)
{
    reporter.AddLine(archive ? "Verifying archive files..." : "Verifying external files...");
    const int missingCode = archive ? ArchiveMissingCode : ExternalMissingCode;
    // A project may come with links in its folder (an archive keeps them):
    // a source below the folder reached through one that leads out of it is
    // taken, and told, once for each such link.
    LinksLeadingOut linksOut(context.environment.projectPath.folder());
    std::set<std::string> toldLinks;
    int result = 0;
    int missing = 0;
    for (const auto &entry : list) {
        const HostPath file = EntryFile(context, *entry, archive);
        // A way the look found without any link has none that leads out.
        bool noLink = false;
        // Why the look failed is told from that look: a name exchanged with a
        // link meanwhile may show a file again at a second look.
        Status looked;
        if (ReadFileVersionInfo(context, *entry, file, &noLink, &looked)) {
            entry->m_Missing = 0;
            if (entry->m_FldRef == 0 && !noLink)
                if (const auto out = linksOut.find(file);
                    out && toldLinks.insert(out->link).second)
                    reporter.Warning("Link leads outside the project's folder: " + out->link +
                                         " -> " + out->target,
                                     codes::kLinkLeadsOutside);
        } else {
            entry->m_Missing = 1;
            reporter.Error("File missing: " + missingEntryName(*entry, file) +
                               missingReason(file, looked),
                           missingCode);
            ++missing;
        }
        if (CancelCheck(reporter, result))
            break;
    }
    // Every missing file is listed before the build ends, also after a cancel.
    return missing > 0 ? missingCode : result;
}

int CalculateExternalFileCRCs(BuildContext &context, BuildReporter &reporter)
{
    CSetupFileDataList *list = &context.project.m_ExternalFiles;
    if (list->empty())
        return 0;
    reporter.AddLine("Calculating CRC values for external files...");
    CSetupArchiveWriter writer;
    // A large file's read looks at the build's stop.
    writer.SetReporter(&reporter);
    int result = 0;
    for (const auto &entry : *list) {
        if (!entry->m_NoCRC) {
            reporter.AddLine(entry->m_FullName);
            // A CRC of 0 would make the check fail on the end user's machine:
            // a file that cannot be read ends the build instead. So does one
            // whose size is no longer the one the setup records beside it.
            std::uint32_t crc = 0;
            std::uint64_t size = 0;
            std::string reason;
            std::int64_t written = 0;
            const int code = writer.MeasureFile(EntryFile(context, *entry, false).native(), crc,
                                                size, reason, &written);
            if (code == LzmaCancelled && CancelCheck(reporter, result))
                break;
            // The setup records the time of the file it measured beside
            // this CRC: a file written since at its size is not that file.
            const bool rewritten = code == LzmaNoError && size == entry->m_Size &&
                                   writtenSince(entry->m_WriteStamp, written, reason);
            if (code == LzmaNoError && size != entry->m_Size)
                reason = pm::sizeChangedText(entry->m_Size, size);
            else if (code == LzmaNoError && !rewritten)
                entry->m_CRC = crc;
            if (code != LzmaNoError || size != entry->m_Size || rewritten) {
                reporter.Error("Could not read file: " + EntryFile(context, *entry, false).shown() +
                                   (reason.empty() ? "" : " (" + reason + ")"),
                               ExternalMissingCode);
                return ExternalMissingCode;
            }
        }
        if (CancelCheck(reporter, result))
            break;
    }
    return result;
}

void InsertByInstallOrder(BuildReporter &reporter, CSetupFileDataList &list,
                          std::unique_ptr<CSetupFileData> entry)
{
    if (!entry)
        return;
    int result = 0;
    // From the tail: after the last entry whose order is not greater, so
    // equal orders keep their list order.
    for (std::size_t i = list.size(); i > 0; --i) {
        if (list[i - 1]->m_InstallOrder <= entry->m_InstallOrder) {
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(i), std::move(entry));
            return;
        }
        if (CancelCheck(reporter, result))
            break;
    }
    list.insert(list.begin(), std::move(entry));
}

int OrderFileList(BuildReporter &reporter, CSetupFileDataList &list)
{
    if (list.empty())
        return 0;
    reporter.AddLine("Ordering file list...");
    CSetupFileDataList ordered;
    int result = 0;
    for (auto &entry : list) {
        InsertByInstallOrder(reporter, ordered, std::move(entry));
        if (CancelCheck(reporter, result))
            break;
    }
    // After a cancel the list holds the entries ordered so far; the build
    // ends anyway.
    list = std::move(ordered);
    return result;
}

int ProcessWhileInstallingScreens(BuildContext &, BuildReporter &reporter)
{
    reporter.AddLine("Processing While Installing screens...");
    return 0;
}

int CalculatePackageSizes(BuildContext &context, BuildReporter &reporter)
{
    CPMRPackageList *packages = &context.project.m_Packages;
    if (packages->empty())
        return 0;
    reporter.AddLine("Calculating package sizes...");
    int result = 0;
    for (const auto &package : *packages) {
        std::int64_t size = std::int64_t(package->m_AddSpace) * 1024;
        for (CSetupFileDataList *list :
             {&context.project.m_ArchiveFiles, &context.project.m_ExternalFiles}) {
            for (const auto &entry : *list) {
                const auto &ids = entry->m_Packages;
                if (std::find(ids.begin(), ids.end(), package->m_ID) != ids.end())
                    size += static_cast<std::int64_t>(entry->m_Size);
                if (CancelCheck(reporter, result))
                    return result;
            }
        }
        package->m_Size = size;
        if (CancelCheck(reporter, result))
            return result;
    }
    return result;
}

int VerifyArchiveFiles(BuildContext &context, BuildReporter &reporter)
{
    return VerifyFiles(context, reporter, context.project.m_ArchiveFiles, true);
}

int VerifyExternalFiles(BuildContext &context, BuildReporter &reporter)
{
    return VerifyFiles(context, reporter, context.project.m_ExternalFiles, false);
}

int OrderArchiveFiles(BuildContext &context, BuildReporter &reporter)
{
    return OrderFileList(reporter, context.project.m_ArchiveFiles);
}

int OrderExternalFiles(BuildContext &context, BuildReporter &reporter)
{
    return OrderFileList(reporter, context.project.m_ExternalFiles);
}

int SetArchiveProgressRange(BuildContext &context, BuildReporter &reporter)
{
    reporter.SetProgressRange(static_cast<int>(2 * context.project.m_ArchiveFiles.size()));
    return 0;
}

int CompressArchiveFiles(BuildContext &context, BuildReporter &)
{
    if (context.writer == nullptr)
        return 0;
    if (context.config == nullptr)
        return NoObjectCode;
    return context.writer->CompressFiles(context.config->m_Compression);
}

} // namespace pm
