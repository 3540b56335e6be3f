// The setup configuration file: the build copy's runtime data in the order
// the runtime reads it.

#include "builder/BuildSteps.h"
#include "builder/compression/CSetupArchiveWriter.h"

#include "builder/compression/ScratchFile.h"
#include "foundation/fonts/CBWTTFManager.h"
#include "foundation/text/ArchiveWindows1252.h"
#include "foundation/text/CaseFold.h"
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
#include <unordered_map>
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

// The names this machine gives one target folder of the setup, each with the
// file or folder it came from: Windows takes names without regard to case,
// so a file "data" and a folder "Data" (or the folders "sub" and "Sub") found
// side by side here cannot be made side by side there. Two files whose names
// differ only in case are the folder reference's warning (the second is
// skipped), not a fault of this kind.
class SideBySideNames
{
public:
    // A file's name (a folder's, with `folder`) and where it came from.
    struct Placed
    {
        std::string name;
        std::string hostPath;
        bool folder = false;
    };
    // Places a name in the target folder `parent`: the file or folder placed
    // there before under the same name to Windows, when that is not the same
    // one and not a file beside a file; none otherwise.
    const Placed *place(const std::string &parent, const Placed &placed)
    {
        // The files of one folder come one after the other: its name is
        // folded once for them all.
        if (parent != m_parent || m_folded.empty()) {
            m_parent = parent;
            m_folded = pm::toUpperCase(parent);
            std::replace(m_folded.begin(), m_folded.end(), '/', '\\');
            m_folded += '\n';
        }
        m_key.assign(m_folded);
        m_key += placed.name;
        pm::makeUpperCase(m_key);
        std::vector<Placed> &same = m_names[m_key];
        for (const Placed &before : same)
            if (before.name == placed.name && before.folder == placed.folder)
                return nullptr;
        same.push_back(placed);
        for (const Placed &before : same)
            if (&before != &same.back() && (before.folder || placed.folder))
                return &before;
        return nullptr;
    }

private:
    std::unordered_map<std::string, std::vector<Placed>> m_names;
    std::string m_parent;
    std::string m_folded;
    std::string m_key;
};

// A target path without the separators that end it.
std::string targetPathTrimmed(std::string path)
{
    while (!path.empty() && (path.back() == '\\' || path.back() == '/'))
        path.pop_back();
    return path;
}

// Tells each name the setup would create that Windows cannot create: a file's
// own name, the folders a folder reference's sub-folders add to its
// destination, and names of one folder that Windows cannot hold side by side. These come from this machine's file names, which
// may hold what Windows refuses or changes; the rest of a destination is the
// author's target path, with its variables and drive, and is kept as written.
// An entry without a name is told too. False when one was told.
// The host folder `levels` folders above `folder` ("/a/b/c", 1 gives "/a/b"),
// trailing separators left out.
std::string_view hostFolderAbove(std::string_view folder, std::size_t levels)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.remove_suffix(1);
    for (; levels > 0; --levels)
        folder = folder.substr(0, std::min(folder.size(), folder.rfind('/')));
    return folder;
}

