#pragma once

#include "platform/Status.h"

#include <string>
#include <string_view>

namespace pm {

class HeldFolder;

// The desktop's trash ($XDG_DATA_HOME/Trash, by default ~/.local/share/Trash).
std::string trashFolder();

// Moves the file (or link, never what it leads to) `name` of the held folder
// `folder` into the desktop's trash, with the note the desktop uses to put it
// back (info/<name>.trashinfo: its original path and the deletion date). The
// trash is walked from its first name as every folder written in is (its
// missing levels made 0700; a link another user owns on the way refused) and
// must be the user's own; the note is a new file only the user may read, and
// the file is renamed from the folder held into the trash's folder held,
// never over a file there. A file that cannot be moved there (another file
// system, no permission) stays where it is, and the result says why; it is
// never deleted instead.
[[nodiscard]] Status moveToTrash(const HeldFolder &folder, std::string_view name);

// The same for a path, taken as the disk names it ("\\" is part of a name):
// its folder is walked and held, then the name in it moved.
[[nodiscard]] Status moveToTrash(const std::string &hostPath);

} // namespace pm
