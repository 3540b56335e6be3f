/*
 * Runs the archive writer and its compression queue on small generated source files and compares
 * result codes, reported lines, entry fields and archive bytes with what the sources call for.
 * Most tests build a Payload, which writes the sources, fills one list entry per source and hands
 * list and reporter to the writer; settings such as block size, budget or allocator have to be in
 * place before CompressFiles. Afterwards entryBytes collects an entry's data, and decoding it must
 * give back the source. That reading has to come before DeleteTempFiles, because compressed data
 * lies in the writer's temporary files. Custom allocators and reporters steer the encoders into
 * memory failures and into a fixed order of events.
 */
#include "builder/BuildSteps.h"
#include "builder/compression/CSetupArchiveWriter.h"
#include "builder/compression/CompressionQueue.h"
#include "platform/HostFile.h"
#include "tests/support/RecordingBuilder.h"
#include "platform/Clock.h"
#include "tests/builder/LzmaTestData.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <thread>
#include <chrono>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using pm::test::DataKind;

using pm::test::RecordingBuilder;

using pm::test::zipCrc;

// A failed stat for whatever reason counts as absent, and a link is followed, so a dangling one is
// absent too.
bool exists(const std::string &path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0;
}

// The bytes entry `n` adds to the setup's data part, read where the writer
// reads them.
std::string entryBytes(CSetupArchiveWriter &writer, std::size_t n)
{
    std::string bytes;
    // An entry's data can consist of several ranges, possibly in different files. They are joined
    // in the order EntryData gives them, since that order is the order of the stream.
    for (const pm::ArchiveCompressor::DataRange &range : writer.Compressor().EntryData(n)) {
        const std::string whole = pm::test::readBytes(range.path);
        // The checks are EXPECT and not ASSERT because GoogleTest's ASSERT macros return without a
        // value and so cannot stand in a function that returns a string.
        EXPECT_EQ(whole.size(), range.fileSize) << range.path;
        EXPECT_LE(range.offset + range.length, whole.size()) << range.path;
        // substr throws when its start lies past the end. Capping the offset at the size yields an
        // empty piece instead, so a wrong range shows up as the failed check above and not as an
        // exception.
        bytes += whole.substr(std::min<std::size_t>(range.offset, whole.size()), range.length);
    }
    return bytes;
}

// A folder of source files and the archive list that names them.
struct Payload
{
    struct File
    {
        std::string name;
        std::string data;
        bool compress = true;
        bool noCrc = false;
    };

    // Creates only the src and tmp folders, so the base folder has to exist already. The results
    // of mkdir are ignored, which lets two payloads share one base one after the other.
    Payload(const std::string &base, const std::vector<File> &files) : m_files(files)
    {
        auto file = [&](const std::string &name) { return base + "/" + name; };
        ::mkdir(file("src").c_str(), 0755);
        ::mkdir(file("tmp").c_str(), 0755);
        for (const File &f : files) {
            pm::test::writeBytes(file("src/" + f.name), f.data);
            auto entry = std::make_unique<CSetupFileData>();
            entry->m_FullName = file("src/" + f.name);
            entry->m_FileName = pm::test::fileNameOf(entry->m_FullName);
            // The size is recorded from the data and not read from the disk. A test that rewrites
            // the source afterwards therefore leaves the entry with the old size.
            entry->m_Size = f.data.size();
            entry->m_Compress = f.compress ? 1 : 0;
            entry->m_NoCRC = f.noCrc ? 1 : 0;
            // A start value other than 0, so that the check for 0 on a file that wants no CRC
            // shows that the writer set the field and did not merely leave it alone.
            entry->m_CRC = 0xDEADBEEF;
            list.push_back(std::move(entry));
        }
        writer.SetTempFolder(file("tmp") + "/");
        writer.SetFileList(&list);
        writer.SetReporter(&builder);
        // A budget of 2^40 bytes, 1 TiB, keeps the memory of the machine running the tests from
        // deciding the dictionary size. Tests about the budget set their own afterwards.
        writer.SetMemoryBudget(std::uint64_t(1) << 40);
    }

    // Runs parallel to list: files()[n] is the source behind list[n].
    const std::vector<File> &files() const { return m_files; }

    // The writer is given pointers to list and builder. Members are destroyed in reverse order of
    // declaration, so declaring the writer after both means it goes first and its pointers stay
    // valid for its whole life.
    CSetupFileDataList list;
    RecordingBuilder builder;
    CSetupArchiveWriter writer;

private:
    std::vector<File> m_files;
};

// Covers the ways an entry can end up: data that shrinks, noise and an empty file that do not, and
// files marked to be stored, one of them without a CRC. Tests pick entries by position, for
// example list[1] for noise.bin, so a new file belongs at the end.
std::vector<Payload::File> variedFiles()
{
    std::vector<Payload::File> files = {
        {"text.txt", pm::test::makeData(DataKind::Text, 200000)},
        {"noise.bin", pm::test::makeData(DataKind::Random, 50000)},
        {"empty.dat", ""},
        {"stored.txt", pm::test::makeData(DataKind::Text, 3000), false},
        {"nocrc.txt", "no crc wanted", false, true},
        {"mixed.bin", pm::test::makeData(DataKind::Mixed, 400000, 3)},
        {"zeros.bin", std::string(300000, '\0')},
    };
    // Sizes run from 1000 bytes at i = 0 to 100000 at i = 11, alternating between mixed and text
    // data. This gives several encoders enough files of unequal length to finish out of order.
    for (int i = 0; i < 12; ++i)
        files.push_back({"small" + std::to_string(i) + ".txt",
                         pm::test::makeData(i % 2 ? DataKind::Text : DataKind::Mixed,
                                            1000 + 9000 * i, i + 10)});
    return files;
}

