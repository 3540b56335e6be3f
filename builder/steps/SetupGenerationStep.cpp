// The last steps of a build: the temporary archive's header part, the output
// folder and its free space, the segment size, the output files, the
// setup-size field and the signature.

#include "builder/compression/CSetupArchiveWriter.h"
#include "builder/BuildCodes.h"
#include "builder/executable/CodeSigning.h"
#include "builder/BuildSteps.h"
#include "builder/executable/CSetupBuilderReceiver.h"

#include "foundation/files/CDirectoryManager.h"
#include "foundation/files/FileSystemInfo.h"
#include "foundation/files/PathFunctions.h"
#include "foundation/system/SystemFunctions.h"
#include "foundation/text/NumberTextHelpers.h"
#include "platform/HostFile.h"
#include "platform/LinksLeadingOut.h"
#include "project/build/CBuildConfig.h"

#include <chrono>
#include <cstdio>
#include <limits>
#include <sys/stat.h>
#include <thread>

namespace codes = pm::build_codes;

namespace {

// The output folder walked from its first name and held, its missing
// levels made on the way through the folder above each; a link another user
// owns anywhere on the way is refused, naming it and where it leads. A
// Windows network path, or any path that is no full host path, names no
// folder here and is never made relative to the working folder.
pm::Status holdOutputFolder(const std::string &folder, pm::HeldFolder &held)
{
    if (folder.starts_with("\\\\") || folder.starts_with("//") || !folder.starts_with("/"))
        return pm::Status::failure("\"" + folder + "\" is not a full folder path.", EINVAL);
    return pm::HeldFolder::make(pm::HostPath::fromNative(folder), 0777, held);
}

constexpr int CancelledCode = codes::kBuildCancelled;
constexpr int CreateFolderCode = codes::kOutputFolderCreateFailed;
constexpr int FreeSpaceUnknownCode = codes::kFreeSpaceUnknown;
constexpr int NoFreeSpaceCode = codes::kNotEnoughFreeSpace;
constexpr int SetupSizeCode = codes::kSetupSizeWriteFailed;
constexpr int SegmentRaisedWarning = codes::kSegmentSizeIncreased;
constexpr int SetupSizeRetryWarning = codes::kSetupSizeWriteRetry;
constexpr int SetupSizeAttempts = 3;

std::uint64_t saturatingProduct(std::uint64_t value, std::uint64_t unit)
{
    if (unit != 0 && value > std::numeric_limits<std::uint64_t>::max() / unit)
        return std::numeric_limits<std::uint64_t>::max();
    return value * unit;
}

std::uint64_t fileSizeOrZero(const std::string &path)
{
    struct stat info{};
    return pm::lookAtFile(pm::HostPath::fromNative(path), info).ok()
               ? static_cast<std::uint64_t>(info.st_size)
               : 0;
}

} // namespace

