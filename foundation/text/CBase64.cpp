/*
 * Converts between bytes and Base64 characters, three bytes to four characters at a time. The
 * public methods check their arguments and then share one encoder and one decoder, which test the
 * room in the caller's buffer themselves. A character's position in the alphabet is its six-bit
 * value in both directions.
 */
#include "foundation/text/CBase64.h"

#include <algorithm>
#include <cstring>

static constexpr char kAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Index in the alphabet, or 255 for any other character, "=" included.
static unsigned lookup(char c)
{
    // strchr also finds the string's own terminating zero, which would give index 64.
    if (c == '\0')
        return 255;
    const char *found = std::strchr(kAlphabet, c);
    return found ? static_cast<unsigned>(found - kAlphabet) : 255;
}

void pm::encodeBase64Group(const unsigned char *bytes, std::size_t available, char out[4])
{
    // At least one byte must be there. The bytes 77 and 97 give the indices 19, 22 and 4, so the
    // group is "TWE=".
    const unsigned a = bytes[0];
    const unsigned b = available > 1 ? bytes[1] : 0;
    const unsigned c = available > 2 ? bytes[2] : 0;
    out[0] = kAlphabet[a >> 2];
    out[1] = kAlphabet[((a & 0x03) << 4) | (b >> 4)];
    out[2] = available > 1 ? kAlphabet[((b & 0x0F) << 2) | (c >> 6)] : '=';
    out[3] = available > 2 ? kAlphabet[c & 0x3F] : '=';
}

static bool encode(const unsigned char *data, long long length, char *out, int size)
{
    // Rounded up: 4 bytes take 2 groups, so 8 characters and the zero need a size of 9. The room
    // is tested before anything is written.
    const long long groups = (length + 2) / 3;
    if (size <= 0 || groups * 4 + 1 > size)
        return false;
    char *put = out;
    for (long long i = 0; i < length; i += 3, put += 4)
        pm::encodeBase64Group(data + i, static_cast<std::size_t>(std::min(length - i, 3LL)), put);
    *put = '\0';
    return true;
}

// Decodes into `out` with `room` bytes; returns the decoded length, or -1.
static long long decode(const char *text, unsigned char *out, long long room)
{
    const long long length = static_cast<long long>(std::strlen(text));
    // A lone character after the last group cannot hold a byte.
    if (length % 4 == 1)
        return -1;
    long long written = 0;
    for (long long i = 0; i < length; i += 4) {
        if (room - written < 3)
            return -1;
        // A short last group reads as if "=" filled it.
        const unsigned a = lookup(text[i]);
        // The length test above rules out a lone last character, so this index is inside the text.
        const unsigned b = lookup(text[i + 1]);
        const unsigned c = i + 2 < length ? lookup(text[i + 2]) : 255;
        const unsigned d = i + 3 < length ? lookup(text[i + 3]) : 255;
        // Three bytes are written even for a padded group. "TWE=" gives 77 and 97; the third byte
        // lies past the counted length, and the casts drop the higher bits.
        out[written] = static_cast<unsigned char>(a * 4 + (b / 16 % 4));
        out[written + 1] = static_cast<unsigned char>(b * 16 + (c / 4 % 16));
        out[written + 2] = static_cast<unsigned char>(c * 64 + (d % 64));
        const bool thirdIsPad = i + 2 >= length || text[i + 2] == '=';
        const bool fourthIsPad = i + 3 >= length || text[i + 3] == '=';
        // Padding shortens only its own group and decoding goes on, so "TQ==TQ==" gives two bytes.
        written += thirdIsPad ? 1 : (fourthIsPad ? 2 : 3);
        if (room - written < 4)
            return -1;
    }
    return written;
}

bool CBase64::EncodeString(const char *text, char *out, int size)
{
    if (!text || !out || *text == '\0' || *out == '\0' || size <= 0)
        return false;
    return encode(reinterpret_cast<const unsigned char *>(text),
                  static_cast<long long>(std::strlen(text)), out, size);
}

bool CBase64::EncodeBytes(const unsigned char *data, int length, char *out, int size)
{
    if (!out || length < 0 || (length > 0 && !data))
        return false;
    return encode(data, length, out, size);
}

bool CBase64::DecodeString(const char *text, char *out, int size)
{
    if (!text || !out || *text == '\0' || *out == '\0' || size <= 0)
        return false;
    const long long got = decode(text, reinterpret_cast<unsigned char *>(out), size);
    if (got < 0)
        return false;
    out[got] = '\0';
    return true;
}

bool CBase64::DecodeBytes(const char *text, unsigned char *out, int *size)
{
    if (!text || !size)
        return false;
    // Tested before `out`, so an empty text needs no buffer.
    if (*text == '\0') {
        *size = 0;
        return true;
    }
    if (!out)
        return false;
    // On failure `*size` keeps the room, though earlier groups may already be in `out`.
    const long long got = decode(text, out, *size);
    if (got < 0)
        return false;
    *size = static_cast<int>(got);
    return true;
}