// The lines of a compression less those that tell which files the encoders
// began while the build waited: how many there are depends on the timing.
std::vector<std::string> withoutBegunLines(const std::vector<std::string> &lines)
{
    std::vector<std::string> kept;
    // rfind with start position 0 can match only at the beginning of the line, so this is a prefix
    // test. The kept lines stay in their order, which the callers compare.
    for (const std::string &line : lines)
        if (line.rfind("> Started compressing: ", 0) != 0)
            kept.push_back(line);
    return kept;
}

TEST(ArchiveWriter, EntriesAreCompressedStoredOrFallBackWithTheirCrcAndLines)
{
    // Type 1 yields an LZMA stream and type 3 an LZMA2 stream; the decoder has to be told which.
    for (int type : {1, 3}) {
        pm::test::TempDir dir;
        Payload p(dir.path(), variedFiles());
        // The second argument is the dictionary size as a power of two: 16 means 64 KB, as 20
        // means 1 MB and 26 means 64 MB in the tests below. The last one is the number of
        // encoders.
        ASSERT_EQ(p.writer.CompressFiles(CCompressionType(type, 16, 32, 2)), 0);
        const bool lzma2 = type == 3;

        // Built alongside the checks from the finished entries, two lines per file after the
        // heading. The comparison after the loop thus fixes the order of the lines as well as
        // their text: archive order, whichever encoder finished first.
        std::vector<std::string> expectedLines = {"Compressing files..."};
        for (std::size_t n = 0; n < p.list.size(); ++n) {
            const Payload::File &f = p.files()[n];
            const CSetupFileData &e = *p.list[n];
            const std::string why = f.name + " type " + std::to_string(type);
            if (!f.compress) {
                // Stored from the start: the author's own file travels.
                EXPECT_EQ(e.m_DataPath, e.m_FullName) << why;
                EXPECT_EQ(e.m_StoreOnly, 1) << why;
                EXPECT_EQ(e.m_CompSize, f.data.size()) << why;
                EXPECT_EQ(e.m_CRC, f.noCrc ? 0u : zipCrc(f.data)) << why;
                expectedLines.push_back("> Copying (no compression): " + e.m_FullName);
            } else {
                // The CRC is that of the source bytes, not of the compressed stream, and it holds
                // for files that fall back to being stored as well.
                EXPECT_EQ(e.m_CRC, zipCrc(f.data)) << why;
                const std::string written = entryBytes(p.writer, n);
                EXPECT_EQ(written.size(), e.m_CompSize) << why;
                // Only these two of the files to be compressed cannot get smaller. For them the
                // writer has to turn the entry round, clearing m_Compress and setting m_StoreOnly,
                // so that the entry agrees with the raw bytes that are stored.
                const bool shrinks = f.name != "noise.bin" && f.name != "empty.dat";
                EXPECT_EQ(e.m_StoreOnly, shrinks ? 0 : 1) << why;
                EXPECT_EQ(e.m_Compress, shrinks ? 1 : 0) << why;
                if (shrinks) {
                    EXPECT_LT(e.m_CompSize, f.data.size()) << why;
                    EXPECT_EQ(pm::test::decodeStream(written, lzma2), f.data) << why;
                } else {
                    // Did not shrink: the author's own file is stored.
                    EXPECT_EQ(e.m_DataPath, e.m_FullName) << why;
                    EXPECT_EQ(written, f.data) << why;
                    EXPECT_EQ(e.m_CompSize, f.data.size()) << why;
                }
                expectedLines.push_back("> Compressing: " + e.m_FullName);
            }
            // The share saved, cut to a whole percent: 3000 bytes packed into 1000 give 66.67 and
            // so 66. A stored file gives 0, and an empty one is set to 0 because the division
            // would be by zero.
            const int ratio =
                f.data.empty() ? 0
                               : int((double(f.data.size()) - double(e.m_CompSize)) /
                                     double(f.data.size()) * 100.0);
            expectedLines.push_back("... compression ratio: " + std::to_string(ratio) + "% (" +
                                    std::to_string(f.data.size()) + " bytes -> " +
                                    std::to_string(e.m_CompSize) + " bytes)");
        }
        EXPECT_EQ(withoutBegunLines(p.builder.lines), expectedLines);
        // Progress moves once per entry, also for stored and empty files, so a progress bar sized
        // by the list fills exactly.
        EXPECT_EQ(p.builder.progressSteps, int(p.list.size()));

        p.writer.DeleteTempFiles();
        for (std::size_t n = 0; n < p.list.size(); ++n)
            EXPECT_FALSE(exists(p.writer.TempFilePath(n)));
    }
}

// Everything the build writes from the compression: the data part (the
// temporary files), bwsetup.dat with the entries' fields, and the lines.
std::string compressionResult(int type, int threads, std::uint64_t blockBytes)
{
    // The same folders every time: their paths are part of bwsetup.dat.
    const std::string base = pm::test::sandboxRoot() + "/same-base";
    // Clearing the folder first keeps leftovers of the previous call out of this one. The base
    // must then be created again, because Payload makes only the folders inside it.
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    std::vector<Payload::File> files = variedFiles();
    // With blocks of 131072 bytes these 1500000 bytes make 12 blocks, the last one partly filled,
    // so that several encoders can work on one file in the LZMA2 runs.
    files.push_back({"large.bin", pm::test::makeData(DataKind::Mixed, 1500000, 99)});
    Payload p(base, files);
    p.writer.SetLzma2BlockBytes(blockBytes);
    EXPECT_EQ(p.writer.CompressFiles(CCompressionType(type, 16, 32, threads)), 0);
    std::string all;
    for (std::size_t n = 0; n < p.list.size(); ++n) {
        // Equal results alone could be equally wrong, so the entry is also decoded or compared
        // with its source before its bytes join the result.
        const std::string data = entryBytes(p.writer, n);
        if (!p.list[n]->m_StoreOnly)
            EXPECT_EQ(pm::test::decodeStream(data, type >= 2), files[n].data) << files[n].name;
        else
            EXPECT_EQ(data, files[n].data) << files[n].name;
        all += data;
    }
    // With the clock fixed, no time taken from it can make two runs differ.
    const pm::FixedClock clock(1700000000);
    p.builder.SetClock(clock);
    // The compressed entries become the build copy's.
    p.builder.Context().project.m_ArchiveFiles = std::move(p.list);
    // The entries have moved out of p.list by now, so everything that reads them through it had to
    // be done above.
    EXPECT_EQ(
        pm::CreateSetupConfigFile(p.builder.Context(), p.builder, base + "/tmp/BWDATA.DAT"), 0);
    all += pm::test::readBytes(base + "/tmp/BWDATA.DAT");
    // The lines are added last so that those reported while the setup configuration was written
    // are part of the comparison too.
    for (const std::string &line : withoutBegunLines(p.builder.lines))
        all += line + "\n";
    return all;
}

