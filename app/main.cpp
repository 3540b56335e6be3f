#include "program/CommandLine.h"
#include "program/UnattendedRun.h"
#include "platform/ProgramVersion.h"
#include "platform/StopSignals.h"
#ifdef PELLMOOR_WITH_DESIGNER
#include "desktop/designer/Designer.h"
#endif

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Runs as soon as the system has loaded and linked the program and its
// libraries, before the start-up code of any of them (a sanitizer's start-up,
// linked in ahead of this, comes first); nothing is made yet, so it may only
// set the process's signals.
void takeSignalsFirst(int, char **, char **)
{
    // A write past the file-size limit (ulimit -f) fails with its reason, as
    // any failed write does, rather than ending the program without a word.
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
    // A runner's stop in the first moments of an unattended build ends it as
    // a cancel does, with its result and its last lines, never a killed
    // process. Every other run gives the stop signals back first thing.
    pm::takeStopSignals();
}

__attribute__((section(".preinit_array"), used)) void (*const g_takeSignalsFirst)(int, char **,
                                                                                   char **) =
    takeSignalsFirst;

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const pm::CommandLine cl = pm::parseCommandLine(args);
    if (!cl.build)
        pm::releaseStopSignals();

    // An option the program does not know stops the run before anything is
    // opened or built: it is never taken for a project.
    if (!cl.unknownOption.empty()) {
        std::fputs(pm::unknownOptionText(cl.unknownOption).c_str(), stderr);
        return pm::kUsageExitStatus;
    }
    if (cl.showVersion) {
        std::printf("Pellmoor %s\n", pm::kProgramVersion);
        return 0;
    }
    // An initialisation run reads nothing else and opens nothing.
    if (cl.registryInit)
        return 0;
    // The unattended build is over before any window could exist.
    if (cl.build)
        return pm::exitStatusFor(pm::runUnattendedBuild(cl));

    // Help asked for is all a run does, whatever else stands on the line.
    if (cl.showHelp) {
        std::printf("Pellmoor %s: a design environment for Windows installers.\n\n",
                    pm::kProgramVersion);
        std::fputs(pm::usageText().c_str(), stdout);
        return 0;
    }

    // The desktop program starts here, with the project named, if any.
#ifdef PELLMOOR_WITH_DESIGNER
    // Only the designer needs a display; "/BUILD" never opens a window.
    if (!pm::hasDisplay()) {
        std::fputs("The Pellmoor designer needs a display (DISPLAY, WAYLAND_DISPLAY or "
                   "QT_QPA_PLATFORM); use /BUILD to build a project without one.\n",
                   stderr);
        return 1;
    }
    return pm::runDesigner(argc, argv, cl);
#else
    std::printf("Pellmoor %s: a design environment for Windows installers.\n\n",
                pm::kProgramVersion);
    std::fputs(pm::usageText().c_str(), stdout);
    if (!cl.projectFile.empty()) {
        std::fputs("\nThis Pellmoor was built without the designer: a project opens only "
                   "with /BUILD.\n",
                   stderr);
        return pm::exitStatusFor(-4);
    }
    return 0;
#endif
}
