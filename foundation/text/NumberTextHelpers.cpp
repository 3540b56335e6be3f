/*
 * Turns numbers and byte counts into display text and reworks short texts for one-line display,
 * storage and lookup. The number formatters get plain digits from pm and group them by threes,
 * while FormatFileSize builds its text without commas. The helpers for spaces and line breaks work
 * on bytes: in UTF-8 an ASCII byte is never part of a longer character, so replacing one cannot
 * split a character. Nothing is kept between calls.
 */
#include "foundation/text/NumberTextHelpers.h"

#include "foundation/text/CaseFold.h"
#include "foundation/text/CrtNumbers.h"

#include <cmath>

// Commas between groups of three digits; a sign stays in front of the digits.
static std::string groupThousands(std::string digits)
{
    std::string sign;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        sign = digits.substr(0, 1);
        digits.erase(0, 1);
    }
    std::string grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, this one included, are a multiple of
        // three: 1234567 gets one at i = 1 (6 left) and i = 4 (3 left), giving 1,234,567. Without
        // i > 0, 123456 would begin with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return sign + grouped;
}

static std::string wholeNumber(double value)
{
    // Infinity and NaN have no digits to group, so their text skips the commas.
    if (!std::isfinite(value))
        return pm::formatFixed(value, 0);
    return groupThousands(pm::formatFixed(value, 0));
}

std::string FormatUInt64WithSeparators(uint64_t value)
{
    // Zero is "0" here too, not an empty text.
    return groupThousands(pm::formatUInt(value));
}

std::string FormatDoubleWithSeparators(double value)
{
    return wholeNumber(value);
}

std::string FormatULongWithSeparators(uint32_t value)
{
    return groupThousands(pm::formatUInt(value));
}

std::string FormatFloatWithSeparators(double value)
{
    return wholeNumber(value);
}

std::string FormatFileSize(uint64_t bytes)
{
    constexpr uint64_t kK = 1024;
    constexpr uint64_t kM = 1024 * 1024;
    // Even 0 bytes shows as 1 K, so a small file never reads as 0 K.
    if (bytes < kK)
        return "1 K";
    if (bytes < kM)
        return pm::formatUInt(bytes / kK) + " K";
    const std::string whole = pm::formatUInt(bytes / kM);
    // The decimal is cut off, not rounded: 2097151 bytes, one short of 2 MB, gives 1 and 1048575 *
    // 10 / 1048576 = 9, so 1.9 MB.
    if (bytes < 99 * kM)
        return whole + "." + pm::formatUInt(bytes % kM * 10 / kM) + " MB";
    return whole + " MB";
}

std::string TruncateWithEllipsis(std::string_view text, int maxLength)
{
    std::size_t characters = 0;
    for (unsigned char c : text)
        characters += (c & 0xC0) != 0x80;
    if (maxLength < 0 || static_cast<std::size_t>(maxLength) < characters) {
        // A limit below 3, negative ones included, keeps no text and leaves just the dots.
        const int keep = maxLength < 3 ? 0 : maxLength - 3;
        std::size_t end = 0;
        for (int kept = 0; end < text.size(); ++end) {
            // Only bytes that start a character raise kept, so the cut falls before character keep
            // + 1 and not inside one: limit 5 on abcdefg keeps 2 and gives ab...
            if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && kept++ == keep)
                break;
        }
        return std::string(text.substr(0, end)) + "...";
    }
    return std::string(text);
}

bool ReplaceFirstNoCase(std::string &text, std::string_view search, std::string_view replacement)
{
    // An empty search text counts as not found and leaves the text unchanged.
    if (search.empty())
        return false;
    const std::size_t at = pm::findNoCase(text, search);
    if (at == std::string::npos)
        return false;
    // As many bytes are removed as the search text has, so a match must have that byte length
    // whatever the case of its letters.
    text.replace(at, search.size(), replacement);
    return true;
}

// One pass, with the same result as replacing each pair again and again in
// the order CR LF, LF, tab.
std::string EscapeNewlines(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The pair is taken together so that it gives one \n; a CR on its own is copied as it is.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += "\\n";
            ++i;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += c;
        }
    }
    return out;
}

