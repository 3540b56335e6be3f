/*
 * Converts strings between raw text or bytes and the forms that XML content can hold: escaped
 * characters, CDATA sections and Base64. Escaping and unescaping each run once from left to right,
 * so the output of a replacement is not examined again. A reference that cannot be decoded stays
 * in the text as written. The Base64 decoder can be called first with a size of 0 to learn how
 * large a buffer to provide, then again to fill it.
 */
#include "foundation/xml/XmlDocument.h"

#include "foundation/text/CBase64.h"
#include "foundation/text/CrtNumbers.h"
#include "foundation/text/TextCodec.h"

#include <algorithm>
#include <cstring>

namespace {

bool isAsciiLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Length of the entity or character reference that starts at `pos` ("&" up to
// and including ";"), or 0 when none starts there.
std::size_t referenceLength(std::string_view text, std::size_t pos)
{
    std::size_t i = pos + 1;
    if (i >= text.size())
        return 0;
    const auto first = static_cast<unsigned char>(text[i]);
    // Only the form is checked, not whether the entity is known: "&foo;" at position 0 gives 5,
    // while "& b;" gives 0 because a space cannot start a name.
    if (!(isAsciiLetter(first) || first == '#' || first == ':' || first == '_' || first >= 0x80))
        return 0;
    for (++i; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == ';')
            return i + 1 - pos;
        if (!(isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':' ||
              c == '_' || c >= 0x80))
            return 0;
    }
    return 0;
}

// Decodes "&#...;" or "&#x...;" at `pos`: at most seven digits, a value that is
// a character. Returns the reference's length, 0 when it stays as written.
std::size_t decodeNumeric(std::string_view text, std::size_t pos, std::string &out)
{
    // The caller has already seen "&#". For "&#65;" at position 0 the digits start at index 2, the
    // value becomes 6 and then 65, the ";" is at index 4 and the result is 5.
    std::size_t i = pos + 2;
    const bool hex = i < text.size() && text[i] == 'x';
    if (hex)
        ++i;
    const std::size_t digitsStart = i;
    uint32_t value = 0;
    // Seven digits fill at most 28 bits, so the value cannot overflow. An eighth digit ends the
    // loop and then fails the test for ";".
    while (i < text.size() && i - digitsStart < 7) {
        const int digit = hex ? pm::hexDigitValue(text[i])
                              : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (digit < 0)
            break;
        value = value * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
        ++i;
    }
    if (i == digitsStart || i >= text.size() || text[i] != ';')
        return 0;
    // Surrogate halves have no UTF-8 form. Nothing has been appended yet, so a rejected reference
    // leaves the output untouched.
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    pm::appendUtf8(out, value);
    return i + 1 - pos;
}

int base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    // The padding character "=" ends up here and adds zero bits; Base64ToBytes counts the pads
    // separately.
    return 0;
}

} // namespace

