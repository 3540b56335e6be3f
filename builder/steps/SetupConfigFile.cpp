// The setup configuration file: the build copy's runtime data in the order
// the runtime reads it.

#include "builder/BuildSteps.h"
#include "builder/compression/CSetupArchiveWriter.h"

#include "builder/compression/ScratchFile.h"
#include "foundation/fonts/CBWTTFManager.h"
#include "foundation/text/ArchiveWindows1252.h"
#include "foundation/text/WindowsFileNames.h"
#include "platform/Archive.h"
#include "platform/Clock.h"
#include "platform/HostFile.h"
#include "platform/MemoryFile.h"
#include "project/resources/CImageInfoList.h"
#include "project/content/CProjectData.h"
#include "project/settings/CUninstallData.h"
#include "project/variables/CSessionVariableManager.h"
#include "project/screens/screens/CDuringInstallingScreenData.h"
#include "project/scripts/CGlobalIncludeLuaFileList.h"
#include "project/screens/screens/CPMRScreenBase.h"

#include <algorithm>
#include <cerrno>
#include <set>
#include <vector>

namespace codes = pm::build_codes;

namespace {

constexpr int ConfigFileCode = codes::kConfigFileWriteFailed;
// A file or folder name of the setup that Windows-1252 cannot hold or
// Windows cannot create.
constexpr int SetupNameCode = codes::kSetupNameNotEncodable;
// Any other text of the setup that Windows-1252 cannot hold.
constexpr int SetupTextCode = codes::kSetupTextNotEncodable;

// The message file a language names is a file of this machine that only
// the designer's memory holds (the project file does not): no setup carries
// it, so a project builds the same setup whether or not it was reopened.
void forgetMessageFiles(pm::BuildContext &context)
{
    const auto forget = [](const CPMRLanguageFileList &tables) {
        for (const auto &table : tables)
            if (table != nullptr)
                table->m_map.m_msgFile.clear();
    };
    context.project.ForEachScreen(
        [&forget](CPMRScreenBase &screen) { forget(screen.GetLanguages()); });
    for (const auto &package : context.project.m_Packages)
        if (package != nullptr)
            forget(package->m_Languages);
    forget(context.outputs.setupLanguages);
}

// Tells each name the setup would create that Windows cannot create: a file's
// own name, the folders a folder reference's sub-folders add to its
// destination, a support file's name. These come from this machine's file
// names, which may hold what Windows refuses or changes; the rest of a
// destination is the author's target path, with its variables and drive, and
// is kept as written. False when one was told.
bool tellNamesWindowsCannotCreate(const pm::ProjectContent &copy, pm::BuildReporter &reporter)
{
    bool creatable = true;
    std::set<std::string> toldFolders;
    const auto tell = [&](const std::string &item, const std::string &fault, const char *kind) {
        reporter.Error(item + ": " + fault + ", so the setup could not create a " + kind +
                           " of that name.",
                       SetupNameCode);
        creatable = false;
    };
    for (const CSetupFileDataList *list : {&copy.m_ArchiveFiles, &copy.m_ExternalFiles})
        for (const auto &entry : *list) {
            if (entry->m_FldRef != 0)
                continue;
            const std::string item = "File \"" + pm::windowsNameShown(entry->m_FullName) + "\"";
            // Each folder is told once, with the first file found in it; the
            // file's folder on this machine ends in these folders.
            const std::vector<std::string> &folders = entry->m_DestSubFolders;
            std::vector<std::string> paths(folders.size());
            std::string path = entry->m_Source;
            while (path.size() > 1 && path.back() == '/')
                path.pop_back();
            for (std::size_t i = folders.size(); i-- > 0;) {
                paths[i] = path;
                path.resize(std::min(path.size(), path.rfind('/')));
            }
            for (std::size_t i = 0; i < folders.size(); ++i) {
                const std::string fault = pm::windowsNameFault(folders[i]);
                if (!fault.empty() && toldFolders.insert(paths[i]).second)
                    tell(item, "its folder " + fault, "folder");
            }
            if (const std::string fault = pm::windowsNameFault(entry->m_FileName); !fault.empty())
                tell(item, "its name " + fault, "file");
        }
    for (const auto &module : copy.m_ProjectData.m_DependencyModules)
        for (const auto &support : module->m_SupportFiles) {
            // The setup takes the name after the last separator, as the
            // module writes it.
            const std::string &file = support->m_File;
            const std::size_t separator = file.find_last_of("\\/");
            const std::string name =
                separator == std::string::npos ? file : file.substr(separator + 1);
            if (const std::string fault = pm::windowsNameFault(name); !fault.empty())
                tell("Dependency file \"" + pm::windowsNameShown(file) + "\"", "its name " + fault,
                     "file");
        }
    return creatable;
}

} // namespace

