/*
 * Compresses ranges of an open file into raw LZMA or LZMA2 data with liblzma, and computes the
 * header, cuts and memory that go with them. Settings pass through encoderOptionsFor,
 * toLzmaOptions and fillFilters both for the memory figure and for encoding, so the two describe
 * the same encoder. The raw encoder writes no header, so lzmaStreamHeader has to agree with the
 * options chosen here. An encoder object keeps its stream and buffers between calls to encode, so
 * one object can run only one call at a time.
 */
#include "builder/compression/LzmaEncoding.h"
#include "builder/BuildCodes.h"

#include "project/build/CCompressionType.h"

#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <unistd.h>
#include <vector>

namespace codes = pm::build_codes;

// LZMA_STREAM_END counts as success here, so a caller that has to tell the end from progress must
// look at the lzma_ret before mapping it, as encode does. Results without a case, such as
// LZMA_BUF_ERROR, become LzmaFailError.
int MapLzmaResult(int lzmaResult)
{
    switch (static_cast<lzma_ret>(lzmaResult)) {
    case LZMA_OK:
    case LZMA_STREAM_END:
        return LzmaNoError;
    case LZMA_MEM_ERROR:
    case LZMA_MEMLIMIT_ERROR:
        return LzmaMemoryError;
    case LZMA_OPTIONS_ERROR:
        return LzmaParameterError;
    case LZMA_DATA_ERROR:
    case LZMA_FORMAT_ERROR:
        return LzmaDataError;
    case LZMA_UNSUPPORTED_CHECK:
        return codes::kLzmaUnsupportedError;
    default:
        return LzmaFailError;
    }
}

const char *LzmaCodecErrorText(int code)
{
    switch (code) {
    case 0: return "No error";
    case codes::kLzmaMemoryError: return "Memory allocation error";
    case codes::kLzmaOpenInputError: return "Error opening input file";
    case codes::kLzmaOpenOutputError: return "Error opening output file";
    case codes::kLzmaDataError: return "Data error";
    case codes::kLzmaCrcError: return "CRC error";
    case codes::kLzmaUnsupportedError: return "An unsupported error has occurred";
    case codes::kLzmaParameterError: return "Parameter error";
    case codes::kLzmaInputEndError: return "End of file in input file";
    case codes::kLzmaOutputEndError: return "End of file in output file";
    case codes::kLzmaReadError: return "Read error";
    case codes::kLzmaWriteError: return "Write error";
    case codes::kLzmaProgressError: return "Progress error";
    case codes::kLzmaFailError: return "Error fail";
    case codes::kLzmaThreadError: return "An thread error has occurred";
    case codes::kLzmaArchiveError: return "Archive error";
    case codes::kLzmaNoArchiveError: return "Error no archive";
    default: return "Unknown error";
    }
}

