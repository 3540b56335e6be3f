#pragma once

#include "builder/compression/BuildTimeline.h"
#include "builder/compression/LzmaEncoding.h"
#include "builder/compression/SetupArchiveInputs.h"
#include "project/build/CCompressionType.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pm {

// The archive's half of a build: measures the dependency support files and
// compresses every archive entry with LZMA or LZMA2 on the encoders working
// in parallel, leaving each entry's data (its compressed stream, or the file
// as it is) and its sizes and CRC in the entry. It reads the archive
// initialisation's lists and temporary folder from `inputs`, which outlive it.
class ArchiveCompressor
{
public:
    explicit ArchiveCompressor(const SetupArchiveInputs &inputs);
    ArchiveCompressor(const ArchiveCompressor &) = delete;
    ArchiveCompressor &operator=(const ArchiveCompressor &) = delete;

    // Compresses the dependency support files' sizes and every archive entry,
    // writing the results into the entries. 0, 1000, 1010, 2090 or 2091.
    int CompressFiles(const CCompressionType &settings);
    // One file with the settings' method; a codec code.
    int CompressFile(const std::string &source, const std::string &destination,
                     const CCompressionType &settings);
    // CRC-32 of the whole file; 0, with the last CRC unchanged, when it cannot
    // be read.
    std::uint32_t CalculateFileCRC(const std::string &path);
    // The same, telling whether the file could be read; `crc` is unchanged
    // when not.
    bool ReadFileCRC(const std::string &path, std::uint32_t &crc);
    // Replaces `destination` by a copy of `source`; false with "File copy
    // failed (%s): %s -> %s" in `message`.
    bool CopyFileTo(const std::string &source, const std::string &destination,
                    std::string &message);
    // Deletes tmp0.tmp ... of the temporary folder, one per archive entry.
    void DeleteNumberedTempFiles();

    std::uint32_t GetLastCRC() const { return m_LastCRC; }
    std::uint64_t GetLastCompressedSize() const { return m_LastCompressedSize; }
    const std::string &GetLastErrorText() const { return m_LastErrorText; }

    // The allocator every encoder uses (tests make it fail).
    void SetEncoderAllocator(const EncoderAllocator *allocator) { m_Allocator = allocator; }
    // Memory the encoders may use together; 0 takes half of the available
    // memory.
    void SetMemoryBudget(std::uint64_t bytes) { m_MemoryBudget = bytes; }
    // Where LZMA2 files are cut into blocks (tests cut small files).
    void SetLzma2BlockBytes(std::uint64_t bytes) { m_Lzma2BlockBytes = bytes; }
    // "%s/tmp%d.tmp" of the temporary folder.
    std::string TempFilePath(std::size_t number) const;

private:
    int CompressDependencyFiles();
    // Steps the dictionary down until one encoder fits the memory budget.
    int FitDictionary(CCompressionType &settings);
    LzmaEncoderSettings EncoderSettings(const CCompressionType &settings) const;
    // The build thread's lane of the timeline, when one records the build.
    BuildTimeline::Lane *BuildLane() const;

    const SetupArchiveInputs &m_Inputs;
    std::uint32_t m_LastCRC = 0xFFFFFFFF;
    std::uint64_t m_LastCompressedSize = 0;
    std::string m_LastErrorText;
    std::vector<unsigned char> m_WorkBuffer;
    const EncoderAllocator *m_Allocator = nullptr;
    std::uint64_t m_MemoryBudget = 0;
    std::uint64_t m_Lzma2BlockBytes = LzmaEncoderSettings().blockBytes;
};

} // namespace pm
