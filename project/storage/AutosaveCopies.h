#pragma once

#include "platform/Paths.h"

#include "platform/Clock.h"

#include <string>
#include <string_view>

// The time-stamped copies the autosave writes into the "Autosave" folder
// beside the project file.
namespace pm {

// "<folder of the project>/Autosave"; empty for a project that has no folder.
HostPath autosaveFolderFor(const HostPath &projectPath);

// "autosave_%Y-%m-%d_%H-%M-%S.pmr" of the clock's local time.
std::string autosaveFileName(const Clock &clock);

// Deletes the oldest copies so that `purgeLevel` - 1 remain beside the one
// about to be written. The names sort by their time stamps. A level below 1
// counts as 1: every copy goes. Files that are not autosave copies stay.
void purgeAutosaveCopies(const HostPath &folder, int purgeLevel);

} // namespace pm
