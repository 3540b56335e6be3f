/*
 * Converts text between UTF-8 and Windows-1252 or UTF-16LE, and checks, counts and measures UTF-8.
 * The conversions go through code points: decodeUtf8 reads one character and moves the position,
 * appendUtf8 writes one, and the Windows-1252 pair maps bytes to code points and back. Bad input
 * does not stop a conversion; it turns into a replacement character and reading goes on at the
 * next byte. The one piece of shared state is a table of UTF-8 forms, built on the first call of
 * windows1252ToUtf8 and only read afterwards.
 */
#include "foundation/text/TextCodec.h"

#include "platform/LittleEndian.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace pm {

namespace {

// Code points of the bytes 0x80-0x9F; the undefined ones stand for themselves.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// decodeUtf8 returns this for bad input, but a text may also hold a real U+FFFD, which takes three
// bytes. Callers tell them apart by how far the position moved: one byte means bad input.
constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The UTF-8 form of each byte from 0x80 up.
struct HighByte
{
    // From 2 to 3: the code points start at U+0080 and stay below U+10000. Byte 0xE9 is stored as
    // C3 A9, byte 0x80 (U+20AC) as E2 82 AC.
    unsigned char length;
    char bytes[3];
};

std::array<HighByte, 128> makeHighBytes()
{
    std::array<HighByte, 128> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        std::string utf8;
        appendUtf8(utf8, windows1252ToCodePoint(static_cast<unsigned char>(0x80 + i)));
        table[i].length = static_cast<unsigned char>(utf8.size());
        std::memcpy(table[i].bytes, utf8.data(), utf8.size());
    }
    return table;
}

// The top bit of each of eight bytes; a byte has it set exactly when it is not ASCII.
constexpr uint64_t kHighBits = 0x8080808080808080ull;

} // namespace

char32_t windows1252ToCodePoint(unsigned char byte)
{
    // Outside 0x80-0x9F the byte and its code point are the same number, so the table covers just
    // these 32.
    if (byte >= 0x80 && byte < 0xA0)
        return kHighControls[byte - 0x80];
    return byte;
}

int windows1252FromCodePoint(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    // The table is searched backwards, from code point to byte: U+20AC is entry 0 and gives 0x80.
    // U+0080 itself is in no entry and gives -1.
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == cp)
            return static_cast<int>(0x80 + i);
    }
    return -1;
}

std::size_t asciiRunEnd(std::string_view text, std::size_t pos)
{
    const std::size_t n = text.size();
    // Eight bytes at a time; the first byte in memory is the lowest of the word.
    for (; pos + 8 <= n; pos += 8) {
        uint64_t word;
        // Copied rather than read through a cast pointer, since text at pos need not be aligned
        // for a 64-bit read.
        std::memcpy(&word, text.data() + pos, 8);
        if (const uint64_t high = word & kHighBits) {
            // The lowest set bit belongs to the first byte that is not ASCII: if that is the third
            // byte, bit 23 is set and 23 / 8 = 2 is added to pos. With another byte order the loop
            // below finds it within the next eight bytes.
            if constexpr (std::endian::native == std::endian::little)
                return pos + static_cast<std::size_t>(std::countr_zero(high)) / 8;
            break;
        }
    }
    while (pos < n && static_cast<unsigned char>(text[pos]) < 0x80)
        ++pos;
    return pos;
}

std::string windows1252ToUtf8(std::string_view bytes)
{
    static const std::array<HighByte, 128> highBytes = makeHighBytes();
    // The exact size first: a large file is not held twice over with room to spare.
    std::size_t size = bytes.size();
    // Each high byte adds its UTF-8 length less the one byte already counted: caf and 0xE9 are 4
    // bytes and need 4 + 1 = 5. This must agree with what the loop below appends, or the reserved
    // size is off.
    for (std::size_t pos = asciiRunEnd(bytes, 0); pos < bytes.size();
         pos = asciiRunEnd(bytes, pos + 1))
        size += highBytes[static_cast<unsigned char>(bytes[pos]) - 0x80].length - 1u;
    std::string out;
    out.reserve(size);
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t run = asciiRunEnd(bytes, pos);
        out.append(bytes.data() + pos, run - pos);
        // High bytes that follow one another are handled here without a new run search for each.
        for (pos = run; pos < bytes.size() && static_cast<unsigned char>(bytes[pos]) >= 0x80;
             ++pos) {
            const HighByte &high = highBytes[static_cast<unsigned char>(bytes[pos]) - 0x80];
            out.append(high.bytes, high.length);
        }
    }
    return out;
}