TEST(ArchiveWriter, TheBytesDoNotDependOnTheNumberOfEncoders)
{
    struct Row
    {
        const char *why;
        int type;
        int threads;
        std::uint64_t blockBytes;
    };
    const Row rows[] = {
        {"LZMA2_HIGH, 8 encoders, large file in blocks", 3, 8, 131072},
        {"LZMA2_LOW, 16 encoders", 2, 16, 65536},
        {"LZMA_HIGH, 2 encoders", 1, 2, 131072},
    };
    for (const Row &row : rows) {
        // The run with a single encoder is the reference, since there the order of work cannot
        // vary with thread timing.
        const std::string one = compressionResult(row.type, 1, row.blockBytes);
        // Two runs per row give a dependence on thread timing a second chance to show. The strings
        // are compared inside EXPECT_TRUE because EXPECT_EQ would print megabytes of binary data
        // on a mismatch.
        for (int run = 0; run < 2; ++run)
            EXPECT_TRUE(compressionResult(row.type, row.threads, row.blockBytes) == one)
                << row.why;
    }
}

TEST(ArchiveWriter, ATimelineReportsEveryEncoderAndLeavesTheBytesAlone)
{
    // Taken before the variable is set, so this result comes from a run without a report.
    const std::string plain = compressionResult(3, 4, 131072);
    const std::string report = pm::test::sandboxRoot() + "/timeline.txt";
    // A report left by an earlier run could satisfy the searches below even if this run wrote
    // none.
    std::filesystem::remove(report);
    {
        const pm::test::ScopedEnv timeline("PELLMOOR_TIMELINE", report);
        EXPECT_TRUE(compressionResult(3, 4, 131072) == plain);
    }
    const std::string text = pm::test::readBytes(report);
    // The space after the number matters: without it "encoder 1" would also be found in "encoder
    // 12".
    for (const char *expected : {"phase compress: wall ", "build thread ", "encoder 1 ",
                                 "encoder 4 ", "busy encoders by tenth of phase compress:"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

// Fails every request above a size, as an encoder's dictionary allocation
// fails when memory runs out.
void *failingAlloc(void *opaque, std::size_t count, std::size_t size)
{
    const auto limit = *static_cast<const std::size_t *>(opaque);
    // Dividing the limit avoids the overflow that count * size could suffer, and a size of 0 must
    // skip the division. With a limit of 65536 and a size of 3 the quotient is 21845: that many
    // items, 65535 bytes, pass, while 21846 items, 65538 bytes, are refused.
    if (size != 0 && count > limit / size)
        return nullptr;
    return std::malloc(count * size);
}

// Counterpart of both failingAlloc and recordingAlloc, which take their memory from malloc. The
// opaque pointer is not needed to release it.
void plainFree(void *, void *pointer)
{
    std::free(pointer);
}

TEST(ArchiveWriter, AnEncoderOutOfMemoryStepsTheDictionaryDownOrEndsTheBuild)
{
    struct Row
    {
        const char *why;
        std::size_t allocationLimit;
        int result;
        std::vector<std::string> messages;
    };
    const Row rows[] = {
        {"1 MB fails, 64 KB fits", std::size_t(1) << 20, 0,
         {"Warning 7004: Memory allocation error. Scaling back dictionay size from: 1 MB to 64 KB"}},
        // The error names the file that could not be compressed (added below).
        {"64 KB fails too", std::size_t(64) << 10, 2091,
         {"Warning 7004: Memory allocation error. Scaling back dictionay size from: 1 MB to 64 KB",
          "Error 2091: Memory allocation error: "}},
    };
    for (const Row &row : rows) {
        // The messages expected are the same for one encoder and for eight: however many run into
        // the limit, the step down is reported once.
        for (int threads : {1, 8}) {
            pm::test::TempDir dir;
            // The first two files are larger than 1 MB (1048576 bytes), so fitting the dictionary
            // to the file does not shrink it below the 1 MB asked for and the allocator's limit is
            // really met. The third is far smaller and shows that later files still work.
            std::vector<Payload::File> files = {
                {"first.txt", pm::test::makeData(DataKind::Text, 1200000)},
                {"second.bin", pm::test::makeData(DataKind::Mixed, 1100000)},
                {"third.txt", pm::test::makeData(DataKind::Text, 2000, 5)},
            };
            Payload p(dir.path(), files);
            // A local copy, because the allocator takes a plain void pointer and the row is const.
            // failingAlloc reads the limit through that pointer at each request, so it has to live
            // as long as the compression runs.
            std::size_t limit = row.allocationLimit;
            pm::EncoderAllocator allocator{failingAlloc, plainFree, &limit};
            p.writer.SetEncoderAllocator(&allocator);
            EXPECT_EQ(p.writer.CompressFiles(CCompressionType(3, 20, 32, threads)), row.result)
                << row.why;
            std::vector<std::string> expected = row.messages;
            // The last message of a failing row is the error, which ends with the path of the
            // first file. The path is known only now, because the folder is new for each run.
            if (row.result != 0)
                expected.back() += p.list[0]->m_FullName;
            EXPECT_EQ(p.builder.messages(), expected) << row.why;
            if (row.result == 0) {
                // The smaller dictionary holds for every later file.
                for (std::size_t n = 0; n < files.size(); ++n)
                    EXPECT_EQ(pm::test::decodeStream(entryBytes(p.writer, n),
                                                     true),
                              files[n].data)
                        << row.why;
            } else {
                // DeleteTempFiles has not been called here: a failing CompressFiles removes its
                // temporary files by itself.
                for (std::size_t n = 0; n < files.size(); ++n)
                    EXPECT_FALSE(exists(p.writer.TempFilePath(n))) << row.why;
            }
        }
    }
}

// Keeps the size of every request of an encoder, in order.
void *recordingAlloc(void *opaque, std::size_t count, std::size_t size)
{
    // The vector is not guarded by a lock, so this allocator suits only a compression with a
    // single encoder.
    static_cast<std::vector<std::size_t> *>(opaque)->push_back(count * size);
    return std::malloc(count * size);
}

TEST(ArchiveWriter, TheLargestFileIsEncodedFirst)
{
    // One encoder, the largest file in the middle. Each file's encoder gets a
    // dictionary fitted to it (16 KB, 1 MB, 128 KB), and liblzma sizes its
    // window and hash table by it: the 1 MB dictionary's requests are the
    // only ones of 1 MiB and more, the smaller ones' lie between 300 KiB and
    // 1 MiB.
    pm::test::TempDir dir;
    std::vector<Payload::File> files = {
        {"small.txt", pm::test::makeData(DataKind::Text, 10000)},
        {"large.txt", pm::test::makeData(DataKind::Text, 600000)},
        {"medium.txt", pm::test::makeData(DataKind::Text, 100000)},
    };
    Payload p(dir.path(), files);
    std::vector<std::size_t> sizes;
    pm::EncoderAllocator allocator{recordingAlloc, plainFree, &sizes};
    p.writer.SetEncoderAllocator(&allocator);
    ASSERT_EQ(p.writer.CompressFiles(CCompressionType(1, 20, 32, 1)), 0);
    // Gives the index of the first request of at least `from` and less than `below` bytes. If
    // there is none it gives sizes.size(), which lies behind every real index.
    const auto firstOf = [&](std::size_t from, std::size_t below) {
        return std::find_if(sizes.begin(), sizes.end(),
                            [&](std::size_t z) { return z >= from && z < below; }) -
               sizes.begin();
    };
    const std::size_t kib = 1024;
    // Makes sure that a request of 1 MiB or more was seen at all before its position is compared
    // with that of the smaller ones.
    ASSERT_LT(firstOf(1024 * kib, SIZE_MAX), std::ptrdiff_t(sizes.size()));
    EXPECT_LT(firstOf(1024 * kib, SIZE_MAX), firstOf(300 * kib, 1024 * kib));
    // Written in archive order all the same.
    for (std::size_t n = 0; n < files.size(); ++n)
        EXPECT_EQ(pm::test::decodeStream(entryBytes(p.writer, n), false),
                  files[n].data);
}

TEST(ArchiveWriter, OneLargeLzma2FileIsSharedByTheEncoders)
{
    pm::test::TempDir dir;
    const std::string report = dir.file("timeline.txt");
    const pm::test::ScopedEnv timeline("PELLMOOR_TIMELINE", report);
    // One file but four encoders: the number of encoders must not be cut to the number of files
    // when a file can be split into blocks.
    const std::vector<Payload::File> files = {
        {"large.bin", pm::test::makeData(DataKind::Mixed, 600000, 7)}};
    {
        Payload p(dir.path(), files);
        // Five blocks of 128 KiB.
        p.writer.SetLzma2BlockBytes(131072);
        ASSERT_EQ(p.writer.CompressFiles(CCompressionType(3, 16, 32, 4)), 0);
        EXPECT_EQ(pm::test::decodeStream(entryBytes(p.writer, 0), true),
                  files[0].data);
    }
    // Read only after the payload has gone out of scope, so the writer has finished with the
    // report.
    const std::string text = pm::test::readBytes(report);
    EXPECT_NE(text.find("encoder 4 "), std::string::npos) << text;
    EXPECT_EQ(text.find("encoder 5 "), std::string::npos) << text;
}

TEST(ArchiveWriter, TheTimelineReportsTheMemoryBudgetAndTheEncodersStayWithinIt)
{
    // Encoded blocks never wait in memory: what the encoders use is their
    // state and buffers, within the budget the timeline names.
    const CCompressionType settings(3, 16, 32, 4);
    pm::test::TempDir dir;
    const std::string report = dir.file("timeline.txt");
    std::vector<Payload::File> files;
    // Random data does not shrink, so each file is encoded at full length and then stored as it
    // is. That makes the encoders' output as large as it gets, the case in which blocks waiting in
    // memory would weigh most.
    for (int i = 0; i < 3; ++i)
        files.push_back({"large" + std::to_string(i) + ".bin",
                         pm::test::makeData(DataKind::Random, 600000, 20 + i)});
    {
        const pm::test::ScopedEnv timeline("PELLMOOR_TIMELINE", report);
        Payload p(dir.path(), files);
        p.writer.SetLzma2BlockBytes(131072);
        ASSERT_EQ(p.writer.CompressFiles(settings), 0);
        for (std::size_t n = 0; n < files.size(); ++n)
            EXPECT_EQ(entryBytes(p.writer, n), files[n].data) << "random data is stored";
    }
    const std::string text = pm::test::readBytes(report);
    // Reads the number that follows a key in the report; stod skips leading blanks and stops at
    // the first character that is not part of the number. A missing key gives -1, which fails the
    // comparisons below without ending the test early.
    const auto figure = [&](const std::string &key) {
        const std::size_t at = text.find(key);
        EXPECT_NE(at, std::string::npos) << key << "\n" << text;
        return at == std::string::npos ? -1.0 : std::stod(text.substr(at + key.size()));
    };
    const double budget = figure("memory budget: ");
    const double used = figure("encoders' memory at most: ");
    EXPECT_NE(text.find("(4 encoders x "), std::string::npos) << text;
    EXPECT_GT(used, 0.0) << text;
    // Both figures are in the unit the report prints. For a printed budget of 1000 the encoders
    // may have used at most 936.1.
    EXPECT_LE(used, budget - 64.0 + 0.1) << text;
}

TEST(ArchiveWriter, TheDictionaryIsFittedToTheMemoryBeforeTheFirstFile)
{
    // The limits are computed with the library's own estimate and not written as numbers, so the
    // rows stay right if liblzma needs a different amount of memory. The estimate is for one
    // encoder.
    const std::uint64_t at16 =
        pm::lzmaEncoderMemoryUsage(pm::encoderSettingsFor(CCompressionType(1, 24, 32, 1)));
    const std::uint64_t at64k =
        pm::lzmaEncoderMemoryUsage(pm::encoderSettingsFor(CCompressionType(1, 16, 32, 1)));
    struct Row
    {
        const char *why;
        std::uint64_t budget;
        int result;
        std::vector<std::string> messages;
    };
    // The first budget holds one encoder with a 16 MB dictionary but not one with 32 MB, so two
    // steps are needed. The second is one byte short of the smallest dictionary: sizes halve from
    // 64 MB to 1 MB, then drop straight to 64 KB, and then the step gives up. Its error names no
    // file, as none has been started.
    const Row rows[] = {
        {"64 MB steps down to 16 MB", at16 + 1, 0,
         {"Warning 7004: Memory allocation error. Scaling back dictionay size from: 64 MB to 32 MB",
          "Warning 7004: Memory allocation error. Scaling back dictionay size from: 32 MB to 16 MB"}},
        {"not even 64 KB fits", at64k - 1, 2091,
         {"Warning 7004: Memory allocation error. Scaling back dictionay size from: 64 MB to 32 MB",
          "Warning 7004: Memory allocation error. Scaling back dictionay size from: 32 MB to 16 MB",
          "Warning 7004: Memory allocation error. Scaling back dictionay size from: 16 MB to 8 MB",
          "Warning 7004: Memory allocation error. Scaling back dictionay size from: 8 MB to 4 MB",
          "Warning 7004: Memory allocation error. Scaling back dictionay size from: 4 MB to 2 MB",
          "Warning 7004: Memory allocation error. Scaling back dictionay size from: 2 MB to 1 MB",
          "Warning 7004: Memory allocation error. Scaling back dictionay size from: 1 MB to 64 KB",
          "Error 2091: Memory allocation error"}},
    };
    for (const Row &row : rows) {
        pm::test::TempDir dir;
        Payload p(dir.path(), {{"a.txt", pm::test::makeData(DataKind::Text, 5000)}});
        // Replaces the ample budget that Payload set, and must do so before CompressFiles, which
        // fits the dictionary.
        p.writer.SetMemoryBudget(row.budget);
        EXPECT_EQ(p.writer.CompressFiles(CCompressionType(1, 26, 32, 2)), row.result) << row.why;
        EXPECT_EQ(p.builder.messages(), row.messages) << row.why;
        if (row.result == 0) {
            // An LZMA header begins with one properties byte and four bytes of dictionary size, so
            // five bytes suffice to show 16 MB (2^24) in place of the 64 MB (2^26) asked for. The
            // length field behind them is left out of the comparison.
            EXPECT_EQ(entryBytes(p.writer, 0).substr(0, 5),
                      pm::lzmaStreamHeader(pm::encoderSettingsFor(CCompressionType(1, 24, 32, 2)),
                                           0)
                          .substr(0, 5))
                << "the header names the reduced dictionary";
        }
    }
}

TEST(ArchiveWriter, FailuresAndCancelEndTheStepAndLeaveNoTemporaryFiles)
{
    struct Row
    {
        const char *why;
        bool removeSecond;
        int cancelAfterPumps;
        int result;
        std::string lastLine;
    };
    // A row either removes a source or cancels, never both; -1 marks the row in which the author
    // does not cancel.
    const Row rows[] = {
        {"a source that vanished", true, -1, 2091, "Error 2091: Error opening input file: "},
        {"stopped by the author", false, 1, 1000, "Error 1000: Build cancelled by user"},
    };
    for (const Row &row : rows) {
        pm::test::TempDir dir;
        Payload p(dir.path(), variedFiles());
        // Removed after Payload wrote it, so the entry still names the file and the writer finds
        // out only on opening it.
        if (row.removeSecond)
            ::unlink(p.list[1]->m_FullName.c_str());
        p.builder.cancelAfterPumps = row.cancelAfterPumps;
        EXPECT_EQ(p.writer.CompressFiles(CCompressionType(3, 16, 32, 4)), row.result) << row.why;
        // back() on an empty vector is undefined, so the test must stop here if nothing was
        // reported.
        ASSERT_FALSE(p.builder.lines.empty());
        // The file that could not be compressed is named, with the opener's reason.
        EXPECT_EQ(p.builder.lines.back(),
                  row.lastLine + (row.result == 2091
                                      ? p.list[1]->m_FullName + " (No such file or directory)"
                                      : std::string()))
            << row.why;
        p.writer.DeleteTempFiles();
        for (std::size_t n = 0; n < p.list.size(); ++n)
            EXPECT_FALSE(exists(p.writer.TempFilePath(n))) << row.why;
    }
}

// The setup records the size the file verification found, and the stream's
// header the size it decodes to: a source whose size changed since then is
// not the file they describe, whether it is compressed (in one piece or in
// blocks) or stored.
TEST(ArchiveWriter, ASourceWhoseSizeChangedSinceItWasVerifiedEndsTheStepWithItsName)
{
    const std::string verified = pm::test::makeData(DataKind::Text, 100000, 4);
    struct Row
    {
        const char *why;
        bool compress;
        int type;
        std::string now;
    };
    // The sizes found on disk are 150000, 40000, 3000, 100004 and 400 bytes against the 100000
    // recorded, so both directions are met for compressed and for stored files.
    const Row rows[] = {
        {"compressed, grown", true, 1, verified + pm::test::makeData(DataKind::Text, 50000, 5)},
        {"compressed in LZMA2 blocks, shrunk", true, 3, verified.substr(0, 40000)},
        {"compressed, replaced by a small file", true, 0, std::string(3000, 'r')},
        {"stored, grown", false, 1, verified + "more"},
        {"stored, shrunk", false, 2, verified.substr(0, 400)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        pm::test::TempDir dir;
        Payload p(dir.path(), {{"first.txt", pm::test::makeData(DataKind::Text, 5000)},
                               {"changed.bin", verified, row.compress},
                               {"last.txt", pm::test::makeData(DataKind::Mixed, 20000)}});
        // Blocks of 32 KiB split the 100000 recorded bytes into four, while the 40000 bytes of the
        // shrunk file end inside the second. The later blocks would thus start past the end of the
        // file.
        p.writer.SetLzma2BlockBytes(32768);
        const std::string changed = p.list[1]->m_FullName;
        // Done after Payload recorded the size, which makes the entry outdated. The files before
        // and after it stay intact, so the error has to name this one.
        pm::test::writeBytes(changed, row.now);
        EXPECT_EQ(p.writer.CompressFiles(CCompressionType(row.type, 16, 32, 4)), 2091);
        // The whole list of messages is compared: with four encoders at work the failure must
        // still be reported exactly once.
        EXPECT_EQ(p.builder.messages(),
                  std::vector<std::string>{"Error 2091: End of file in input file: " + changed +
                                           " (its size changed during the build: it was " +
                                           std::to_string(verified.size()) + " bytes, now " +
                                           std::to_string(row.now.size()) + ")"});
        p.writer.DeleteTempFiles();
        for (std::size_t n = 0; n < p.list.size(); ++n)
            EXPECT_FALSE(exists(p.writer.TempFilePath(n)));
    }
}

// A file rewritten with other bytes of its size after the file verification
// measured it is not the file the setup describes either: its data and CRC
// would be the new bytes', its time the old file's. Its time is compared
// where its size is, whether it is compressed (in one piece or in blocks) or
// stored; a file the verification did not look at is taken as it is.
TEST(ArchiveWriter, ASourceRewrittenWithItsOwnSizeSinceItWasVerifiedEndsTheStepWithItsName)
{
    const std::string before = pm::test::makeData(DataKind::Text, 60000, 6);
    const std::string after = pm::test::makeData(DataKind::Text, 60000, 7);
    // If both versions had the same CRC, the rows without verification could not tell which bytes
    // the entry's CRC was taken from.
    ASSERT_NE(zipCrc(before), zipCrc(after));
    // utimensat takes the access time first and the modification time second. 1700000000 is
    // 2023-11-14 22:13:20 UTC, and the rewritten time is 1.5 seconds later, so the message has to
    // show the fraction of a second too.
    const struct timespec measured[2] = {{1700000000, 0}, {1700000000, 0}};
    const struct timespec rewritten[2] = {{1700000001, 500000000}, {1700000001, 500000000}};
    const std::string changed =
        " (it was written during the build: its modification time was 2023-11-14 "
        "22:13:20.000000000 UTC, now 2023-11-14 22:13:21.500000000 UTC)";
    const struct
    {
        const char *why;
        bool compress;
        int type;
        bool verified;
    } rows[] = {
        {"compressed", true, 1, true},
        {"compressed in LZMA2 blocks", true, 3, true},
        {"stored", false, 1, true},
        {"compressed, never verified", true, 1, false},
        {"stored, never verified", false, 1, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        pm::test::TempDir dir;
        Payload p(dir.path(), {{"rewritten.txt", before, row.compress}});
        p.writer.SetLzma2BlockBytes(32768);
        const std::string path = p.list[0]->m_FullName;
        // The time must be set before ReadFileFacts measures the file, or the message would name
        // the moment the test ran.
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), measured, 0), 0);
        if (row.verified) {
            // This is what gives the entry a time to compare with. Rows that skip it must succeed
            // with the new bytes.
            ASSERT_TRUE(p.list[0]->ReadFileFacts(path, false));
        }
        pm::test::writeBytes(path, after);
        // Writing sets the modification time to the present, so the chosen time has to be put in
        // place after the write.
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), rewritten, 0), 0);
        const int result = p.writer.CompressFiles(CCompressionType(row.type, 16, 32, 2));
        if (row.verified) {
            EXPECT_EQ(result, 2091);
            EXPECT_EQ(p.builder.messages(),
                      std::vector<std::string>{"Error 2091: Read error: " + path + changed});
        } else {
            ASSERT_EQ(result, 0);
            EXPECT_EQ(p.list[0]->m_CRC, zipCrc(after));
            const std::string data = entryBytes(p.writer, 0);
            // The only compressed row that gets here has type 1, so the stream is decoded as LZMA
            // and not as LZMA2.
            EXPECT_EQ(row.compress ? pm::test::decodeStream(data, false) : data, after);
        }
        p.writer.DeleteTempFiles();
        EXPECT_FALSE(exists(p.writer.TempFilePath(0)));
    }
}

