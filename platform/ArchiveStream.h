#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace pm {

// Where an archive's bytes go to or come from: a memory file, a view of bytes
// held elsewhere, or any other sink (a file, a checksum).
class ArchiveStream
{
public:
    virtual ~ArchiveStream() = default;

    // False when the bytes could not all be taken.
    virtual bool write(const void *data, std::size_t size) = 0;
    // Copies up to `size` bytes; returns how many it copied.
    virtual std::size_t read(void *data, std::size_t size) = 0;
    // Bytes left to read from the current position.
    virtual std::uint64_t remaining() const = 0;
    // Offset of the current position, for messages that name the place.
    virtual std::uint64_t position() const = 0;
};

// Reads bytes that someone else owns and keeps alive; refuses every write.
class ByteViewStream final : public ArchiveStream
{
public:
    explicit ByteViewStream(std::string_view bytes) : m_bytes(bytes) {}

    bool write(const void *, std::size_t) override { return false; }
    std::size_t read(void *data, std::size_t size) override
    {
        const std::size_t n = size < m_bytes.size() - m_position ? size
                                                                 : m_bytes.size() - m_position;
        if (n > 0)
            std::memcpy(data, m_bytes.data() + m_position, n);
        m_position += n;
        return n;
    }
    std::uint64_t remaining() const override { return m_bytes.size() - m_position; }
    std::uint64_t position() const override { return m_position; }

private:
    std::string_view m_bytes;
    std::size_t m_position = 0;
};

} // namespace pm