bool tellNamesWindowsCannotCreate(const pm::ProjectContent &copy, pm::BuildReporter &reporter)
{
    bool creatable = true;
    std::set<std::string> toldFolders;
    // The entry as the messages name it, made only for a message.
    const auto itemOf = [](const CSetupFileData &entry) {
        return "File \"" + pm::windowsNameShown(entry.m_FullName) + "\"";
    };
    const auto tell = [&](const CSetupFileData &entry, const std::string &fault,
                          const char *kind) {
        reporter.Error(itemOf(entry) + ": " + fault + ", so the setup could not create a " +
                           kind + " of that name.",
                       SetupNameCode);
        creatable = false;
    };
    // "its name \"data\" and the folder \"/src/Data\" beside it are one name
    // to Windows, which does not tell case apart"
    const auto sideBySide = [](const SideBySideNames::Placed &placed,
                               const SideBySideNames::Placed &before) {
        return std::string(placed.folder ? "its folder " : "its name ") + "\"" +
               pm::windowsNameShown(placed.name) + "\" and the " +
               (before.folder ? "folder " : "file ") + "\"" +
               pm::windowsNameShown(before.hostPath) +
               "\" beside it are one name to Windows, which does not tell case apart";
    };
    for (const CSetupFileDataList *list : {&copy.m_ArchiveFiles, &copy.m_ExternalFiles}) {
        SideBySideNames names;
        std::set<std::pair<std::string, std::string>> toldPairs;
        const auto placeName = [&](const CSetupFileData &entry, const std::string &parent,
                                   const SideBySideNames::Placed &placed) {
            const SideBySideNames::Placed *before = names.place(parent, placed);
            if (before != nullptr && toldPairs.emplace(placed.hostPath, before->hostPath).second)
                tell(entry, sideBySide(placed, *before), placed.folder ? "folder" : "file");
        };
        // The folders the entry before placed: a folder reference's files
        // come folder by folder, so an entry looks only at the folders its
        // predecessor did not, and a deep tree costs what its entries do.
        const CSetupFileData *previous = nullptr;
        std::string previousParent;
        for (const auto &entry : *list) {
            if (entry->m_FldRef != 0)
                continue;
            const std::vector<std::string> &folders = entry->m_DestSubFolders;
            // The destination ends in the folders a folder reference adds;
            // before them lies the author's own.
            const std::string destination = targetPathTrimmed(entry->m_Dest);
            std::string added;
            for (const std::string &folder : folders)
                added += "\\" + folder;
            const bool addsFolders =
                destination.size() >= added.size() &&
                destination.compare(destination.size() - added.size(), added.size(), added) == 0;
            const std::string parent =
                addsFolders ? destination.substr(0, destination.size() - added.size()) : std::string();
            std::size_t common = 0;
            if (previous != nullptr && addsFolders && parent == previousParent) {
                const std::vector<std::string> &before = previous->m_DestSubFolders;
                while (common < folders.size() && common < before.size() &&
                       folders[common] == before[common])
                    ++common;
                // The same folders on this machine too.
                if (common > 0 && hostFolderAbove(entry->m_Source, folders.size() - common) !=
                                      hostFolderAbove(previous->m_Source, before.size() - common))
                    common = 0;
            }
            previous = addsFolders ? entry.get() : nullptr;
            previousParent = parent;

            // Each folder is told once, with the first file found in it; the
            // file's folder on this machine ends in these folders.
            std::vector<std::string> paths(folders.size());
            if (common < folders.size()) {
                std::string path = entry->m_Source;
                while (path.size() > 1 && path.back() == '/')
                    path.pop_back();
                for (std::size_t i = folders.size(); i-- > common;) {
                    paths[i] = path;
                    path.resize(std::min(path.size(), path.rfind('/')));
                }
            }
            for (std::size_t i = common; i < folders.size(); ++i) {
                const std::string fault = pm::windowsNameFault(folders[i]);
                if (!fault.empty() && toldFolders.insert(paths[i]).second)
                    tell(*entry, "its folder " + fault, "folder");
            }
            if (entry->m_FileName.empty()) {
                reporter.Error(itemOf(*entry) +
                                   ": it has no file name, so the setup could not create it.",
                               SetupNameCode);
                creatable = false;
                continue;
            }
            if (const std::string fault = pm::windowsNameFault(entry->m_FileName); !fault.empty())
                tell(*entry, "its name " + fault, "file");

            if (addsFolders) {
                std::string folderParent = parent;
                for (std::size_t i = 0; i < folders.size(); ++i) {
                    if (i >= common)
                        placeName(*entry, folderParent, {folders[i], paths[i], true});
                    folderParent += "\\" + folders[i];
                }
            }
            placeName(*entry, destination, {entry->m_FileName, entry->m_FullName, false});
        }
    }
    // A support file's name, and every other name the runtime makes or finds
    // a file by, is told as its path is written (pm::RuntimePath).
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
