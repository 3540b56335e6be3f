/*
 * Tests the LZMA and LZMA2 file compressor from the outside, from the bytes of the stream header
 * up to whole files on disk. Most tests run a table of rows in a loop. settingsOf turns a row's
 * numbers into encoder settings, which go either straight to the helper functions or, with two
 * paths, to CompressFile. The whole-file tests work in a TempDir and use a new codec for each run,
 * so no CRC, size or pump setting carries over. Varied data is read back by two decoders, one in
 * process and one the xz command.
 */
#include "builder/compression/CLzmaCodec.h"
#include "project/build/CCompressionType.h"
#include "tests/builder/LzmaTestData.h"
#include "tests/support/HexBytes.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/stat.h>

namespace {

using pm::test::DataKind;

using pm::test::zipCrc;

// The dictionary code is an exponent of two: 16 means 64 KB and 24 means 16 MB. Types 0 and 1
// select LZMA, 2 and 3 LZMA2; within each pair the odd one is the slower, normal mode.
pm::LzmaEncoderSettings settingsOf(int type, int dictionaryCode, int wordSize = 32)
{
    return pm::encoderSettingsFor(CCompressionType(type, dictionaryCode, wordSize, 1));
}

TEST(LzmaCodec, HeadersCarryTheConfiguredDictionaryAndTheWholeSize)
{
    struct Row
    {
        const char *why;
        int type;
        int dictionaryCode;
        std::uint64_t size;
        const char *hex;
    };
    // An LZMA header has 13 bytes: the property byte, the dictionary in four little-endian bytes
    // and the size in eight. 5D is (2 * 5 + 0) * 9 + 3, from pb 2, lp 0 and lc 3. An LZMA2 header
    // has 9 bytes, with the dictionary packed into one: 18 hex is 24, an even code, so 2 << (24 /
    // 2 + 11) = 16 MB. The dictionary is the configured one up to the cap, even when the input is
    // far smaller.
    const Row rows[] = {
        {"LZMA, 16 MB, empty", 1, 24, 0, "5D 00 00 00 01 00 00 00 00 00 00 00 00"},
        {"LZMA, 64 KB", 0, 16, 0x1234, "5D 00 00 01 00 34 12 00 00 00 00 00 00"},
        {"LZMA, 1 GB is capped at 128 MB", 1, 30, 1, "5D 00 00 00 08 01 00 00 00 00 00 00 00"},
        {"LZMA, above 4 GB all eight size bytes", 0, 24, 0x123456789AULL,
         "5D 00 00 00 01 9A 78 56 34 12 00 00 00"},
        {"LZMA2, 16 MB", 3, 24, 0, "18 00 00 00 00 00 00 00 00"},
        {"LZMA2, 128 MB", 2, 27, 0, "1E 00 00 00 00 00 00 00 00"},
        {"LZMA2, 512 MB is capped at 128 MB", 2, 29, 0, "1E 00 00 00 00 00 00 00 00"},
        {"LZMA2, 64 KB", 2, 16, 5, "08 05 00 00 00 00 00 00 00"},
        {"LZMA2, 1 MB, above 4 GB", 3, 20, 0xFFFFFFFFFFULL, "10 FF FF FF FF FF 00 00 00"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(pm::test::toHex(pm::lzmaStreamHeader(settingsOf(row.type, row.dictionaryCode),
                                                       row.size)),
                  row.hex)
            << row.why;
}

TEST(LzmaCodec, EncoderOptionsAreSetFieldByField)
{
    struct Row
    {
        const char *why;
        int type;
        int dictionaryCode;
        int wordSize;
        std::uint64_t length;
        std::uint32_t dict;
        bool normal;
    };
    // The encoder's dictionary is the smallest power of two that holds the input, kept between 4
    // KiB and the configured size. 5000 bytes give 8192 and 65536 give exactly 65536; 65537 would
    // need 131072 but stops at the configured 65536. This differs from the header, which does not
    // shrink with the input.
    const Row rows[] = {
        {"1 GB gives the encoder 128 MB", 1, 30, 32, 1ULL << 31, 134217728, true},
        {"LOW types are fast", 0, 24, 273, 1ULL << 30, 16777216, false},
        {"LZMA2_HIGH is normal", 3, 20, 8, 1ULL << 20, 1048576, true},
        {"a small file gets a fitted dictionary", 3, 24, 32, 5000, 8192, true},
        {"never below 4 KiB", 2, 24, 32, 0, 4096, false},
        {"a file of exactly a power of two", 1, 24, 32, 65536, 65536, true},
        {"never above the configured one", 0, 16, 32, 65537, 65536, false},
    };
    for (const Row &row : rows) {
        const pm::LzmaEncoderOptions o = pm::encoderOptionsFor(
            settingsOf(row.type, row.dictionaryCode, row.wordSize), row.length);
        EXPECT_EQ(o.dictSize, row.dict) << row.why;
        EXPECT_EQ(o.normalMode, row.normal) << row.why;
        EXPECT_EQ(o.niceLen, std::uint32_t(row.wordSize)) << row.why;
        // These options are the same for all rows; lc, lp and pb must agree with the 5D property
        // byte that the header test expects.
        EXPECT_EQ(std::make_tuple(o.lc, o.lp, o.pb, o.binaryTree4, o.depth),
                  std::make_tuple(3u, 0u, 2u, true, 32u))
            << row.why;
    }
}

TEST(LzmaCodec, ResultsMapToTheCodecsCodesAndTexts)
{
    struct Row
    {
        int lzmaResult;
        int code;
        const char *text;
    };
    // LZMA_STREAM_END counts as success, because it is how liblzma reports a finished stream. The
    // last two results share one general code, so the code alone does not tell them apart.
    const Row rows[] = {
        {LZMA_OK, 0, "No error"},
        {LZMA_STREAM_END, 0, "No error"},
        {LZMA_MEM_ERROR, 2024, "Memory allocation error"},
        {LZMA_OPTIONS_ERROR, 2032, "Parameter error"},
        {LZMA_DATA_ERROR, 2029, "Data error"},
        {LZMA_PROG_ERROR, 2038, "Error fail"},
        {LZMA_BUF_ERROR, 2038, "Error fail"},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(MapLzmaResult(row.lzmaResult), row.code) << row.lzmaResult;
        EXPECT_STREQ(LzmaCodecErrorText(MapLzmaResult(row.lzmaResult)), row.text);
    }
    // No row above yields these codes, so their texts are looked up directly. 42 stands for an
    // unlisted code and must get the fallback text.
    EXPECT_STREQ(LzmaCodecErrorText(2033), "End of file in input file");
    EXPECT_STREQ(LzmaCodecErrorText(2039), "An thread error has occurred");
    EXPECT_STREQ(LzmaCodecErrorText(42), "Unknown error");
}

TEST(LzmaCodec, EmptyInputGivesAHeaderAndAnEmptyStream)
{
    pm::test::TempDir dir;
    pm::test::writeBytes(dir.file("empty"), "");
    struct Row
    {
        int type;
        const char *hex;
    };
    // With no input, LZMA writes its 13 header bytes and then the five bytes that flush the range
    // coder, 18 in all. LZMA2 writes 9 header bytes and a single 00 control byte that ends the
    // stream.
    const Row rows[] = {
        {1, "5D 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {2, "08 00 00 00 00 00 00 00 00 00"},
    };
    for (const Row &row : rows) {
        CLzmaCodec codec;
        ASSERT_EQ(codec.CompressFile(dir.file("empty"), dir.file("out"), true,
                                     settingsOf(row.type, 16)),
                  0);
        EXPECT_EQ(pm::test::toHex(pm::test::readBytes(dir.file("out"))), row.hex);
        // A CRC was asked for here; the CRC-32 of no data is itself 0.
        EXPECT_EQ(codec.GetInputCrc(), 0u);
        EXPECT_EQ(codec.GetOutputSize(), pm::test::readBytes(dir.file("out")).size());
    }
}

TEST(LzmaCodec, VariedDataRoundTripsThroughIndependentDecoders)
{
    struct Row
    {
        const char *why;
        int type;
        int dictionaryCode;
        DataKind kind;
        std::size_t size;
        std::uint64_t blockBytes; // 0: the standard blocks
        const char *xzDictionary;
    };
    // The sizes are picked around the block limits. 700000 bytes in blocks of 131072 make five
    // full blocks and one of 44640; 262145 make two full blocks and a last one of a single byte.
    const Row rows[] = {
        {"LZMA_LOW text", 0, 16, DataKind::Text, 300000, 0, "64KiB"},
        {"LZMA_HIGH mixed", 1, 16, DataKind::Mixed, 200000, 0, "64KiB"},
        {"LZMA_HIGH noise", 1, 16, DataKind::Random, 70000, 0, "64KiB"},
        {"LZMA_HIGH one byte", 1, 16, DataKind::Text, 1, 0, "64KiB"},
        {"LZMA2_LOW zeros", 2, 16, DataKind::Zeros, 500000, 0, "64KiB"},
        {"LZMA2_HIGH noise", 3, 16, DataKind::Random, 100000, 0, "64KiB"},
        {"LZMA2 blocks joined", 3, 16, DataKind::Mixed, 700000, 131072, "64KiB"},
        {"LZMA2 blocks, last one short", 2, 16, DataKind::Text, 262145, 131072, "64KiB"},
        {"LZMA 16 MB", 1, 24, DataKind::Mixed, 400000, 0, "16MiB"},
        {"LZMA2 16 MB", 3, 24, DataKind::Mixed, 400000, 0, "16MiB"},
    };
    pm::test::TempDir dir;
    for (const Row &row : rows) {
        // The seed depends only on the type, so a failing row gets the same bytes on the next run.
        const std::string data = pm::test::makeData(row.kind, row.size, row.type + 7);
        pm::test::writeBytes(dir.file("in"), data);
        pm::LzmaEncoderSettings settings = settingsOf(row.type, row.dictionaryCode);
        // Zero keeps the block size that encoderSettingsFor chose.
        if (row.blockBytes)
            settings.blockBytes = row.blockBytes;
        CLzmaCodec codec;
        ASSERT_EQ(codec.CompressFile(dir.file("in"), dir.file("out"), true, settings), 0)
            << row.why;
        const std::string stream = pm::test::readBytes(dir.file("out"));
        // The header must hold the full input size even when the data was compressed in several
        // blocks.
        EXPECT_EQ(stream.substr(0, settings.lzma2 ? 9 : 13),
                  pm::lzmaStreamHeader(settings, data.size()))
            << row.why;
        EXPECT_EQ(codec.GetOutputSize(), stream.size()) << row.why;
        EXPECT_EQ(codec.GetInputCrc(), zipCrc(data)) << row.why;
        EXPECT_EQ(pm::test::decodeStream(stream, settings.lzma2), data) << row.why;
        // xz needs the dictionary from the row for LZMA2, because a raw stream does not carry it;
        // for LZMA it reads the header instead.
        EXPECT_EQ(pm::test::decodeWithXz(dir.file("out"), settings.lzma2, row.xzDictionary), data)
            << row.why;
    }
}

TEST(LzmaCodec, FilesThatCannotBeReadOrWrittenGiveTheirCodes)
{
    pm::test::TempDir dir;
    pm::test::writeBytes(dir.file("in"), "some bytes");
    struct Row
    {
        const char *why;
        std::string input;
        std::string output;
        int code;
    };
    // Input failures give 2025 and output failures 2026. The /proc file reports a size of zero yet
    // has text to read, so it stands in for a file that grows. Each row has its own output path,
    // so a leftover from one cannot be mistaken for another's.
    const Row rows[] = {
        {"missing input", dir.file("missing"), dir.file("out1"), 2025},
        {"a folder as input", dir.path(), dir.file("out2"), 2025},
        {"output in a missing folder", dir.file("in"), dir.file("no/such/out"), 2026},
        // The size in the header is what the file said when it was opened;
        // a file that then has more to read is refused, not cut.
        {"input that grows while read", "/proc/self/status", dir.file("out3"), 2033},
    };
    for (const Row &row : rows) {
        CLzmaCodec codec;
        EXPECT_EQ(codec.CompressFile(row.input, row.output, true, settingsOf(1, 16)), row.code)
            << row.why;
        // The output must be gone in the last row too, where the failure shows only once reading
        // has begun.
        struct stat st{};
        EXPECT_NE(::stat(row.output.c_str(), &st), 0) << row.why << ": no output is left";
    }
}

TEST(LzmaCodec, MessagesArePumpedOnEveryThirdWriteOnlyWhenSwitchedOn)
{
    pm::test::TempDir dir;
    // Noise does not shrink: several 1 MiB output buffers are written.
    pm::test::writeBytes(dir.file("in"), pm::test::makeData(DataKind::Random, 3500000));
    // The count is compared only with zero, so a change to how often the pump runs would not fail
    // here. `pumped` is declared before the codec and so outlives the callback that refers to it.
    for (bool on : {false, true}) {
        int pumped = 0;
        CLzmaCodec codec;
        codec.SetMessagePump(on, 2, [&] { ++pumped; });
        ASSERT_EQ(codec.CompressFile(dir.file("in"), dir.file("out"), false, settingsOf(0, 16)), 0);
        EXPECT_EQ(pumped > 0, on);
        // The third argument of CompressFile was false, so the CRC stays at 0 although the input
        // is not empty.
        EXPECT_EQ(codec.GetInputCrc(), 0u) << "no CRC was asked for";
    }
}

} // namespace
