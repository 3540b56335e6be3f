/*
 * Checks conversion between Windows-1252, UTF-8 and UTF-16LE, along with the validity tests that
 * tell these texts apart. The fast Windows-1252 path is compared with a converter that takes one
 * byte at a time, so a mistake at the edge of a step shows up. Other tables cover what happens to
 * characters without a Windows-1252 byte and to malformed input, which is replaced, counted or
 * named instead of stopping the conversion.
 */
#include "foundation/text/TextCodec.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

TEST(TextCodec, Windows1252RoundTripsEveryByte)
{
    std::string all;
    // All 256 values take part, including NUL and the five bytes that Windows-1252 leaves
    // undefined.
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const std::string utf8 = pm::windows1252ToUtf8(all);
    EXPECT_TRUE(pm::isValidUtf8(utf8));
    std::size_t lost = 0;
    EXPECT_EQ(pm::utf8ToWindows1252(utf8, &lost), all);
    EXPECT_EQ(lost, 0u);
}

// Plain ASCII goes over a run at a time: every place a byte from 0x80 up can
// take in the eight-byte steps (first, last, next to another, at a step's
// edge) converts as that byte alone would.
TEST(TextCodec, Windows1252RunsAroundNonAscii)
{
    auto byByte = [](const std::string &bytes) {
        std::string out;
        // The bytes are read as unsigned char, because a plain char may be signed and would turn
        // 0x80 and up into negative values.
        for (unsigned char c : bytes)
            pm::appendUtf8(out, pm::windows1252ToCodePoint(c));
        return out;
    };
    struct Row
    {
        std::string bytes;
        const char *why;
    };
    // Some literals are split after a hex escape because the next letter is itself a hex digit, as
    // in \xDF before "e". The s suffix on the last row keeps the NUL bytes in the string.
    const Row rows[] = {
        {"", "empty"},
        {"\x80", "a lone euro sign"},
        {"\xE9tude", "at the start"},
        {"caf\xE9", "at the end"},
        {"\xFC\xDF", "only two adjacent"},
        {"Gr\xF6\xDF" "e", "two adjacent inside"},
        {"\x93quoted\x94", "at both ends"},
        {"abcdefg\xE4", "last of the first eight bytes"},
        {"abcdefgh\xE4", "first of the second eight bytes"},
        {"abcdefg\xE4\xF6" "bcdefghijklmn\x9F", "across a step and at the end"},
        {std::string(64, 'x').append("\x8A").append(31, 'y'), "after a long run"},
        {std::string(17, '\xA9'), "nothing but non-ASCII"},
        {"a\0b\xE9\0"s, "NUL bytes are plain ASCII"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(pm::windows1252ToUtf8(row.bytes), byByte(row.bytes)) << row.why;
    // Every offset of one non-ASCII byte in a text of three steps.
    for (std::size_t at = 0; at < 24; ++at) {
        std::string bytes(24, 'a');
        bytes[at] = '\x80';
        EXPECT_EQ(pm::windows1252ToUtf8(bytes), byByte(bytes)) << "at " << at;
        // The three calls start before, on and after the odd byte. At the last offset, 23, the
        // third starts at 24, the size of the text, which is a valid start and gives the size
        // back.
        EXPECT_EQ(pm::asciiRunEnd(bytes, 0), at);
        EXPECT_EQ(pm::asciiRunEnd(bytes, at), at) << "a run may be empty";
        EXPECT_EQ(pm::asciiRunEnd(bytes, at + 1), bytes.size());
    }
    EXPECT_EQ(pm::asciiRunEnd("", 0), 0u);
    EXPECT_EQ(pm::asciiRunEnd("abc", 3), 3u);
}

TEST(TextCodec, Windows1252Mappings)
{
    const struct
    {
        unsigned char byte;
        char32_t codePoint;
        const char *why;
    } rows[] = {
        {0x80, 0x20AC, "euro sign"},
        {0x81, 0x0081, "undefined byte stands for itself"},
        {0x8D, 0x008D, "undefined byte stands for itself"},
        {0x8F, 0x008F, "undefined byte stands for itself"},
        {0x90, 0x0090, "undefined byte stands for itself"},
        {0x9D, 0x009D, "undefined byte stands for itself"},
        {0x9F, 0x0178, "Y with diaeresis"},
        {0xA0, 0x00A0, "Latin-1 range is identical"},
        {0xFF, 0x00FF, "Latin-1 range is identical"},
    };
    // Each row is checked in both directions, so the five undefined bytes must come back from the
    // code points of the same number.
    for (const auto &row : rows) {
        EXPECT_EQ(pm::windows1252ToCodePoint(row.byte), row.codePoint) << row.why;
        EXPECT_EQ(pm::windows1252FromCodePoint(row.codePoint), row.byte) << row.why;
    }
    // Byte 0x80 holds the euro sign, so unlike U+0081 this code point cannot stand for itself.
    EXPECT_EQ(pm::windows1252FromCodePoint(0x0080), -1) << "U+0080 has no byte";
    EXPECT_EQ(pm::windows1252FromCodePoint(0x4E2D), -1);
}

TEST(TextCodec, UnmappableCharactersAreCountedAndReplaced)
{
    std::size_t lost = 0;
    // A character is replaced and counted once, however many bytes it has: three for the first
    // here and four for the second.
    EXPECT_EQ(pm::utf8ToWindows1252("a\xE4\xB8\xAD" "b\xF0\x9F\x98\x80", &lost), "a?b?");
    EXPECT_EQ(lost, 2u);
    // Cleared so that the count checked next belongs to the second call alone.
    lost = 0;
    EXPECT_EQ(pm::utf8ToWindows1252("x\xFFy", &lost), "x?y") << "invalid UTF-8 byte";
    EXPECT_EQ(lost, 1u);
}

// A character Windows-1252 cannot hold may look like another (a combining
// accent after "e" looks like "é") or like nothing (a control character): it
// is named by its code and the characters before it in its name.
TEST(TextCodec, CharactersWindows1252CannotHoldAreNamedByTheirCode)
{
    // An empty result means that the whole text fits. The characters shown before a code go back
    // to the last slash, which is included, and number twelve at most. U+0081 is shown as "?" but
    // is not itself named, because Windows-1252 has a byte for it.
    const struct
    {
        std::string text;
        std::string named;
        const char *why;
    } rows[] = {
        {"caf\xC3\xA9.txt", "", "\"\xC3\xA9\" composed: Windows-1252 holds it"},
        {"cafe\xCC\x81.txt", "U+0301 after \"cafe\"", "a combining accent"},
        {"x\xC2\x80.txt", "U+0080 after \"x\"", "a control character that shows nothing"},
        {"\xC2\x80x.txt", "U+0080 at the start", "at the start"},
        {"/home/author/app/snow\xE2\x98\x83.txt", "U+2603 after \"/snow\"",
         "a path: the name that holds it"},
        {"an-overly-long-name\xE2\x98\x83", "U+2603 after \"ly-long-name\"",
         "twelve characters before it at most"},
        {"a\x01\xC2\x81\xE2\x82\xAC\xE2\x98\x83", "U+2603 after \"a??\xE2\x82\xAC\"",
         "characters before it that do not show are \"?\""},
        {"caf\xE9.txt", "the byte 0xE9 after \"caf\"", "a byte that is no UTF-8"},
        {"\xE4\xB8\xAD\xE6\x96\x87", "U+4E2D at the start, U+6587 after \"?\"",
         "two, the first shown as \"?\" before the second"},
        {std::string(10, '-') + "\xF0\x9F\x98\x80", "U+1F600 after \"----------\"",
         "beyond the first plane"},
        {"\xE2\x98\x83\xE2\x98\x83\xE2\x98\x83\xE2\x98\x83\xE2\x98\x83"
         "\xE2\x98\x83\xE2\x98\x83\xE2\x98\x83\xE2\x98\x83\xE2\x98\x83",
         "U+2603 at the start, U+2603 after \"?\", U+2603 after \"??\", U+2603 after "
         "\"???\", U+2603 after \"????\", U+2603 after \"?????\", U+2603 after \"??????\", "
         "U+2603 after \"???????\", and 2 more",
         "eight named, the rest counted"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(pm::windows1252UnmappableText(row.text), row.named) << row.why;
}

TEST(TextCodec, Utf16RoundTrips)
{
    // Holds one character each of one, two, three and four UTF-8 bytes; the last lies past U+FFFF
    // and needs a surrogate pair.
    const std::string utf8 = "A\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80";
    const std::string utf16 = pm::utf8ToUtf16le(utf8);
    // For U+1F600, taking off 0x10000 leaves 0xF600. Its upper ten bits, 0x3D, give D83D and its
    // lower ten, 0x200, give DE00, each stored low byte first.
    EXPECT_EQ(utf16, "A\0\xE9\0\x2D\x4E\x3D\xD8\x00\xDE"s);
    EXPECT_EQ(pm::utf16leToUtf8(utf16), utf8);
}

TEST(TextCodec, DamagedUtf16BecomesReplacementCharacters)
{
    // The unit after the lone surrogate is an ordinary letter and must survive, not be swallowed
    // as the missing half.
    EXPECT_EQ(pm::utf16leToUtf8("\x3D\xD8" "A\0"s), "\xEF\xBF\xBD" "A") << "lone high surrogate";
    EXPECT_EQ(pm::utf16leToUtf8("\x00\xDE"s), "\xEF\xBF\xBD") << "lone low surrogate";
    EXPECT_EQ(pm::utf16leToUtf8("A\0B"s), "A\xEF\xBF\xBD") << "odd byte at the end";
}

TEST(TextCodec, Utf8Validation)
{
    // The bytes ED A0 80 would decode to U+D800 and F4 90 80 80 to U+110000; neither is a
    // character UTF-8 may encode. E9 starts a three-byte sequence, so the "t" after it makes the
    // last row invalid.
    const struct
    {
        std::string text;
        bool valid;
        const char *why;
    } rows[] = {
        {"plain", true, "ASCII"},
        {"\xC3\xA9", true, "two-byte character"},
        {"\xC3", false, "truncated sequence"},
        {"\xC0\xAF", false, "overlong slash"},
        {"\xED\xA0\x80", false, "encoded surrogate"},
        {"\xF4\x90\x80\x80", false, "past U+10FFFF"},
        {"\xE9t\xE9", false, "Windows-1252 text"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(pm::isValidUtf8(row.text), row.valid) << row.why;
    // The length counts characters: six bytes here make three.
    EXPECT_EQ(pm::utf8Length("a\xC3\xA9\xE4\xB8\xAD"), 3u);
}

TEST(TextCodec, DamagedUtf8IsToldFromWindows1252)
{
    // Damaged means invalid as UTF-8 yet holding at least one whole multi-byte character. A stray
    // byte alone is not enough, since that is how ordinary Windows-1252 text looks.
    const struct
    {
        std::string bytes;
        bool damaged;
        const char *why;
    } rows[] = {
        {"Projets Jos\xC3\xA9 \xFF", true, "UTF-8 text with one stray byte"},
        {"\xE9t\xE9 caf\xE9", false, "Windows-1252 text"},
        {"Jos\xC3\xA9", false, "valid UTF-8"},
        {"plain \x80", false, "one stray byte among plain letters"},
        {"\xE4\xB8\xAD\xC3", true, "a character cut short after a whole one"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(pm::isDamagedUtf8(row.bytes), row.damaged) << row.why;
}
