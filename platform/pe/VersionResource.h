#pragma once

#include "platform/Status.h"
#include "platform/ByteView.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pm {

// The fixed part of a version resource: numbers only, the same in every language.
struct FixedFileVersion
{
    std::uint32_t fileVersionMS = 0;
    std::uint32_t fileVersionLS = 0;
    std::uint32_t productVersionMS = 0;
    std::uint32_t productVersionLS = 0;
    std::uint32_t flagsMask = 0;
    std::uint32_t flags = 0;
    std::uint32_t os = 0;
    std::uint32_t fileType = 0;
    std::uint32_t fileSubtype = 0;
};

// One block of the resource's tree ("StringFileInfo", a string table, one
// string, "VarFileInfo", "Translation"). Keys and text values stay in the file's
// UTF-16LE form; the layers above convert them.
struct VersionBlock
{
    std::string keyUtf16;
    bool isText = false;
    // Text values without their terminator; binary values as stored.
    std::string value;
    std::vector<VersionBlock> children;
};

struct VersionResource
{
    std::optional<FixedFileVersion> fixed;
    // The children of the root block.
    std::vector<VersionBlock> blocks;
    // Set when part of the tree was damaged and left out; what came before it stays.
    bool damaged = false;
};

// Reads the version resource's data (the bytes the resource directory names).
// Fails when the root block is not a version block; damage further down only
// cuts the tree short and sets `damaged`.
[[nodiscard]] Status parseVersionResource(ByteView data, VersionResource &resource);

// The bytes of a version resource holding `resource`'s fixed part and blocks:
// lengths in bytes, everything padded to 4, a text's value length counted in
// UTF-16 units with its terminator. A text block without children always
// carries its value (an empty one is its terminator alone).
std::string serializeVersionResource(const VersionResource &resource);

// UTF-16LE bytes of a plain ASCII key, to compare with `keyUtf16`.
std::string asciiKeyUtf16(std::string_view key);

} // namespace pm
