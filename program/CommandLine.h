#pragma once

#include "platform/Paths.h"

#include <string>
#include <vector>

namespace pm {

class DesignApplication;

// What the command line asks the program to do.
struct CommandLine
{
    // The paths are the host's as given: a "\\" in them is part of a name.
    HostPath projectFile;
    bool registryInit = false; // "/REGISTRYINIT": initialise and end with 0
    bool build = false;        // "/BUILD": unattended build
    std::string configName;    // "/CONFIG:"
    bool toStdout = false;     // "/STDOUT"
    HostPath logFile;          // "/LOG:"
    HostPath constantsFile;    // "/CONST:"
    bool showHelp = false;    // "/?", "--help" or "-h"
    bool showVersion = false; // "--version"
    // The first argument that begins with "-" and is none of the options
    // above, as typed; such an argument is never taken as the project.
    std::string unknownOption;
};

// The exit status of a run stopped by a command line it cannot read.
inline constexpr int kUsageExitStatus = 2;

// Every argument from the first on is a project path unless, upper-cased, it
// equals "/BUILD", "/STDOUT" or "/REGISTRYINIT" or begins with "/CONFIG:",
// "/LOG:" or "/CONST:"; so "/home/u/p.pmr" and "/BUILDX" are paths. An
// argument that begins with "-" is an option ("--help", "-h", "--version")
// or an unknown one, never a path ("./-p.pmr" names such a file).
bool isCommandLineSwitch(const std::string &arg);
CommandLine parseCommandLine(const std::vector<std::string> &args);
// A relative path joined to the working folder, links left as they are, as the
// unattended messages show it.
HostPath absoluteArgumentPath(const HostPath &path);
// The project file a command line names, as the program takes it: absolute,
// without "." and ".." (a path the project's files are found below and that
// the setup records, so the same project gives the same setup wherever the
// run starts). The folder is the one the system finds: a ".." after a link
// is not folded by name.
HostPath projectArgumentPath(const HostPath &path);
// Gives the application object the switches of an unattended run.
void applyCommandLine(const CommandLine &commandLine, DesignApplication &application);
std::string usageText();
// What standard error says of an option the program does not know.
std::string unknownOptionText(const std::string &option);

// The process exit status for a result: its low 8 bits, but never 0 for a
// failure (-3 -> 253, 256 -> 1).
int exitStatusFor(int result);

} // namespace pm
