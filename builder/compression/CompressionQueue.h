#pragma once

#include "builder/compression/LzmaEncoding.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pm {

// The file one encoder writes every stream it encodes into, one behind the
// other. It belongs to whoever made the queue and outlives it: the setup's
// data part is read from it. Each encoder is the only writer of its own.
struct EncoderScratch
{
    std::string path;
    int fd = -1;
    // Bytes written so far; where the next stream begins.
    std::uint64_t size = 0;
};

// The encoders of the archive writer. Files are added in archive order and
// cut into pieces (one for LZMA, blocks for large LZMA2 files); the encoders
// take the largest pieces first, so that the slowest work never comes last,
// and each writes what it encodes into its own scratch file. A file's stream
// is therefore a list of ranges of those files, in block order. They never
// touch the reporter: the build thread collects the results in archive order.
// The bytes of a file never depend on the order the pieces ran in nor on
// the number of encoders.
class CompressionQueue
{
public:
    // Where part of a stream lies: `length` bytes from `offset` of scratch
    // file `scratch`.
    struct Range
    {
        std::size_t scratch = 0;
        std::uint64_t offset = 0;
        std::uint64_t length = 0;
    };

    // A file to compress and the size the build measured: its stream's
    // header records that size, and a file that holds another number of
    // bytes when its encoder reads it fails with LzmaInputEndError. With the
    // write stamp the build measured (FileWriteStamp), a file written since,
    // before its encoder reads it or while it does, fails with LzmaReadError:
    // the setup records the time of the file the build measured.
    struct Source
    {
        std::string path;
        std::uint64_t size = 0;
        std::optional<std::int64_t> writeStamp{};
    };

    struct Result
    {
        int code = 0;
        // The file a failure concerns: the source, or the encoder's scratch
        // file when that could not be made or written; "" on success.
        std::string file;
        // Why: the system's text, or what changed in the source; "" when
        // nothing more is known.
        std::string reason;
        std::uint32_t crc = 0;
        std::uint64_t inputSize = 0;
        // Header included.
        std::uint64_t outputSize = 0;
        // The header and the blocks, in order.
        std::vector<Range> ranges;
    };

    // One encoder per scratch file of `scratch`, which outlives the queue;
    // a scratch file is created when its encoder first writes. With a
    // `timeline`, every encoder records its time in a lane of its own, and
    // the memory the running encoders use (their state and buffers) is noted.
    CompressionQueue(std::vector<EncoderScratch> &scratch,
                     const EncoderAllocator *allocator = nullptr,
                     BuildTimeline *timeline = nullptr);
    ~CompressionQueue();
    CompressionQueue(const CompressionQueue &) = delete;
    CompressionQueue &operator=(const CompressionQueue &) = delete;

    // The memory an encoder holds besides its encoder state: its input and
    // output buffers.
    static std::uint64_t bufferBytes();

    // Queues files, in archive order, behind every file added before.
    void add(const std::vector<Source> &sources, const LzmaEncoderSettings &settings);
    // The results of the oldest files not yet taken that are finished, at
    // most `most`, appended to `results`; waits up to `wait` for the first.
    // Taking them moves on. Returns how many were taken.
    std::size_t takeReady(std::vector<Result> &results, std::size_t most,
                          std::chrono::milliseconds wait);
    // The files an encoder began since the last call, in the order they were
    // begun (a file is begun when its first piece is taken). Tells the build
    // thread what is being compressed while it waits.
    std::vector<std::string> takeBegun();
    // The result of the oldest file not yet taken, once it is finished.
    std::optional<Result> takeNext(std::chrono::milliseconds wait);
    // Stops the running encoders at their next chunk, forgets every queued
    // file and waits until no encoder works any more. The queue can then be
    // filled again.
    void clear();

private:
    struct Shared;
    std::unique_ptr<Shared> m_shared;
};

} // namespace pm