namespace pm {

std::uint64_t SegmentSizeBytes(std::int32_t mode, std::uint64_t customSize,
                               std::int32_t customUnit)
{
    switch (mode) {
    case 1:
        return 1457644;
    case 2:
        return 681574400;
    case 3:
        return 737148928;
    case 4:
        return 2000000000;
    case 5:
        return saturatingProduct(customSize, customUnit == 1   ? 1024
                                             : customUnit == 2 ? 1048576
                                                               : 1);
    default:
        return 0;
    }
}

int CreateArchive(BuildContext &context, BuildReporter &reporter)
{
    reporter.AddLine("Initializing archive file...");
    CSetupArchiveWriter *writer = context.writer;
    if (writer == nullptr || writer->CreateArchive() == 0)
        return 0;
    reporter.Error("Failed to open setup archive for writing: " + writer->GetArchivePath(),
                   codes::kArchiveOpenFailed);
    return codes::kArchiveOpenFailed;
}

int WriteArchiveHeader(BuildContext &context, BuildReporter &reporter)
{
    reporter.AddLine("Creating archive header...");
    CSetupArchiveWriter *writer = context.writer;
    if (writer == nullptr)
        return 0;
    pm::SetupHeaderOptions options;
    options.config = context.config;
    options.useSkinFile = context.project.m_ProjectData.m_UseSkinFile != 0;
    // The skin file as the project names it, its constants expanded.
    options.skinFile =
        context.SourcePath(StoredPath(context.project.m_ProjectData.m_SkinFilename)).native();
    // The privilege level is not in the build copy: the project says it.
    const pm::BuildEnvironment &environment = context.environment;
    options.privilegeLevel = environment.privilegeLevel.value_or(
        context.project.m_ProjectData.m_UserPrivilegeLevel);
    options.noUpx = environment.noUpx;
    options.suppressStampErrors = environment.suppressStampErrors;
    options.dataFolder = environment.folders != nullptr ? environment.folders->GetFolderPath(0)
                                                        : CDirectoryManager::GetFolder(0);
    writer->SetHeaderOptions(options);
    return writer->WriteArchiveHeader();
}

int GenerateSetupExecutable(BuildContext &context, BuildReporter &reporter)
{
    std::uint64_t archiveSize = 0;
    // A build whose own steps made no temporary archive has none to measure.
    if (context.writer != nullptr && !context.writer->GetArchivePath().empty()) {
        pm::FileStatus status;
        if (!GetFileStatus(context.writer->GetArchivePath(), status)) {
            reporter.Error("Failed to determine size of archive", codes::kArchiveSizeUnknown);
            return codes::kArchiveSizeUnknown;
        }
        archiveSize = status.size;
    }
    return WriteSetupExecutable(context, reporter, archiveSize);
}

int WriteSetupExecutable(BuildContext &context, BuildReporter &reporter,
                         std::uint64_t minimumSegment)
{
    CSetupArchiveWriter *writer = context.writer;
    CBuildConfig *config = context.config;
    if (writer == nullptr || config == nullptr)
        return codes::kInvalidInternalPointer;
    reporter.AddLine("Generating setup executable...");
    std::string folder = config->m_OutputFolder;
    if (!context.configurationResolved) {
        folder = context.designTimeConstants.ExpandVariables(folder);
        if (context.environment.designConstants != nullptr)
            folder = context.environment.designConstants->ExpandVariables(folder);
        // "#PROJECTFILEDIR#\Output" named a folder of this machine: from here
        // on it is a host path, in every line and every file the build opens.
        folder = context.SourcePath(StoredPath(folder)).native();
    }
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    folder += '/';
    config->m_OutputFolder = folder;

    // A host path has no drive or share: the created output folder itself is
    // the root whose free space counts. The folder is held from here on:
    // whatever the build does in it goes through the folder found now. One on
    // a Windows drive or network share is nowhere here and is never made.
    pm::HeldFolder output;
    if (pm::isUnreachableHostPath(folder)) {
        reporter.Error("Failed to create output folder: " + shownHostPath(folder),
                       CreateFolderCode);
        return CreateFolderCode;
    }
    if (const pm::Status held = holdOutputFolder(folder, output); !held.ok()) {
        reporter.Error("Failed to create output folder: " + shownHostPath(folder) + " (" +
                           held.message() + ")",
                       CreateFolderCode);
        return CreateFolderCode;
    }
    // A project may come with links in its folder (an archive keeps them):
    // an output folder below the project's folder reached through one that
    // leads out of it is written to, and told as a source is; the summary
    // names the folder the setup is written to.
    context.outputs.outputFolder = output.path().native();
    if (const HostPath project = context.environment.projectPath.folder(); !project.empty())
        if (const auto out = pm::linkLeadingOut(
                HostPath::fromNative(folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder),
                project))
            reporter.Warning("Link leads outside the project's folder: " + out->link + " -> " +
                                 out->target,
                             codes::kLinkLeadsOutside);

    reporter.AddLine("> Calculating disk space requirements");
    int result = 0;
    std::uint64_t required = fileSizeOrZero(writer->GetArchivePath());
    const CSetupFileDataList &entries = context.project.m_ArchiveFiles;
    for (const auto &entry : entries) {
        const std::uint64_t sum = required + entry->m_CompSize;
        required = sum < required ? std::numeric_limits<std::uint64_t>::max() : sum;
        if (CancelCheck(reporter, result))
            break;
    }
    if (result == 0) {
        std::uint64_t freeBytes = 0;
        if (GetDiskFreeSpace64(pm::HostPath::fromNative(folder), freeBytes) != 0) {
            result = FreeSpaceUnknownCode;
            reporter.Error("Could not determine amount of free space on drive: " + folder, result);
        } else if (required > freeBytes) {
            result = NoFreeSpaceCode;
            reporter.Error("There is not enough free space on the drive: " + folder +
                               " Required: " + FormatUInt64WithSeparators(required) +
                               " bytes - Available: " + FormatUInt64WithSeparators(freeBytes) +
                               " bytes",
                           result);
        }
    }
    if (result == 0)
        CancelCheck(reporter, result);
    if (result != 0)
        return result;

    std::uint64_t segmentSize = SegmentSizeBytes(config->m_SegmentSizeMode,
                                                 config->m_CustomSegSize,
                                                 config->m_CustomSegSizeMode);
    if (segmentSize != 0 && segmentSize < minimumSegment) {
        config->m_SegmentSizeMode = 5;
        config->m_CustomSegSize = minimumSegment;
        config->m_CustomSegSizeMode = 0;
        segmentSize = minimumSegment;
        reporter.Warning("Custom output file segment size smaller than space needed for primer "
                         "file(s) and setup executable. Output file segment size has been "
                         "increased to: " +
                             std::to_string(segmentSize) + " bytes",
                         SegmentRaisedWarning);
    }
    return writer->WriteOutput(output, folder, config->m_Filename, segmentSize);
}

int SignSetup(BuildContext &context, BuildReporter &reporter)
{
    CSetupArchiveWriter *writer = context.writer;
    const CBuildConfig *config = context.config;
    if (config == nullptr)
        return 0;
    std::string path = ExpandedOutputFolder(context) + "/" + config->m_Filename;
    std::uint64_t offset = 0;
    // Whether the build holds the setup it signs (under its temporary name).
    bool held = false;
    if (writer != nullptr && !writer->GetOutputFiles().empty() &&
        writer->GetSetupSizeOffset(offset)) {
        held = true;
        // The setup is signed under its temporary name, before it takes its place.
        path = writer->GetOutputFiles().front().partPath;
        int error = 0;
        for (int attempt = 1; attempt <= SetupSizeAttempts; ++attempt) {
            if ((error = writer->WriteSetupSize()) == 0)
                break;
            char text[160];
            std::snprintf(text, sizeof text,
                          "Failed writing setup size to archive prior to code signing (%d) "
                          "attempt %d retrying.",
                          error, attempt);
            reporter.Warning(text, SetupSizeRetryWarning);
            if (context.environment.retryWait)
                context.environment.retryWait(100);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (error != 0) {
            char text[128];
            std::snprintf(text, sizeof text,
                          "Failed writing setup size to archive prior to code signing (%d).", error);
            reporter.Error(text, SetupSizeCode);
            return SetupSizeCode;
        }
    }
    reporter.AddLine("Code signing setup...");
    const pm::CodeSignSettings signing = pm::CodeSignSettings::fromConfig(*config);
    CSetupBuilderReceiver receiver(&reporter);
    if (!signing.codeSignSetups)
        return 0;
    if (!held) {
        // No setup of this build's to sign: the tool is never given a file
        // of the output folder by its name.
        if (const int checked = pm::checkCodeSignSettings(signing, reporter); checked != 0)
            return checked;
        reporter.Error("Code sign output file does not exist: " + path + "\r\n",
                       codes::kCodeSignOutputNotFound);
        return codes::kCodeSignOutputNotFound;
    }
    // The setup this build wrote is still at its part's name: in an output
    // folder that others may write, a file they moved away or a link they put
    // there ends the build.
    if (const std::string why = writer->WhyNotHeld(writer->GetOutputFiles().front().partName);
        !why.empty()) {
        reporter.Error("Code sign output file does not exist: " + path + " (" + why + ")\r\n",
                       codes::kCodeSignOutputNotFound);
        return codes::kCodeSignOutputNotFound;
    }
    return writer->SignOutput(signing, receiver);
}

int SignSetupWhenAsked(BuildContext &context, BuildReporter &reporter)
{
    if (context.config == nullptr || context.config->m_CodeSignSetups == 0)
        return 0;
    return SignSetup(context, reporter);
}

int StopAfterErrorLines(BuildContext &, BuildReporter &reporter)
{
    return reporter.ErrorLinesResult();
}

int CommitSetupFiles(BuildContext &context, BuildReporter &)
{
    return context.writer != nullptr ? context.writer->CommitOutput() : 0;
}

} // namespace pm
