#pragma once

#include "platform/Paths.h"

#include <optional>
#include <string>

namespace pm {

// A symbolic link on the way to a file that takes the way out of the folder
// the file lies in by its names.
struct LinkLeadingOut
{
    std::string link;   // the link, as the path names it
    std::string target; // where it leads, every link followed
};

// The first symbolic link on `path`'s way below `folder` (the path lying
// within the folder by its names) that leads outside `folder`, links followed
// on both sides (pm::isPathInside): a link to the folder itself or to
// anything in it does not, nor one that leads nowhere (it leads to no file).
// Nothing when `path` does not lie within `folder` by its names, or when no
// link on its way leads out.
std::optional<LinkLeadingOut> linkLeadingOut(const HostPath &path, const HostPath &folder);

} // namespace pm
