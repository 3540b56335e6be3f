/*
 * Pins the MD5 digests and the Base64 conversions, above all at the lengths where padding or
 * buffer room changes. MD5 is run through the constructor and through both digest methods, which
 * have to agree. Base64 has string functions with extra checks on the text and the output buffer,
 * and byte functions that accept empty input. Encoding needs room for the text and its terminator,
 * while decoding asks for four bytes more than it yields. Each side is tested just below and at
 * its limit.
 */
#include "foundation/text/CBase64.h"
#include "foundation/crypto/CMD5.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

TEST(MD5, KnownDigests)
{
    // The test suite of the MD5 definition.
    const struct
    {
        const char *text;
        const char *hex;
    } rows[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890"
         "123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto &row : rows) {
        const CMD5 md5(row.text);
        // The digest pointer is null until something has been digested, so it is checked before
        // the string comparison uses it.
        ASSERT_NE(md5.GetHexDigest(), nullptr);
        EXPECT_STREQ(md5.GetHexDigest(), row.hex) << '"' << row.text << '"';
        EXPECT_EQ(md5.GetText(), row.text);
    }

    // Lengths around the 56-byte padding boundary and across blocks, through
    // both entry points, against digests made elsewhere.
    const struct
    {
        std::size_t length;
        const char *hex;
    } lengths[] = {
        {55, "04364420e25c512fd958a70738aa8f72"},  {56, "668a72d5ba17f08e62dabcafad6db14b"},
        {63, "7dc2ca208106a2f703567bdff99d8981"},  {64, "c1bb4f81d892b2d57947682aeb252456"},
        {65, "1bc932052302d074bdec39795fe00cf6"},  {1000, "398533d48111e9f664b1f64cb10c4b63"},
    };
    for (const auto &row : lengths) {
        const std::string text(row.length, 'x');
        CMD5 whole;
        EXPECT_TRUE(whole.DigestText(text.c_str()));
        CMD5 bytes;
        EXPECT_TRUE(bytes.DigestBytes(text.data(), text.size()));
        EXPECT_STREQ(whole.GetHexDigest(), row.hex) << row.length << " bytes as text";
        EXPECT_STREQ(bytes.GetHexDigest(), row.hex) << row.length << " bytes";
    }
    CMD5 million;
    // A million bytes are exactly 15625 blocks of 64, so the padding gets a block of its own.
    const std::string as(1000000, 'a');
    million.DigestBytes(as.data(), as.size());
    EXPECT_STREQ(million.GetHexDigest(), "7707d6ae4e027c70eea2a935c2296f21");

    const CMD5 nothing;
    EXPECT_EQ(nothing.GetHexDigest(), nullptr);
}

namespace {

std::string encodeString(const char *text, int size, char firstByte = 'x', bool *ok = nullptr)
{
    // Sizes 0 and -1 still get one real byte, because the next line writes to it; EncodeString is
    // given the size as asked.
    std::vector<char> out(static_cast<std::size_t>(size > 0 ? size : 1), '#');
    // EncodeString refuses a buffer whose first byte is zero, so the default is a nonzero one.
    out[0] = firstByte;
    const bool result = CBase64::EncodeString(text, out.data(), size);
    if (ok)
        *ok = result;
    return result ? std::string(out.data()) : std::string("<fail>");
}

} // namespace

