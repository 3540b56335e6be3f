#include "platform/ContentDigest.h"

#include "platform/HostFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace pm {

namespace {

constexpr std::uint32_t kRounds[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4,
    0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe,
    0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f,
    0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7,
    0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc,
    0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
    0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116,
    0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
    0xc67178f2};

constexpr std::array<std::uint32_t, 8> kInitial = {0x6a09e667, 0xbb67ae85, 0x3c6ef372,
                                                   0xa54ff53a, 0x510e527f, 0x9b05688c,
                                                   0x1f83d9ab, 0x5be0cd19};

inline std::uint32_t rotr(std::uint32_t x, int n)
{
    return (x >> n) | (x << (32 - n));
}

inline std::uint32_t loadBigEndian(const std::uint8_t *p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8
           | std::uint32_t(p[3]);
}

void compress(std::array<std::uint32_t, 8> &state, const std::uint8_t *block)
{
    std::uint32_t w[64];
    for (int i = 0; i < 16; ++i)
        w[i] = loadBigEndian(block + 4 * i);
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t s1 = rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25);
        const std::uint32_t choice = (e & f) ^ (~e & g);
        const std::uint32_t t1 = h + s1 + choice + kRounds[i] + w[i];
        const std::uint32_t s0 = rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22);
        const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        const std::uint32_t t2 = s0 + majority;
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

#if defined(__x86_64__)

// Whether the processor has the SHA extensions (and the SSSE3 and SSE4.1
// instructions that go with them): a digest then takes a tenth of the time.
bool hasShaExtensions()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSSE3) || !(c & bit_SSE4_1))
        return false;
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_SHA);
}

// The same rounds with the SHA extensions: the state is kept as ABEF and
// CDGH, four rounds' message words in each register.
__attribute__((target("sha,ssse3,sse4.1"))) void
compressWithExtensions(std::array<std::uint32_t, 8> &state, const std::uint8_t *blocks,
                       std::size_t count)
{
    const __m128i byteOrder = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
    __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i *>(&state[0]));
    __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i *>(&state[4]));
    const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
    const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
    for (; count > 0; --count, blocks += 64) {
        const __m128i abefBefore = abef;
        const __m128i cdghBefore = cdgh;
        __m128i words[4];
        for (int group = 0; group < 16; ++group) {
            __m128i w;
            if (group < 4) {
                w = _mm_shuffle_epi8(
                    _mm_loadu_si128(reinterpret_cast<const __m128i *>(blocks + 16 * group)),
                    byteOrder);
            } else {
                const __m128i &back4 = words[group % 4];
                const __m128i &back3 = words[(group + 1) % 4];
                const __m128i &back2 = words[(group + 2) % 4];
                const __m128i &back1 = words[(group + 3) % 4];
                w = _mm_sha256msg1_epu32(back4, back3);
                w = _mm_add_epi32(w, _mm_alignr_epi8(back1, back2, 4));
                w = _mm_sha256msg2_epu32(w, back1);
            }
            words[group % 4] = w;
            __m128i message = _mm_add_epi32(
                w, _mm_loadu_si128(reinterpret_cast<const __m128i *>(&kRounds[4 * group])));
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
            message = _mm_shuffle_epi32(message, 0x0E);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, message);
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    dcba = _mm_blend_epi16(feba, dchg, 0xF0);
    hgfe = _mm_alignr_epi8(dchg, feba, 8);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(&state[0]), dcba);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(&state[4]), hgfe);
}

#endif

} // namespace

ContentDigester::ContentDigester(Engine engine) : m_state(kInitial)
{
#if defined(__x86_64__)
    static const bool extensions = hasShaExtensions();
    m_extensions = engine == Engine::Fastest && extensions;
#else
    (void)engine;
#endif
}

void ContentDigester::addBlocks(const std::uint8_t *blocks, std::size_t count)
{
#if defined(__x86_64__)
    if (m_extensions) {
        compressWithExtensions(m_state, blocks, count);
        return;
    }
#endif
    for (std::size_t i = 0; i < count; ++i)
        compress(m_state, blocks + 64 * i);
}

void ContentDigester::add(std::string_view bytes)
{
    if (bytes.empty())
        return;
    const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.data());
    std::size_t left = bytes.size();
    m_size += left;
    if (m_pendingSize > 0) {
        const std::size_t take = std::min(left, m_pending.size() - m_pendingSize);
        std::memcpy(m_pending.data() + m_pendingSize, data, take);
        m_pendingSize += take;
        data += take;
        left -= take;
        if (m_pendingSize < m_pending.size())
            return;
        addBlocks(m_pending.data(), 1);
        m_pendingSize = 0;
    }
    addBlocks(data, left / 64);
    data += left / 64 * 64;
    left %= 64;
    std::memcpy(m_pending.data(), data, left);
    m_pendingSize = left;
}

ContentDigest ContentDigester::digest() const
{
    // The padding: a one bit, zeros, and the length in bits, to a whole block.
    ContentDigester last = *this;
    std::uint8_t tail[72] = {0x80};
    const std::size_t padding = (m_pendingSize < 56 ? 56 : 120) - m_pendingSize;
    const std::uint64_t bits = m_size * 8;
    for (int i = 0; i < 8; ++i)
        tail[padding + i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    last.add(std::string_view(reinterpret_cast<const char *>(tail), padding + 8));
    ContentDigest digest;
    digest.size = m_size;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j)
            digest.sha256[4 * i + j] = static_cast<std::uint8_t>(last.m_state[i] >> (24 - 8 * j));
    return digest;
}

ContentDigest digestOf(std::string_view bytes)
{
    ContentDigester digester;
    digester.add(bytes);
    return digester.digest();
}

bool digestFile(int fd, ContentDigest &digest)
{
    std::vector<char> block(64 * 1024);
    ContentDigester digester;
    for (;;) {
        const long long got = readUpTo(fd, block.data(), block.size());
        if (got < 0)
            return false;
        if (got == 0)
            break;
        digester.add(std::string_view(block.data(), static_cast<std::size_t>(got)));
    }
    digest = digester.digest();
    return true;
}

} // namespace pm
