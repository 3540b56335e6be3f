/*
 * Pins the Blowfish cipher against known vectors, then its padding, its optional file header and
 * its file operations with their error codes. Encryption pads to whole 8-byte blocks, and buffer
 * decryption leaves that padding in place for separate helpers to measure or clear, while file
 * decryption removes it. The cipher object keeps the key schedule of an earlier call, which
 * EncryptBuffer relies on because it takes no key. File tests work in a temporary folder and also
 * check what a failure leaves on disk. Helpers build the headers and the repeatable test data.
 */
#include "foundation/crypto/CBWBlowfishFile.h"

#include "foundation/text/TextCodec.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using pm::test::readBytes;
using pm::test::TempDir;
using pm::test::writeBytes;
namespace fs = std::filesystem;

namespace {

pm::HostPath host(const std::string &native)
{
    return pm::HostPath::fromNative(native);
}

std::string fromHex(std::string_view hex)
{
    std::string out;
    // Two digits make one byte; the bound i + 1 < size leaves out a single digit at the end.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// Published vectors give each block as two big-endian words; the files hold
// little-endian words, so each 4-byte half is reversed.
std::string reverseHalves(std::string block)
{
    // The block must hold at least four bytes, and here it is 8. FEDCBA9876543210 becomes
    // 98BADCFE10325476. Doing it twice gives the block back, so the same helper serves plain and
    // cipher text.
    std::reverse(block.begin(), block.begin() + 4);
    std::reverse(block.begin() + 4, block.end());
    return block;
}

// A header is the 10-byte signature and the stored size as four bytes, lowest first: 5 becomes 05
// 00 00 00. That makes 14 bytes in front of the cipher text.
std::string header(std::uint32_t storedSize)
{
    std::string h = "BWBlowfish";
    for (int i = 0; i < 4; ++i)
        h.push_back(static_cast<char>((storedSize >> (8 * i)) & 0xff));
    return h;
}

std::string pattern(std::size_t size)
{
    std::string s(size, '\0');
    // The bytes run 7, 138, 13 and so on. As 131 is odd, every byte value comes up once before the
    // pattern repeats after 256 bytes, so a lost or moved block shows in the comparison.
    for (std::size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>((i * 131 + 7) & 0xff);
    return s;
}

} // namespace

TEST(BlowfishFile, MatchesPublishedVectorsWithLittleEndianHalves)
{
    struct Row
    {
        std::string keyBytes;
        const char *plainHex;
        const char *cipherHex;
    };
    const Row rows[] = {
        {fromHex("FFFFFFFFFFFFFFFF"), "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {fromHex("1111111111111111"), "1111111111111111", "2466DD878B963C9D"},
        {fromHex("0123456789ABCDEF"), "1111111111111111", "61F9C3802281B096"},
        {fromHex("1111111111111111"), "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
        {fromHex("FEDCBA9876543210"), "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
        {fromHex("7CA110454A1A6E57"), "01A1D6D039776742", "59C68245EB05282B"},
        {"abcdefghijklmnopqrstuvwxyz", "424C4F5746495348", "324ED0FEF413A203"},
        {"Who is John Galt?", "FEDCBA9876543210", "CC91732B8022F684"},
    };
    CBWBlowfishFile cipher;
    for (const Row &row : rows) {
        // The key is a text; its Windows-1252 bytes are the vector's key bytes.
        const std::string key = pm::windows1252ToUtf8(row.keyBytes);
        std::string buffer = reverseHalves(fromHex(row.plainHex));
        ASSERT_TRUE(cipher.EncryptText(buffer, key)) << row.cipherHex;
        ASSERT_EQ(buffer.size(), 16u) << "a full block of padding follows";
        // Just the first block belongs to the vector; the second holds the encrypted padding.
        EXPECT_EQ(buffer.substr(0, 8), reverseHalves(fromHex(row.cipherHex))) << row.cipherHex;

        ASSERT_TRUE(cipher.DecryptBufferWithKey(buffer, key));
        // Decrypting does not shorten the buffer, so the eight padding bytes of value 8 are still
        // there.
        EXPECT_EQ(buffer, reverseHalves(fromHex(row.plainHex)) + std::string(8, '\x08'));
    }
}

TEST(BlowfishFile, BufferOperationsPadAndRefuseBadInput)
{
    CBWBlowfishFile cipher;
    // The three refused keys must leave the text untouched, since the same string is encrypted
    // right after them.
    std::string text = "hello";
    EXPECT_FALSE(cipher.EncryptText(text, "")) << "an empty key is refused";
    EXPECT_FALSE(cipher.EncryptText(text, std::string_view("\0abc", 4)))
        << "the key ends at its first zero";
    EXPECT_FALSE(cipher.EncryptText(text, "\xe5\xaf\x86")) << "no Windows-1252 byte for U+5BC6";
    EXPECT_EQ(text, "hello");

    ASSERT_TRUE(cipher.EncryptText(text, "k"));
    EXPECT_EQ(text.size(), 8u);
    std::string odd = text.substr(0, 7);
    EXPECT_FALSE(cipher.DecryptBufferWithKey(odd, "k")) << "not a multiple of 8";
    ASSERT_TRUE(cipher.DecryptBufferWithKey(text, "k"));
    // Five bytes need three more to fill the block, and each padding byte holds that number.
    EXPECT_EQ(text, std::string("hello\x03\x03\x03"));
    EXPECT_EQ(CBWBlowfishFile::GetUnpaddedLength(text), 5u);
    ASSERT_TRUE(CBWBlowfishFile::StripPadding(text));
    // Stripping overwrites the padding with zeros but keeps the size at 8. The true length has to
    // be taken before that, as zeros no longer count as padding.
    EXPECT_EQ(text, std::string("hello\0\0\0", 8));

    // EncryptBuffer needs room for the padding and says so by writing nothing.
    std::string room(8, '\0');
    // Eight bytes already fill a block, so padding adds another and 16 bytes of room are needed.
    // The key is the "k" of the last successful call above.
    EXPECT_EQ(cipher.EncryptBuffer(std::string_view("12345678"), room, true), 0u);
    std::string big(16, '\0');
    EXPECT_EQ(cipher.EncryptBuffer(std::string_view("12345678"), big, true), 16u);
}

TEST(BlowfishFile, PaddingAndHeaderRules)
{
    struct Row
    {
        std::string buffer;
        std::size_t padding;
        const char *why;
    };
    // The last byte gives the length, from 1 to 8, and that many bytes at the end must all hold
    // it. In "abcde\x02\x03\x03" the last byte asks for three, but the third from the end is 2, so
    // there is no padding at all.
    const Row rows[] = {
        {"", 0, "empty"},
        {"abc\x01", 0, "shorter than a block"},
        {"abcdefg\x01", 1, "one byte"},
        {"abcde\x03\x03\x03", 3, "three bytes"},
        {std::string(8, '\x08'), 8, "a whole block"},
        {"abcde\x02\x03\x03", 0, "a padding byte differs"},
        {"abcdefg\x09", 0, "more than a block"},
        {std::string("abcdefg\0", 8), 0, "zero is not a padding length"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(CBWBlowfishFile::GetPaddingLength(row.buffer), row.padding) << row.why;

    EXPECT_TRUE(CBWBlowfishFile::HasSignature(header(5)));
    EXPECT_FALSE(CBWBlowfishFile::HasSignature("BWBlowfish")) << "shorter than the header";
    EXPECT_FALSE(CBWBlowfishFile::HasSignature("BWBlowfisH\x05\0\0\0"));
    // Four different bytes make a wrong byte order show up; a buffer without room for the size
    // gives 0.
    EXPECT_EQ(CBWBlowfishFile::GetStoredSize(header(0x01020304)), 0x01020304u);
    EXPECT_EQ(CBWBlowfishFile::GetStoredSize("BWBlowfish"), 0u);
}

TEST(BlowfishFile, FilesRoundTripWithAndWithoutHeader)
{
    TempDir dir;
    CBWBlowfishFile cipher;
    struct Row
    {
        std::size_t plainSize;
        std::size_t cipherSize;
    };
    // A size that is a multiple of 8 grows by a whole block, as 8 to 16 and 32768 to 32776, while
    // 70001 needs 7 bytes. An empty file is the exception and stays empty. The sizes also show
    // that EncryptFile writes no header.
    const Row rows[] = {{0, 0}, {5, 8}, {8, 16}, {32768, 32776}, {70001, 70008}};
    for (const Row &row : rows) {
        const std::string plain = pattern(row.plainSize);
        writeBytes(dir.file("plain"), plain);
        ASSERT_EQ(
            cipher.EncryptFile(host(dir.file("plain")), host(dir.file("cipher")), "s3cret"), 0);
        const std::string cipherText = readBytes(dir.file("cipher"));
        EXPECT_EQ(cipherText.size(), row.cipherSize) << row.plainSize;

        ASSERT_EQ(
            cipher.DecryptFile(host(dir.file("cipher")), host(dir.file("back")), "s3cret"), 0);
        EXPECT_EQ(readBytes(dir.file("back")), plain) << row.plainSize;

        // With no cipher text there is nothing for a header to stand in front of.
        if (row.plainSize == 0)
            continue;
        // The stored size is that of the plain text, not of the padded cipher text behind the
        // header.
        writeBytes(dir.file("headed"),
                   header(static_cast<std::uint32_t>(row.plainSize)) + cipherText);
        ASSERT_EQ(
            cipher.DecryptFile(host(dir.file("headed")), host(dir.file("back2")), "s3cret"), 0);
        EXPECT_EQ(readBytes(dir.file("back2")), plain) << row.plainSize;
    }

    // A file can be encrypted onto itself: the new bytes replace it only at the end.
    writeBytes(dir.file("self"), "in place");
    ASSERT_EQ(cipher.EncryptFile(host(dir.file("self")), host(dir.file("self")), "k"), 0);
    ASSERT_EQ(cipher.DecryptFile(host(dir.file("self")), host(dir.file("self")), "k"), 0);
    EXPECT_EQ(readBytes(dir.file("self")), "in place");
}

TEST(BlowfishFile, FailedDecryptionLeavesTheTargetAsItWas)
{
    TempDir dir;
    CBWBlowfishFile cipher;
    writeBytes(dir.file("plain"), pattern(40));
    // The 40 bytes become 48 with padding, so the first bad header below claims 58.
    ASSERT_EQ(cipher.EncryptFile(host(dir.file("plain")), host(dir.file("cipher")), "right"), 0);
    const std::string cipherText = readBytes(dir.file("cipher"));

    // A stored size 10 larger than the cipher text.
    writeBytes(dir.file("lying"),
               header(static_cast<std::uint32_t>(cipherText.size() + 10)) + cipherText);
    // Last decrypted byte 9: a block encrypted without padding.
    std::string nine = "1234567\x09";
    std::string keyed;
    // The empty text is encrypted just to load the key into the cipher, since EncryptBuffer has no
    // key parameter.
    ASSERT_TRUE(cipher.EncryptText(keyed, "right")) << "runs the key schedule";
    // Source and target are the same string, so the block is encrypted in place; false turns the
    // padding off and keeps the size at 8.
    ASSERT_EQ(cipher.EncryptBuffer(std::string_view(nine), nine, false), 8u);
    writeBytes(dir.file("nine"), nine);
    writeBytes(dir.file("short"), cipherText.substr(0, 5));

    struct Row
    {
        const char *source;
        const char *key;
        int result;
        const char *why;
    };
    const Row rows[] = {
        {"lying", "right", CBWBlowfishFile::BadStoredSize, "stored size beyond the cipher text"},
        {"nine", "right", CBWBlowfishFile::BadPadding, "padding byte 9"},
        {"short", "right", CBWBlowfishFile::BadPadding, "less than one block"},
        // The format has no key check; with this key the padding happens not to fit.
        {"cipher", "wrong", CBWBlowfishFile::BadPadding, "wrong key"},
        {"cipher", "", CBWBlowfishFile::InvalidKey, "empty key"},
        {"missing", "right", CBWBlowfishFile::FileNotFound, "no source"},
    };
    // Each case runs twice: once over an existing target, whose content must survive, and once
    // towards a name that does not exist, which must not appear.
    for (const Row &row : rows) {
        writeBytes(dir.file("target"), "precious");
        EXPECT_EQ(cipher.DecryptFile(host(dir.file(row.source)), host(dir.file("target")), row.key),
                  row.result)
            << row.why;
        EXPECT_EQ(readBytes(dir.file("target")), "precious") << row.why;
        // A file left by an earlier row would make this row fail as well, so it is removed first.
        fs::remove(dir.file("new"));
        EXPECT_EQ(cipher.DecryptFile(host(dir.file(row.source)), host(dir.file("new")), row.key),
            row.result)
            << row.why;
        EXPECT_FALSE(fs::exists(dir.file("new"))) << row.why << ": no target made";
    }
    // Failed runs must also clean up the file they write to before replacing the target; its name
    // contains .pmsave.
    for (const auto &entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".pmsave"), std::string::npos)
            << "no temporary file left behind";
}

TEST(BlowfishFile, FileErrorsGiveTheirCodes)
{
    TempDir dir;
    CBWBlowfishFile cipher;
    writeBytes(dir.file("plain"), "data");
    writeBytes(dir.file("file"), "a regular file");
    fs::create_directory(dir.file("folder"));

    struct Row
    {
        std::string source;
        std::string target;
        const char *key;
        int result;
        const char *why;
    };
    // A missing file in an existing folder is FileNotFound, but a missing folder, or a regular
    // file used as one, is BadPath. A folder given where a file is needed is AccessDenied, on
    // either side.
    const Row rows[] = {
        {dir.file("missing"), dir.file("out"), "k", CBWBlowfishFile::FileNotFound, "no source"},
        {dir.file("nofolder/x"), dir.file("out"), "k", CBWBlowfishFile::BadPath, "no folder"},
        {dir.file("file/x"), dir.file("out"), "k", CBWBlowfishFile::BadPath, "below a file"},
        {dir.file("folder"), dir.file("out"), "k", CBWBlowfishFile::AccessDenied, "a folder"},
        {dir.file("plain"), dir.file("file/out"), "k", CBWBlowfishFile::BadPath,
         "target below a file"},
        {dir.file("plain"), dir.file("folder"), "k", CBWBlowfishFile::AccessDenied,
         "target a folder"},
        {dir.file("plain"), dir.file("out"), "", CBWBlowfishFile::InvalidKey, "empty key"},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(cipher.EncryptFile(host(row.source), host(row.target), row.key), row.result)
            << row.why;
        // No row may create this file, whether it fails at the source, at the target or at the
        // key.
        EXPECT_FALSE(fs::exists(dir.file("out"))) << row.why;
    }
}

TEST(BlowfishFile, FilesBelowAFolderWhoseNameHoldsABackslashAreReadAndWrittenThere)
{
    // "x\y" is one folder here; "x/y" holds another file of the same name.
    TempDir dir;
    fs::create_directories(dir.file("x\\y"));
    fs::create_directories(dir.file("x/y"));
    const std::string folder = dir.file("x\\y");
    // The two texts differ, so a backslash taken for a separator would show as the wrong content
    // and not just as a missing file.
    writeBytes(folder + "/plain", "the right text");
    writeBytes(dir.file("x/y/plain"), "another text");
    CBWBlowfishFile cipher;
    const struct
    {
        const char *what;
        bool encrypt;
        const char *source;
        const char *target;
    } rows[] = {
        {"encrypted", true, "plain", "cipher"},
        {"decrypted", false, "cipher", "back"},
    };
    for (const auto &row : rows) {
        const pm::HostPath source = host(folder + "/" + row.source);
        const pm::HostPath target = host(folder + "/" + row.target);
        EXPECT_EQ(row.encrypt ? cipher.EncryptFile(source, target, "k")
                              : cipher.DecryptFile(source, target, "k"),
                  CBWBlowfishFile::Success)
            << row.what;
    }
    EXPECT_EQ(readBytes(folder + "/back"), "the right text");
    // A target path with its backslash changed would have put the cipher text into the other
    // folder.
    EXPECT_FALSE(fs::exists(dir.file("x/y/cipher")));
}
