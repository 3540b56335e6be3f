// The command-line build's constants file, and the action plugins with their
// support files that go into the setup's header part.

#include "builder/BuildSteps.h"
#include "builder/BuildCodes.h"


#include "foundation/files/IniDocument.h"
#include "foundation/files/CBWTextFile.h"
#include "project/plugins/CActionPluginInfo.h"
#include "project/plugins/PluginPaths.h"
#include "platform/HeldFolder.h"
#include "platform/HostFile.h"
#include "platform/PathContainment.h"
#include "platform/PathNames.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace codes = pm::build_codes;

namespace {

// The characters the list of constant names may take.
constexpr std::size_t kLongestNameList = 0xFFFE;

// Characters, not bytes, of a UTF-8 text.
std::size_t characterCount(std::string_view text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// A plugin's support-file list `name` in the plugin's folder, decoded as text
// files are; ENOENT when there is none. The list is opened through the
// folder walked as the build reads, and read only when the file opened lies
// in that folder: a list that is a link out of it is not read (`outside`),
// since its first line would be shown as a name. A list larger than any text
// file the program reads is refused, with its size, before it is read.
pm::Status readSupportFileList(const std::string &folder, const std::string &name,
                               std::string &text, bool &outside)
{
    outside = false;
    pm::HeldFolder plugin;
    if (pm::Status held = pm::HeldFolder::openToRead(pm::HostPath::fromNative(folder), plugin);
        !held.ok())
        return held.code() == pm::WriteLinkRefused ? held : pm::Status::failure(
                                                             pm::errorText(held.code()),
                                                             held.code());
    int fd = -1;
    std::string where;
    if (pm::Status opened =
            plugin.openFollowing(name, O_RDONLY | O_NONBLOCK | O_NOCTTY, fd, &where);
        !opened.ok())
        return opened.code() == pm::WriteLinkRefused
                   ? opened
                   : pm::Status::failure(pm::errorText(opened.code()), opened.code());
    // Below the plugin's folder (both with every link resolved), by whole
    // names; not the folder itself.
    if (where == plugin.path().native() ||
        !pm::isWithinNormalHostPath(where, plugin.path().native())) {
        ::close(fd);
        outside = true;
        return pm::Status::failure(pm::errorText(EACCES), EACCES);
    }
    struct stat info{};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return pm::Status::failure(pm::errorText(error), error);
    }
    std::string bytes;
    if (pm::Status read = pm::readWholeOpenFile(fd, info, bytes, pm::kTextFileLimit); !read.ok())
        return read;
    text = CBWTextFile::Decode(bytes);
    return pm::Status::success();
}

bool isFile(const pm::HostPath &path)
{
    struct stat info{};
    return pm::lookAtFile(path, info).ok() && S_ISREG(info.st_mode);
}

} // namespace

namespace pm {

int ReadUnattendedConstantsFile(BuildContext &context, BuildReporter &reporter)
{
    // The path as the user typed it, from the check to the read: a "\\" in
    // it is part of a name.
    const HostPath &file = context.environment.unattendedConstantsFile;
    const std::string &path = file.native();
    if (file.empty())
        return 0;
    reporter.AddLine("Reading in unattended build constants file...");
    struct stat info{};
    if (const Status looked = lookAtFile(file, info); !looked.ok()) {
        const int error = looked.code();
        if (error == ENOENT || error == ENOTDIR) {
            reporter.Error("Could not find unattended build constants file: " + path,
                           codes::kUnattendedConstantsNotFound);
            return codes::kUnattendedConstantsNotFound;
        }
        // A link loop or a folder that may not be searched: the file is
        // there, and cannot be read.
        reporter.Error("Could not read build constants file: " + path + " (" +
                           looked.message() + ")",
                       codes::kBuildConstantsReadFailed);
        return codes::kBuildConstantsReadFailed;
    }
    if (!S_ISREG(info.st_mode)) {
        reporter.Error("Could not read build constants file: " + path +
                           " (Not a regular file: " + fileKindText(info.st_mode) + ")",
                       codes::kBuildConstantsReadFailed);
        return codes::kBuildConstantsReadFailed;
    }
    // Read once: every name and value comes from the same text.
    std::string text;
    CBWTextFile::Format format;
    if (const Status read = CBWTextFile::Read(file, text, &format); !read.ok()) {
        reporter.Error("Could not read build constants file: " + path + " (" + read.message() +
                           ")",
                       codes::kBuildConstantsReadFailed);
        return codes::kBuildConstantsReadFailed;
    }
    pm::IniDocument ini;
    ini.parse(text, format);
    const std::vector<std::string> lines = ini.sectionLines("Constants");
    // The names are read as one list of at most 0xFFFE characters (each name
    // and its terminator, and the list's own): a longer one is not read.
    std::size_t listLength = 1;
    for (const std::string &line : lines) {
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos)
            listLength += characterCount(std::string_view(line).substr(0, equals)) + 1;
    }
    if (listLength > kLongestNameList) {
        reporter.Error("Could not read build constants file: " + path +
                           " (the names of its constants take more than " +
                           std::to_string(kLongestNameList) + " characters)",
                       codes::kBuildConstantsReadFailed);
        return codes::kBuildConstantsReadFailed;
    }
    CBuildConfig *config = context.config;
    for (const std::string &line : lines) {
        const std::size_t equals = line.find('=');
        // A line that names no constant sets nothing; it is told once, as it stands.
        if (equals == std::string::npos) {
            reporter.AddLine("> Constants line without \"=\" ignored: " + line);
            continue;
        }
        const std::string name = line.substr(0, equals);
        const std::string value = ini.value("Constants", name).value_or("__NONE__");
        if (config != nullptr)
            config->SetConstantValue(name, value);
        reporter.AddLine("> Constant set: " + name + " = " + value);
    }
    return 0;
}

