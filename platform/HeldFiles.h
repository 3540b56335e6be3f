#pragma once

#include "platform/HeldFolder.h"
#include "platform/Status.h"

#include <string_view>

namespace pm {

// How a file of a held folder is opened for writing.
enum class FileWriting {
    Write,     // writing only
    Append,    // writing only, every write at the end
    ReadWrite, // reading and writing
};

// Makes the new file `name` of `folder`: never one that is there (EEXIST),
// never through a link, readable and writable by this user alone (0600)
// from its first moment, open as `writing` says and close-on-exec. A file
// whose final mode is wider gets it once it is complete (setMadeFileMode).
// `fd` -1 on failure, the status's code the error number.
[[nodiscard]] Status createFileIn(const HeldFolder &folder, std::string_view name,
                                  FileWriting writing, int &fd);
// Opens the file `name` that is there in `folder` as `writing` says, never
// through a link (ELOOP); `fd` -1 on failure.
[[nodiscard]] Status openFileIn(const HeldFolder &folder, std::string_view name,
                                FileWriting writing, int &fd);

// The process's umask, as the system keeps it; 077 (nothing for others)
// when it cannot be read without changing it.
unsigned currentUmask();

// Gives the file open on `fd`, made readable by its user alone and now
// complete, the mode a file made with `mode` would have had: `mode` less the
// umask. The error number on failure, else 0 (also where the file system
// keeps no modes and refuses the change).
int setMadeFileMode(int fd, unsigned mode);
// As setMadeFileMode, for a file that is to take the place of `name` of
// `folder`: when a regular file of the user's own stands there, the new file
// gets its permissions and its group instead (an author's 0600 setup, or one
// of a team's group 0750, stays so; see keepGroup). The mode of another
// user's file, and of a link, is never taken.
int setReplacingFileMode(int fd, const HeldFolder &folder, std::string_view name, unsigned mode);

// Whether this user may give a file of its own the group `group`: root any
// group, any other user its own group and those it belongs to.
bool mayGiveGroup(unsigned group);
// Gives the file open on `fd`, which is to replace a file of the group
// `group`, that group when this user may (mayGiveGroup), so that a file a
// team shares stays the team's; its owner never changes. Called before its
// mode is set: a change of group takes the set-group-ID bit away. The error
// number on failure, else 0 (also when the group is not this user's to give,
// or the file system keeps no groups).
int keepGroup(int fd, unsigned group);

} // namespace pm
