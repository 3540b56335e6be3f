#pragma once

#include "platform/Status.h"

#include <functional>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace pm {

// Resolves a host path the way the disk will follow it: a relative path starts
// at the current folder, every symbolic link along it is followed (one whose
// target is missing too, since creating a file through it would land at the
// target), and what does not exist yet is folded lexically, ".." included.
// Fails on a loop of links or a component that cannot be examined.
Status resolveHostPathLinks(std::string_view path, std::string &resolved);

// The most symbolic links one path passes through, as Linux allows.
constexpr int kMostLinksFollowed = 40;

// Called on each name of a path that the walk finds (a link before it is
// followed), with the path up to it and what stands there (lstat); false
// ends the walk at that name.
using PathStepVisitor = std::function<bool(const std::string &path, const struct stat &info)>;

// The walk resolveHostPathLinks makes, showing each name it finds to
// `visit`. With `mustExist`, a name that is not there ends it with the
// system's error number as the status's code. On success `resolved` is
// where the walk ended.
Status walkHostPath(std::string_view path, std::string &resolved, bool mustExist,
                    const PathStepVisitor &visit);

// Where the name `name` of the folder `folder` (a path with every link
// resolved) leads, every link followed as resolveHostPathLinks follows them,
// walked from that folder: a link costs the names of its own text, however
// deep the folder lies. Fails when the name, or anything it leads through,
// is not there.
Status resolveLinkIn(const std::string &folder, std::string_view name, std::string &resolved);

// The one answer to "does this path stay inside that folder": true when `path`,
// taken relative to `folder` unless it is absolute, lies below `folder` once both
// are resolved as above. Whole components are compared, so "/a/bc" is not inside
// "/a/b"; the folder itself is not inside itself. Only "/" separates: a "\" is
// part of a name on this machine, as the disk sees it (a name written on
// Windows is converted with toNativePath first). Any doubt gives false.
bool isPathInside(std::string_view path, std::string_view folder);

} // namespace pm
