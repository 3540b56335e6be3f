// The steps that make the build copy fit the chosen configuration: its
// constants, the exclusion of what belongs to other configurations, the
// global script files and the primer files of the setup's header part; the
// configuration's output folder.

#include "builder/BuildSteps.h"
#include "builder/BuildCodes.h"

#include "builder/compression/CSetupArchiveWriter.h"

#include "project/variables/DesignTimeConstants.h"

#include "foundation/files/CBWTextFile.h"
#include "foundation/files/CDirectoryManager.h"
#include "foundation/text/CrtNumbers.h"
#include "project/screens/controls/CPMRCtrlBase.h"
#include "project/screens/controls/ControlConstants.h"
#include "project/screens/controls/CPMRCtrlScrollingText.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "platform/HostFile.h"
#include "platform/PathNames.h"
#include "platform/RuntimePath.h"

#include <cerrno>
#include <map>
#include <sys/stat.h>

namespace codes = pm::build_codes;

namespace {

constexpr int kDataFileControlIds = 19;
constexpr int kDataFileConstants = 20;


// "%s=%s;\r\n" for every "Constant" with a "Name" and a "Value". False, with
// the reason in `error`, when the file is missing, is no XML (the problem and
// its byte offset are told, as for a project file) or has no "Constants" root.
bool appendConstantDefinitions(const std::string &path, std::string &script, std::string &error)
{
    pm::ControlConstants constants;
    pm::Status why;
    // A file of the data folder, named as it stands.
    if (!constants.LoadFile(pm::HostPath::fromNative(path), &why)) {
        struct stat info{};
        if (const pm::Status looked = pm::lookAtFile(pm::HostPath::fromNative(path), info);
            !looked.ok()) {
            error = "Could not locate constants file: " + path + pm::refusedLinkNote(looked);
            return false;
        }
        std::string problem = "no \"Constants\" element";
        if (!why.ok()) {
            // The status names the file first; the problem follows it.
            problem = why.message();
            if (const std::string named = path + ": "; problem.starts_with(named))
                problem.erase(0, named.size());
            if (why.offset() != 0 && problem.find(" at offset ") == std::string::npos)
                problem += " at offset " + std::to_string(why.offset());
            problem = "Invalid XML file: " + problem + ".";
        }
        error = "Could not read constants file: " + path + " (" + problem + ")";
        return false;
    }
    for (const auto &constant : constants.Entries())
        if (constant.value)
            script += constant.name + "=" + constant.valueText + ";\r\n";
    return true;
}

} // namespace

namespace {

std::string dataFilePath(const pm::BuildContext &context, int index)
{
    const CDirectoryManager *folders = context.environment.folders;
    return folders != nullptr ? folders->GetFilePath(index) : CDirectoryManager::GetFile(index);
}

std::string withoutFinalSeparators(std::string path)
{
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    return path;
}

// A text file's read that found nothing at its path.
bool isAbsent(const pm::Status &read)
{
    return read.code() == ENOENT || read.code() == ENOTDIR;
}

} // namespace

