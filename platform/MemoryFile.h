#pragma once

#include "platform/ArchiveStream.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace pm {

// A file in memory that grows as it is written, for undo snapshots, build
// copies and memory copies of single records. Its room is always a whole
// number of steps of `growBytes` (undo uses 32768); it grows by at least half
// its size at a time, so a large snapshot is not copied over and over.
class MemoryFile final : public ArchiveStream
{
public:
    explicit MemoryFile(std::size_t growBytes = 1024);
    // A file holding `bytes`, positioned at its start, ready to be read.
    explicit MemoryFile(std::string_view bytes, std::size_t growBytes = 1024);

    MemoryFile(const MemoryFile &) = delete;
    MemoryFile &operator=(const MemoryFile &) = delete;

    bool write(const void *data, std::size_t size) override;
    std::size_t read(void *data, std::size_t size) override;
    std::uint64_t remaining() const override { return m_size - m_position; }
    std::uint64_t position() const override { return m_position; }

    // Moves the position; a position past the end is taken as the end.
    void seek(std::size_t position);
    void seekToBegin() { seek(0); }

    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }
    std::size_t growBytes() const { return m_growBytes; }
    std::string_view bytes() const;

    // Hands the contents over and leaves the file empty.
    std::string detach();

    // Makes room for `needed` bytes in one step (a writer that knows the size
    // it will reach copies nothing while it grows).
    void reserve(std::size_t needed);
    // Gives back the room beyond the contents, keeping whole steps.
    void shrinkToFit();

private:
    void reallocate(std::size_t capacity);

    std::unique_ptr<char[]> m_buffer;
    std::size_t m_growBytes;
    std::size_t m_capacity = 0;
    std::size_t m_size = 0;
    std::size_t m_position = 0;
};

} // namespace pm
