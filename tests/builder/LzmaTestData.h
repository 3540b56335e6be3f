/*
 * Makes inputs for the compression tests and turns compressed files back into plain bytes by two
 * routes, liblzma in process and the xz command. Both decoders return an empty optional on
 * failure, so a test can compare the result directly with the original data and a failed decode
 * shows up as a mismatch. The generated data depends only on the arguments, which lets a test
 * repeat a failure.
 */
#pragma once

#include <lzma.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace pm::test {

// The CRC-32 of the zip format, as zlib computes it.
inline std::uint32_t zipCrc(const std::string &data)
{
    // zlib takes the length as a 32-bit uInt, so the data must stay below 4 GiB.
    return static_cast<std::uint32_t>(
        ::crc32(0L, reinterpret_cast<const Bytef *>(data.data()), static_cast<uInt>(data.size())));
}

enum class DataKind { Zeros, Text, Random, Mixed };

// Deterministic test data: runs of zeros, repetitive words, noise that does
// not compress, or all three in turn.
inline std::string makeData(DataKind kind, std::size_t size, std::uint32_t seed = 1)
{
    std::string data;
    data.reserve(size);
    // The xorshift steps below would return zero forever from a zero state; the added 1 makes seed
    // 0 start from 1.
    std::uint32_t state = seed * 2654435761u + 1;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    static const char *words[] = {"setup ", "archive ", "install ", "folder ", "file\r\n",
                                  "Pellmoor ", "runtime ", "x"};
    while (data.size() < size) {
        // Mixed changes kind every 4096 bytes and relies on the order of the enum: at offset 9000,
        // 9000 / 4096 is 2, which is Random. Mixed must stay last, outside the range of % 3.
        DataKind k = kind;
        if (kind == DataKind::Mixed)
            k = static_cast<DataKind>((data.size() / 4096) % 3);
        switch (k) {
        case DataKind::Zeros: data.push_back('\0'); break;
        case DataKind::Text: data += words[next() % 8]; break;
        default: data.push_back(static_cast<char>(next() & 0xFF)); break;
        }
    }
    // A whole word may run past the requested size, so the excess is cut off here.
    data.resize(size);
    return data;
}

// Decodes a stream file's bytes the way the runtime does: LZMA as a .lzma
// file, LZMA2 as a raw stream after its property byte and the size.
inline std::optional<std::string> decodeStream(const std::string &stream, bool lzma2)
{
    lzma_stream strm = LZMA_STREAM_INIT;
    std::size_t skip = 0;
    lzma_filter filters[2];
    lzma_options_lzma *options = nullptr;
    // The two formats start differently: the .lzma decoder reads its own header, while the raw
    // LZMA2 decoder must be given its dictionary from the first byte.
    if (lzma2) {
        if (stream.size() < 9)
            return std::nullopt;
        filters[0].id = LZMA_FILTER_LZMA2;
        filters[0].options = nullptr;
        // This id ends the filter list; without it liblzma would read past the array.
        filters[1].id = LZMA_VLI_UNKNOWN;
        if (lzma_properties_decode(&filters[0], nullptr,
                                   reinterpret_cast<const std::uint8_t *>(stream.data()),
                                   1) != LZMA_OK)
            return std::nullopt;
        // liblzma allocated these options with malloc, as no allocator was passed, so they are
        // released with free on each later path.
        options = static_cast<lzma_options_lzma *>(filters[0].options);
        if (lzma_raw_decoder(&strm, filters) != LZMA_OK) {
            free(options);
            return std::nullopt;
        }
        // Skips the property byte and the eight size bytes, which are not part of the raw stream.
        skip = 9;
    } else if (lzma_alone_decoder(&strm, UINT64_MAX) != LZMA_OK) {
        return std::nullopt;
    }
    std::string out;
    std::uint8_t buffer[65536];
    strm.next_in = reinterpret_cast<const std::uint8_t *>(stream.data()) + skip;
    strm.avail_in = stream.size() - skip;
    lzma_ret ret = LZMA_OK;
    while (ret == LZMA_OK) {
        strm.next_out = buffer;
        strm.avail_out = sizeof buffer;
        // All input is already present, hence LZMA_FINISH. A truncated stream ends the loop with
        // an error once no more progress is possible.
        ret = lzma_code(&strm, LZMA_FINISH);
        out.append(reinterpret_cast<char *>(buffer), sizeof buffer - strm.avail_out);
    }
    // Bytes left after the end of the stream count as a failure.
    const bool consumedAll = strm.avail_in == 0;
    lzma_end(&strm);
    free(options);
    if (ret != LZMA_STREAM_END || !consumedAll)
        return std::nullopt;
    return out;
}

// The same decoding by the xz command; `dictionary` like "64KiB".
inline std::optional<std::string> decodeWithXz(const std::string &streamPath, bool lzma2,
                                               const std::string &dictionary)
{
    // tail counts from 1, so +10 drops the nine header bytes.
    const std::string command =
        lzma2 ? "tail -c +10 '" + streamPath + "' | xz --format=raw --lzma2=dict=" + dictionary +
                    " -dc"
              : "xz --format=lzma -dc '" + streamPath + "'";
    FILE *pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string out;
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, got);
    // The shell reports the status of the last command in the pipe, so this catches a failure of
    // xz.
    if (::pclose(pipe) != 0)
        return std::nullopt;
    return out;
}

} // namespace pm::test
