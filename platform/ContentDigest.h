#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pm {

// What a file held, kept in place of its bytes: how many there were and
// their SHA-256 digest. Two files of the same digest hold the same bytes.
struct ContentDigest
{
    std::uint64_t size = 0;
    std::array<std::uint8_t, 32> sha256{};

    friend bool operator==(const ContentDigest &, const ContentDigest &) = default;
};

// Digests bytes given in pieces of any size, as they are read or written.
class ContentDigester
{
public:
    // The processor's SHA instructions where it has them, or the plain
    // rounds everywhere (the same digest either way).
    enum class Engine { Fastest, Portable };
    explicit ContentDigester(Engine engine = Engine::Fastest);

    void add(std::string_view bytes);
    // The digest of everything added so far; more may be added after.
    ContentDigest digest() const;

private:
    void addBlocks(const std::uint8_t *blocks, std::size_t count);

    std::array<std::uint32_t, 8> m_state;
    std::array<std::uint8_t, 64> m_pending{};
    std::size_t m_pendingSize = 0;
    std::uint64_t m_size = 0;
    bool m_extensions = false;
};

ContentDigest digestOf(std::string_view bytes);

// The digest of what the file open on `fd` holds from where it stands to its
// end, read in blocks; false, with errno set, when it cannot be read.
bool digestFile(int fd, ContentDigest &digest);

} // namespace pm
