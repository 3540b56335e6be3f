#pragma once

#include "builder/compression/LzmaEncoding.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace pm {

// The encoders of the archive writer. Files are added in archive order and
// cut into pieces (one for LZMA, 32 MiB blocks for large LZMA2 files); the
// encoders take the pieces in that order and write each file's stream to its
// destination, so a large file never holds up the small ones behind it. They never touch the builder: the build thread collects the
// results, file by file, in archive order.
class CompressionQueue
{
public:
    struct Result
    {
        int code = 0;
        std::uint32_t crc = 0;
        std::uint64_t inputSize = 0;
        // Header included.
        std::uint64_t outputSize = 0;
    };

    // With a `timeline`, every encoder records its time in a lane of its own.
    CompressionQueue(int encoders, const EncoderAllocator *allocator = nullptr,
                     BuildTimeline *timeline = nullptr);
    ~CompressionQueue();
    CompressionQueue(const CompressionQueue &) = delete;
    CompressionQueue &operator=(const CompressionQueue &) = delete;

    // Queues a file behind every file added before.
    void add(const std::string &source, const std::string &destination,
             const LzmaEncoderSettings &settings);
    // The result of the oldest file not yet taken, once it is finished;
    // nothing when it is still running after `wait`. Taking it moves on.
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
