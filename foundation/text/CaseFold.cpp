/*
 * Folds case in UTF-8 text byte by byte and builds comparison, prefix test and search on that.
 * upperAt and lowerAt rewrite one character in place and return how far to step, and the make
 * functions loop on that step. compareNoCase runs two UpperCursors side by side and so needs no
 * copies, while findNoCase and compareLowerCase fold whole copies. equalsNoCase and findNoCase
 * rely on one invariant: a fold keeps the byte length, so sizes and offsets hold for both forms.
 */
#include "foundation/text/CaseFold.h"

#include "foundation/text/TextCodec.h"

#include <algorithm>

namespace pm {

namespace {

// Upper-cases the character at text[i] in place when it is one the table
// knows; returns the number of bytes it spans.
std::size_t upperAt(char *text, std::size_t size, std::size_t i)
{
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 'a' && c <= 'z') {
        text[i] = static_cast<char>(c - 0x20);
        return 1;
    }
    // A last byte with no follower counts as one byte, so text[i + 1] is never read past the end.
    if (c < 0x80 || i + 1 >= size)
        return 1;
    const auto d = static_cast<unsigned char>(text[i + 1]);
    // Under lead byte C3 the two cases lie 0x20 apart: à is C3 A0 and becomes C3 80, À.
    if (c == 0xC3) {
        if (d >= 0xA0 && d <= 0xBE && d != 0xB7) { // à-þ except ÷
            text[i + 1] = static_cast<char>(d - 0x20);
        } else if (d == 0xBF) { // ÿ -> Ÿ (U+0178)
            text[i] = static_cast<char>(0xC5);
            text[i + 1] = static_cast<char>(0xB8);
        }
        return 2;
    }
    // Under C5 the handled pairs are neighbours, upper case first: š is C5 A1 and Š is C5 A0.
    if (c == 0xC5) {
        if (d == 0xA1 || d == 0x93 || d == 0xBE) // š œ ž
            text[i + 1] = static_cast<char>(d - 1);
        return 2;
    }
    // Any other lead byte steps by one. Continuation bytes lie in 0x80 to 0xBF, so they match
    // neither lead byte above and pass unchanged.
    return 1;
}

// Mirror of upperAt with the same step sizes; Ÿ goes back from lead byte C5 to C3.
std::size_t lowerAt(char *text, std::size_t size, std::size_t i)
{
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 'A' && c <= 'Z') {
        text[i] = static_cast<char>(c + 0x20);
        return 1;
    }
    if (c < 0x80 || i + 1 >= size)
        return 1;
    const auto d = static_cast<unsigned char>(text[i + 1]);
    if (c == 0xC3) {
        if (d >= 0x80 && d <= 0x9E && d != 0x97) // À-Þ except ×
            text[i + 1] = static_cast<char>(d + 0x20);
        return 2;
    }
    if (c == 0xC5) {
        if (d == 0xA0 || d == 0x92 || d == 0xBD) { // Š Œ Ž
            text[i + 1] = static_cast<char>(d + 1);
        } else if (d == 0xB8) { // Ÿ -> ÿ
            text[i] = static_cast<char>(0xC3);
            text[i + 1] = static_cast<char>(0xBF);
        }
        return 2;
    }
    return 1;
}

// The upper-cased byte at position i of `text`, computed without copying.
// Only the second byte of a two-byte sequence can change, besides ÿ.
struct UpperCursor
{
    std::string_view text;
    std::size_t pos = 0;
    char pending[2] = {0, 0};
    int pendingCount = 0;
    int pendingIndex = 0;

    // Hands out one folded byte per call and returns false at the end. A two-byte character is
    // folded in a local pair: its first byte goes out at once, the second waits in `pending` for
    // the next call.
    bool next(unsigned char &out)
    {
        if (pendingIndex < pendingCount) {
            out = static_cast<unsigned char>(pending[pendingIndex++]);
            return true;
        }
        if (pos >= text.size())
            return false;
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c < 0x80 || pos + 1 >= text.size()) {
            out = (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 0x20) : c;
            ++pos;
            return true;
        }
        char pair[2] = {text[pos], text[pos + 1]};
        const std::size_t used = upperAt(pair, 2, 0);
        if (used == 1) {
            out = c;
            ++pos;
            return true;
        }
        pos += 2;
        out = static_cast<unsigned char>(pair[0]);
        pending[0] = pair[1];
        pendingCount = 1;
        pendingIndex = 0;
        return true;
    }
};

} // namespace

void makeUpperCase(std::string &text)
{
    for (std::size_t i = 0; i < text.size();)
        i += upperAt(text.data(), text.size(), i);
}

void makeLowerCase(std::string &text)
{
    for (std::size_t i = 0; i < text.size();)
        i += lowerAt(text.data(), text.size(), i);
}

std::string toUpperCase(std::string_view text)
{
    std::string out(text);
    makeUpperCase(out);
    return out;
}

std::string toLowerCase(std::string_view text)
{
    std::string out(text);
    makeLowerCase(out);
    return out;
}

int compareLowerCase(std::string_view a, std::string_view b)
{
    const int order = toLowerCase(a).compare(toLowerCase(b));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int compareNoCase(std::string_view a, std::string_view b)
{
    UpperCursor ca{a};
    UpperCursor cb{b};
    for (;;) {
        unsigned char x = 0;
        unsigned char y = 0;
        const bool hasX = ca.next(x);
        const bool hasY = cb.next(y);
        // When one text ends first, it sorts first: "ab" comes before "ABC".
        if (!hasX || !hasY)
            return hasX ? 1 : (hasY ? -1 : 0);
        if (x != y)
            return x < y ? -1 : 1;
    }
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && compareNoCase(a, b) == 0;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

std::size_t findNoCase(std::string_view text, std::string_view what, std::size_t from)
{
    // The size test must come first, or the subtraction would wrap around. With 5 bytes of text
    // and 3 of `what`, the last possible start is 2, so a `from` of 3 gives npos.
    if (what.size() > text.size() || from > text.size() - what.size())
        return what.empty() && from <= text.size() ? from : std::string_view::npos;
    const std::string upperText = toUpperCase(text);
    const std::string upperWhat = toUpperCase(what);
    // The offset found in the folded copy is equally valid in `text`. An empty `what` is found at
    // `from` itself.
    const std::size_t found = upperText.find(upperWhat, from);
    return found;
}

bool isWindows1252Letter(char32_t codePoint)
{
    const int byte = windows1252FromCodePoint(codePoint);
    if (byte < 0)
        return false;
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'))
        return true;
    switch (byte) {
    case 0x83: // ƒ
    case 0x8A: // Š
    case 0x8C: // Œ
    case 0x8E: // Ž
    case 0x9A: // š
    case 0x9C: // œ
    case 0x9E: // ž
    case 0x9F: // Ÿ
    case 0xAA: // ª
    case 0xB5: // µ
    case 0xBA: // º
        return true;
    default:
        break;
    }
    return byte >= 0xC0 && byte != 0xD7 && byte != 0xF7;
}

bool isWindows1252Digit(char32_t codePoint)
{
    const int byte = windows1252FromCodePoint(codePoint);
    // A negative byte fails each of these tests, so it needs no check of its own.
    return (byte >= '0' && byte <= '9') || byte == 0xB2 || byte == 0xB3 || byte == 0xB9;
}

} // namespace pm
