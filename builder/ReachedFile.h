#pragma once

#include "platform/Paths.h"

#include <cstdint>

namespace pm {

// A file of this machine as the walk reaches it: its device and inode. Two
// spellings of one path ("files/./x", "files//x"), the author's own link to
// the file or to a folder on its way, and a hard link reach one file.
struct ReachedFile
{
    bool found = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    // The file at `path`; not found when it cannot be looked at.
    static ReachedFile At(const HostPath &path);
    // True when both were looked at and are one file of the disk.
    bool IsSameFile(const ReachedFile &other) const;
};

} // namespace pm