std::string CXmlDocument::EncodeEntities(std::string_view text, int flags)
{
    const bool quotes = (flags & AddEscapeQuotes) != 0;
    const char *special = quotes ? "<&>'\"" : "<&>";
    // Text without special characters is copied as it is. Quotes count as special only when the
    // flag asks for them.
    if (text.find_first_of(special) == std::string_view::npos)
        return std::string(text);
    std::string out;
    // The reserve is only an estimate; the string still grows when many characters need escaping.
    out.reserve(text.size() + text.size() / 10 + 7);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            if (flags & AddKeepReferences) {
                if (const std::size_t length = referenceLength(text, i)) {
                    out.append(text.substr(i, length));
                    // The loop's own increment steps over the final ";".
                    i += length - 1;
                    break;
                }
            }
            out += "&amp;";
            break;
        case '\'':
            out += quotes ? "&apos;" : "'";
            break;
        case '"':
            out += quotes ? "&quot;" : "\"";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Each replacement is skipped once written, so "&amp;lt;" becomes "&lt;" and not "<": the match
// covers five characters and the search resumes at "lt;".
std::string CXmlDocument::DecodeEntities(std::string_view text)
{
    std::size_t amp = text.find('&');
    if (amp == std::string_view::npos)
        return std::string(text);
    static constexpr struct
    {
        std::string_view name;
        char value;
    } kNamed[] = {{"&lt;", '<'}, {"&amp;", '&'}, {"&gt;", '>'}, {"&apos;", '\''}, {"&quot;", '"'}};
    std::string out;
    out.reserve(text.size());
    std::size_t done = 0;
    while (amp != std::string_view::npos) {
        out.append(text.substr(done, amp - done));
        std::size_t length = 0;
        if (amp + 1 < text.size() && text[amp + 1] == '#') {
            length = decodeNumeric(text, amp, out);
        } else {
            for (const auto &named : kNamed) {
                if (text.substr(amp, named.name.size()) == named.name) {
                    out += named.value;
                    length = named.name.size();
                    break;
                }
            }
        }
        // No reference was recognised, so the ampersand is kept and the scan moves on by one
        // character.
        if (length == 0) {
            out += '&';
            length = 1;
        }
        done = amp + length;
        amp = text.find('&', done);
    }
    out.append(text.substr(done));
    return out;
}

std::string CXmlDocument::WrapInCdata(std::string_view text)
{
    // A section cannot contain its own terminator, so each one is divided between two sections.
    // "a]]>b" becomes "<![CDATA[a]]]]><![CDATA[>b]]>": the first section holds "a]]" and the
    // second ">b".
    std::string out = "<![CDATA[";
    out.reserve(text.size() + 12);
    std::size_t done = 0;
    for (std::size_t at = text.find("]]>"); at != std::string_view::npos;
         at = text.find("]]>", done)) {
        out.append(text.substr(done, at - done));
        out += "]]]]><![CDATA[>";
        done = at + 3;
    }
    out.append(text.substr(done));
    out += "]]>";
    return out;
}

std::string CXmlDocument::BytesToBase64(const unsigned char *bytes, std::size_t length)
{
    std::string out = "\r\n";
    // Rounds up, so 4 bytes give 2 groups, the second with one byte available. Empty input gives
    // no groups, and the result is just the leading line break.
    const std::size_t groups = (length + 2) / 3;
    out.reserve(2 + groups * 4 + (groups / 16 + 1) * 2);
    for (std::size_t g = 0; g < groups; ++g) {
        const std::size_t i = g * 3;
        const std::size_t available = std::min<std::size_t>(3, length - i);
        char group[4];
        pm::encodeBase64Group(bytes + i, available, group);
        out.append(group, 4);
        // A line break after every 16 groups, and after a padded last group.
        if ((g + 1) % 16 == 0 || available < 3)
            out += "\r\n";
    }
    return out;
}

std::size_t CXmlDocument::Base64ToBytes(std::string_view text, unsigned char *buffer,
                                        std::size_t size)
{
    // A size query: nothing is decoded and the buffer is not touched. The result is an upper
    // bound, since line breaks and padding are counted as if they carried data.
    if (size == 0)
        return (text.size() / 4) * 3 + 3;
    std::size_t written = 0;
    int group[4] = {0, 0, 0, 0};
    std::size_t count = 0, pads = 0;
    for (char c : text) {
        if (c == '\r' || c == '\n')
            continue;
        group[count++] = base64Value(c);
        if (c == '=')
            ++pads;
        if (count < 4)
            continue;
        // Each pad removes one output byte. "TQ==" has the values 19, 16, 0, 0 and two pads, so
        // only the first byte, 77, is written.
        const std::size_t bytes = 3 - std::min<std::size_t>(pads, 3);
        // Checked before the copy, which keeps written at or below size and the subtraction from
        // wrapping. A buffer that is too small yields 0, even if earlier groups were already
        // stored.
        if (bytes > size - written)
            return 0;
        const unsigned char out[3] = {
            static_cast<unsigned char>((group[0] << 2) | (group[1] >> 4)),
            static_cast<unsigned char>(((group[1] & 15) << 4) | (group[2] >> 2)),
            static_cast<unsigned char>(((group[2] & 3) << 6) | group[3]),
        };
        std::memcpy(buffer + written, out, bytes);
        written += bytes;
        count = pads = 0;
    }
    return written;
}
