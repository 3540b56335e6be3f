#pragma once

#include "platform/Paths.h"
#include "platform/Status.h"

#include <string>
#include <sys/stat.h>

namespace pm {

// While a build carries files into a setup, it reaches what it reads as it
// reaches what it writes: each file is opened through the folder its path
// was walked to from the first name (HeldFolder), a link the user or root
// owns followed, one another user owns anywhere on the way, at the file's
// own name too, refused with its name, where it leads and its owner. Such a
// link would let that user choose which of the author's files the setup
// carries, and read them out of it.
//
// One lives for the whole of a build; while any does, every file the
// platform layer opens or looks at for a reader (openRegularFile,
// readWholeFile, pathExists, lookAtFile) is reached so. The folders walked
// are kept open meanwhile, a few dozen of the last ones used, so that a file
// beside or below one walked before costs one more name, not the whole way
// from the root again; the encoders' threads share them. Reads outside a
// build (the project file, the preferences, the designer's views) open their
// paths as the system resolves them.
class WalkedReads
{
public:
    WalkedReads();
    ~WalkedReads();
    WalkedReads(const WalkedReads &) = delete;
    WalkedReads &operator=(const WalkedReads &) = delete;
};

// Whether a WalkedReads lives now.
bool readsAreWalked();

// Opens `path` with `flags` (O_RDONLY and the like, or O_PATH to look at
// what stands there; O_NOFOLLOW and O_CLOEXEC are the walk's own) through the
// folder it lies in, walked and held as HeldFolder::openToRead does, the
// name itself followed as HeldFolder::openFollowing follows it. Outside a
// WalkedReads the walk starts at the root each time. `where`, when given,
// gets the file's path as the walk found it (links resolved). A link
// refused on the way fails with WriteLinkRefused; any other failure carries
// the system's error number, its text naming the name that failed.
[[nodiscard]] Status openWalked(const HostPath &path, int flags, int &fd,
                                std::string *where = nullptr);
// What stands at `path`, reached as openWalked reaches it. `noLink`, when
// given, tells whether the look found that no name of the path, its last
// included, is a link (false when it did not find out).
[[nodiscard]] Status lookWalked(const HostPath &path, struct stat &info,
                                bool *noLink = nullptr);

} // namespace pm
