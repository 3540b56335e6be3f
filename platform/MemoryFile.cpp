/*
 * Keeps a growing byte buffer with one position shared by reading and writing. Writing asks
 * reserve for room, and reallocate is the one place where a new buffer is allocated and the
 * contents are copied over. The position never passes the end of the contents, which lets read
 * subtract without wrapping and means write leaves no gap.
 */
#include "platform/MemoryFile.h"

#include <algorithm>
#include <cstring>

namespace pm {

MemoryFile::MemoryFile(std::size_t growBytes) : m_growBytes(growBytes == 0 ? 1024 : growBytes) {}

MemoryFile::MemoryFile(std::string_view bytes, std::size_t growBytes) : MemoryFile(growBytes)
{
    write(bytes.data(), bytes.size());
    m_position = 0;
}

void MemoryFile::reserve(std::size_t needed)
{
    if (needed <= m_capacity)
        return;
    std::size_t wanted = std::max(needed, m_capacity + m_capacity / 2);
    reallocate(wanted);
}

void MemoryFile::shrinkToFit()
{
    // With less than one whole step to spare, rounding up would land on the same capacity and the
    // copy would gain nothing.
    if (m_capacity - m_size >= m_growBytes)
        reallocate(m_size);
}

void MemoryFile::reallocate(std::size_t capacity)
{
    // Rounded up to whole steps: 1025 bytes with steps of 1024 give 2048, while 0 stays 0 and
    // frees the buffer.
    capacity = (capacity + m_growBytes - 1) / m_growBytes * m_growBytes;
    if (capacity == 0) {
        m_buffer.reset();
        m_capacity = 0;
        return;
    }
    auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
    if (m_size > 0)
        std::memcpy(buffer.get(), m_buffer.get(), m_size);
    m_buffer = std::move(buffer);
    m_capacity = capacity;
}

bool MemoryFile::write(const void *data, std::size_t size)
{
    if (size == 0)
        return true;
    if (size > SIZE_MAX - m_position)
        return false;
    reserve(m_position + size);
    std::memcpy(m_buffer.get() + m_position, data, size);
    m_position += size;
    // Overwriting in the middle leaves the size alone; only passing the end raises it.
    m_size = std::max(m_size, m_position);
    return true;
}

std::size_t MemoryFile::read(void *data, std::size_t size)
{
    const std::size_t n = std::min(size, m_size - m_position);
    if (n > 0)
        std::memcpy(data, m_buffer.get() + m_position, n);
    m_position += n;
    return n;
}

void MemoryFile::seek(std::size_t position)
{
    m_position = std::min(position, m_size);
}

std::string_view MemoryFile::bytes() const
{
    return m_size == 0 ? std::string_view() : std::string_view(m_buffer.get(), m_size);
}

std::string MemoryFile::detach()
{
    std::string result(bytes());
    m_buffer.reset();
    m_capacity = m_size = m_position = 0;
    return result;
}

} // namespace pm