int IncludeActionPlugins(BuildContext &context, BuildReporter &reporter)
{
    auto &plugins = context.project.m_ProjectData.m_ActionPlugins;
    if (plugins.empty())
        return 0;
    reporter.AddLine("Including Action Plugins...");
    const CBuildConfig *config = context.config;
    int result = 0;
    for (auto it = plugins.begin(); it != plugins.end() && result == 0;) {
        if (*it == nullptr) {
            result = codes::kPluginNotAvailable;
            reporter.Error("Error: Plugin \"\" is not available", result);
            break;
        }
        CActionPluginInfo &reference = **it;
        if (!IsInConfiguration(context, reference.m_BuildConfigs)) {
            reporter.AddLine("> Plugin Excluded: " + reference.m_RelativePath);
            it = plugins.erase(it);
            continue;
        }
        const CActionPluginInfo *installed =
            context.environment.FindInstalledPlugin(reference.m_RelativePath);
        if (installed == nullptr) {
            // A plugin the designer did not take because another user's link
            // stands on its way says so.
            std::string note;
            if (!context.environment.pluginsFolder.empty()) {
                struct stat info {};
                note = refusedLinkNote(lookAtFile(
                    pluginFileIn(context.environment.pluginsFolder, reference.m_RelativePath),
                    info));
            }
            result = codes::kPluginNotAvailable;
            reporter.Error("Error: Plugin \"" + reference.m_RelativePath + "\" is not available" +
                               note,
                           result);
            break;
        }
        reporter.AddLine("> Adding plugin: " + installed->m_Path);
        if (config != nullptr && installed->m_Platform != config->m_Platform) {
            result = codes::kPluginPlatformMismatch;
            reporter.Error("Error: \"" + reference.m_RelativePath +
                               "\" plugin platform is not compatible with output platform.",
                           result);
            break;
        }
        // An installed plugin was found on this machine: its path is a host
        // path. The setup's record names the file the build carries, by its
        // path below the plugins folder in the plugins' Windows form; the
        // runtime finds the plugin by the last part of the record's path, the
        // name of its header file.
        const HostPath path = HostPath::fromNative(installed->m_Path);
        reference.m_Path = installed->m_Path;
        reference.m_RelativePath = installed->m_RelativePath;
        const SetupNames::Result added = context.outputs.names.AddHeaderFile(
            SetupFileKind::Plugin, path, setupFileName(installed->m_Path));
        if (added.taken()) {
            result = codes::kSetupNameTaken;
            reporter.Error(added.error, result);
            break;
        }
        result = AddPluginSupportFiles(reporter, path, context.outputs.names);
        ++it;
    }
    return result;
}

