#include "build/CSetupBuilderBase.h"

#include "build/CSetupArchiveWriter.h"
#include "foundation/files/CDirectoryManager.h"
#include "foundation/files/SaveFile.h"
#include "foundation/text/ArchiveWindows1252.h"
#include "platform/Archive.h"
#include "platform/Clock.h"
#include "platform/MemoryFile.h"
#include "project/document/CDesignDoc.h"
#include "project/resources/CImageInfoList.h"
#include "project/settings/CProjectData.h"
#include "project/settings/CUninstallData.h"
#include "project/variables/CSessionVariableManager.h"
#include "screens/model/screens/CDuringInstallingScreenData.h"
#include "scripting/scripts/CGlobalIncludeLuaFileList.h"
#include "foundation/fonts/CBWTTFManager.h"
#include "foundation/text/CrtNumbers.h"
#include "platform/HostFile.h"
#include "project/build/CBuildConfig.h"
#include "project/settings/CMainWindowSettings.h"
#include "screens/model/screens/CPMRScreenBase.h"

#include <algorithm>
#include <sys/stat.h>

namespace {

constexpr int CancelledCode = 1000;
constexpr int NoObjectCode = 1010;
constexpr int ArchiveMissingCode = 2051;
constexpr int ExternalMissingCode = 2052;
constexpr int ConfigFileCode = 3010;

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

CSetupBuilderBase::CSetupBuilderBase(bool reportStatus) : m_ReportStatus(reportStatus) {}

CSetupBuilderBase::~CSetupBuilderBase() = default;

void CSetupBuilderBase::AddLine(std::string_view) {}

void CSetupBuilderBase::Warning(std::string_view text, int code)
{
    ++m_WarningCount;
    AddLine("Warning " + pm::formatInt(code) + ": " + std::string(text));
}

void CSetupBuilderBase::Error(std::string_view text, int code)
{
    ++m_ErrorCount;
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
    m_CreatedFiles.emplace_back(fileName);
}

bool CSetupBuilderBase::PumpAndPoll(int &result)
{
    PumpMessages();
    if (!IsCancelled())
        return true;
    if (result == 0) {
        Error("Build cancelled by user", CancelledCode);
        result = CancelledCode;
    }
    return false;
}

int CSetupBuilderBase::InitializeArchive(CSetupArchiveWriter *writer, const std::string &tempFolder)
{
    if (!writer)
        return NoObjectCode;
    AddLine("Initializing archive...");
    AddLine("> Using temporary build folder: " + tempFolder);
    const CBuildConfig *config = m_BuildCopy.config;
    // Only a setup in one file can check its own archive.
    if (m_BuildCopy.verifyArchive)
        *m_BuildCopy.verifyArchive = config && config->m_SegmentSizeMode != 0 ? 0 : 1;
    writer->SetTempFolder(tempFolder);
    writer->SetArchivePath(writer->GetTempFolder() + "/BWDATA.ARC");
    writer->SetFileList(m_BuildCopy.archiveFiles);
    writer->SetDependencyList(m_BuildCopy.dependencies);
    const bool x64 = config && config->m_Platform == 1;
    writer->SetRuntimePaths(CDirectoryManager::GetFile(x64 ? LauncherX64 : LauncherX86),
                            CDirectoryManager::GetFile(x64 ? EngineX64 : EngineX86),
                            CDirectoryManager::GetFile(x64 ? LuaRuntimeX64 : LuaRuntimeX86));
    writer->SetConfigFilePath(writer->GetTempFolder() + "/BWDATA.DAT");
    writer->SetImageList(m_BuildCopy.images);
    writer->SetBuilder(this);
    std::string icon;
    if (const CMainWindowSettings *window = m_BuildCopy.mainWindow;
        window && window->m_UseCustomIcon && !window->m_CustomIcon.empty() &&
        isRegularFile(window->m_CustomIcon))
        icon = window->m_CustomIcon;
    writer->SetIconPath(icon);
    return 0;
}

bool CSetupBuilderBase::ReadFileVersionInfo(CSetupFileData &entry)
{
    if (m_BuildCopy.document)
        return m_BuildCopy.document->ReadFileVersionInfo(entry);
    struct stat st{};
    if (::stat(pm::toNativePath(entry.m_FullName).c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    entry.m_Size = static_cast<std::uint64_t>(st.st_size);
    entry.m_TmModify = st.st_mtime;
    entry.m_TmAccess = st.st_atime;
    entry.m_TmCreate = st.st_ctime;
    return true;
}

int CSetupBuilderBase::VerifyFiles(CSetupFileDataList *list, bool archive)
{
    if (!list)
        return NoObjectCode;
    AddLine(archive ? "Verifying archive files..." : "Verifying external files...");
    const int missingCode = archive ? ArchiveMissingCode : ExternalMissingCode;
    int result = 0;
    int missing = 0;
    for (const auto &entry : *list) {
        if (ReadFileVersionInfo(*entry)) {
            entry->m_Missing = 0;
        } else {
            entry->m_Missing = 1;
            Error("File missing: " + entry->m_FullName, missingCode);
            ++missing;
        }
        if (!PumpAndPoll(result))
            break;
    }
    // Every missing file is listed before the build ends, also after a cancel.
    return missing > 0 ? missingCode : result;
}

int CSetupBuilderBase::CalculateExternalFileCRCs()
{
    CSetupFileDataList *list = m_BuildCopy.externalFiles;
    if (!list || list->empty())
        return 0;
    AddLine("Calculating CRC values for external files...");
    CSetupArchiveWriter writer;
    int result = 0;
    for (const auto &entry : *list) {
        if (!entry->m_NoCRC) {
            AddLine(entry->m_FullName);
            // A CRC of 0 would make the check fail on the end user's machine:
            // a file that cannot be read ends the build instead.
            if (!writer.ReadFileCRC(entry->m_FullName, entry->m_CRC)) {
                Error("Could not read file: " + entry->m_FullName, ExternalMissingCode);
                return ExternalMissingCode;
            }
        }
        if (!PumpAndPoll(result))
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
        if (!PumpAndPoll(result))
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
        if (!PumpAndPoll(result))
            break;
    }
    // After a cancel the list holds the entries ordered so far; the build
    // ends anyway.
    list = std::move(ordered);
    return result;
}

int CSetupBuilderBase::ProcessWhileInstallingScreens()
{
    AddLine("Processing While Installing screens...");
    return 0;
}

int CSetupBuilderBase::CalculatePackageSizes()
{
    CPMRPackageList *packages = m_BuildCopy.packages;
    if (!packages || packages->empty())
        return 0;
    AddLine("Calculating package sizes...");
    int result = 0;
    for (const auto &package : *packages) {
        std::int64_t size = std::int64_t(package->m_AddSpace) * 1024;
        for (CSetupFileDataList *list : {m_BuildCopy.archiveFiles, m_BuildCopy.externalFiles}) {
            if (!list)
                continue;
            for (const auto &entry : *list) {
                const auto &ids = entry->m_Packages;
                if (std::find(ids.begin(), ids.end(), package->m_ID) != ids.end())
                    size += static_cast<std::int64_t>(entry->m_Size);
                if (!PumpAndPoll(result))
                    return result;
            }
        }
        package->m_Size = size;
        if (!PumpAndPoll(result))
            return result;
    }
    return result;
}

namespace {

// "> Font added: " for every font the collection takes as new.
void addFontOf(CSetupBuilderBase &builder, CBWTTFManager &fonts, const CBWFont &font)
{
    if (fonts.AddFont(CBWTTFInfo(font.m_faceName, font.m_weight, font.m_italic != 0,
                                 font.m_charSet)))
        builder.AddLine("> Font added: " + font.m_faceName);
}

} // namespace

int CSetupBuilderBase::CollectFonts()
{
    AddLine("Collecting fonts...");
    CBWTTFManager *fonts = m_BuildCopy.fonts;
    if (!fonts)
        return NoObjectCode;
    fonts->RemoveAllFonts();
    for (const std::string &face : m_BuildCopy.excludedFonts)
        fonts->AddSkippedFace(face);
    if (const CMainWindowSettings *window = m_BuildCopy.mainWindow;
        window && window->m_ShowBackGroundWindow) {
        const std::pair<const std::string *, const CBWFont *> texts[] = {
            {&window->m_Headline, &window->m_HeadingFont},
            {&window->m_SubHeading, &window->m_SubHeadingFont},
            {&window->m_Footer, &window->m_FooterFont},
        };
        for (const auto &[text, font] : texts)
            if (!text->empty())
                addFontOf(*this, *fonts, *font);
    }
    // This order is part of the setup configuration file.
    using Stage = pm::BuildCopyData::ScreenStage;
    const Stage order[] = {Stage::BeforeInstalling,   Stage::DuringInstalling,
                           Stage::AfterInstalling,    Stage::AfterUninstalling,
                           Stage::DuringUninstalling, Stage::BeforeUninstalling};
    for (Stage stage : order) {
        int result = AddFont(m_BuildCopy.screens[stage]);
        if (result == 0)
            PumpAndPoll(result);
        if (result != 0)
            return result;
    }
    return 0;
}

int CSetupBuilderBase::AddFont(CPMRScreenList *screens)
{
    CBWTTFManager *fonts = m_BuildCopy.fonts;
    if (!screens || !fonts)
        return 0;
    int result = 0;
    for (const auto &screen : *screens) {
        const CStyleData &style = screen->GetStyle();
        if (style.m_CstFnts) {
            // Third, first, second, fourth, fifth: the order the runtime
            // expects in the setup configuration file.
            for (int number : {3, 1, 2, 4, 5})
                addFontOf(*this, *fonts, style.GetFont(number));
        }
        if (!PumpAndPoll(result))
            break;
    }
    return result;
}

int CSetupBuilderBase::ProcessLanguageModules(const std::string &)
{
    CPMRLanguageFileList *tables = m_BuildCopy.setupLanguages;
    if (!tables)
        return NoObjectCode;
    tables->clear();
    AddLine("Processing language modules...");
    const CPMRLanguageMap *defaultLanguage = nullptr;
    int result = 0;
    if (m_BuildCopy.projectLanguages) {
        for (const auto &language : *m_BuildCopy.projectLanguages) {
            if (language->m_default)
                defaultLanguage = language.get();
            if (!PumpAndPoll(result) || defaultLanguage)
                break;
        }
    }
    if (!defaultLanguage) {
        Error("There is no default language specified for the project.", 2080);
        return 2080;
    }
    if (result != 0)
        return result;
    if (defaultLanguage->m_msgFile.empty()) {
        Error("Default language \"" + defaultLanguage->m_name +
                  "\" does not have a messages file specified.",
              2081);
        return 2081;
    }
    auto table = std::make_unique<CPMRLanguageFile>();
    if (!LoadLanguageFileXml(defaultLanguage->m_msgFile, table.get())) {
        Error("Failed to read default messages file: " + defaultLanguage->m_msgFile + ".", 2082);
        return 2082;
    }
    table->m_map.m_default = 1;
    AddLine("> Default language added: " + table->m_map.m_name + " (" +
            defaultLanguage->m_msgFile + ")");
    const CPMRLanguageFile &defaults = *table;
    tables->push_back(std::move(table));

    for (const auto &language : *m_BuildCopy.projectLanguages) {
        if (language->m_default)
            continue;
        auto other = std::make_unique<CPMRLanguageFile>();
        if (!language->m_msgFile.empty() &&
            LoadLanguageFileXml(language->m_msgFile, other.get())) {
            other->m_map.m_default = 0;
            AddLine("> Language added: " + other->m_map.m_name + " (" + language->m_msgFile +
                    ")");
        } else {
            // Without its own texts the language shows the default ones.
            other = std::make_unique<CPMRLanguageFile>();
            CopyLanguageMap(language.get(), &other->m_map);
            other->m_map.m_default = 0;
            for (const auto &message : defaults.m_messages) {
                auto copy = std::make_unique<CPMRMessageID>();
                copy->m_id = message->m_id;
                copy->m_text = message->m_text;
                other->m_messages.push_back(std::move(copy));
            }
            AddLine("> Language added: " + other->m_map.m_name +
                    " (Using default language strings)");
        }
        tables->push_back(std::move(other));
    }
    return result;
}

namespace {

// The runtime takes the part after the last backslash of these paths.
void toWindowsForm(std::string &path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
}

} // namespace

int CSetupBuilderBase::CreateSetupConfigFile(std::string path)
{
    AddLine("Creating setup configuration file...");
    const pm::BuildCopyData &copy = m_BuildCopy;
    const std::int64_t buildTime = (copy.clock ? *copy.clock : pm::systemClock()).now();

    // Host paths travel in Windows form; every reader of the disk accepts both.
    for (CSetupFileDataList *list : {copy.archiveFiles, copy.externalFiles})
        if (list)
            for (const auto &entry : *list) {
                toWindowsForm(entry->m_Source);
                toWindowsForm(entry->m_FullName);
            }
    if (copy.imageList)
        for (const auto &image : copy.imageList->m_images) {
            toWindowsForm(image->m_source);
            toWindowsForm(image->m_target);
        }
    if (copy.projectData) {
        for (const auto &primer : copy.projectData->m_PrimerFiles)
            toWindowsForm(primer->m_SourcePath);
        for (const auto &module : copy.projectData->m_DependencyModules)
            for (const auto &support : module->m_SupportFiles) {
                toWindowsForm(support->m_File);
                toWindowsForm(support->m_DataPath);
            }
    }

    pm::MemoryFile bytes;
    pm::Archive ar(bytes, pm::Archive::Store);
    ar.setTextCodec(&pm::windows1252ArchiveCodec());
    CSetupFileDataList noFiles;
    CPMRScreenList noScreens;
    CPMRPackageList noPackages;
    CPMRLanguageFileList noLanguages;
    using Stage = pm::BuildCopyData::ScreenStage;
    auto screens = [&](Stage stage) -> CPMRScreenList & {
        return copy.screens[stage] ? *copy.screens[stage] : noScreens;
    };
    if (copy.globalIncludes)
        copy.globalIncludes->Serialize(ar);
    else
        ar.writeObjectList(std::vector<std::unique_ptr<CGlobalIncludeLuaFile>>());
    ar.writeObjectList(copy.archiveFiles ? *copy.archiveFiles : noFiles);
    ar.writeObjectList(copy.externalFiles ? *copy.externalFiles : noFiles);
    ar.writeObjectList(screens(Stage::BeforeInstalling));
    CDuringInstallingScreenData noDuring;
    (copy.duringScreens ? *copy.duringScreens : noDuring).Serialize(ar);
    ar.writeObjectList(screens(Stage::AfterInstalling));
    CSessionVariableManager noVariables;
    (copy.sessionVars ? *copy.sessionVars : noVariables).Serialize(ar);
    ar.writeObjectList(copy.packages ? *copy.packages : noPackages);
    CUninstallData noUninstall;
    (copy.uninstallData ? *copy.uninstallData : noUninstall).Serialize(ar);
    CProjectData noProject;
    (copy.projectData ? *copy.projectData : noProject).Serialize(ar);
    CImageInfoList noImages;
    (copy.imageList ? *copy.imageList : noImages).Serialize(ar);
    CBWTTFManager noFonts;
    (copy.fonts ? *copy.fonts : noFonts).Serialize(ar);
    ar.writeObjectList(copy.setupLanguages ? *copy.setupLanguages : noLanguages);
    for (int i = 0; i < 2; ++i)
        ar << std::uint32_t(0x8000000A) << buildTime;

    pm::SaveFile file(path);
    if (!file.open().ok()) {
        Error("Failed to open config file for writing: " + path, ConfigFileCode);
        return ConfigFileCode;
    }
    pm::Status status = ar.status();
    if (status.ok())
        status = file.write(bytes.bytes());
    if (status.ok())
        status = file.commit();
    if (!status.ok()) {
        file.discard();
        Error("Failed to write config file: " + path + " (" + status.message() + ")",
              ConfigFileCode);
        return ConfigFileCode;
    }
    return 0;
}
