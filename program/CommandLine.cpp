#include "program/CommandLine.h"

#include "project/shell/DesignApplication.h"

#include "foundation/text/CaseFold.h"
#include "platform/HostFile.h"
#include "platform/PathContainment.h"

#include <sys/stat.h>

namespace pm {

namespace {

// The first argument the switch matches, as typed: an exact switch matches the
// whole argument, a prefix switch ("/LOG:") its start, case ignored. Of several
// matching arguments the first decides, also when it has no value.
const std::string *findSwitch(const std::vector<std::string> &args, std::string_view name,
                              bool exact)
{
    for (const std::string &arg : args) {
        if (exact ? equalsNoCase(arg, name) : startsWithNoCase(arg, name))
            return &arg;
    }
    return nullptr;
}

// The value of a prefix switch; a switch without one counts as not given.
std::string switchValue(const std::vector<std::string> &args, std::string_view name)
{
    const std::string *arg = findSwitch(args, name, false);
    return arg ? arg->substr(name.size()) : std::string();
}

} // namespace

bool isCommandLineSwitch(const std::string &arg)
{
    for (std::string_view exact : {"/BUILD", "/STDOUT", "/REGISTRYINIT"}) {
        if (equalsNoCase(arg, exact))
            return true;
    }
    for (std::string_view prefix : {"/CONFIG:", "/LOG:", "/CONST:"}) {
        if (startsWithNoCase(arg, prefix))
            return true;
    }
    return false;
}

CommandLine parseCommandLine(const std::vector<std::string> &args)
{
    CommandLine cl;
    for (const std::string &arg : args) {
        if (arg == "--help" || arg == "-h" || arg == "/?")
            cl.showHelp = true;
        else if (arg == "--version")
            cl.showVersion = true;
        else if (arg.starts_with('-')) {
            if (cl.unknownOption.empty())
                cl.unknownOption = arg;
        } else if (!isCommandLineSwitch(arg) && cl.projectFile.empty())
            cl.projectFile = HostPath::fromNative(arg);
    }

    cl.registryInit = findSwitch(args, "/REGISTRYINIT", true) != nullptr;
    // An initialisation run reads no other switch, and without "/BUILD" the
    // build switches mean nothing.
    if (cl.registryInit || !findSwitch(args, "/BUILD", true))
        return cl;
    cl.build = true;
    cl.configName = switchValue(args, "/CONFIG:");
    cl.toStdout = findSwitch(args, "/STDOUT", true) != nullptr;
    cl.logFile = HostPath::fromNative(switchValue(args, "/LOG:"));
    cl.constantsFile = HostPath::fromNative(switchValue(args, "/CONST:"));
    return cl;
}

HostPath absoluteArgumentPath(const HostPath &path)
{
    std::string folder;
    if (path.empty() || path.isAbsolute() || !currentFolder(folder) || folder.empty())
        return path;
    return HostPath::fromNative(folder) / path.native();
}

HostPath projectArgumentPath(const HostPath &path)
{
    const HostPath absolute = absoluteArgumentPath(path);
    if (!absolute.isAbsolute() || absolute.isUnreachable())
        return absolute;
    const HostPath folded = absolute.normalised();
    if (folded == absolute)
        return absolute;
    // A ".." after a link leads where the link leads: the names fold only
    // where they give the folder the system finds; otherwise the folder is
    // the one it finds, named without links.
    struct stat given{};
    if (!lookAtFile(absolute.folder(), given).ok())
        return absolute;
    struct stat named{};
    if (lookAtFile(folded.folder(), named).ok() && named.st_dev == given.st_dev &&
        named.st_ino == given.st_ino)
        return folded;
    std::string resolved;
    const std::string_view name = absolute.fileName();
    if (name.empty() || name == "." || name == ".." ||
        !resolveHostPathLinks(absolute.folder().native(), resolved).ok())
        return absolute;
    return HostPath::fromNative(resolved) / name;
}

std::string usageText()
{
    return "Usage: pellmoor [project.pmr]\n"
           "       pellmoor project.pmr /BUILD [/CONFIG:name] [/STDOUT] [/LOG:file] [/CONST:file]\n"
           "       pellmoor /REGISTRYINIT\n"
           "       pellmoor /? | --help | -h\n"
           "       pellmoor --version\n"
           "\n"
           "  project.pmr     without /BUILD: the designer opens with this project\n"
           "  /BUILD          build the project without opening a window; the exit code is\n"
           "                  the build's result\n"
           "  /CONFIG:name    the build configuration to use (default: the first one)\n"
           "  /STDOUT         write the build log to standard output\n"
           "  /LOG:file       append the build log to a file\n"
           "  /CONST:file     design-time constants for this build: an INI file whose\n"
           "                  [Constants] section holds #NAME#=value lines\n"
           "  /?, --help, -h  show this text; without /BUILD nothing else is done\n"
           "  --version       show the program's version and do nothing else\n";
}

std::string unknownOptionText(const std::string &option)
{
    return "pellmoor: unknown option \"" + option +
           "\"; \"pellmoor --help\" shows the options.\n";
}

int exitStatusFor(int result)
{
    const int low = result & 0xFF;
    return (result != 0 && low == 0) ? 1 : low;
}

void applyCommandLine(const CommandLine &commandLine, DesignApplication &application)
{
    application.m_unattended = commandLine.build;
    application.m_standardOutput = commandLine.toStdout;
    application.m_logFile = commandLine.logFile;
    application.m_constantsFile = commandLine.constantsFile;
    application.m_configName = commandLine.configName;
}

} // namespace pm