// A full disk under the temporary folder is told with the file that could
// not be written and the system's reason, not as the source's fault. The
// encoder writes into whatever its scratch file is open on: here /dev/full,
// which refuses every write with "No space left on device", also for root.
TEST(ArchiveWriter, AnEncodersScratchFileThatCannotBeWrittenIsNamedWithTheReason)
{
    pm::test::TempDir dir;
    const std::string source = dir.file("source.txt");
    const std::string data = pm::test::makeData(DataKind::Text, 200000);
    pm::test::writeBytes(source, data);
    std::vector<pm::EncoderScratch> scratch(1);
    // No file is opened under this path. It serves as the name to report, while the writes go to
    // the descriptor below, so finding it in the result shows that the name comes from the scratch
    // entry.
    scratch[0].path = dir.file("tmp0.tmp");
    scratch[0].fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(scratch[0].fd, 0) << "/dev/full";
    std::optional<pm::CompressionQueue::Result> result;
    {
        // The queue has a scope of its own so that it is gone before the descriptor is closed; an
        // encoder still at work could otherwise write to a closed or reused descriptor.
        pm::CompressionQueue queue(scratch);
        queue.add({{source, data.size()}}, pm::encoderSettingsFor(CCompressionType(1, 16, 32, 1)));
        // takeNext comes back empty when nothing is finished within its 100 milliseconds, so it is
        // asked again until the one file added has a result.
        while (!result)
            result = queue.takeNext(std::chrono::milliseconds(100));
    }
    ::close(scratch[0].fd);
    EXPECT_EQ(result->code, LzmaWriteError);
    EXPECT_EQ(result->file, dir.file("tmp0.tmp"));
    EXPECT_EQ(result->reason, pm::errorText(ENOSPC));
}

