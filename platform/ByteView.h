#pragma once

#include "platform/LittleEndian.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pm {

// A read-only window on bytes taken from a file. Every read names its offset and
// length and is checked against the window first, so a field that points outside
// the file gives "absent", never a read outside it. Numbers are little-endian.
class ByteView
{
public:
    ByteView() = default;
    explicit ByteView(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    ByteView(const void *data, std::size_t size)
        : m_bytes(static_cast<const std::uint8_t *>(data), size)
    {}

    std::size_t size() const { return m_bytes.size(); }
    bool empty() const { return m_bytes.empty(); }
    const std::uint8_t *data() const { return m_bytes.data(); }
    std::span<const std::uint8_t> bytes() const { return m_bytes; }

    // True when `length` bytes starting at `offset` lie inside the window.
    bool holds(std::uint64_t offset, std::uint64_t length) const
    {
        return offset <= m_bytes.size() && length <= m_bytes.size() - offset;
    }

    std::optional<std::uint8_t> u8(std::uint64_t offset) const
    {
        if (!holds(offset, 1))
            return std::nullopt;
        return m_bytes[offset];
    }
    std::optional<std::uint16_t> u16(std::uint64_t offset) const
    {
        if (!holds(offset, 2))
            return std::nullopt;
        return readLe16(m_bytes.data() + offset);
    }
    std::optional<std::uint32_t> u32(std::uint64_t offset) const
    {
        if (!holds(offset, 4))
            return std::nullopt;
        return readLe32(m_bytes.data() + offset);
    }
    std::optional<std::uint64_t> u64(std::uint64_t offset) const
    {
        if (!holds(offset, 8))
            return std::nullopt;
        return readLe64(m_bytes.data() + offset);
    }

    // The part of the window from `offset`, at most `length` bytes long; empty when
    // `offset` lies beyond the end.
    ByteView from(std::uint64_t offset, std::uint64_t length = UINT64_MAX) const
    {
        if (offset > m_bytes.size())
            return {};
        const std::uint64_t left = m_bytes.size() - offset;
        return ByteView(
            m_bytes.subspan(offset, static_cast<std::size_t>(length < left ? length : left)));
    }

    // An 8-bit text ended by a zero byte, at most `maxLength` bytes before the zero.
    // Absent when the window ends, or the limit is reached, before the terminator.
    std::optional<std::string> cString(std::uint64_t offset, std::size_t maxLength) const
    {
        if (offset >= m_bytes.size())
            return std::nullopt;
        const std::size_t start = static_cast<std::size_t>(offset);
        for (std::size_t i = start; i < m_bytes.size() && i - start <= maxLength; ++i) {
            if (m_bytes[i] == 0)
                return std::string(reinterpret_cast<const char *>(m_bytes.data()) + start,
                                   i - start);
        }
        return std::nullopt;
    }

    bool startsWith(std::uint64_t offset, std::string_view text) const
    {
        if (!holds(offset, text.size()))
            return false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (m_bytes[offset + i] != static_cast<std::uint8_t>(text[i]))
                return false;
        }
        return true;
    }

private:
    std::span<const std::uint8_t> m_bytes;
};

} // namespace pm
