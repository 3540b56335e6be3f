#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace pm {

// Someone a POSIX access list lets write, besides the owner: a user named in
// the list, the owning group, or a group named in the list. The list's mask
// is applied: an entry the mask takes writing from is no writer.
struct AccessListWriter
{
    enum Kind { User, OwningGroup, Group };
    Kind kind;
    // The user's or group's number (the owning group's is the file's).
    unsigned id;

    friend bool operator==(const AccessListWriter &, const AccessListWriter &) = default;
};

// Reads the bytes of the extended attribute "system.posix_acl_access" (version
// 2: a 4-byte version, then 8-byte entries of tag, permissions and id, little
// endian) into the writers it grants; `owningGroup` stands for the owning
// group's number. False when the bytes are no such list.
bool parseAccessList(std::string_view bytes, gid_t owningGroup,
                     std::vector<AccessListWriter> &writers);

// The access list of what stands at `path` (a link is not followed): true
// with its writers when it has one beyond the mode's three entries; false
// when it has none (or the file system keeps none), the mode then says all.
bool readAccessListWriters(const std::string &path, gid_t owningGroup,
                           std::vector<AccessListWriter> &writers);

} // namespace pm
