#pragma once

#include "platform/Paths.h"
#include "platform/Status.h"

#include <string>
#include <sys/stat.h>

namespace pm {

// Every file the platform layer opens or looks at by its path for a reader
// (openRegularFile, readWholeFile, pathExists, lookAtFile, isFolder), whoever
// reads it, is reached as writes reach theirs: opened through the folder its
// path was walked to from the first name (HeldFolder), a link the user or
// root owns followed, one another user owns anywhere on the way, at the
// file's own name too, refused with its name, where it leads and its owner.
// Such a link would let that user choose which of the author's files the
// program reads (a project, an import, a file a setup carries) and read them
// out of what it makes. A way without any link is opened in one step.
//
// While a KeptReadFolders lives (a build), the folders of which it reads a
// second file are kept open, a few dozen of the last ones used (a quarter at
// the most of the descriptors the process may still open as the build
// starts), so that a file beside or below one walked before costs one more
// name, not the whole way from the root again (the encoders' threads share
// them), and each link the user owns at a file's name is judged once: the
// file it led to is read again without reading the link again. A kept
// folder renamed or swapped for a link meanwhile sends no later read
// elsewhere. The first file of a folder, and that file again, is opened in
// one step from the deepest folder kept where no name on its way is a link,
// so a tree of one file to a folder costs no hold of each folder. Outside
// one, each read walks afresh, so a long session never reads a folder at a
// name it has left.
class KeptReadFolders
{
public:
    KeptReadFolders();
    ~KeptReadFolders();
    KeptReadFolders(const KeptReadFolders &) = delete;
    KeptReadFolders &operator=(const KeptReadFolders &) = delete;
};

// Opens `path` with `flags` (O_RDONLY and the like, or O_PATH to look at
// what stands there; O_NOFOLLOW and O_CLOEXEC are the walk's own) through the
// folder it lies in, walked and held as HeldFolder::openToRead does, the
// name itself followed as HeldFolder::openFollowing follows it. `where`,
// when given, gets the file's path as the walk found it (links resolved); a
// relative path starts at the working folder. A link
// refused on the way fails with WriteLinkRefused; any other failure carries
// the system's error number, its text naming the name that failed.
[[nodiscard]] Status openWalked(const HostPath &path, int flags, int &fd,
                                std::string *where = nullptr);
// What stands at `path`, reached as openWalked reaches it. `noLink`, when
// given, tells whether the look found that no name of the path, its last
// included, is a link (false when it did not find out).
[[nodiscard]] Status lookWalked(const HostPath &path, struct stat &info,
                                bool *noLink = nullptr);
// Where a read while folders are kept found the file `path` (absolute, whole
// names) that it reached through the user's own link at its name, links
// resolved; empty when no such read is known.
std::string keptLinkedFile(const std::string &path);

} // namespace pm
