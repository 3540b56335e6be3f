#pragma once

#include "platform/Paths.h"

#include "platform/Clock.h"
#include "platform/HeldFolder.h"
#include "platform/Status.h"

#include <string>
#include <string_view>

// The time-stamped copies the autosave writes into the "Autosave" folder
// beside the project file.
namespace pm {

// "<folder of the project>/Autosave"; empty for a project that has no folder.
HostPath autosaveFolderFor(const HostPath &projectPath);

// "autosave_%Y-%m-%d_%H-%M-%S.pmr" of the clock's local time.
std::string autosaveFileName(const Clock &clock);

// Holds the "Autosave" folder beside the project file `projectPath`, made
// when nothing is there. The project's folder is walked from its first name
// (another user's link on the way is refused, naming it and where it leads),
// and "Autosave" in it is used only when it is a real folder of the user's
// own: a link at that name, the user's own too (what unpacking another
// author's archive gives), is not followed (OwnFolderIsLink, naming the link
// and where it leads); anything else there is named with what it is ("...
// Autosave: Not a folder: a named pipe", ENOTDIR); another user's folder is
// refused (WriteFolderRefused). A folder that cannot be reached or made fails
// with the system's error number.
[[nodiscard]] Status holdAutosaveFolder(const HostPath &projectPath, HeldFolder &held);
// As holdAutosaveFolder, for the "Autosave" folder of the user folder
// `userFolder` (made when missing), where an untitled project's copy goes.
[[nodiscard]] Status holdUserAutosaveFolder(const HostPath &userFolder, HeldFolder &held);

// Whether a failure of holdAutosaveFolder is one the author is told of (a
// link, something that is no folder, a folder of another user) rather than a
// folder that could not be made, which takes no copy and tells nothing.
bool isAutosaveFolderRefusal(const Status &status);

// Deletes the oldest copies in the folder held so that `purgeLevel` - 1
// remain beside the one about to be written; everything is listed and
// removed through the folder held, never by its path. The names sort by
// their time stamps. A level below 1 counts as 1: every copy goes. Files that
// are not autosave copies, and folders, stay; a link named as a copy is
// removed itself, never what it leads to.
[[nodiscard]] Status purgeAutosaveCopies(const HeldFolder &folder, int purgeLevel);

} // namespace pm
