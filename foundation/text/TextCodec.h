#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text inside the program is UTF-8. These convert at the edges: Windows-1252
// files and setup records, and UTF-16LE files.
namespace pm {

// The byte-order marks that open UTF-8 and UTF-16LE files.
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
inline constexpr std::string_view kUtf16LeMark = "\xFF\xFE";

// Windows-1252 byte for a code point, or -1 when it has none. The five bytes
// Windows-1252 leaves undefined stand for U+0081, U+008D, U+008F, U+0090 and
// U+009D, so any byte sequence survives a round trip.
int windows1252FromCodePoint(char32_t codePoint);
char32_t windows1252ToCodePoint(unsigned char byte);

// Plain ASCII is copied a run at a time; only the bytes from 0x80 up are
// converted one by one.
std::string windows1252ToUtf8(std::string_view bytes);

// Where the run of plain ASCII (bytes below 0x80) that starts at `pos` ends:
// the offset of the first byte from 0x80 up, or the text's size.
std::size_t asciiRunEnd(std::string_view text, std::size_t pos);

// Characters Windows-1252 cannot hold become `replacement`; their number is
// added to *unmappable when given. Invalid UTF-8 counts as unmappable too.
std::string utf8ToWindows1252(std::string_view utf8, std::size_t *unmappable = nullptr,
                              char replacement = '?');

// Each character of `utf8` that Windows-1252 cannot hold, named for a message
// by its code and the characters before it in its name (from the separator
// that begins it, twelve at most), since it may look like another or like
// nothing at all: "U+0301 after \"cafe\"", "U+2603 after \"/snow\"", "U+0080
// at the start", a byte that is no UTF-8 "the byte 0xE9 after \"caf\"". A
// character that does not show is "?" there. Joined by ", "; past eight, "and
// N more". Empty when Windows-1252 holds the whole text.
std::string windows1252UnmappableText(std::string_view utf8);

// Unpaired surrogates and a dangling odd byte become U+FFFD.
std::string utf16leToUtf8(std::string_view bytes);
std::string utf8ToUtf16le(std::string_view utf8);

bool isValidUtf8(std::string_view text);
// True when the bytes are no valid UTF-8 but hold valid multi-byte UTF-8
// characters as well: UTF-8 text with damaged bytes in it, which read as
// Windows-1252 would turn each of its characters into two or three others.
bool isDamagedUtf8(std::string_view bytes);

// Decodes the character at `pos` and moves `pos` past it; an invalid or
// truncated sequence yields U+FFFD and moves one byte.
char32_t decodeUtf8(std::string_view text, std::size_t &pos);
void appendUtf8(std::string &out, char32_t codePoint);

// Bytes of the first `count` characters of a UTF-8 text (all of it when shorter).
std::size_t utf8PrefixLength(std::string_view text, std::size_t count);

// Bytes of the UTF-8 character that starts with `lead` (1 for a stray byte).
inline std::size_t utf8SequenceLength(unsigned char lead)
{
    if (lead < 0xC0)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    if (lead < 0xF8)
        return 4;
    return 1;
}

// Number of characters (not bytes) in a UTF-8 text.
std::size_t utf8Length(std::string_view text);

} // namespace pm
