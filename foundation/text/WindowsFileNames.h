#pragma once

// The names a Windows file system takes as they are (windowsNameFault,
// windowsNameShown): the platform layer holds them, since the paths the
// setup's runtime reads are checked there too (platform/RuntimePath.h).
#include "platform/WindowsNames.h"
