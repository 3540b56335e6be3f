/*
 * Computes MD5 digests and their hexadecimal text. Each DigestBytes call sets up its own
 * Md5Context, feeds the data through update, which passes full 64-byte blocks to transform, and
 * lets finish pad the message and write the digest. Only the results are kept in the object, so it
 * can digest again, and the newer result replaces the older.
 */
#include "foundation/crypto/CMD5.h"

#include "platform/LittleEndian.h"

#include <cstring>

namespace {

// The working state of one digest, cleared when the digest is taken.
struct Md5Context
{
    uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    uint32_t count[2] = {0, 0}; // bits, low word first
    uint8_t buffer[64] = {};
};

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613,
    0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193,
    0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d,
    0x02441453, 0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
    0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122,
    0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
    0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665, 0xf4292244,
    0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb,
    0xeb86d391,
};

constexpr int kShift[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21,
};

// Needs n from 1 to 31, since shifting a 32-bit value by 32 is undefined; kShift stays within 4 to
// 23.
uint32_t rotateLeft(uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

// Mixes one 64-byte block into the state. The block is read as 16 little-endian words, and each of
// the four groups of 16 steps uses every word once, in an order given by g.
void transform(uint32_t state[4], const uint8_t block[64])
{
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = pm::readLe32(block + i * 4);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (b & d) | (c & ~d);
            // Steps 16, 17 and 18 take words 1, 6 and 11: 5 * 16 + 1 = 81, and 81 % 16 = 1.
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // The four words change places at every step, so the old d is saved before c overwrites it
        // and becomes a only after the old a has been used.
        const uint32_t next = d;
        d = c;
        c = b;
        b = b + rotateLeft(a + f + kSine[i] + x[g], kShift[i]);
        a = next;
    }
    // The result is added to the state from before the block, which chains the blocks; the sums
    // wrap modulo 2^32 as MD5 requires.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

void update(Md5Context &context, const uint8_t *input, std::size_t length)
{
    // The count is in bits, so shifting by 3 gives bytes, and the low six bits are the fill of the
    // buffer: after 70 bytes, 560 >> 3 is 70 and the index is 6.
    std::size_t index = (context.count[0] >> 3) & 0x3F;
    const uint64_t bits = (static_cast<uint64_t>(context.count[1]) << 32 | context.count[0]) +
                          (static_cast<uint64_t>(length) << 3);
    context.count[0] = static_cast<uint32_t>(bits);
    context.count[1] = static_cast<uint32_t>(bits >> 32);

    std::size_t used = 0;
    // With 60 bytes buffered and 100 arriving, room is 4: those complete the first block, bytes 4
    // to 67 are transformed straight from the input, and the last 32 go to the start of the
    // buffer.
    const std::size_t room = 64 - index;
    if (length >= room) {
        std::memcpy(context.buffer + index, input, room);
        transform(context.state, context.buffer);
        for (used = room; used + 63 < length; used += 64)
            transform(context.state, input + used);
        index = 0;
    }
    std::memcpy(context.buffer + index, input + used, length - used);
}

void finish(Md5Context &context, uint8_t digest[16])
{
    // The bit count is saved before padding, because update counts the padding bytes as well.
    uint8_t bits[8];
    for (int i = 0; i < 4; ++i) {
        bits[i] = static_cast<uint8_t>(context.count[0] >> (8 * i));
        bits[i + 4] = static_cast<uint8_t>(context.count[1] >> (8 * i));
    }
    // A 0x80 byte and zeros up to 56 bytes modulo 64, then the bit count.
    static const uint8_t padding[64] = {0x80};
    const std::size_t index = (context.count[0] >> 3) & 0x3F;
    // An index of 3 takes 53 bytes to reach 56; an index of 60 takes 60 bytes, filling this block
    // and 56 bytes of the next. The length stays within 1 to 64, the size of the table.
    update(context, padding, index < 56 ? 56 - index : 120 - index);
    // These 8 bytes complete the block, so transform runs and the state is final before it is read
    // below.
    update(context, bits, 8);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j)
            digest[i * 4 + j] = static_cast<uint8_t>(context.state[i] >> (8 * j));
    }
    // Nothing of the digested text stays behind in memory.
    volatile uint8_t *wipe = reinterpret_cast<volatile uint8_t *>(&context);
    // The volatile writes may not be dropped, though the context is not read again. It no longer
    // holds the MD5 starting words afterwards and cannot take more data.
    for (std::size_t i = 0; i < sizeof context; ++i)
        wipe[i] = 0;
}

} // namespace

CMD5::CMD5(const char *text)
{
    DigestText(text);
}

bool CMD5::DigestText(const char *text)
{
    // Only the pointer is kept, so the caller's text must outlive any use of GetText's result. A
    // null text is digested as zero bytes.
    m_text = text;
    return DigestBytes(text, text ? std::strlen(text) : 0);
}

bool CMD5::DigestBytes(const void *data, std::size_t length)
{
    Md5Context context;
    // With no bytes to digest, data may be null and must not reach memcpy; finish then pads the
    // empty message.
    if (length)
        update(context, static_cast<const uint8_t *>(data), length);
    finish(context, m_digest);
    static const char hex[] = "0123456789abcdef";
    for (int i = 0; i < 16; ++i) {
        // The high half of the byte comes first, so 0xA7 becomes "a7".
        m_hexDigest[i * 2] = hex[m_digest[i] >> 4];
        m_hexDigest[i * 2 + 1] = hex[m_digest[i] & 0x0F];
    }
    m_hexDigest[32] = '\0';
    m_computed = 1;
    return true;
}

const char *CMD5::GetHexDigest() const
{
    return m_computed ? m_hexDigest : nullptr;
}
