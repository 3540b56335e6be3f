#pragma once

#include <chrono>
#include <string>

struct stat;

namespace pm {

// How long a lock that another program may hold is tried for before the
// work that needs it is given up and told: never a wait without limit on
// what another user can take. A test may replace it (ScopedOverride) with a
// shorter time.
struct LockPatience
{
    std::chrono::milliseconds wait{2000};
};

// The patience in use.
std::chrono::milliseconds lockPatience();

// Takes the lock `operation` (LOCK_EX or LOCK_SH of flock) of the file open
// on `fd`, tried without waiting again and again until the patience has
// passed. 0 when it is held; EWOULDBLOCK when another program held it all
// that time; else the error number (ENOLCK, EOPNOTSUPP: a file system
// without locks).
int lockWithinPatience(int fd, int operation);

// The text of a lock that another program held longer than the patience:
// "\"<path>\" is held by another program: its lock was not released in time".
std::string heldByAnotherProgramText(const std::string &path);

// Whether any process of this machine holds a lock (flock or fcntl) of the
// file `file` describes, as the system lists them (/proc/locks): for a file
// this user cannot open to try its lock. `known` false when the list cannot
// be read.
bool isLockedByAnyProcess(const struct stat &file, bool &known);

} // namespace pm
