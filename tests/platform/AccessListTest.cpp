/*
 * Checks how pm::parseAccessList turns the bytes of a POSIX access list into the users and groups
 * that may write. The rows build their bytes with listBytes: a four-byte version, then eight bytes
 * for an entry. Every row is parsed into a vector that already holds a writer, so it also shows
 * that old content is dropped, even when the bytes are refused.
 */
#include "platform/AccessList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using pm::AccessListWriter;

constexpr std::uint16_t kUserObject = 0x01, kUser = 0x02, kGroupObject = 0x04, kGroup = 0x08,
                        kMask = 0x10, kOther = 0x20;
// The id of entries that name nobody, such as the owner, the mask and the others.
constexpr std::uint32_t kNoId = 0xFFFFFFFF;

struct Entry
{
    std::uint16_t tag;
    std::uint16_t permissions;
    std::uint32_t id;
};

// The bytes the kernel keeps in "system.posix_acl_access".
std::string listBytes(std::initializer_list<Entry> entries, std::uint32_t version = 2)
{
    std::string bytes;
    // Writes the lowest byte first: 1234 (0x04D2) in four bytes becomes D2 04 00 00.
    const auto put = [&bytes](std::uint32_t value, int width) {
        for (int i = 0; i < width; ++i)
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    put(version, 4);
    for (const Entry &entry : entries) {
        put(entry.tag, 2);
        put(entry.permissions, 2);
        put(entry.id, 4);
    }
    return bytes;
}

// Each entry that lets someone besides the owner write is found, the mask
// applied; what is no such list is said so.
TEST(AccessList, TheWritersItGrantsAreReadWithTheMaskApplied)
{
    // Writing is the permission bit 2. The group with 3 under mask 7 keeps it, while 7 under mask
    // 5 leaves 5 and loses it. The cut entry has 10 of its 12 bytes.
    const struct
    {
        const char *why;
        std::string bytes;
        bool list;
        std::vector<AccessListWriter> writers;
    } rows[] = {
        {"a user named with writing",
         listBytes({{kUserObject, 7, kNoId}, {kUser, 7, 1234}, {kGroupObject, 5, kNoId},
                    {kMask, 7, kNoId}, {kOther, 5, kNoId}}),
         true, {{AccessListWriter::User, 1234}}},
        {"a group named and the owning group",
         listBytes({{kUserObject, 7, kNoId}, {kGroupObject, 6, kNoId}, {kGroup, 3, 77},
                    {kMask, 7, kNoId}, {kOther, 0, kNoId}}),
         true, {{AccessListWriter::OwningGroup, 50}, {AccessListWriter::Group, 77}}},
        {"a mask that takes writing from everyone named",
         listBytes({{kUserObject, 7, kNoId}, {kUser, 7, 1234}, {kGroupObject, 7, kNoId},
                    {kMask, 5, kNoId}, {kOther, 5, kNoId}}),
         true, {}},
        {"readers only",
         listBytes({{kUserObject, 7, kNoId}, {kUser, 5, 1234}, {kGroupObject, 5, kNoId},
                    {kMask, 5, kNoId}, {kOther, 5, kNoId}}),
         true, {}},
        {"another version", listBytes({{kUser, 7, 1234}}, 1), false, {}},
        {"a cut entry", listBytes({{kUser, 7, 1234}}).substr(0, 10), false, {}},
        {"an unknown tag", listBytes({{0x40, 7, 1234}}), false, {}},
        {"nothing", std::string(), false, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        std::vector<AccessListWriter> writers{{AccessListWriter::User, 9}};
        // 50 is the owning group's id, given by the caller because that group's entry carries
        // none.
        EXPECT_EQ(pm::parseAccessList(row.bytes, 50, writers), row.list);
        EXPECT_EQ(writers, row.writers);
    }
}

} // namespace
