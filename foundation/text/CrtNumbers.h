#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Numbers read and written the way the Windows C runtime does it, with a 32-bit
// `long`, and never through the process locale: a German desktop reads "1,5"
// as 1 and writes 1.5 as "1.500000", as every other desktop does.
namespace pm {

// Leading blanks, an optional sign, digits up to the first other character;
// saturated at the 32-bit limits. `consumed`, when given, is the number of
// characters that formed the number (0 when there was none).
int32_t crtAtoi(std::string_view text);
int32_t crtAtol(std::string_view text);
int32_t crtStrtol(std::string_view text, int base, std::size_t *consumed = nullptr);
uint32_t crtStrtoul(std::string_view text, int base, std::size_t *consumed = nullptr);
uint64_t crtStrtoui64(std::string_view text, int base, std::size_t *consumed = nullptr);
int64_t crtStrtoi64(std::string_view text, int base, std::size_t *consumed = nullptr);
double crtAtof(std::string_view text);

inline bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

// 0-15 for a hexadecimal digit of either case, -1 for any other character.
int hexDigitValue(char c);

std::string formatInt(int64_t value);
std::string formatUInt(uint64_t value);
// "%.*f": fixed notation with the given number of decimals (six for "%f").
std::string formatFixed(double value, int decimals = 6);
// "%x" / "%.Nx": lower-case hexadecimal, at least `width` digits.
std::string formatHex(uint64_t value, int width = 0);

} // namespace pm