namespace pm {

void FillBuildConstants(BuildContext &context, const CBuildConfig *config)
{
    pm::DesignTimeSources sources;
    sources.configurations = &context.project.m_BuildConfigs;
    const pm::BuildEnvironment &environment = context.environment;
    sources.clock = environment.clock;
    if (environment.sessionVariables != nullptr) {
        sources.projectPath = environment.projectPath.native();
        sources.sessionVariables = environment.sessionVariables.get();
        sources.programFolder = environment.programFolder;
    }
    pm::FillDesignTimeConstants(context.designTimeConstants, config, sources);
}

std::string ExpandedOutputFolder(const BuildContext &context)
{
    const CBuildConfig *config = context.config;
    if (config == nullptr)
        return {};
    if (context.configurationResolved)
        return withoutFinalSeparators(config->m_OutputFolder);
    std::string folder = config->m_OutputFolder;
    if (context.environment.designConstants != nullptr)
        folder = context.environment.designConstants->ExpandVariables(folder);
    return withoutFinalSeparators(context.SourcePath(StoredPath(folder)).native());
}

int CheckConfiguration(BuildContext &context, BuildReporter &reporter)
{
    if (context.config != nullptr)
        return 0;
    reporter.Error("Error invalide internal pointer", codes::kInvalidInternalPointer);
    return codes::kInvalidInternalPointer;
}

int LocateBuildConfiguration(BuildContext &context, BuildReporter &reporter)
{
    reporter.AddLine("Locating build configuration");
    CBuildConfig *config = context.config;
    if (config == nullptr) {
        reporter.AddLine("> Build configuration not specified");
        return 0;
    }
    reporter.AddLine("> Using build configuration: " + config->m_Name);
    if (config->m_Platform == 0)
        reporter.AddLine("> Target platform: 32-bit (x86)");
    else if (config->m_Platform == 1)
        reporter.AddLine("> Target platform: 64-bit (x64)");
    reporter.AddLine("Expanding design time constants");
    (void)ExpandDesignTimeConstants(context, reporter, config);
    int result = 0;
    CancelCheck(reporter, result);
    return result;
}

int ExpandDesignTimeConstants(BuildContext &context, BuildReporter &reporter, CBuildConfig *config)
{
    if (config == nullptr)
        return codes::kInvalidInternalPointer;
    FillBuildConstants(context, config);
    const CBuiltInConstExpander &constants = context.designTimeConstants;
    for (std::string *field :
         {&config->m_OutputFolder, &config->m_Filename, &config->m_PreBuildProg,
          &config->m_PreBuildCmdLine, &config->m_PostBuildProg, &config->m_PostBuildCmdLine,
          &config->m_CodeSignLocation, &config->m_CodeSignCertificateFile,
          &config->m_CodeSignPVKFile, &config->m_CodeSignTimeStampURL,
          &config->m_CodeSignDescription, &config->m_CodeSignDescriptionURL,
          &config->m_Arguments, &config->m_CustomIconFile, &config->m_ResourceCompanyName,
          &config->m_ResourceCopyright, &config->m_ResourceFileDescription,
          &config->m_ResourceFileVersion, &config->m_ResourceInternalName,
          &config->m_ResourcePrivateBuild, &config->m_ResourceProductName,
          &config->m_ResourceComments, &config->m_ResourceProductVersion,
          &config->m_ResourceSpecialBuild, &config->m_ResourceTrademarks})
        *field = constants.ExpandVariables(*field);
    // The files and programs of this machine the configuration names are
    // host paths from here on.
    for (std::string *field :
         {&config->m_OutputFolder, &config->m_PreBuildProg, &config->m_PostBuildProg,
          &config->m_CodeSignLocation, &config->m_CodeSignCertificateFile,
          &config->m_CodeSignPVKFile, &config->m_CustomIconFile})
        *field = context.SourcePath(StoredPath(*field)).native();
    context.configurationResolved = true;

    int result = 0;
    for (auto &entry : context.project.m_ArchiveFiles) {
        if (result != 0)
            break;
        entry->ExpandVariables(constants);
        // An archive entry names a file of this machine: "#PMRDIR#\files\a.txt"
        // became "/home/u/p\files\a.txt". It is a host path from here on, so the
        // steps that read it (and the scanned files that join the list later)
        // take every name exactly as it stands.
        entry->m_FullName = context.SourcePath(StoredPath(entry->m_FullName)).native();
        CancelCheck(reporter, result);
    }
    for (auto &entry : context.project.m_ExternalFiles) {
        if (result != 0)
            break;
        entry->ExpandVariables(constants);
        CancelCheck(reporter, result);
    }
    pm::ProjectContent &copy = context.project;
    for (auto *screens : {&copy.m_BeforeScreens, &copy.m_DuringInstScreenData.m_Screens,
                          &copy.m_AfterScreens}) {
        for (auto &screen : *screens) {
            if (result != 0)
                break;
            screen->ExpandVariables(constants);
            CancelCheck(reporter, result);
        }
    }
    for (auto &event : context.project.m_ProjectData.m_Events) {
        if (result != 0)
            break;
        event->m_script = constants.ExpandVariables(event->m_script);
        CancelCheck(reporter, result);
    }
    for (auto &package : context.project.m_Packages) {
        if (result != 0)
            break;
        package->ExpandVariables(constants);
        CancelCheck(reporter, result);
    }
    // These carry no cancel check: they are short and the cancel error, if
    // any, is already written.
    context.project.m_UninstallData.ExpandVariables(constants);
    context.project.m_ProjectData.ExpandVariables(constants);
    // Primer files are read on this machine, as archive entries are.
    for (auto &primer : context.project.m_ProjectData.m_PrimerFiles)
        primer->m_SourcePath = context.SourcePath(StoredPath(primer->m_SourcePath)).native();
    // The support files of the dependency modules are read from there; the
    // setup keeps each under its name as the module gives it.
    for (auto &module : context.project.m_ProjectData.m_DependencyModules)
        for (auto &support : module->m_SupportFiles)
            support->m_DataPath = context.SourcePath(StoredPath(support->m_File)).native();
    context.project.m_SessionVars.ExpandValues(constants);
    for (auto &file : context.project.m_GlobalIncludes.GetFiles())
        file->ExpandFilename(constants);
    CancelCheck(reporter, result);
    return result;
}

int ExcludeFilesNotInBuildConfig(BuildContext &context, BuildReporter &reporter)
{
    reporter.AddLine("Excluding files not in current build configuration...");
    int result = 0;
    int count = 0;
    const auto exclude = [&](CSetupFileDataList &list, const char *label) {
        for (auto it = list.begin(); it != list.end() && result == 0;) {
            if (!IsInConfiguration(context, (*it)->m_BuildConfigs)) {
                // The folder as this machine names it, then "\" and the name,
                // as the other lines that name an entry by its folder do.
                std::string folder = context.SourcePath(StoredPath((*it)->m_Source)).shown();
                while (folder.size() > 1 && folder.back() == '/')
                    folder.pop_back();
                reporter.AddLine(std::string("> ") + label + " File Excluded: " + folder + "\\" +
                                 (*it)->m_FileName);
                it = list.erase(it);
                ++count;
            } else {
                ++it;
            }
            CancelCheck(reporter, result);
        }
    };
    exclude(context.project.m_ArchiveFiles, "Archive");
    if (result == 0)
        exclude(context.project.m_ExternalFiles, "External");
    reporter.AddLine("> " + pm::formatInt(count) + " files excluded from build");
    return result;
}

int ExcludeDependencyModulesNotInBuildConfig(BuildContext &context, BuildReporter &reporter)
{
    reporter.AddLine("Excluding dependency modules not in current build configuration...");
    int result = 0;
    auto &modules = context.project.m_ProjectData.m_DependencyModules;
    for (auto it = modules.begin(); it != modules.end() && result == 0;) {
        if (!IsInConfiguration(context, (*it)->m_BuildConfigs)) {
            reporter.AddLine("> Dependency Module Excluded: " + (*it)->m_Name);
            it = modules.erase(it);
        } else {
            ++it;
        }
        CancelCheck(reporter, result);
    }
    return result;
}

int ExcludeGlobalScriptsNotInBuildConfig(BuildContext &context, BuildReporter &reporter)
{
    reporter.AddLine("Excluding global script files for build configuration...");
    auto &files = context.project.m_GlobalIncludes.GetFiles();
    for (std::size_t i = files.size(); i-- > 0;) {
        if (!IsInConfiguration(context, files[i]->m_BuildConfigs)) {
            reporter.AddLine("> Script File Excluded: " + files[i]->m_Filename);
            files.erase(files.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return 0;
}

int IncludeGlobalScriptFiles(BuildContext &context, BuildReporter &reporter)
{
    reporter.AddLine("Including global script files...");
    int result = 0;
    const CDirectoryManager *folders = context.environment.folders;
    const std::string programFolder = folders != nullptr ? folders->GetFolderPath(0)
                                                           : CDirectoryManager::GetFolder(0);
    for (auto &file : context.project.m_GlobalIncludes.GetFiles()) {
        if (result != 0)
            break;
        std::string text;
        // The file is a host file ("#PMRDIR#\Includes\..." expanded).
        const pm::StoredPath stored(file->m_Filename);
        const pm::HostPath source = context.SourcePath(stored);
        // One on a Windows drive is named as the project wrote it.
        const std::string path = source.shown();
        // The file read: the setup names the script by it.
        pm::HostPath found = source;
        if (const pm::Status read = CBWTextFile::Read(source, text); !read.ok()) {
            // A file named relative to the scripts folder, a host folder as it
            // stands.
            const pm::HostPath folder = pm::HostPath::fromNative(
                context.project.m_GlobalIncludes.GetBrowseFolder(
                    [&programFolder] { return programFolder; }));
            found = folder / pm::StoredPathResolver().resolve(stored).native();
            const pm::Status again = CBWTextFile::Read(found, text);
            if (!again.ok()) {
                // A file that is there but cannot be read (one too large, a
                // pipe) is told with the reason; one found nowhere is not.
                const pm::Status &why = isAbsent(read) ? again : read;
                const std::string reason = isAbsent(why) ? "" : " (" + why.message() + ")";
                result = codes::kGlobalIncludeLoadFailed;
                reporter.Error("Failed to load global include file: " + path + reason, result);
                break;
            }
        }
        reporter.AddLine("> Script file included: " + path);
        file->m_scriptText = text;
        // A host path from here on, which the setup carries in Windows form
        // (the project's own text mixed "\" and "/" once expanded).
        file->m_Filename = found.native();
    }
    if (result != 0)
        return result;

    auto definitions = std::make_unique<CGlobalIncludeLuaFile>();
    definitions->m_Filename = "Constant Definitions";
    for (int index : {kDataFileConstants, kDataFileControlIds}) {
        const std::string path = dataFilePath(context, index);
        std::string error;
        if (!appendConstantDefinitions(path, definitions->m_scriptText, error)) {
            result = codes::kConstantsFileNotFound;
            reporter.Error(error, result);
            return result;
        }
    }
    AddProjectControlConstants(context.project, definitions->m_scriptText);
    auto &files = context.project.m_GlobalIncludes.GetFiles();
    files.insert(files.begin(), std::move(definitions));
    return 0;
}

void AddScrollingTextPrimerFiles(BuildContext &context, BuildReporter &reporter,
                                 CPMRScreenBase *screen, int neededByUninstall)
{
    if (screen == nullptr)
        return;
    const int type = screen->m_Type;
    const bool numbered = type == 170 || type == 175;
    std::vector<std::string> ids;
    if (type == 105 || type == 125 || type == 155) {
        auto *control = dynamic_cast<CPMRCtrlScrollingText *>(screen->FindControlById(400));
        if (control != nullptr && control->m_SpecifyType != 1)
            ids.emplace_back("IDS_CTRL_SCROLLTEXT_FILE");
    } else if (numbered) {
        for (const auto &base : screen->GetControlList()) {
            auto *control = dynamic_cast<CPMRCtrlScrollingText *>(base.get());
            if (control == nullptr || control->GetType() != 3 || control->m_SpecifyType == 1)
                continue;
            char id[64];
            std::snprintf(id, sizeof id, "IDS_CTRL_SCROLLTEXT_FILE_%02d", control->GetItemNumber());
            ids.emplace_back(id);
        }
    }
    if (ids.empty())
        return;
    for (const auto &table : screen->GetLanguages()) {
        for (auto &message : table->m_messages) {
            if (message->m_id.find("IDS_CTRL_SCROLLTEXT_FILE") == std::string::npos ||
                std::find(ids.begin(), ids.end(), message->m_id) == ids.end())
                continue;
            const pm::HostPath source = context.SourcePath(pm::StoredPath(message->m_text));
            const std::string &path = source.native();
            struct stat info{};
            if (const pm::Status looked = pm::lookAtFile(source, info); !looked.ok()) {
                // A file reached through another user's link is not read:
                // the screen goes without it, and the link is named.
                reporter.Warning("Screen \"" + screen->m_Name +
                                     "\" uses a scrolling text control with the 'load from "
                                     "file' option enabled but the file does not exist: \"" +
                                     source.shown() + "\"" +
                                     pm::refusedLinkNote(looked) +
                                     " Language: " + table->m_map.m_name,
                                 codes::kScrollingTextFileNotFound);
            } else {
                auto primer = std::make_unique<CPrimerFile>();
                primer->m_SourcePath = path;
                primer->m_DeleteOnExit = 1;
                primer->m_NeededByUninstall = neededByUninstall;
                // The setup reads the file where the launcher unpacked it,
                // under the name of the path the primer record gives it.
                std::string *shown = nullptr;
                if (path.find('/') != std::string::npos) {
                    message->m_text = "%TempLaunchFolder%\\" + std::string(pm::runtimePathOf(source).fileName());
                    shown = &message->m_text;
                }
                context.outputs.scrollingTexts.push_back({primer.get(), source, shown});
                context.project.m_ProjectData.m_PrimerFiles.push_back(std::move(primer));
            }
            if (!numbered)
                break;
        }
    }
}

int CollectPrimerFiles(BuildContext &context, BuildReporter &reporter)
{
    int result = 0;
    SetupNames &names = context.outputs.names;
    names.ClearHeaderFiles();
    // The screens' text files, by their records: the build writes every
    // reference to them, so they take a name of their own when theirs is
    // taken.
    std::map<const CPrimerFile *, ScrollingTextFile> texts;
    for (const ScrollingTextFile &text : context.outputs.scrollingTexts)
        texts[text.record] = text;
    context.outputs.scrollingTexts.clear();
    auto &primers = context.project.m_ProjectData.m_PrimerFiles;
    for (auto it = primers.begin(); it != primers.end() && result == 0;) {
        if (!IsInConfiguration(context, (*it)->m_BuildConfigs)) {
            reporter.AddLine("> Primer File Excluded: " + pm::shownHostPath((*it)->m_SourcePath));
            it = primers.erase(it);
            CancelCheck(reporter, result);
            continue;
        }
        CPrimerFile &primer = **it;
        SetupNames::Result added;
        if (const auto text = texts.find(&primer); text != texts.end()) {
            const ScrollingTextFile file = text->second;
            const std::string folder = file.source.folder().native();
            const std::string own = pm::setupFileName(file.source.native());
            added = names.AddMovableHeaderFile(
                SetupFileKind::ScrollingText, file.source, own,
                [file, folder, own](const std::string &name) {
                    // The record ends in the name the setup finds the file by.
                    file.record->m_SourcePath =
                        name == own ? file.source.native() : folder + "/" + name;
                    if (file.message != nullptr)
                        *file.message = "%TempLaunchFolder%\\" + name;
                });
        } else {
            const pm::HostPath source = pm::HostPath::fromNative(primer.m_SourcePath);
            added = names.AddHeaderFile(SetupFileKind::Primer, source,
                                        pm::setupFileName(primer.m_SourcePath));
            struct stat info{};
            if (const pm::Status looked = pm::lookAtFile(source, info); !looked.ok()) {
                result = codes::kPrimerFileNotFound;
                reporter.Error("Primer file not found: " + pm::shownHostPath(primer.m_SourcePath) +
                                   pm::refusedLinkNote(looked),
                               result);
                break;
            }
        }
        if (added.taken()) {
            result = codes::kSetupNameTaken;
            reporter.Error(added.error, result);
            break;
        }
        ++it;
        CancelCheck(reporter, result);
    }
    return result;
}

int GatherPrimerFiles(BuildContext &context, BuildReporter &reporter)
{
    CSetupArchiveWriter *writer = context.writer;
    if (writer == nullptr)
        return codes::kInvalidInternalPointer;
    reporter.AddLine("Gathering primer files...");
    int result = 0;
    // Every screen of every list the setup shows: the screens that read a
    // file into a scrolling text (Scrolling Text, License Agreement,
    // Scrolling Text Progress, Custom and Custom Progress) are told apart
    // by AddScrollingTextPrimerFiles.
    const auto scan = [&](CPMRScreenList &screens, int neededByUninstall) {
        for (auto &screen : screens) {
            if (result != 0)
                break;
            AddScrollingTextPrimerFiles(context, reporter, screen.get(), neededByUninstall);
            CancelCheck(reporter, result);
        }
    };
    pm::ProjectContent &project = context.project;
    const CUninstallData &uninstall = project.m_UninstallData;
    struct ListShown
    {
        pm::ScreenPhase phase;
        bool shown;
        int neededByUninstall;
    };
    const bool withUninstaller = uninstall.m_CreateUninstall != 0;
    const ListShown lists[] = {
        {pm::ScreenPhase::BeforeInstalling, true, 0},
        {pm::ScreenPhase::WhileInstalling, project.m_DuringInstScreenData.m_ShowProgress != 0, 0},
        {pm::ScreenPhase::AfterInstalling, true, 0},
        {pm::ScreenPhase::BeforeUninstalling, withUninstaller, 1},
        {pm::ScreenPhase::WhileUninstalling,
         withUninstaller && uninstall.m_DuringInstScreenData.m_ShowProgress != 0, 1},
        {pm::ScreenPhase::AfterUninstalling, withUninstaller, 1},
    };
    for (const ListShown &list : lists)
        if (list.shown && result == 0)
            scan(project.Screens(list.phase), list.neededByUninstall);
    if (result == 0)
        result = CollectPrimerFiles(context, reporter);
    writer->SetPrimerList(&context.outputs.names);
    return result;
}

} // namespace pm
