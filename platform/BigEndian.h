#pragma once

#include <cstdint>

// Numbers stored most significant byte first, as PNG and Photoshop files keep
// them. The caller has made sure the bytes are there.
namespace pm {

inline std::uint16_t readBe16(const void *p)
{
    const auto *b = static_cast<const unsigned char *>(p);
    return static_cast<std::uint16_t>(b[0] << 8 | b[1]);
}

inline std::uint32_t readBe32(const void *p)
{
    const auto *b = static_cast<const unsigned char *>(p);
    return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 |
           std::uint32_t(b[3]);
}

} // namespace pm