TEST(ArchiveWriter, DependencySupportFilesTravelRawOrAreMissing)
{
    pm::test::TempDir dir;
    pm::test::writeBytes(dir.file("support.dll"), "MZ support");
    for (bool missing : {false, true}) {
        // No source files, so the result depends on the dependency list alone. The second pass
        // reuses the folders the first one made.
        Payload p(dir.path(), {});
        CSetupDependencyList modules;
        modules.push_back(std::make_unique<CSetupDependency>());
        modules[0]->m_SupportFiles.push_back(std::make_unique<CDependencyFile>(
            missing ? dir.file("gone.dll") : dir.file("support.dll")));
        p.writer.SetDependencyList(&modules);
        // Refers to the object the list owns, so the fields that CompressFiles fills in can be
        // read through it afterwards.
        const CDependencyFile &f = *modules[0]->m_SupportFiles[0];
        EXPECT_EQ(p.writer.CompressFiles(CCompressionType()), missing ? 2090 : 0);
        if (missing) {
            EXPECT_EQ(p.builder.lines.back(),
                      "Error 2090: Dependency file not found: " + dir.file("gone.dll"));
        } else {
            EXPECT_EQ(f.m_DataPath, f.m_File);
            // "MZ support" is 10 bytes long, and the size in the archive equals it because the
            // file travels uncompressed.
            EXPECT_EQ(f.m_FileSize, 10u);
            EXPECT_EQ(f.m_ArchiveSize, 10u);
        }
    }
}

