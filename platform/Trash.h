#pragma once

#include "platform/Status.h"

#include <string>

namespace pm {

// The desktop's trash ($XDG_DATA_HOME/Trash, by default ~/.local/share/Trash).
std::string trashFolder();

// Moves a file into the desktop's trash with the note the desktop uses to put
// it back (info/<name>.trashinfo: its original path and the deletion date).
// A file that cannot be moved there (another file system, no permission) stays
// where it is, and the result says why; it is never deleted instead. The path
// is taken as the disk names it ("\\" is part of a name).
[[nodiscard]] Status moveToTrash(const std::string &hostPath);

} // namespace pm