// The way back is not exact for line breaks: \n alone also becomes CR LF, so a text that had bare
// LF returns with CR LF.
static std::string unescapeNewlines(std::string_view text)
{
    // Capitals lie 0x20 below small letters in ASCII. The bounds test lets the loop ask past the
    // end of the text.
    const auto is = [&](std::size_t i, char lower) {
        return i < text.size() && (text[i] == lower || text[i] == lower - 0x20);
    };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Tried before the plain \n: otherwise \r would stay as two visible characters in front of
        // the line break.
        if (text[i] == '\\' && is(i + 1, 'r') && i + 2 < text.size() && text[i + 2] == '\\' &&
            is(i + 3, 'n')) {
            out += "\r\n";
            i += 3;
        } else if (text[i] == '\\' && is(i + 1, 'n')) {
            out += "\r\n";
            ++i;
        } else if (text[i] == '\\' && is(i + 1, 't')) {
            out += '\t';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void EscapeNewlinesInPlace(std::string &text, bool escape)
{
    if (text.empty())
        return;
    text = escape ? EscapeNewlines(text) : unescapeNewlines(text);
}

std::string FlattenNewlines(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += ' ';
            ++i;
        } else {
            out += text[i] == '\n' ? ' ' : text[i];
        }
    }
    return out;
}

std::string SpacesToUnderscores(std::string_view text)
{
    std::string out(text);
    for (char &c : out) {
        if (c == ' ')
            c = '_';
    }
    return out;
}

bool IsNumber(std::string_view text, bool allowSign)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            continue;
        // Nothing requires a digit after the sign, so a lone + passes as well.
        if (i == 0 && allowSign && (c == '+' || c == '-'))
            continue;
        return false;
    }
    return true;
}

bool IsListedCode(int code)
{
    static constexpr struct
    {
        int low;
        int high;
    } kRanges[] = {{2, 14},  {17, 22}, {28, 38},   {42, 46},   {50, 63},
                   {70, 80}, {100, 105}, {200, 200}, {201, 201}};
    // Both ends of a range belong to it: 14 is listed, 15 is not.
    for (const auto &range : kRanges) {
        if (code >= range.low && code <= range.high)
            return true;
    }
    return false;
}

std::string JoinMarkedPairs(std::string_view text)
{
    std::string out(text);
    // Flips at each marker, so a, 1, b and 2 with markers between them become a=1&b=2.
    bool equals = true;
    for (char &c : out) {
        if (c == '\x01') {
            c = equals ? '=' : '&';
            equals = !equals;
        }
    }
    return out;
}

std::string XorText(std::string_view text, unsigned char key)
{
    std::string out(text);
    for (char &c : out)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ key);
    return out;
}

void GetRtfFontNames(std::string_view rtf, std::vector<std::string> &names)
{
    std::size_t pos = rtf.find("{\\fonttbl");
    if (pos == std::string_view::npos)
        return;
    pos += 9;
    for (;;) {
        // A name runs from the first space after pos to the next semicolon: {\f0\fswiss Arial;}
        // gives Arial. When either is missing the scan ends, and the names already added stay.
        const std::size_t space = rtf.find(' ', pos);
        if (space == std::string_view::npos)
            return;
        const std::size_t semicolon = rtf.find(';', space + 1);
        if (semicolon == std::string_view::npos)
            return;
        names.emplace_back(rtf.substr(space + 1, semicolon - space - 1));
        // The first brace closes the font's entry and the second the table, so the pair marks the
        // last font.
        if (rtf.substr(semicolon + 1, 2) == "}}")
            return;
        pos = semicolon + 1;
    }
}

std::string GetRootKeyName(int index)
{
    static const char *const kNames[] = {
        "HKEY_CLASSES_ROOT", "HKEY_CURRENT_CONFIG", "HKEY_CURRENT_USER",
        "HKEY_LOCAL_MACHINE", "HKEY_USERS",
    };
    // The 5 is the size of kNames and must change with it.
    if (index < 0 || index >= 5)
        return {};
    return kNames[index];
}

std::string_view pm::trimChars(std::string_view text, std::string_view chars)
{
    const auto first = text.find_first_not_of(chars);
    if (first == std::string_view::npos)
        return {};
    // At least one character lies outside chars here, so last is not before first. The result is a
    // view and is valid only as long as the text behind it.
    const auto last = text.find_last_not_of(chars);
    return text.substr(first, last - first + 1);
}
