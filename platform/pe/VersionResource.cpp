/*
 * Converts a version resource between its bytes and a tree of VersionBlock. parseVersionResource
 * checks the root block, takes the fixed file version from its value, and lets readChildren
 * descend through the nested blocks, each bounded by its parent's end. Damage below the root sets
 * a flag and keeps the blocks read so far. serializeVersionResource goes the other way, building
 * each block recursively and filling in its lengths once its content is complete.
 */
#include "platform/pe/VersionResource.h"

#include "platform/LittleEndian.h"

namespace pm {

namespace {

constexpr std::uint32_t kFixedSignature = 0xFEEF04BDu;
// The root's children are depth 1. Each block, even one without children, calls readChildren one
// level deeper, so a block at level 6 already trips the limit.
constexpr int kMaxDepth = 6;

std::uint64_t alignTo4(std::uint64_t offset)
{
    return (offset + 3) & ~std::uint64_t(3);
}

// Offsets count from the start of the resource. valueOffset is rounded up and can lie past `end`
// when the block has no value, so it must be compared with `end` before use.
struct BlockHeader
{
    std::uint64_t end = 0;
    std::uint16_t valueLength = 0;
    bool isText = false;
    std::string key;
    std::uint64_t valueOffset = 0;
};

// Reads a block's length, value length, type and key. Offsets count from the
// start of the resource, which the file keeps 32-bit aligned, as every block is.
bool readHeader(ByteView data, std::uint64_t offset, std::uint64_t limit, BlockHeader &header)
{
    const std::optional<std::uint16_t> length = data.u16(offset);
    // The minimum of 6 covers the three header fields read next, and it makes sure that a caller
    // stepping to header.end moves forward.
    if (!length || *length < 6 || offset + *length > limit)
        return false;
    header.end = offset + *length;
    header.valueLength = *data.u16(offset + 2);
    header.isText = *data.u16(offset + 4) == 1;
    header.key.clear();
    std::uint64_t at = offset + 6;
    for (;; at += 2) {
        // A key without a terminator inside its block is damage.
        if (at + 2 > header.end)
            return false;
        const std::uint16_t unit = *data.u16(at);
        if (unit == 0)
            break;
        header.key.push_back(static_cast<char>(unit & 0xFF));
        header.key.push_back(static_cast<char>(unit >> 8));
    }
    // The 15-unit key VS_VERSION_INFO has its terminator at 6 + 30 = 36, so the value starts at 38
    // rounded up to 40.
    header.valueOffset = alignTo4(at + 2);
    return true;
}

// Reads the children between `offset` and `end`; false once damage was met.
bool readChildren(ByteView data, std::uint64_t offset, std::uint64_t end, int depth,
                  std::vector<VersionBlock> &children)
{
    if (depth > kMaxDepth)
        return false;
    // Fewer than 6 bytes left cannot hold a header and end the list without counting as damage.
    for (offset = alignTo4(offset); offset + 6 <= end; offset = alignTo4(offset)) {
        // Some writers pad a block with zeros past its last child.
        if (*data.u16(offset) == 0)
            break;
        BlockHeader header;
        if (!readHeader(data, offset, end, header))
            return false;
        VersionBlock block;
        block.keyUtf16 = std::move(header.key);
        block.isText = header.isText;
        std::uint64_t childrenStart = header.valueOffset;
        if (header.valueLength > 0 && header.valueOffset < header.end) {
            if (header.isText) {
                // Writers disagree whether a text's length counts characters or
                // bytes: the text runs to its terminator inside the block.
                std::uint64_t at = header.valueOffset;
                // A value "1.0" gives the same 6 bytes whether its length says 4 or 8. Without a
                // terminator the text runs to the block's end.
                while (at + 2 <= header.end && *data.u16(at) != 0)
                    at += 2;
                block.value.assign(
                    reinterpret_cast<const char *>(data.data() + header.valueOffset),
                    at - header.valueOffset);
                // Skips the terminator. This may pass the block's end, and then the loop for the
                // children does not run.
                childrenStart = at + 2;
            } else {
                const std::uint64_t length = header.valueLength;
                // A binary value's length counts bytes and is taken literally; when it overruns,
                // the block is not added to the list.
                if (header.valueOffset + length > header.end)
                    return false;
                block.value.assign(
                    reinterpret_cast<const char *>(data.data() + header.valueOffset), length);
                childrenStart = header.valueOffset + length;
            }
        }
        const bool sound =
            readChildren(data, childrenStart, header.end, depth + 1, block.children);
        // Added before the result is tested, so a damaged branch keeps what was read of it at each
        // level.
        children.push_back(std::move(block));
        if (!sound)
            return false;
        // Continues from the block's stated end, wherever its children stopped.
        offset = header.end;
    }
    return true;
}

} // namespace

// Right for ASCII only, as each character becomes a low byte with a zero upper byte. readHeader
// stores keys in the same byte order, so the two compare directly.
std::string asciiKeyUtf16(std::string_view key)
{
    std::string utf16;
    for (char c : key) {
        utf16.push_back(c);
        utf16.push_back('\0');
    }
    return utf16;
}

Status parseVersionResource(ByteView data, VersionResource &resource)
{
    resource = VersionResource();
    BlockHeader root;
    // The root may be shorter than `data`; bytes past its end are ignored.
    if (!readHeader(data, 0, data.size(), root) || root.key != asciiKeyUtf16("VS_VERSION_INFO"))
        return Status::failure("The version resource does not start with a version block.");
    std::uint64_t childrenStart = root.valueOffset;
    if (root.valueLength > 0) {
        if (root.valueOffset + root.valueLength > root.end)
            return Status::failure("The version resource's fixed part runs past its end.");
        childrenStart = root.valueOffset + root.valueLength;
        const ByteView value = data.from(root.valueOffset, root.valueLength);
        // Thirteen 32-bit words make 52 bytes. A shorter value or another signature leaves `fixed`
        // unset and is no error.
        if (value.size() >= 52 && *value.u32(0) == kFixedSignature) {
            FixedFileVersion fixed;
            fixed.fileVersionMS = *value.u32(8);
            fixed.fileVersionLS = *value.u32(12);
            fixed.productVersionMS = *value.u32(16);
            fixed.productVersionLS = *value.u32(20);
            fixed.flagsMask = *value.u32(24);
            fixed.flags = *value.u32(28);
            fixed.os = *value.u32(32);
            fixed.fileType = *value.u32(36);
            fixed.fileSubtype = *value.u32(40);
            resource.fixed = fixed;
        }
    }
    resource.damaged = !readChildren(data, childrenStart, root.end, 1, resource.blocks);
    return Status::success();
}

namespace {

void padTo4(std::string &bytes)
{
    bytes.resize(alignTo4(bytes.size()), '\0');
}

// Padding is counted from the block's own start. That matches the alignment in the whole resource
// because the parent pads to 4 before it appends a child.
std::string serializeBlock(const std::string &keyUtf16, const std::string &value, bool isText,
                           bool hasChildren, const std::vector<VersionBlock> &children)
{
    // Holds the place of the three 16-bit header fields, which are known only at the end.
    std::string block(6, '\0');
    // Drops an odd last byte, which would shift the terminator and all after it.
    block += keyUtf16.substr(0, keyUtf16.size() / 2 * 2);
    block.append(2, '\0');
    padTo4(block);
    std::size_t valueLength = 0;
    // An empty text with children writes no value at all; without children it writes a lone
    // terminator and length 1. The length counts units with the terminator, so "1.0" gives 4.
    if (isText && (!value.empty() || !hasChildren)) {
        const std::size_t units = value.size() / 2;
        block += value.substr(0, units * 2);
        block.append(2, '\0');
        valueLength = units + 1;
    } else if (!isText) {
        block += value;
        valueLength = value.size();
    }
    for (const VersionBlock &child : children) {
        padTo4(block);
        block += serializeBlock(child.keyUtf16, child.value, child.isText,
                                !child.children.empty(), child.children);
    }
    // The length includes the children and the padding between them, but not the padding a parent
    // adds after this block.
    putLe16(block, 0, static_cast<std::uint16_t>(block.size()));
    putLe16(block, 2, static_cast<std::uint16_t>(valueLength));
    putLe16(block, 4, isText ? 1 : 0);
    return block;
}

} // namespace

std::string serializeVersionResource(const VersionResource &resource)
{
    // Stays empty without a fixed version; the root then gets value length 0, which the parser
    // reads as no fixed part.
    std::string fixed;
    if (resource.fixed) {
        const FixedFileVersion &f = *resource.fixed;
        // The order matches the offsets the parser reads: word 2 lies at byte 8, fileVersionMS.
        // Word 1 and the last two are not kept by the parser, so they are written as constants.
        const std::uint32_t words[13] = {kFixedSignature, 0x00010000u, f.fileVersionMS,
                                         f.fileVersionLS, f.productVersionMS, f.productVersionLS,
                                         f.flagsMask, f.flags, f.os, f.fileType, f.fileSubtype, 0,
                                         0};
        fixed.assign(52, '\0');
        for (std::size_t i = 0; i < 13; ++i) {
            putLe16(fixed, 4 * i, static_cast<std::uint16_t>(words[i] & 0xFFFF));
            putLe16(fixed, 4 * i + 2, static_cast<std::uint16_t>(words[i] >> 16));
        }
    }
    return serializeBlock(asciiKeyUtf16("VS_VERSION_INFO"), fixed, false, true, resource.blocks);
}

} // namespace pm

