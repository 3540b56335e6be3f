#pragma once

#include "platform/HeldFolder.h"
#include "platform/Status.h"

#include <string>
#include <string_view>
#include <sys/stat.h>

namespace pm {

// A link below a folder that leads out of it: what a copy, a delete or an
// extraction walks stays inside the folder it was given.
constexpr int LinkLeadsOut = -23;

// The text of a link below `folder` that leads out of it.
std::string linkLeadsOutText(const std::string &link, const std::string &leadsTo,
                             const std::string &folder);

// Where `relative` (names separated by "/"; "" names `root` itself) leads
// below the folder `root` holds, reached name by name through descriptors,
// never by a path:
//  - a link on the way is followed only while it stays in root's tree: its
//    text, read from the one link looked at, is walked from the folder that
//    holds it, and an absolute text only when it begins with root's own path;
//    a link that leads out fails with LinkLeadsOut, naming it and where it
//    leads. Another user's link is refused (WriteLinkRefused), as HeldFolder
//    refuses it.
//  - ".." never climbs above `root`.
// `folder` receives the folder that holds the last name, held, and `name`
// that name; `name` is empty when `relative` leads to root itself (`folder`
// is then root). With `followLast` a link at the last name is followed as
// those on the way are; without it the name is the link's own. With
// `makeMissing` each missing folder on the way is made with `mode` (less the
// umask) through the folder above it.
[[nodiscard]] Status locateBelow(const HeldFolder &root, std::string_view relative,
                                 bool followLast, HeldFolder &folder, std::string &name,
                                 bool makeMissing = false, unsigned mode = 0777);

// The folder `relative` below `root`, held; links followed as locateBelow
// follows them. With `makeMissing` the folder and every missing one above it
// are made.
[[nodiscard]] Status holdFolderBelow(const HeldFolder &root, std::string_view relative,
                                     HeldFolder &held, bool makeMissing = false,
                                     unsigned mode = 0777);

// Opens the regular file `relative` below `root` for reading, links followed
// as locateBelow follows them; another user's link is refused as a read
// refuses it (WriteLinkRefused), naming its owner too. The open never waits
// on a named pipe or a device, and anything but a regular file is refused
// (EISDIR for a folder, EINVAL for the rest, "Not a regular file: a named
// pipe" and the like). On success `fd` is blocking and close-on-exec, and
// `info` what fstat says.
[[nodiscard]] Status openFileBelow(const HeldFolder &root, std::string_view relative, int &fd,
                                   struct stat &info);

} // namespace pm
