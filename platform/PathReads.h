#pragma once

#include "platform/Paths.h"
#include "platform/Status.h"

#include <string>
#include <vector>

struct stat;
struct statvfs;

namespace pm {

// Reads by path beside HostFile.h's read functions: whether a regular file
// stands at a path, what stands at a name itself, what a folder holds, what
// its file system says of its room, and the path of a file the walk opened
// for a library that takes only paths. Each walks its path from the first name as HeldFolder::openToRead
// does: a link another user owns anywhere on the way is refused with EACCES,
// the message naming the link, where it leads and its owner (isRefusedLink);
// any other failure is the system's error number and its text.

// True when a regular file stands at the path (links followed). `looked`,
// when given, gets what the look found: its failure, a refusal of another
// user's link among them (refusedLinkNote tells it in a reader's message).
bool isRegularFile(const HostPath &path, Status *looked = nullptr);

// What stands at the path's last name itself, a link there not followed
// (as lstat looks): the folder that holds it is walked and held. A path
// that ends in "/", ".", or ".." names what the walk reaches there.
[[nodiscard]] Status lookAtName(const HostPath &path, struct stat &info);

// The names in the folder `folder`, "." and ".." left out, in byte order.
[[nodiscard]] Status listFolderNames(const HostPath &folder, std::vector<std::string> &names);
// Of those, the names of the regular files, a link among them followed as
// the walk follows one (another user's link is no file of the folder).
[[nodiscard]] Status listRegularFiles(const HostPath &folder, std::vector<std::string> &names);

// The path of the file the walk reaches at `path`: the user's own links on
// the way and at its own name followed, "." and ".." taken where the system
// takes them, a relative path started at the working folder. A file's
// neighbours are found from here, not from the name it was given: a ".."
// after a link leads where the link leads.
[[nodiscard]] Status reachedPath(const HostPath &path, HostPath &reached);

// What the file system that holds `path` says of its blocks (statvfs).
[[nodiscard]] Status fileSystemInfo(const HostPath &path, struct statvfs &info);

// A path that names the very file open on `fd` ("/proc/self/fd/<n>"), for a
// library that opens only paths: it reads the file the walk reached, whatever
// stands at the file's own path meanwhile. Valid while `fd` stays open.
std::string openFilePath(int fd);

} // namespace pm
