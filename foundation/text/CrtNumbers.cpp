/*
 * Parses and prints numbers without consulting the locale. The integer readers share scan, which
 * yields an unsigned magnitude, a sign, an overflow flag and a length; each caller then turns
 * these into its own type, the signed ones through signedResult, which saturates. crtAtof skips
 * blanks and sign itself and leaves the digits to std::from_chars. The formatters write into a
 * stack buffer with std::to_chars, which adds no terminator, so the strings are built from the
 * returned end pointer.
 */
#include "foundation/text/CrtNumbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace pm {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    // 99 is above the largest base, 36, so any other character ends a digit run.
    return 99;
}

struct Parsed
{
    uint64_t magnitude = 0;
    bool negative = false;
    bool overflow = false; // magnitude went past `limit`
    // Counted from the start of the text, with blanks, sign and base prefix included: "  -12abc"
    // gives 5. It stays 0 when no digit was found.
    std::size_t consumed = 0;
};

// The common scanner of strtol/strtoul: blanks, sign, base prefix, digits.
// Accumulation stops counting once the magnitude exceeds `limit`.
Parsed scan(std::string_view text, int base, uint64_t limit)
{
    Parsed p;
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        p.negative = text[i] == '-';
        ++i;
    }
    if (base == 0 || base == 16) {
        const bool hexPrefix = i + 1 < text.size() && text[i] == '0' &&
                               (text[i + 1] == 'x' || text[i + 1] == 'X');
        // The prefix is skipped only when a hex digit follows. Otherwise "0xg" is read as the
        // number 0 with one character consumed, and the scan stops at the "x".
        if (hexPrefix && i + 2 < text.size() && digitValue(text[i + 2]) < 16) {
            base = 16;
            i += 2;
        } else if (base == 0) {
            // The leading 0 is not skipped, as it is itself an octal digit: "0" alone is still a
            // number, and "010" gives 8.
            base = (i < text.size() && text[i] == '0') ? 8 : 10;
        }
    }
    if (base < 2 || base > 36)
        return {};
    const std::size_t digitsStart = i;
    for (; i < text.size(); ++i) {
        const int d = digitValue(text[i]);
        if (d >= base)
            break;
        if (!p.overflow) {
            // Tests magnitude * base + d > limit without computing a product that could wrap. With
            // limit 4294967295 and magnitude 429496729 in base 10, digit 5 gives (4294967295 - 5)
            // / 10 = 429496729 and is accepted; digit 6 gives 429496728 and overflows. After that
            // the loop still runs, so that `consumed` covers the remaining digits.
            if (p.magnitude > (limit - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base))
                p.overflow = true;
            else
                p.magnitude = p.magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
        }
    }
    if (i == digitsStart) {
        // Drops a sign already read, so "-" alone gives a plain zero.
        p = {};
        return p;
    }
    p.consumed = i;
    return p;
}

int64_t signedResult(const Parsed &p, int64_t minValue, int64_t maxValue)
{
    if (p.negative) {
        // The negative side reaches one further than the positive: 2147483648 is allowed after a
        // minus sign, but saturates to 2147483647 without one.
        if (p.overflow || p.magnitude > static_cast<uint64_t>(maxValue) + 1)
            return minValue;
        // Negated while unsigned, because the magnitude 2^63 has no positive int64_t to negate.
        return static_cast<int64_t>(0 - p.magnitude);
    }
    if (p.overflow || p.magnitude > static_cast<uint64_t>(maxValue))
        return maxValue;
    return static_cast<int64_t>(p.magnitude);
}

} // namespace

int hexDigitValue(char c)
{
    const int value = digitValue(c);
    return value < 16 ? value : -1;
}

int32_t crtStrtol(std::string_view text, int base, std::size_t *consumed)
{
    // The scan limit is the unsigned 32-bit maximum, so "3000000000" passes here without overflow
    // and is cut to 2147483647 by signedResult.
    const Parsed p = scan(text, base, 0xFFFFFFFFull);
    if (consumed)
        *consumed = p.consumed;
    return static_cast<int32_t>(signedResult(p, INT32_MIN, INT32_MAX));
}

int32_t crtAtoi(std::string_view text)
{
    return crtStrtol(text, 10);
}

int32_t crtAtol(std::string_view text)
{
    return crtStrtol(text, 10);
}

uint32_t crtStrtoul(std::string_view text, int base, std::size_t *consumed)
{
    const Parsed p = scan(text, base, 0xFFFFFFFFull);
    if (consumed)
        *consumed = p.consumed;
    if (p.overflow)
        return 0xFFFFFFFFu;
    const auto value = static_cast<uint32_t>(p.magnitude);
    // A minus sign wraps instead of failing: "-1" gives 4294967295. An overflow has already
    // returned the maximum, whatever the sign.
    return p.negative ? static_cast<uint32_t>(0u - value) : value;
}

uint64_t crtStrtoui64(std::string_view text, int base, std::size_t *consumed)
{
    const Parsed p = scan(text, base, std::numeric_limits<uint64_t>::max());
    if (consumed)
        *consumed = p.consumed;
    if (p.overflow)
        return std::numeric_limits<uint64_t>::max();
    return p.negative ? 0 - p.magnitude : p.magnitude;
}

int64_t crtStrtoi64(std::string_view text, int base, std::size_t *consumed)
{
    const Parsed p = scan(text, base, std::numeric_limits<uint64_t>::max());
    if (consumed)
        *consumed = p.consumed;
    return signedResult(p, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
}

double crtAtof(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // from_chars takes no sign of its own after ours.
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        return 0.0;
    const char *first = text.data() + i;
    const char *last = text.data() + text.size();
    double value = 0.0;
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Too large becomes infinity, too small zero, as strtod does.
        bool tinyExponent = false;
        for (const char *c = first; c < end; ++c) {
            if (*c == 'e' || *c == 'E') {
                tinyExponent = c + 1 < end && c[1] == '-';
                break;
            }
        }
        value = tinyExponent ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (ec != std::errc()) {
        // No number was found; the sign is ignored, so the result is plain 0.0.
        return 0.0;
    }
    return negative ? -value : value;
}

std::string formatInt(int64_t value)
{
    // The longest 64-bit value takes 20 characters, sign included, so the conversion cannot run
    // out of room.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string formatUInt(uint64_t value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string formatFixed(double value, int decimals)
{
    // The largest double has 309 digits before the point; with a sign and the default six decimals
    // that makes 317 characters.
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    return std::string(buffer, result.ptr);
}

std::string formatHex(uint64_t value, int width)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
    std::string digits(buffer, result.ptr);
    // The size is cast to int so that a negative width means no padding instead of turning into a
    // huge unsigned number. Padding never shortens: 255 at width 4 gives "00ff", 0x1234 at width 2
    // stays "1234".
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return digits;
}

} // namespace pm
