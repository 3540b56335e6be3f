#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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

// Writers into a byte string; the string grows with zeros when the field lies
// past its end.
inline void putLe16(std::string &bytes, std::size_t offset, std::uint16_t value)
{
    if (bytes.size() < offset + 2)
        bytes.resize(offset + 2, '\0');
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>(value >> 8);
}

inline void putLe32(std::string &bytes, std::size_t offset, std::uint32_t value)
{
    putLe16(bytes, offset, static_cast<std::uint16_t>(value & 0xFFFF));
    putLe16(bytes, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

} // namespace pm
