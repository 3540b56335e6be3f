// The setup configuration file: the build copy's runtime data in the order
// the runtime reads it.

#include "builder/BuildSteps.h"
#include "builder/compression/CSetupArchiveWriter.h"

#include "builder/compression/ScratchFile.h"
#include "foundation/fonts/CBWTTFManager.h"
#include "foundation/text/ArchiveWindows1252.h"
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
#include <utility>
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
    // Every path the runtime reads travels as the RuntimePath of the file the
    // build read by it; the build copy keeps its own paths.
    ar.writeRuntimeForm(context.sourcePaths);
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
    if (!pm::TellNamesWindowsCannotCreate(context, reporter))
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
