#pragma once

#include "builder/BuildCodes.h"
#include "builder/compression/BuildTimeline.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CCompressionType;

// Result codes of a compression (the codec's table). liblzma's own results
// reach the caller only through MapLzmaResult.
enum : int {
    LzmaNoError = 0,
    LzmaMemoryError = pm::build_codes::kLzmaMemoryError,
    LzmaOpenInputError = pm::build_codes::kLzmaOpenInputError,
    LzmaOpenOutputError = pm::build_codes::kLzmaOpenOutputError,
    LzmaDataError = pm::build_codes::kLzmaDataError,
    LzmaParameterError = pm::build_codes::kLzmaParameterError,
    LzmaInputEndError = pm::build_codes::kLzmaInputEndError,
    LzmaReadError = pm::build_codes::kLzmaReadError,
    LzmaWriteError = pm::build_codes::kLzmaWriteError,
    LzmaFailError = pm::build_codes::kLzmaFailError,
    // Not a codec code: the build was stopped while the encoder ran.
    LzmaCancelled = pm::build_codes::kBuildCancelled,
};

// The codec's code for one of liblzma's results (an lzma_ret).
int MapLzmaResult(int lzmaResult);
// "No error", "Memory allocation error", ...; "Unknown error" for any other code.
const char *LzmaCodecErrorText(int code);

namespace pm {

// What an encoder is set up from: the method, the dictionary the header
// names, the word size and fast or normal mode.
struct LzmaEncoderSettings
{
    bool lzma2 = false;
    std::uint32_t dictionaryBytes = 1u << 24;
    std::uint32_t wordSize = 32;
    bool highLevel = false;
    // LZMA2 only: where large files are cut; 0 takes the standard block
    // (lzma2BlockBytes). Tests cut small files.
    std::uint64_t blockBytes = 0;
};

// The smallest standard LZMA2 block (docs/formats/setup-executable.md gives
// the measurements behind it).
constexpr std::uint64_t Lzma2StandardBlockBytes = std::uint64_t(32) << 20;

// Where the settings cut an LZMA2 file: the settings' own block size when
// they give one, otherwise the larger of the standard block and the
// dictionary. Never the number of encoders.
std::uint64_t lzma2BlockBytes(const LzmaEncoderSettings &settings);

LzmaEncoderSettings encoderSettingsFor(const CCompressionType &compression);

// The encoder options of one stream or block, field by field, as liblzma gets
// them.
struct LzmaEncoderOptions
{
    std::uint32_t dictSize = 0;
    std::uint32_t lc = 0, lp = 0, pb = 0;
    bool binaryTree4 = false;
    bool normalMode = false;
    std::uint32_t niceLen = 0;
    std::uint32_t depth = 0;
};

// The options for encoding `length` bytes: a piece smaller than the
// dictionary gets the smallest power of two that holds it (at least 4 KiB).
LzmaEncoderOptions encoderOptionsFor(const LzmaEncoderSettings &settings, std::uint64_t length);

// The 13-byte (LZMA) or 9-byte (LZMA2) header in front of a stream.
std::string lzmaStreamHeader(const LzmaEncoderSettings &settings, std::uint64_t inputSize);

// The number of independently encoded pieces of a file. LZMA2 files are cut
// into blocks (lzma2BlockBytes), each encoded on its own, so that
// several encoders can share one large file; the bytes never depend on the
// number of encoders. An LZMA stream cannot be cut.
std::uint64_t lzmaBlockCount(const LzmaEncoderSettings &settings, std::uint64_t inputSize);
// Where piece `index` starts and how long it is.
std::uint64_t lzmaPieceOffset(const LzmaEncoderSettings &settings, std::uint64_t index);
std::uint64_t lzmaPieceLength(const LzmaEncoderSettings &settings, std::uint64_t inputSize,
                              std::uint64_t index);

// Memory one encoder of the configured dictionary needs; 0 when liblzma
// refuses the options.
std::uint64_t lzmaEncoderMemoryUsage(const LzmaEncoderSettings &settings);
// Memory one encoder needs for a piece of `length` bytes (its dictionary
// fitted to the piece).
std::uint64_t lzmaEncoderMemoryUsage(const LzmaEncoderSettings &settings, std::uint64_t length);

// Replaces the allocator liblzma uses (tests make it fail).
struct EncoderAllocator
{
    void *(*alloc)(void *opaque, std::size_t count, std::size_t size) = nullptr;
    void (*free)(void *opaque, void *pointer) = nullptr;
    void *opaque = nullptr;
};

// One encoder, kept by one thread and set up again for every piece it
// encodes, so its memory is reused from piece to piece.
class LzmaBlockEncoder
{
public:
    // Receives encoded bytes; false when they could not be written.
    using Output = std::function<bool(const std::uint8_t *, std::size_t)>;

    explicit LzmaBlockEncoder(const EncoderAllocator *allocator = nullptr);
    ~LzmaBlockEncoder();
    LzmaBlockEncoder(const LzmaBlockEncoder &) = delete;
    LzmaBlockEncoder &operator=(const LzmaBlockEncoder &) = delete;

    struct Piece
    {
        int input = -1;              // open file descriptor
        std::uint64_t offset = 0;    // where the piece starts in the file
        std::uint64_t length = 0;    // exactly this many bytes are encoded
        bool lastPiece = true;       // checks that the file ends here
        bool dropEndByte = false;    // an LZMA2 block followed by another
    };

    // Encodes the piece and returns a codec code. `crc` receives the CRC-32
    // of the bytes read. Stops with LzmaCancelled between two encoder calls
    // once `cancel` is set, or before a block of input is read once `stopped`
    // answers true. With a `lane`, the time spent reading, computing the CRC,
    // encoding and handing out the output is added to it.
    int encode(const LzmaEncoderSettings &settings, const Piece &piece, const Output &output,
               std::uint32_t &crc, const std::atomic<bool> *cancel = nullptr,
               BuildTimeline::Lane *lane = nullptr,
               const std::function<bool()> &stopped = {});

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace pm
