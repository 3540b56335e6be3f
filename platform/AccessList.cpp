/*
 * Finds the users and groups that a file's POSIX access list on Linux lets write.
 * readAccessListWriters fetches the raw attribute and parseAccessList decodes it: a 4-byte
 * version, then 8-byte entries of tag, permissions and id, all little-endian. Entries for the
 * owner and for others are accepted but not reported.
 */
#include "platform/AccessList.h"

#include <cerrno>
#include <cstdint>
#include <sys/xattr.h>

namespace pm {

namespace {

constexpr std::uint32_t kVersion = 2;
constexpr std::uint16_t kUserObject = 0x01;
constexpr std::uint16_t kUser = 0x02;
constexpr std::uint16_t kGroupObject = 0x04;
constexpr std::uint16_t kGroup = 0x08;
constexpr std::uint16_t kMask = 0x10;
constexpr std::uint16_t kOther = 0x20;
constexpr std::uint16_t kWrite = 0x02;
constexpr std::size_t kHeaderSize = 4;
constexpr std::size_t kEntrySize = 8;

// Starts at the highest byte and shifts down to the lowest: the bytes 34 12 (hex) give 0x12, then
// 0x1234. The caller must make sure that at + width lies within bytes.
std::uint32_t littleEndian(std::string_view bytes, std::size_t at, std::size_t width)
{
    std::uint32_t value = 0;
    for (std::size_t i = width; i-- > 0;)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

} // namespace

bool parseAccessList(std::string_view bytes, gid_t owningGroup,
                     std::vector<AccessListWriter> &writers)
{
    writers.clear();
    // A list of five entries has 4 + 5 * 8 = 44 bytes. Refusing a length with a remainder keeps
    // the reads in the loop below within the text.
    if (bytes.size() < kHeaderSize || (bytes.size() - kHeaderSize) % kEntrySize != 0
        || littleEndian(bytes, 0, 4) != kVersion)
        return false;
    struct Entry
    {
        std::uint16_t tag;
        std::uint16_t permissions;
        std::uint32_t id;
    };
    std::vector<Entry> entries;
    // Without a mask entry nothing limits the named entries (a list of the
    // mode's three entries alone has none).
    std::uint16_t mask = 07;
    for (std::size_t at = kHeaderSize; at < bytes.size(); at += kEntrySize) {
        const Entry entry{static_cast<std::uint16_t>(littleEndian(bytes, at, 2)),
                          static_cast<std::uint16_t>(littleEndian(bytes, at + 2, 2)),
                          littleEndian(bytes, at + 4, 4)};
        switch (entry.tag) {
        case kMask:
            mask = entry.permissions;
            break;
        case kUserObject:
        case kUser:
        case kGroupObject:
        case kGroup:
        case kOther:
            entries.push_back(entry);
            break;
        default:
            writers.clear();
            return false;
        }
    }
    // A second pass is needed because the mask may stand after the entries it limits.
    for (const Entry &entry : entries) {
        // Permissions 7 under mask 5 give 7 & 5 & 2 = 0, so no writer; under mask 6 they give 2
        // and the entry counts.
        if ((entry.permissions & mask & kWrite) == 0)
            continue;
        if (entry.tag == kUser)
            writers.push_back({AccessListWriter::User, entry.id});
        else if (entry.tag == kGroupObject)
            writers.push_back({AccessListWriter::OwningGroup, static_cast<unsigned>(owningGroup)});
        else if (entry.tag == kGroup)
            writers.push_back({AccessListWriter::Group, entry.id});
    }
    return true;
}

// False stands alike for a missing, unreadable or malformed list and for one with nothing beyond
// the mode. True can still come with no writers.
bool readAccessListWriters(const std::string &path, gid_t owningGroup,
                           std::vector<AccessListWriter> &writers)
{
    writers.clear();
    std::string bytes(kHeaderSize + 32 * kEntrySize, '\0');
    for (int attempt = 0; attempt < 4; ++attempt) {
        // lgetxattr does not follow a symbolic link at the end of the path.
        const ssize_t got =
            ::lgetxattr(path.c_str(), "system.posix_acl_access", bytes.data(), bytes.size());
        if (got >= 0) {
            bytes.resize(static_cast<std::size_t>(got));
            // The mode's three entries alone are no list of its own.
            return bytes.size() > kHeaderSize + 3 * kEntrySize
                   && parseAccessList(bytes, owningGroup, writers);
        }
        if (errno != ERANGE)
            return false;
        // ERANGE means the list did not fit the buffer, which starts with room for 32 entries. The
        // size is asked for and the read repeated; as the list may grow in between, this is tried
        // four times at most.
        const ssize_t size = ::lgetxattr(path.c_str(), "system.posix_acl_access", nullptr, 0);
        if (size < 0)
            return false;
        bytes.assign(static_cast<std::size_t>(size), '\0');
    }
    return false;
}

} // namespace pm
