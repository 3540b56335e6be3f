// Preparing the archive: the writer's paths and lists, the file lists checked
// against the disk and put in install order, the external files' CRCs and
// the packages' sizes.

#include "builder/pipeline/CSetupBuilderBase.h"
#include "builder/BuildCodes.h"

#include "builder/compression/CSetupArchiveWriter.h"
#include "builder/steps/CBuildTimeFolderRefExpander.h"
#include "foundation/files/CDirectoryManager.h"
#include "platform/HostFile.h"
#include "project/build/CBuildConfig.h"
#include "project/settings/CMainWindowSettings.h"

#include <algorithm>
#include <sys/stat.h>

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

bool isRegularFile(const std::string &hostPath)
{
    struct stat st{};
    return ::stat(pm::toNativePath(hostPath).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

int CSetupBuilderBase::InitializeArchive(CSetupArchiveWriter *writer, const std::string &tempFolder)
{
    if (!writer)
        return NoObjectCode;
    AddLine("Initializing archive...");
    AddLine("> Using temporary build folder: " + tempFolder);
    const CBuildConfig *config = Config();
    CProjectData &project = m_Context.project.m_ProjectData;
    // Only a setup in one file can check its own archive.
    project.m_VerifyArchive = config && config->m_SegmentSizeMode != 0 ? 0 : 1;
    writer->SetTempFolder(tempFolder);
    writer->SetArchivePath(writer->GetTempFolder() + "/BWDATA.ARC");
    writer->SetFileList(&m_Context.project.m_ArchiveFiles);
    writer->SetDependencyList(&project.m_DependencyModules);
    const bool x64 = config && config->m_Platform == 1;
    writer->SetRuntimePaths(CDirectoryManager::GetFile(x64 ? LauncherX64 : LauncherX86),
                            CDirectoryManager::GetFile(x64 ? EngineX64 : EngineX86),
                            CDirectoryManager::GetFile(x64 ? LuaRuntimeX64 : LuaRuntimeX86));
    writer->SetConfigFilePath(writer->GetTempFolder() + "/BWDATA.DAT");
    writer->SetImageList(&m_Context.outputs.convertedImages);
    writer->SetReporter(this);
    std::string icon;
    if (const CMainWindowSettings &window = project.m_MainWindowSettings;
        window.m_UseCustomIcon && !window.m_CustomIcon.empty() &&
        isRegularFile(window.m_CustomIcon))
        icon = window.m_CustomIcon;
    writer->SetIconPath(icon);
    return 0;
}

bool CSetupBuilderBase::ReadFileVersionInfo(CSetupFileData &entry)
{
    if (m_Context.environment.readFileVersionInfo)
        return m_Context.environment.readFileVersionInfo(entry);
    struct stat st{};
    if (::stat(pm::toNativePath(entry.m_FullName).c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    entry.m_Size = static_cast<std::uint64_t>(st.st_size);
    entry.m_TmModify = st.st_mtime;
    entry.m_TmAccess = st.st_atime;
    entry.m_TmCreate = st.st_ctime;
    return true;
}

int CSetupBuilderBase::ExpandFolderReferences()
{
    AddLine("Expanding folder references...");
    CBuildTimeFolderRefExpander expander;
    expander.SetOutputFolder(ExpandedOutputFolder());
    int result = expander.ExpandFolderReferences(&m_Context.project.m_ArchiveFiles, this);
    if (result == 0)
        result = expander.ExpandFolderReferences(&m_Context.project.m_ExternalFiles, this);
    return result;
}

int CSetupBuilderBase::VerifyFiles(CSetupFileDataList &list, bool archive)
{
    AddLine(archive ? "Verifying archive files..." : "Verifying external files...");
    const int missingCode = archive ? ArchiveMissingCode : ExternalMissingCode;
    int result = 0;
    int missing = 0;
    for (const auto &entry : list) {
        if (ReadFileVersionInfo(*entry)) {
            entry->m_Missing = 0;
        } else {
            entry->m_Missing = 1;
            Error("File missing: " + entry->m_FullName, missingCode);
            ++missing;
        }
        if (CancelCheck(result))
            break;
    }
    // Every missing file is listed before the build ends, also after a cancel.
    return missing > 0 ? missingCode : result;
}

int CSetupBuilderBase::CalculateExternalFileCRCs()
{
    CSetupFileDataList *list = &m_Context.project.m_ExternalFiles;
    if (list->empty())
        return 0;
    AddLine("Calculating CRC values for external files...");
    CSetupArchiveWriter writer;
    int result = 0;
    for (const auto &entry : *list) {
        if (!entry->m_NoCRC) {
            AddLine(entry->m_FullName);
            // A CRC of 0 would make the check fail on the end user's machine:
            // a file that cannot be read ends the build instead.
            // An external file keeps the project's form of its path (the setup
            // looks for it on the end user's machine); here it is read on this one.
            if (!writer.ReadFileCRC(pm::toNativePath(entry->m_FullName), entry->m_CRC)) {
                Error("Could not read file: " + entry->m_FullName, ExternalMissingCode);
                return ExternalMissingCode;
            }
        }
        if (CancelCheck(result))
            break;
    }
    return result;
}

void CSetupBuilderBase::InsertByInstallOrder(CSetupFileDataList &list,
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
        if (CancelCheck(result))
            break;
    }
    list.insert(list.begin(), std::move(entry));
}

int CSetupBuilderBase::OrderFileList(CSetupFileDataList &list)
{
    if (list.empty())
        return 0;
    AddLine("Ordering file list...");
    CSetupFileDataList ordered;
    int result = 0;
    for (auto &entry : list) {
        InsertByInstallOrder(ordered, std::move(entry));
        if (CancelCheck(result))
            break;
    }
    // After a cancel the list holds the entries ordered so far; the build
    // ends anyway.
    list = std::move(ordered);
    return result;
}

int CSetupBuilderBase::ProcessWhileInstallingScreens(CDuringInstallingScreenData &)
{
    AddLine("Processing While Installing screens...");
    return 0;
}

int CSetupBuilderBase::CalculatePackageSizes()
{
    CPMRPackageList *packages = &m_Context.project.m_Packages;
    if (packages->empty())
        return 0;
    AddLine("Calculating package sizes...");
    int result = 0;
    for (const auto &package : *packages) {
        std::int64_t size = std::int64_t(package->m_AddSpace) * 1024;
        for (CSetupFileDataList *list :
             {&m_Context.project.m_ArchiveFiles, &m_Context.project.m_ExternalFiles}) {
            for (const auto &entry : *list) {
                const auto &ids = entry->m_Packages;
                if (std::find(ids.begin(), ids.end(), package->m_ID) != ids.end())
                    size += static_cast<std::int64_t>(entry->m_Size);
                if (CancelCheck(result))
                    return result;
            }
        }
        package->m_Size = size;
        if (CancelCheck(result))
            return result;
    }
    return result;
}

