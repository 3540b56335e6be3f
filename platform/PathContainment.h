#pragma once

#include "platform/Status.h"

#include <string>
#include <string_view>

namespace pm {

// Resolves a host path the way the disk will follow it: a relative path starts
// at the current folder, every symbolic link along it is followed (one whose
// target is missing too, since creating a file through it would land at the
// target), and what does not exist yet is folded lexically, ".." included.
// Fails on a loop of links or a component that cannot be examined.
Status resolveHostPathLinks(std::string_view path, std::string &resolved);

// The one answer to "does this path stay inside that folder": true when `path`,
// taken relative to `folder` unless it is absolute, lies below `folder` once both
// are resolved as above. Whole components are compared, so "/a/bc" is not inside
// "/a/b"; the folder itself is not inside itself. Only "/" separates: a "\" is
// part of a name on this machine, as the disk sees it (a name written on
// Windows is converted with toNativePath first). Any doubt gives false.
bool isPathInside(std::string_view path, std::string_view folder);

} // namespace pm