namespace pm {

namespace {

// Also the longest stretch of input between two calls of `stopped`, and small enough for the uInt
// length crc32 takes.
constexpr std::size_t InputChunk = 1 << 20;
constexpr std::size_t OutputChunk = 1 << 20;
// 2^12, the smallest dictionary liblzma accepts and the one an LZMA2 property byte of 0 stands
// for.
constexpr std::uint32_t SmallestFittedDictionary = 4096;

void toLzmaOptions(const LzmaEncoderOptions &o, lzma_options_lzma &lz)
{
    // Every field the archive format relies on is set here, after the preset,
    // so that a change of liblzma's defaults cannot change the bytes.
    lzma_lzma_preset(&lz, 5);
    lz.dict_size = o.dictSize;
    lz.preset_dict = nullptr;
    lz.preset_dict_size = 0;
    lz.lc = o.lc;
    lz.lp = o.lp;
    lz.pb = o.pb;
    lz.mode = o.normalMode ? LZMA_MODE_NORMAL : LZMA_MODE_FAST;
    lz.nice_len = o.niceLen;
    lz.mf = LZMA_MF_BT4;
    lz.depth = o.depth;
    // With no flag set, LZMA1EXT writes no end marker, so a decoder has to learn the length
    // elsewhere: from the size in lzmaStreamHeader.
    lz.ext_flags = 0;
    lz.ext_size_low = 0;
    lz.ext_size_high = 0;
}

// The filter keeps a pointer to `lz`, so `lz` must outlive the use of `filters`, which needs room
// for two entries: the encoder and the terminator.
void fillFilters(const LzmaEncoderSettings &settings, lzma_options_lzma &lz, lzma_filter *filters)
{
    filters[0].id = settings.lzma2 ? LZMA_FILTER_LZMA2 : LZMA_FILTER_LZMA1EXT;
    filters[0].options = &lz;
    filters[1].id = LZMA_VLI_UNKNOWN;
    filters[1].options = nullptr;
}

// Lowest byte first on every host: 0x0102 is appended as 02 01 and six zero bytes.
void putLe64(std::string &out, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

// Every type but the two LZMA2 ones is set up as LZMA. blockBytes stays 0, which selects the
// standard block.
LzmaEncoderSettings encoderSettingsFor(const CCompressionType &compression)
{
    LzmaEncoderSettings s;
    const std::int32_t type = compression.GetType();
    s.lzma2 = type == CCompressionType::Lzma2Low || type == CCompressionType::Lzma2High;
    s.dictionaryBytes = compression.GetDictionaryBytes(true);
    s.wordSize = static_cast<std::uint32_t>(compression.GetWordSize());
    s.highLevel = compression.IsHighLevel() == 1;
    return s;
}

LzmaEncoderOptions encoderOptionsFor(const LzmaEncoderSettings &settings, std::uint64_t length)
{
    LzmaEncoderOptions o;
    o.dictSize = settings.dictionaryBytes;
    if (length < settings.dictionaryBytes) {
        // With a 16 MiB dictionary, 5000 bytes get 8192, while 4096 bytes or fewer, even none, get
        // 4096.
        std::uint32_t fitted = SmallestFittedDictionary;
        while (fitted < length)
            fitted <<= 1;
        // The header names the full dictionary and a decoder sizes its window by it, so the
        // encoder may use less but never more. The cap matters for a dictionary under 4 KiB or one
        // that is no power of two.
        o.dictSize = std::min(fitted, settings.dictionaryBytes);
    }
    // lc, lp and pb are also packed into the LZMA property byte by lzmaStreamHeader; changing them
    // here alone would make the data undecodable.
    o.lc = 3;
    o.lp = 0;
    o.pb = 2;
    o.binaryTree4 = true;
    o.normalMode = settings.highLevel;
    o.niceLen = settings.wordSize;
    // A non-zero depth stops liblzma from deriving its own search limit from niceLen.
    o.depth = 32;
    return o;
}

// Names the dictionary of the settings, not the fitted one, so one header holds for every piece of
// the file whatever its length.
std::string lzmaStreamHeader(const LzmaEncoderSettings &settings, std::uint64_t inputSize)
{
    std::string header;
    const std::uint32_t dict = settings.dictionaryBytes;
    if (settings.lzma2) {
        // Every dictionary of the settings is a power of two: 2^(n/2 + 12).
        int power = 0;
        while (power < 31 && (std::uint32_t(1) << power) < dict)
            ++power;
        // A 16 MiB dictionary is 2^24, so the byte is 2 * (24 - 12) = 24; anything up to 4 KiB
        // gives 0.
        header.push_back(static_cast<char>(power <= 12 ? 0 : 2 * (power - 12)));
    } else {
        // (pb * 5 + lp) * 9 + lc with the values of encoderOptionsFor: 93.
        header.push_back(static_cast<char>((2 * 5 + 0) * 9 + 3));
        for (int i = 0; i < 4; ++i)
            header.push_back(static_cast<char>((dict >> (8 * i)) & 0xFF));
    }
    putLe64(header, inputSize);
    return header;
}

// Never 0, which lzmaBlockCount relies on when it divides. A 16 MiB dictionary gives 32 MiB
// blocks, a 64 MiB one gives 64 MiB blocks.
std::uint64_t lzma2BlockBytes(const LzmaEncoderSettings &settings)
{
    if (settings.blockBytes != 0)
        return settings.blockBytes;
    return std::max<std::uint64_t>(Lzma2StandardBlockBytes, settings.dictionaryBytes);
}

std::uint64_t lzmaBlockCount(const LzmaEncoderSettings &settings, std::uint64_t inputSize)
{
    const std::uint64_t block = lzma2BlockBytes(settings);
    if (!settings.lzma2 || inputSize <= block)
        return 1;
    // Rounds up: 100 MiB in 32 MiB blocks makes 4 pieces. An empty file has already returned as
    // one piece.
    return (inputSize + block - 1) / block;
}

std::uint64_t lzmaPieceOffset(const LzmaEncoderSettings &settings, std::uint64_t index)
{
    return index == 0 ? 0 : index * lzma2BlockBytes(settings);
}

std::uint64_t lzmaPieceLength(const LzmaEncoderSettings &settings, std::uint64_t inputSize,
                              std::uint64_t index)
{
    if (lzmaBlockCount(settings, inputSize) == 1)
        return inputSize;
    // `index` must be below lzmaBlockCount, or the unsigned subtraction can wrap. Piece 3 of 100
    // MiB starts at 96 MiB and is min(32, 100 - 96) = 4 MiB long.
    return std::min(lzma2BlockBytes(settings), inputSize - lzmaPieceOffset(settings, index));
}

std::uint64_t lzmaEncoderMemoryUsage(const LzmaEncoderSettings &settings)
{
    // A length equal to the dictionary is not fitted, so this is the figure for the full
    // dictionary.
    return lzmaEncoderMemoryUsage(settings, settings.dictionaryBytes);
}

std::uint64_t lzmaEncoderMemoryUsage(const LzmaEncoderSettings &settings, std::uint64_t length)
{
    lzma_options_lzma lz{};
    toLzmaOptions(encoderOptionsFor(settings, length), lz);
    lzma_filter filters[2];
    fillFilters(settings, lz, filters);
    // Counts liblzma's memory only; the two 1 MiB buffers of Impl come on top.
    const std::uint64_t usage = lzma_raw_encoder_memusage(filters);
    return usage == UINT64_MAX ? 0 : usage;
}

struct LzmaBlockEncoder::Impl
{
    lzma_stream stream = LZMA_STREAM_INIT;
    // The stream points at this member, so it has to live as long as the stream does.
    lzma_allocator allocator{};
    bool ownAllocator = false;
    std::vector<std::uint8_t> in = std::vector<std::uint8_t>(InputChunk);
    std::vector<std::uint8_t> out = std::vector<std::uint8_t>(OutputChunk);
};

LzmaBlockEncoder::LzmaBlockEncoder(const EncoderAllocator *allocator) : m_impl(new Impl)
{
    // Both functions are needed, otherwise liblzma keeps its default allocator. They are copied,
    // so the caller's struct may go afterwards, but what `opaque` points to must last until the
    // destructor has run.
    if (allocator && allocator->alloc && allocator->free) {
        m_impl->allocator.alloc = allocator->alloc;
        m_impl->allocator.free = allocator->free;
        m_impl->allocator.opaque = allocator->opaque;
        m_impl->stream.allocator = &m_impl->allocator;
    }
}

LzmaBlockEncoder::~LzmaBlockEncoder()
{
    // Runs before m_impl is destroyed, because liblzma frees its memory through the allocator
    // stored there. It also works on a stream that was never set up.
    lzma_end(&m_impl->stream);
}

// Each turn refills the input if it is used up, runs the encoder once and hands out the output
// buffer when it is full or the stream has ended. On an error or a cancel, part of the output may
// already have been handed out and `crc` covers only what was read.
int LzmaBlockEncoder::encode(const LzmaEncoderSettings &settings, const Piece &piece,
                             const Output &output, std::uint32_t &crc,
                             const std::atomic<bool> *cancel, BuildTimeline::Lane *lane,
                             const std::function<bool()> &stopped)
{
    crc = static_cast<std::uint32_t>(::crc32(0L, Z_NULL, 0));
    lzma_options_lzma lz{};
    toLzmaOptions(encoderOptionsFor(settings, piece.length), lz);
    lzma_filter filters[2];
    fillFilters(settings, lz, filters);

    lzma_stream &strm = m_impl->stream;
    // Setting up the same stream again lets liblzma reuse its memory, and also recovers from a
    // piece abandoned half-way.
    lzma_ret ret = lzma_raw_encoder(&strm, filters);
    if (ret != LZMA_OK)
        return MapLzmaResult(ret);

    std::uint64_t remaining = piece.length;
    std::uint64_t position = piece.offset;
    // Setting up leaves these pointers alone, so input left over from an abandoned piece has to be
    // dropped here.
    strm.next_in = nullptr;
    strm.avail_in = 0;
    strm.next_out = m_impl->out.data();
    strm.avail_out = m_impl->out.size();
    lzma_action action = LZMA_RUN;
    for (;;) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return LzmaCancelled;
        // The buffer is overwritten only once the encoder has used it up. After LZMA_FINISH
        // nothing more is read, as liblzma demands that action until the stream ends.
        if (strm.avail_in == 0 && action == LZMA_RUN) {
            if (remaining == 0) {
                // The header promised exactly this many bytes: a file that
                // grew while it was read is refused instead of cut.
                if (piece.lastPiece) {
                    std::uint8_t extra = 0;
                    const ssize_t got = ::pread(piece.input, &extra, 1, static_cast<off_t>(position));
                    if (got < 0)
                        return LzmaReadError;
                    if (got > 0)
                        return LzmaInputEndError;
                }
                action = LZMA_FINISH;
            } else {
                if (stopped && stopped())
                    return LzmaCancelled;
                // Limited to what remains, so a piece never takes in bytes of the next one.
                const std::size_t want =
                    static_cast<std::size_t>(std::min<std::uint64_t>(remaining, m_impl->in.size()));
                ssize_t got;
                {
                    TimelineScope reading(lane, BuildTimeline::Reading);
                    // pread leaves the descriptor's own position alone, so encoders sharing one
                    // descriptor do not disturb each other.
                    do
                        got = ::pread(piece.input, m_impl->in.data(), want,
                                      static_cast<off_t>(position));
                    while (got < 0 && errno == EINTR);
                }
                if (got < 0)
                    return LzmaReadError;
                // The file ended before the promised length, so the size in the header would be
                // wrong.
                if (got == 0)
                    return LzmaInputEndError;
                {
                    TimelineScope crcTime(lane, BuildTimeline::Crc);
                    crc = static_cast<std::uint32_t>(
                        ::crc32(crc, m_impl->in.data(), static_cast<uInt>(got)));
                }
                // Advances by what was read, so a short read is simply continued on a later turn.
                position += static_cast<std::uint64_t>(got);
                remaining -= static_cast<std::uint64_t>(got);
                strm.next_in = m_impl->in.data();
                strm.avail_in = static_cast<std::size_t>(got);
            }
        }
        {
            TimelineScope encoding(lane, BuildTimeline::Encoding);
            ret = lzma_code(&strm, action);
        }
        if (ret != LZMA_OK && ret != LZMA_STREAM_END)
            return MapLzmaResult(ret);
        const bool done = ret == LZMA_STREAM_END;
        if (strm.avail_out == 0 || done) {
            std::size_t produced = m_impl->out.size() - strm.avail_out;
            // A block followed by another leaves out its end byte, so the
            // joined blocks read as one LZMA2 stream.
            if (done && piece.dropEndByte && produced > 0)
                --produced;
            TimelineScope writing(lane, BuildTimeline::Writing);
            if (produced > 0 && !output(m_impl->out.data(), produced))
                return LzmaWriteError;
            strm.next_out = m_impl->out.data();
            strm.avail_out = m_impl->out.size();
        }
        if (done)
            return LzmaNoError;
    }
}

} // namespace pm
