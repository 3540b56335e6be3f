#include "app/CommandLine.h"
#include "platform/ProgramVersion.h"
#ifdef PELLMOOR_WITH_DESIGNER
#include "app/Designer.h"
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
    if (cl.registryInit)
        return 0;
    if (cl.build && cl.projectFile.empty()) {
        // Nothing is built without a project; the reason goes to standard
        // output only when it was asked for.
        if (cl.toStdout) {
            std::fputs("Error (-4): Unattended build failed.  No project file was given.\r\n", stdout);
            std::fputs("Result: -4\r\n", stdout);
            std::fflush(stdout);
        }
        return pm::exitStatusFor(-4);
    }

#ifdef PELLMOOR_WITH_DESIGNER
    if (!cl.build && !cl.showHelp) {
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
    if (cl.build || !cl.projectFile.empty()) {
        std::fputs("\nOpening and building projects is not available in this version yet.\n", stderr);
        return pm::exitStatusFor(-4);
    }
    return 0;
}