// A "\" in a name found on disk is part of that name: "a\b.txt" beside the
// folder "a" with its own "b.txt" is a different file, and each entry is read
// from its own file when compressed or checksummed.
TEST(ArchiveWriter, ABackslashInAFileNameIsPartOfTheName)
{
    pm::test::TempDir dir;
    ::mkdir(dir.file("a").c_str(), 0755);
    ::mkdir(dir.file("tmp").c_str(), 0755);
    // The two files differ in length as well as in content, so reading one in place of the other
    // cannot go unnoticed.
    const std::string inFolder = pm::test::makeData(DataKind::Text, 20000, 1);
    const std::string backslashed = pm::test::makeData(DataKind::Text, 30000, 2);
    pm::test::writeBytes(dir.file("a/b.txt"), inFolder);
    pm::test::writeBytes(dir.file("a\\b.txt"), backslashed);
    struct Entry
    {
        std::string name;
        const std::string &data;
        bool compress;
    };
    // The backslashed file appears twice, once compressed and once stored, because the two ways of
    // reading a source must both take the name literally. The data members are references to the
    // strings above.
    const Entry entries[] = {
        {"a\\b.txt", backslashed, true},
        {"a/b.txt", inFolder, true},
        {"a\\b.txt", backslashed, false},
    };
    CSetupFileDataList list;
    for (const Entry &e : entries) {
        auto entry = std::make_unique<CSetupFileData>();
        entry->m_FullName = dir.file(e.name);
        entry->m_FileName = pm::test::fileNameOf(entry->m_FullName);
        entry->m_Size = e.data.size();
        entry->m_Compress = e.compress ? 1 : 0;
        list.push_back(std::move(entry));
    }
    RecordingBuilder builder;
    CSetupArchiveWriter writer;
    writer.SetTempFolder(dir.file("tmp"));
    writer.SetFileList(&list);
    writer.SetReporter(&builder);
    writer.SetMemoryBudget(std::uint64_t(1) << 40);
    ASSERT_EQ(writer.CompressFiles(CCompressionType(1, 16, 32, 2)), 0);
    for (std::size_t n = 0; n < list.size(); ++n) {
        const CSetupFileData &e = *list[n];
        // The writer must not turn the name into another form, such as one with "/", while it
        // works.
        EXPECT_EQ(e.m_FullName, dir.file(entries[n].name)) << n;
        EXPECT_EQ(e.m_CRC, zipCrc(entries[n].data)) << n;
        if (entries[n].compress) {
            EXPECT_EQ(pm::test::decodeStream(entryBytes(writer, n), false),
                      entries[n].data)
                << n;
        } else {
            EXPECT_EQ(e.m_DataPath, dir.file("a\\b.txt"));
        }
    }
    EXPECT_EQ(builder.lines[1], "> Compressing: " + dir.file("a\\b.txt"));

    writer.DeleteTempFiles();
    EXPECT_FALSE(exists(writer.TempFilePath(0)));
    // The stored entry's data path is the source itself, so clearing up must remove temporary
    // files only and leave the sources alone.
    EXPECT_TRUE(exists(dir.file("a/b.txt")));
    EXPECT_TRUE(exists(dir.file("a\\b.txt")));
}

