#pragma once

#include <cstddef>
#include <cstdint>

// The MD5 digest of a text, offered as 32 lower-case hexadecimal digits; the
// build step uses it.
class CMD5
{
public:
    CMD5() = default;
    // Digests the text's bytes up to its terminating zero.
    explicit CMD5(const char *text);
    virtual ~CMD5() = default;

    // Always true.
    bool DigestText(const char *text);
    // The same for any bytes, zeros included.
    bool DigestBytes(const void *data, std::size_t length);

    // The hex digest, or null when nothing was digested yet.
    const char *GetHexDigest() const;
    // The raw digest; all zeros when nothing was digested yet.
    const uint8_t *GetDigest() const { return m_digest; }
    // The text last given to the constructor or DigestText (not owned).
    const char *GetText() const { return m_text; }

private:
    uint8_t m_computed = 0;
    uint8_t m_digest[16] = {};
    char m_hexDigest[33] = {};
    // The text last digested; not owned.
    const char *m_text = nullptr;
};
