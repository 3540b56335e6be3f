#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

struct evp_md_ctx_st;

namespace pm {

// What a file held, kept in place of its bytes: how many there were and
// their SHA-256 digest. Two files of the same digest hold the same bytes.
struct ContentDigest
{
    std::uint64_t size = 0;
    std::array<std::uint8_t, 32> sha256{};

    friend bool operator==(const ContentDigest &, const ContentDigest &) = default;
};

// Digests bytes given in pieces of any size, as they are read or written
// (OpenSSL's SHA-256, which uses the processor's SHA instructions where it
// has them).
class ContentDigester
{
public:
    ContentDigester();

    void add(std::string_view bytes);
    // The digest of everything added so far; more may be added after.
    ContentDigest digest() const;

private:
    struct Free
    {
        void operator()(evp_md_ctx_st *context) const;
    };
    std::unique_ptr<evp_md_ctx_st, Free> m_context;
    std::uint64_t m_size = 0;
};

ContentDigest digestOf(std::string_view bytes);

// The digest of what the file open on `fd` holds from where it stands to its
// end, read in blocks; false, with errno set, when it cannot be read.
bool digestFile(int fd, ContentDigest &digest);

} // namespace pm
