#include "app/core/CommandLine.h"
#include "app/core/UnattendedRun.h"
#include "platform/ProgramVersion.h"
#ifdef PELLMOOR_WITH_DESIGNER
#include "app/designer/Designer.h"
#endif

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const pm::CommandLine cl = pm::parseCommandLine(args);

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

    // The desktop program starts here.
#ifdef PELLMOOR_WITH_DESIGNER
    if (!cl.showHelp) {
        // Only the designer needs a display; "/BUILD" never opens a window.
        if (!pm::hasDisplay()) {
            std::fputs("The Pellmoor designer needs a display (DISPLAY, WAYLAND_DISPLAY or "
                       "QT_QPA_PLATFORM); use /BUILD to build a project without one.\n",
                       stderr);
            return 1;
        }
        return pm::runDesigner(argc, argv, cl);
    }
#endif
    std::printf("Pellmoor %s: a design environment for Windows installers.\n\n", pm::kProgramVersion);
    std::fputs(pm::usageText().c_str(), stdout);
    if (!cl.projectFile.empty()) {
        std::fputs("\nOpening projects in a window is not available in this version yet.\n", stderr);
        return pm::exitStatusFor(-4);
    }
    return 0;
}
