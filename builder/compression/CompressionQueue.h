#pragma once

#include "builder/compression/LzmaEncoding.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pm {

// The encoders of the archive writer. Files are added in archive order and
// cut into pieces (one for LZMA, 32 MiB blocks for large LZMA2 files); the
// encoders take the largest pieces first, so that the slowest work never comes
// last, and write each file's stream to its destination. They never touch the
// builder: the build thread collects the results, file by file, in archive
// order. The bytes of a file never depend on the order the pieces ran in.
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
    // The blocks of a file after its first wait in memory until the blocks
    // before them are written: together they take no more than
    // `memoryForBlocks` (beyond one block, which may always be held).
    CompressionQueue(int encoders, const EncoderAllocator *allocator = nullptr,
                     BuildTimeline *timeline = nullptr,
                     std::uint64_t memoryForBlocks = UINT64_MAX);
    ~CompressionQueue();
    CompressionQueue(const CompressionQueue &) = delete;
    CompressionQueue &operator=(const CompressionQueue &) = delete;

    struct File
    {
        std::string source;
        std::string destination;
    };

    // Queues a file behind every file added before.
    void add(const std::string &source, const std::string &destination,
             const LzmaEncoderSettings &settings);
    // Queues files, in archive order, behind every file added before.
    void add(const std::vector<File> &files, const LzmaEncoderSettings &settings);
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