std::string utf8ToWindows1252(std::string_view utf8, std::size_t *unmappable, char replacement)
{
    std::string out;
    // Enough for any input, as each step reads at least one byte and writes exactly one.
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const unsigned char c = static_cast<unsigned char>(utf8[pos]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        const char32_t cp = decodeUtf8(utf8, pos);
        // Bad input moves one byte at a time, so a sequence cut off after two bytes gives two
        // replacements and counts twice. A real U+FFFD has no Windows-1252 byte either and ends up
        // the same way, counted once.
        const bool invalid = cp == kReplacement && pos - start == 1;
        const int byte = invalid ? -1 : windows1252FromCodePoint(cp);
        if (byte < 0) {
            out.push_back(replacement);
            // Added to, not reset, so a caller can total several texts and has to set the start
            // value.
            if (unmappable)
                ++*unmappable;
        } else {
            out.push_back(static_cast<char>(byte));
        }
    }
    return out;
}

std::string windows1252UnmappableText(std::string_view utf8)
{
    constexpr std::size_t kNamed = 8;
    // The most characters shown before one: enough to find it in a long name.
    constexpr std::size_t kContext = 12;
    struct Character
    {
        char32_t codePoint;
        // A byte that is no UTF-8 (codePoint holds it).
        bool stray;
        // Windows-1252 holds it and it shows: a message may carry it as it is.
        bool shown;
        std::size_t start;
        std::size_t end;
    };
    // The whole text is decoded first, because naming a character means walking back over the ones
    // before it.
    std::vector<Character> characters;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t start = pos;
        const char32_t cp = decodeUtf8(utf8, pos);
        const bool stray = cp == kReplacement && pos - start == 1 &&
                           static_cast<unsigned char>(utf8[start]) >= 0x80;
        const bool held = !stray && windows1252FromCodePoint(cp) >= 0;
        // These show nothing in a message, so they are printed as ? even where Windows-1252 holds
        // them.
        const bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
        characters.push_back({stray ? static_cast<unsigned char>(utf8[start]) : cp, stray,
                              held && !control, start, pos});
    }
    std::string text;
    std::size_t named = 0;
    std::size_t more = 0;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const Character &c = characters[i];
        // The stray test comes first: a stray byte 0xE9 is stored as the number 0xE9, which would
        // otherwise pass for the character U+00E9.
        if (!c.stray && windows1252FromCodePoint(c.codePoint) >= 0)
            continue;
        if (named == kNamed) {
            ++more;
            continue;
        }
        ++named;
        char code[32];
        if (c.stray)
            std::snprintf(code, sizeof code, "the byte 0x%02X", unsigned(c.codePoint));
        else
            std::snprintf(code, sizeof code, "U+%04X", unsigned(c.codePoint));
        // Back to the separator that begins its name, when the text is a path.
        std::size_t from = i;
        // The separator itself is kept in the context, as in /snow. Without one the walk stops
        // after 12 characters or at the start of the text. Because it steps back at least once
        // when i > 0, the context is empty only for the first character.
        while (from > 0 && i - from < kContext) {
            --from;
            const char32_t previous = characters[from].codePoint;
            if (!characters[from].stray && (previous == '\\' || previous == '/'))
                break;
        }
        std::string before;
        for (std::size_t j = from; j < i; ++j)
            before += characters[j].shown
                          ? std::string(utf8.substr(characters[j].start,
                                                    characters[j].end - characters[j].start))
                          : std::string("?");
        text += (text.empty() ? "" : ", ") + std::string(code) +
                (before.empty() ? " at the start" : " after \"" + before + "\"");
    }
    // Ten such characters give eight named ones and then: and 2 more.
    if (more > 0)
        text += ", and " + std::to_string(more) + " more";
    return text;
}