TEST(ArchiveWriter, SmallOperations)
{
    CSetupArchiveWriter writer;
    EXPECT_EQ(writer.CompressFiles(CCompressionType()), 1010) << "no builder";
    // The value before any CRC has been calculated. The checks on files below change it, so this
    // one has to come first.
    EXPECT_EQ(writer.GetLastCRC(), 0xFFFFFFFFu);

    struct FolderRow
    {
        const char *given;
        const char *stored;
    };
    // One trailing separator of either kind is dropped, separators inside the path are kept as
    // given, and an empty folder stays empty.
    const FolderRow folders[] = {
        {"C:\\Temp\\build\\", "C:\\Temp\\build"},
        {"/tmp/build/", "/tmp/build"},
        {"/tmp/build", "/tmp/build"},
        {"", ""},
    };
    for (const FolderRow &row : folders) {
        writer.SetTempFolder(row.given);
        EXPECT_EQ(writer.GetTempFolder(), row.stored);
    }

    pm::test::TempDir dir;
    const std::string data = pm::test::makeData(DataKind::Mixed, 100000);
    pm::test::writeBytes(dir.file("a"), data);
    pm::test::writeBytes(dir.file("empty"), "");
    EXPECT_EQ(writer.CalculateFileCRC(dir.file("a")), zipCrc(data));
    // A file that cannot be read gives 0, and so does an empty one further down, since the CRC of
    // no bytes is 0. The return value alone does not tell the two apart.
    EXPECT_EQ(writer.CalculateFileCRC(dir.file("missing")), 0u);
    EXPECT_EQ(writer.GetLastCRC(), zipCrc(data)) << "an unreadable file leaves the last CRC";
    EXPECT_EQ(writer.CalculateFileCRC(dir.file("empty")), 0u);

    std::string message;
    EXPECT_TRUE(writer.CopyFileTo(dir.file("a"), dir.file("b"), message));
    EXPECT_EQ(pm::test::readBytes(dir.file("b")), data);
    EXPECT_FALSE(writer.CopyFileTo(dir.file("missing"), dir.file("c"), message));
    EXPECT_EQ(message, "File copy failed (No such file or directory): " + dir.file("missing") +
                           " -> " + dir.file("c"));

    EXPECT_EQ(writer.CompressFile(dir.file("missing"), dir.file("d"), CCompressionType()), 2025);
    EXPECT_EQ(writer.GetLastErrorText(), "Error opening input file");
}