namespace pm {

int CreateSetupConfigFile(BuildContext &context, BuildReporter &reporter, const std::string &path)
{
    reporter.AddLine("Creating setup configuration file...");
    pm::ProjectContent &copy = context.project;
    const std::int64_t buildTime = context.environment.clock->now();
    forgetMessageFiles(context);

    // A reproducible build records no file time later than its own: reading
    // the files (and copying the sources) moves their times, the setup's
    // bytes do not move with them. The access time is the one every read
    // moves, this build's own included: it is recorded as the file's
    // modification time.
    if (context.environment.latestFileTime) {
        const std::int64_t latest = *context.environment.latestFileTime;
        for (CSetupFileDataList *list : {&copy.m_ArchiveFiles, &copy.m_ExternalFiles})
            for (auto &entry : *list) {
                entry->m_TmCreate = std::min(entry->m_TmCreate, latest);
                entry->m_TmModify = std::min(entry->m_TmModify, latest);
                entry->m_TmAccess = entry->m_TmModify;
            }
    }

    pm::MemoryFile bytes;
    pm::Archive ar(bytes, pm::Archive::Store);
    ar.setTextCodec(&pm::windows1252ArchiveCodec());
    // Host paths travel in Windows form; the build copy keeps its own.
    ar.setHostPathsInWindowsForm(true);
    copy.m_GlobalIncludes.Serialize(ar);
    ar.writeObjectList(copy.m_ArchiveFiles);
    ar.writeObjectList(copy.m_ExternalFiles);
    ar.writeObjectList(copy.m_BeforeScreens);
    copy.m_DuringInstScreenData.Serialize(ar);
    ar.writeObjectList(copy.m_AfterScreens);
    copy.m_SessionVars.Serialize(ar);
    ar.writeObjectList(copy.m_Packages);
    copy.m_UninstallData.Serialize(ar);
    copy.m_ProjectData.Serialize(ar);
    context.outputs.images.Serialize(ar);
    context.outputs.fonts.Serialize(ar);
    ar.writeObjectList(context.outputs.setupLanguages);
    for (int i = 0; i < 2; ++i)
        ar << std::uint32_t(0x8000000A) << buildTime;

    // A text the runtime cannot read whole is told, item by item; a name the
    // setup would create wrongly (or two names made one) ends the build.
    int nameError = 0;
    for (const pm::ArchiveTextWarning &text : ar.textWarnings()) {
        if (text.setupName) {
            reporter.Error(text.message(), SetupNameCode);
            nameError = SetupNameCode;
        } else {
            reporter.Warning(text.message(), SetupTextCode);
        }
    }
    if (!tellNamesWindowsCannotCreate(copy, reporter))
        nameError = SetupNameCode;
    if (nameError != 0)
        return nameError;

    // A file of the build's own folder: made new, the user's alone.
    pm::ScratchFile file(path);
    if (!file.open()) {
        reporter.Error("Failed to open config file for writing: " + path, ConfigFileCode);
        return ConfigFileCode;
    }
    pm::Status status = ar.status();
    if (status.ok() && !file.write(bytes.bytes()))
        status = pm::Status::failure(pm::errorText(errno), errno);
    if (status.ok() && !file.finish())
        status = pm::Status::failure(pm::errorText(errno), errno);
    if (!status.ok()) {
        file.discard();
        reporter.Error("Failed to write config file: " + path + " (" + status.message() + ")",
              ConfigFileCode);
        return ConfigFileCode;
    }
    return 0;
}

int WriteSetupConfigFile(BuildContext &context, BuildReporter &reporter)
{
    return CreateSetupConfigFile(
        context, reporter,
        context.writer != nullptr ? context.writer->GetConfigFilePath() : std::string());
}

} // namespace pm
