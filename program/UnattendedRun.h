#pragma once

#include <string>

namespace pm {

struct CommandLine;

// The unattended build of "/BUILD": opens the project named on the command
// line, chooses the configuration, builds it with the unattended builder and
// ends with "Result: <code>". Needs no display and makes no window. Gives the
// run's result (0, -3, -4, -5 or the build's first error code); the process
// exits with pm::exitStatusFor of it.
int runUnattendedBuild(const CommandLine &commandLine);

} // namespace pm