char32_t decodeUtf8(std::string_view text, std::size_t &pos)
{
    // The caller must make sure that pos lies inside the text; it is read without a check.
    const unsigned char lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    // Length 1 here means a continuation byte without a lead, or a byte from 0xF8 up, which starts
    // no character.
    const std::size_t length = utf8SequenceLength(lead);
    if (length == 1 || pos + length > text.size()) {
        ++pos;
        return kReplacement;
    }
    // The mask keeps the lead byte's value bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2 82
    // AC starts with 2, then becomes 0x82 and then 0x20AC.
    char32_t cp = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[pos + i]);
        if (!isContinuation(c)) {
            // One byte, not the whole sequence, so that a good character right after a broken one
            // is still read.
            ++pos;
            return kReplacement;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not characters.
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // kMinimum is indexed by length: C0 80 decodes to 0, below the 0x80 a two-byte form must
    // reach, and is refused.
    if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += length;
    return cp;
}

void appendUtf8(std::string &out, char32_t cp)
{
    // Such values have no valid UTF-8 form, so whatever number comes in, what is appended is
    // valid.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::size_t utf8PrefixLength(std::string_view text, std::size_t count)
{
    std::size_t at = 0;
    for (std::size_t n = 0; n < count && at < text.size(); ++n)
        at += utf8SequenceLength(static_cast<unsigned char>(text[at]));
    // The lead byte of a sequence cut off at the end claims more bytes than there are, which would
    // carry the length past the text.
    return std::min(at, text.size());
}

bool isValidUtf8(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[pos]);
        if (c < 0x80) {
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        // The one-byte test lets a real U+FFFD in the text pass as valid.
        if (decodeUtf8(text, pos) == kReplacement && pos - start == 1)
            return false;
    }
    return true;
}

bool isDamagedUtf8(std::string_view bytes)
{
    bool invalid = false;
    bool multiByte = false;
    std::size_t pos = 0;
    // Both facts are needed and neither can be undone, so reading stops once both are known.
    // Windows-1252 text such as caf with byte 0xE9 at the end has the bad byte but no multi-byte
    // character, and gives false.
    while (pos < bytes.size() && !(invalid && multiByte)) {
        if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        if (decodeUtf8(bytes, pos) == kReplacement && pos - start == 1)
            invalid = true;
        else
            multiByte = true;
    }
    return invalid && multiByte;
}

std::size_t utf8Length(std::string_view text)
{
    // Counts the bytes that start a character without decoding, so in invalid text a stray
    // continuation byte is not counted, though decodeUtf8 would yield a character for it.
    std::size_t count = 0;
    for (unsigned char c : text) {
        if (!isContinuation(c))
            ++count;
    }
    return count;
}

std::string utf16leToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() / 2 + bytes.size() / 8);
    const std::size_t units = bytes.size() / 2;
    auto unitAt = [&](std::size_t i) { return char16_t(readLe16(bytes.data() + 2 * i)); };
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t u = unitAt(i);
        // A high surrogate counts only together with a low one after it: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600. If the next unit is no low surrogate, i stays and that
        // unit is read on its own in the next round.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            const char16_t low = unitAt(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        if (u >= 0xD800 && u <= 0xDFFF)
            appendUtf8(out, kReplacement);
        else
            appendUtf8(out, u);
    }
    if (bytes.size() % 2)
        appendUtf8(out, kReplacement);
    return out;
}

std::string utf8ToUtf16le(std::string_view utf8)
{
    std::string out;
    // Enough for any input: a four-byte character takes four bytes here, and anything shorter
    // takes two.
    out.reserve(utf8.size() * 2);
    auto put = [&](char32_t u) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>((u >> 8) & 0xFF));
    };
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t cp = decodeUtf8(utf8, pos);
        if (cp >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, give D83D and its lower
            // ten, 0x200, give DE00.
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            // decodeUtf8 returns no surrogates, so this single unit cannot be mistaken for half of
            // a pair.
            put(cp);
        }
    }
    return out;
}

} // namespace pm
