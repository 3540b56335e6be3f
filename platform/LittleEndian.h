#pragma once

#include <cstdint>

// Numbers stored least significant byte first, as Windows file formats keep
// them. The caller has made sure the bytes are there.
namespace pm {

inline std::uint16_t readLe16(const void *p)
{
    const auto *b = static_cast<const unsigned char *>(p);
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

inline std::uint32_t readLe32(const void *p)
{
    const auto *b = static_cast<const unsigned char *>(p);
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
           std::uint32_t(b[3]) << 24;
}

inline std::uint64_t readLe64(const void *p)
{
    const auto *b = static_cast<const unsigned char *>(p);
    return readLe32(b) | std::uint64_t(readLe32(b + 4)) << 32;
}

} // namespace pm
