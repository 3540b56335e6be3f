/*
 * Turns the program's arguments into a CommandLine and hands its build settings to the
 * application. Parsing goes over the arguments twice: the first pass finds the mode switches, the
 * second reads the build options and the project file, and it accepts the options only in build
 * mode. applyCommandLine then copies the build fields into DesignApplication, and exitStatusFor
 * folds a result into the range of a process exit code.
 */
#include "app/CommandLine.h"

#include "project/shell/DesignApplication.h"

#include "foundation/text/CaseFold.h"

namespace pm {

namespace {

// A prefix switch takes the rest of its argument: "/LOG:build.txt".
bool takePrefixed(const std::string &arg, std::string_view prefix, std::string &value)
{
    if (!startsWithNoCase(arg, prefix))
        return false;
    value = arg.substr(prefix.size());
    return true;
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string> &args)
{
    CommandLine cl;
    for (const std::string &arg : args) {
        if (equalsNoCase(arg, "/REGISTRYINIT"))
            cl.registryInit = true;
        else if (equalsNoCase(arg, "/BUILD"))
            cl.build = true;
        else if (arg == "--help" || arg == "-h" || arg == "/?")
            cl.showHelp = true;
        else if (arg == "--version")
            cl.showVersion = true;
    }
    // A second pass, so that /BUILD counts wherever it stands: with "/LOG:a.txt /BUILD" the log
    // file is still taken.
    for (const std::string &arg : args) {
        if (equalsNoCase(arg, "/REGISTRYINIT") || equalsNoCase(arg, "/BUILD"))
            continue;
        if (cl.build) {
            if (arg == "/STDOUT") {
                cl.toStdout = true;
                continue;
            }
            if (takePrefixed(arg, "/CONFIG:", cl.configName) || takePrefixed(arg, "/LOG:", cl.logFile) ||
                takePrefixed(arg, "/CONST:", cl.constantsFile))
                continue;
        }
        // The first argument that is not a switch is the project; later ones are ignored.
        if (!arg.empty() && arg[0] != '/' && arg[0] != '-' && cl.projectFile.empty())
            cl.projectFile = arg;
    }
    return cl;
}

std::string usageText()
{
    return "Usage: pellmoor [project.pmr]\n"
           "       pellmoor project.pmr /BUILD [/CONFIG:name] [/STDOUT] [/LOG:file] [/CONST:file]\n"
           "       pellmoor /REGISTRYINIT\n"
           "\n"
           "  /BUILD          build the project without opening a window; the exit code is\n"
           "                  the build's result\n"
           "  /CONFIG:name    the build configuration to use (default: the first one)\n"
           "  /STDOUT         write the build log to standard output\n"
           "  /LOG:file       append the build log to a file\n"
           "  /CONST:file     design-time constants for this build (XML root \"Constants\")\n";
}

int exitStatusFor(int result)
{
    // Only the low byte is kept, so -1 gives 255 and 258 gives 2. A result of 256 has a low byte
    // of 0 and would look like success, so it becomes 1.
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