TEST(Base64, EncodeRoomAndPadding)
{
    const struct
    {
        const char *text;
        int size;
        char firstByte;
        const char *expected;
        const char *why;
    } rows[] = {
        {"a", 5, 'x', "YQ==", "one byte ends in two ="},
        {"ab", 5, 'x', "YWI=", "two bytes end in one ="},
        {"abc", 5, 'x', "YWJj", "three bytes fit in 5"},
        {"abc", 4, 'x', "<fail>", "no room for the terminator"},
        {"abcd", 8, 'x', "<fail>", "two groups need 9"},
        {"abcd", 9, 'x', "YWJjZA==", "two groups"},
        {"abc", 5, '\0', "<fail>", "first byte of the buffer is zero"},
        {"", 5, 'x', "<fail>", "empty text"},
        {"abc", 0, 'x', "<fail>", "size 0"},
        {"abc", -1, 'x', "<fail>", "negative size"},
        {"\xFF\xFE\xFD", 5, 'x', "//79", "high bytes use + and /"},
        {"Man is", 9, 'x', "TWFuIGlz", "no line breaks"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(encodeString(row.text, row.size, row.firstByte), row.expected) << row.why;

    // A failed room test writes nothing.
    char out[4] = {'x', 'y', 'z', 'w'};
    EXPECT_FALSE(CBase64::EncodeString("abc", out, 4));
    EXPECT_EQ(std::string(out, 4), "xyzw");

    // EncodeBytes makes none of the three extra tests.
    char bytesOut[16] = {0};
    // The buffer starts with a zero and the input is empty, and both would make EncodeString fail.
    // One byte is enough for the terminator.
    EXPECT_TRUE(CBase64::EncodeBytes(reinterpret_cast<const unsigned char *>(""), 0, bytesOut, 1));
    EXPECT_STREQ(bytesOut, "");
    const unsigned char zeros[4] = {0, 0, 0, 0};
    EXPECT_TRUE(CBase64::EncodeBytes(zeros, 4, bytesOut, 9));
    EXPECT_STREQ(bytesOut, "AAAAAA==");
    EXPECT_FALSE(CBase64::EncodeBytes(zeros, 4, bytesOut, 8));
    EXPECT_FALSE(CBase64::EncodeBytes(zeros, 0, bytesOut, 0)) << "no room for the terminator";

    // Long input stays on one line.
    std::string longText(300, 'q');
    // 300 bytes are 100 groups, so 400 characters and the terminator.
    std::vector<char> longOut(401, 'x');
    ASSERT_TRUE(CBase64::EncodeString(longText.c_str(), longOut.data(), 401));
    EXPECT_EQ(std::string(longOut.data()).size(), 400u);
    EXPECT_EQ(std::string(longOut.data()).find('\n'), std::string::npos);
}

TEST(Base64, DecodeRoomAndGroups)
{
    const struct
    {
        const char *text;
        int size;
        const char *expected;
        const char *why;
    } rows[] = {
        {"YWJj", 6, "<fail>", "3 bytes need 7 of room"},
        {"YWJj", 7, "abc", "decoded length + 4"},
        {"YQ==", 5, "a", "third = gives one byte"},
        {"YQ==", 4, "<fail>", "one byte needs 5"},
        {"YWI=", 6, "ab", "fourth = gives two bytes"},
        {"YWJjZA==", 8, "abcd", "two groups"},
        {"YWJjZA==", 7, "<fail>", "two groups, short"},
        {"YWI", 6, "ab", "a short last group reads as padded"},
        {"YWJjZ", 16, "<fail>", "a lone last character"},
        {"", 16, "<fail>", "empty text"},
        {"YWJj", 0, "<fail>", "size 0"},
    };
    for (const auto &row : rows) {
        // The real buffer is larger than any size in the rows, so a failure comes from the size
        // passed in. The x fill keeps the first byte nonzero, which DecodeString requires.
        std::vector<char> out(32, 'x');
        const bool ok = CBase64::DecodeString(row.text, out.data(), row.size);
        EXPECT_EQ(ok ? std::string(out.data()) : std::string("<fail>"), row.expected) << row.why;
    }

    char zeroFirst[16] = {0};
    EXPECT_FALSE(CBase64::DecodeString("YWJj", zeroFirst, 16))
        << "first byte of the buffer is zero";

    // Characters outside the alphabet count as 255; only the low 8 bits are kept.
    unsigned char bytes[16];
    // The size works both ways: it brings in the room and takes back the number of decoded bytes,
    // so it has to be set again before each call.
    int size = 16;
    ASSERT_TRUE(CBase64::DecodeBytes("!!!!", bytes, &size));
    EXPECT_EQ(size, 3);
    // This is 1020 + 3 = 1023, and its low 8 bits are 255.
    EXPECT_EQ(bytes[0], static_cast<unsigned char>(255 * 4 + (255 / 16 % 4)));

    size = 16;
    ASSERT_TRUE(CBase64::DecodeBytes("AAECAw==", bytes, &size));
    ASSERT_EQ(size, 4);
    EXPECT_EQ(bytes[3], 3);
    size = 7;
    EXPECT_FALSE(CBase64::DecodeBytes("AAECAw==", bytes, &size)) << "needs 4 + 4";
    size = 0;
    // With nothing to write, a null buffer and no room are accepted here, while DecodeString
    // refuses an empty text.
    EXPECT_TRUE(CBase64::DecodeBytes("", nullptr, &size)) << "an empty text gives 0 bytes";
    EXPECT_EQ(size, 0);

    // Round trip of every byte value.
    unsigned char all[256];
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<unsigned char>(i);
    // 256 bytes make 86 groups, the last holding a single byte, so 344 characters and the
    // terminator.
    std::vector<char> encoded(4 * 86 + 1);
    ASSERT_TRUE(CBase64::EncodeBytes(all, 256, encoded.data(), static_cast<int>(encoded.size())));
    // The 256 decoded bytes and the 4 extra that decoding asks for.
    unsigned char back[260];
    size = 260;
    ASSERT_TRUE(CBase64::DecodeBytes(encoded.data(), back, &size));
    ASSERT_EQ(size, 256);
    EXPECT_EQ(std::memcmp(all, back, 256), 0);
}
