#include "platform/DesktopOpen.h"

#include "platform/ChildProcess.h"
#include "platform/UserInteraction.h"

namespace pm {

int openWithDesktop(std::string_view target)
{
    std::string path(target);
    // A name starting with "-" would be read as an option by the opener.
    if (!path.empty() && path.front() == '-')
        path = "./" + path;

    ChildProcess opener;
    if (opener.start("xdg-open", {path}, {}, false) != 0)
        return 31;
    opener.wait([] { userInteraction().stayResponsive(); });
    switch (opener.exitCode()) {
    case 0:
        return 0;
    case 2: // the file does not exist
        return 2;
    case 3: // a tool the opener needs is missing
    case 4: // the opening program failed
        return 31;
    default:
        return 1;
    }
}

} // namespace pm