int AddPluginSupportFiles(BuildReporter &reporter, const HostPath &plugin, SetupNames &list)
{
    const std::string &pluginPath = plugin.native();
    struct stat info{};
    if (const Status looked = lookAtFile(plugin, info); isRefusedLink(looked)) {
        // Reached through another user's link: not the plugin installed.
        reporter.Error("Error: Plugin \"" + pluginPath + "\" is not available (" +
                           looked.message() + ")",
                       codes::kPluginNotAvailable);
        return codes::kPluginNotAvailable;
    }
    if (!isFile(plugin)) {
        reporter.Error("Error: Plugin \"" + pluginPath + "\" is not available (file not found)",
                       codes::kPluginNotAvailable);
        return codes::kPluginNotAvailable;
    }
    // A plugin is a Windows library, which cannot be loaded here to ask for
    // its support files: they are named beside it, in "<plugin>.deps", in the
    // form the library answers ("|" between the names).
    const HostPath listFile = HostPath::fromNative(pluginPath + ".deps");
    const std::size_t slash = pluginPath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : pluginPath.substr(0, slash);
    std::string names;
    bool outside = false;
    if (const Status read =
            readSupportFileList(folder, std::string(listFile.fileName()), names, outside);
        !read.ok()) {
        if (outside) {
            reporter.Error("Plugin support file list: \"" + listFile.native() + "\" of plugin \"" +
                               pluginPath + "\" leads outside the plugin's folder.",
                           codes::kPluginSupportFileOutside);
            return codes::kPluginSupportFileOutside;
        }
        if (read.code() == ENOENT) {
            reporter.Warning("Support files of plugin \"" + pluginPath +
                                 "\" cannot be determined on this platform.",
                             codes::kPluginSupportFilesUnknown);
            return 0;
        }
        // A list that is there but cannot be read would send the setup out
        // without the files it names.
        reporter.Error("Could not read plugin support file list: " + listFile.native() + " (" +
                           read.message() + ")",
                       codes::kPluginSupportListUnreadable);
        return codes::kPluginSupportListUnreadable;
    }
    while (!names.empty() && (names.back() == '\n' || names.back() == '\r'))
        names.pop_back();
    std::size_t begin = 0;
    while (begin <= names.size()) {
        std::size_t end = names.find('|', begin);
        if (end == std::string::npos)
            end = names.size();
        std::string item = names.substr(begin, end - begin);
        begin = end + 1;
        if (item.empty())
            continue;
        // Names are relative to the plugin's folder, in either separator, and
        // stay in it: the plugin's author chose them, and a name that leads
        // out (an absolute or Windows drive path, "..", a link) would put a
        // file of the user's into the setup.
        const HostPath named = HostPath::fromStoredText(item);
        const auto leadsOutside = [&] {
            reporter.Error("Plugin support file: \"" + item + "\" of plugin \"" + pluginPath +
                               "\" leads outside the plugin's folder.",
                           codes::kPluginSupportFileOutside);
            return codes::kPluginSupportFileOutside;
        };
        if (named.isAbsolute() ||
            !isWithinNormalHostPath(normaliseHostPath(folder + "/" + named.native()),
                                    normaliseHostPath(folder)))
            return leadsOutside();
        const HostPath support = HostPath::fromNative(folder + "/" + named.native());
        const std::string &path = support.native();
        // The walk looks first: another user's link on the way is named as
        // such, wherever it leads; the author's own links are judged by where
        // they lead.
        struct stat info{};
        const Status looked = lookAtFile(support, info);
        if (!isRefusedLink(looked) && !isPathInside(named.native(), folder))
            return leadsOutside();
        if (!looked.ok() || !S_ISREG(info.st_mode)) {
            // One reached through another user's link is named with it.
            reporter.Error("Plugin support file: \"" + path + "\" not found" +
                               refusedLinkNote(looked) + ".",
                           codes::kPluginSupportFileNotFound);
            return codes::kPluginSupportFileNotFound;
        }
        // The plugin looks for the file by its name: a name taken ends the
        // build, the same file (or the same bytes) named by two plugins is
        // carried once.
        const SetupNames::Result added =
            list.AddHeaderFile(SetupFileKind::PluginSupport, support, setupFileName(path),
                               pluginPath);
        if (added.taken()) {
            reporter.Error(added.error, codes::kSetupNameTaken);
            return codes::kSetupNameTaken;
        }
        if (added.outcome == SetupNames::Outcome::Added)
            reporter.AddLine("> Adding plugin support file: " + path);
    }
    return 0;
}

} // namespace pm
