#pragma once

#include <cstddef>

namespace pm {

// The four Base64 characters for `available` (1 to 3) bytes, "=" filling the
// places of missing ones.
void encodeBase64Group(const unsigned char *bytes, std::size_t available, char out[4]);

} // namespace pm

// Texts and byte buffers to and from Base64 (standard alphabet, "=" padding, no
// line breaks). Every output goes into a caller's buffer of a given room; when
// the room is short the result is false.
class CBase64
{
public:
    virtual ~CBase64() = default;

    // Needs 4 bytes per group of 3 input bytes plus the terminating zero. Fails,
    // writing nothing, for an empty text, a size of 0 or less, or an output
    // buffer whose first byte is zero.
    static bool EncodeString(const char *text, char *out, int size);
    // As EncodeString without those three tests; an empty input gives "".
    static bool EncodeBytes(const unsigned char *data, int length, char *out, int size);

    // Each group of 4 characters writes 3 bytes at the current end, and after a
    // group at least 4 bytes of room must remain: the room must be the decoded
    // length + 4. Fails at once for an empty text, a size of 0 or less, or an
    // output buffer whose first byte is zero. The output is zero-terminated.
    static bool DecodeString(const char *text, char *out, int size);
    // `*size` is the room on entry and the number of decoded bytes on success.
    // An empty text gives 0 bytes.
    static bool DecodeBytes(const char *text, unsigned char *out, int *size);
};