// Holds the encoder in its first allocation until the build has said what
// the encoder began; a guard releases it so the test never hangs.
struct HeldEncoder
{
    static void *alloc(void *opaque, std::size_t count, std::size_t size)
    {
        auto *held = static_cast<HeldEncoder *>(opaque);
        const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Runs on the encoder's thread. Requests made after the release pass straight through,
        // because released is never set back.
        while (!held->released.load() && std::chrono::steady_clock::now() < guard)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return std::calloc(count, size);
    }
    static void release(void *, void *pointer) { std::free(pointer); }

    // Atomic because the thread that writes the build's lines sets it while an encoder's thread
    // polls it.
    std::atomic<bool> released{false};
    // Holds the address of this object, so a HeldEncoder has to stay where it was made; the atomic
    // member already rules out copying and moving it.
    pm::EncoderAllocator allocator{&HeldEncoder::alloc, &HeldEncoder::release, this};
};

class BegunLineBuilder : public RecordingBuilder
{
public:
    explicit BegunLineBuilder(HeldEncoder &held) : m_held(held) {}
    // The line is recorded before the encoder is let go, so nothing the encoder causes can be
    // reported ahead of it.
    void WriteLine(std::string_view line) override
    {
        RecordingBuilder::WriteLine(line);
        if (line.rfind("> Started compressing: ", 0) == 0)
            m_held.released = true;
    }

private:
    HeldEncoder &m_held;
};

TEST(ArchiveWriter, TheBuildSaysWhatTheEncodersBeganWhileItWaits)
{
    // One encoder takes the large file first; the build waits for the small
    // file before it, and says meanwhile what is being compressed.
    pm::test::TempDir dir;
    // The small file comes first in the list, the large one is encoded first. That mismatch is
    // what makes the build wait for an entry no encoder has reached yet.
    Payload p(dir.path(), {{"small.txt", pm::test::makeData(DataKind::Text, 3000)},
                           {"large.bin", pm::test::makeData(DataKind::Mixed, 600000, 5)}});
    HeldEncoder held;
    BegunLineBuilder builder(held);
    // Takes the place of the payload's own builder, so the lines are to be read from this one and
    // p.builder stays without them.
    p.writer.SetReporter(&builder);
    p.writer.SetEncoderAllocator(&held.allocator);
    ASSERT_EQ(p.writer.CompressFiles(CCompressionType(1, 16, 32, 1)), 0);
    const std::string small = p.list[0]->m_FullName;
    const std::string large = p.list[1]->m_FullName;
    ASSERT_GE(builder.lines.size(), 4u);
    EXPECT_EQ(builder.lines[0], "Compressing files...");
    EXPECT_EQ(builder.lines[1], "> Compressing: " + small);
    EXPECT_EQ(builder.lines[2], "> Started compressing: " + large)
        << "said while the small file waits behind the large one";
    // The build may wake many times while it waits, but must announce a file only once.
    EXPECT_EQ(std::count(builder.lines.begin(), builder.lines.end(),
                         "> Started compressing: " + large),
              1);
    // One heading, plus a line and a ratio for each of the two files: 1 + 2 * 2 = 5.
    EXPECT_EQ(withoutBegunLines(builder.lines).size(), 5u)
        << "each file still has its own line and ratio";
    EXPECT_EQ(pm::test::decodeStream(entryBytes(p.writer, 1), false), p.files()[1].data);
}

} // namespace
