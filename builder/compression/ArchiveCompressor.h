#pragma once

#include "builder/compression/BuildTimeline.h"
#include "builder/compression/CompressionQueue.h"
#include "builder/compression/LzmaEncoding.h"
#include "builder/compression/SetupArchiveInputs.h"
#include "project/build/CCompressionType.h"

#include <cstdint>
#include <optional>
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
    // when not. A build stopped meanwhile (the inputs' reporter) ends the
    // read between two blocks, as a read that failed.
    bool ReadFileCRC(const std::string &path, std::uint32_t &crc);
    // Reads the whole file once: its CRC-32 and the number of bytes it held,
    // and when asked its write stamp once it was read (FileWriteStamp).
    // A codec code: LzmaNoError, LzmaOpenInputError or LzmaReadError with
    // the system's text in `reason`, or LzmaCancelled when the build was
    // stopped meanwhile (the read ends between two blocks).
    int MeasureFile(const std::string &path, std::uint32_t &crc, std::uint64_t &size,
                    std::string &reason, std::int64_t *writeStamp = nullptr);
    // Replaces `destination` by a copy of `source`; false with "File copy
    // failed (%s): %s -> %s" in `message`.
    bool CopyFileTo(const std::string &source, const std::string &destination,
                    std::string &message);
    // Deletes the encoders' scratch files (tmp0.tmp ... of the temporary
    // folder, one per encoder); the entries' streams are gone with them.
    void DeleteNumberedTempFiles();

    // Part of an entry's data: `length` bytes from `offset` of the file at
    // `path`, which holds `fileSize` bytes when it is as it was written or
    // measured.
    struct DataRange
    {
        std::string path;
        std::uint64_t offset = 0;
        std::uint64_t length = 0;
        std::uint64_t fileSize = 0;
        // An encoder's scratch file, which many entries share.
        bool scratch = false;
        // A file stored as it is whose CRC-32 the setup records: the bytes
        // read for the setup must give `crc`.
        bool checkCrc = false;
        std::uint32_t crc = 0;
        // An author's file stored as it is, with the write stamp the build
        // measured: the bytes read for the setup must be read under it.
        std::optional<std::int64_t> writeStamp{};
    };
    // Where the data of archive entry `n` lies, in order, after
    // CompressFiles: the ranges of its stream in the encoders' scratch files,
    // or the whole of its DataPath file when it is stored.
    std::vector<DataRange> EntryData(std::size_t n) const;

    std::uint32_t GetLastCRC() const { return m_LastCRC; }
    std::uint64_t GetLastCompressedSize() const { return m_LastCompressedSize; }
    const std::string &GetLastErrorText() const { return m_LastErrorText; }
    // Why the last CompressFile failed, to follow the source's name: the
    // codec's text, the destination when that could not be made or written,
    // and the reason, as "Write error: <destination>: <reason>" or "Error
    // opening input file: <reason>".
    const std::string &GetLastFailure() const { return m_LastFailure; }

    // The allocator every encoder uses (tests make it fail).
    void SetEncoderAllocator(const EncoderAllocator *allocator) { m_Allocator = allocator; }
    // Memory the encoders may use together; 0 takes half of the available
    // memory.
    void SetMemoryBudget(std::uint64_t bytes) { m_MemoryBudget = bytes; }
    // Where LZMA2 files are cut into blocks; 0 (the default) takes the
    // standard block. Tests cut small files.
    void SetLzma2BlockBytes(std::uint64_t bytes) { m_Lzma2BlockBytes = bytes; }
    // "%s/tmp%d.tmp" of the temporary folder.
    std::string TempFilePath(std::size_t number) const;

private:
    int CompressDependencyFiles();
    int CompressEntries(const CCompressionType &configured);
    // Every entry stored: only their CRCs are computed.
    int CompressStoredEntries();
    // An entry stored from its own file: its CRC-32 is taken (unless it asks
    // for none) and its size checked against the one the build verified. 0,
    // 1000 or 2091, told.
    int MeasureStoredEntry(std::size_t n, CSetupFileData &entry);
    // What a stored entry's data is checked against when the setup is written.
    void KeepMeasuredCrc(std::size_t n, const CSetupFileData &entry, std::uint32_t crc);
    void CloseScratchFiles();
    // Steps the dictionary down until one encoder fits the memory budget.
    int FitDictionary(CCompressionType &settings);
    LzmaEncoderSettings EncoderSettings(const CCompressionType &settings) const;
    // The build thread's lane of the timeline, when one records the build.
    BuildTimeline::Lane *BuildLane() const;

    const SetupArchiveInputs &m_Inputs;
    std::uint32_t m_LastCRC = 0xFFFFFFFF;
    std::uint64_t m_LastCompressedSize = 0;
    std::string m_LastErrorText;
    std::string m_LastFailure;
    std::vector<unsigned char> m_WorkBuffer;
    const EncoderAllocator *m_Allocator = nullptr;
    std::uint64_t m_MemoryBudget = 0;
    std::uint64_t m_Lzma2BlockBytes = 0;
    // One per encoder of the last CompressFiles.
    std::vector<EncoderScratch> m_Scratch;
    // The streams of the compressed entries, by position in the list, and
    // the CRC-32 measured of the entries stored as they are.
    struct EntryStream
    {
        const CSetupFileData *entry = nullptr;
        std::vector<CompressionQueue::Range> ranges;
        bool crcMeasured = false;
        std::uint32_t crc = 0;
    };
    std::vector<EntryStream> m_EntryStreams;
};

} // namespace pm
