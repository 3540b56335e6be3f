/*
 * Converts between byte strings and hexadecimal text, rejecting malformed text with
 * std::invalid_argument.
 */
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace pm::test {

// "FF 7F 00 80" -> those four bytes; blanks between pairs are optional.
inline std::string fromHex(std::string_view hex)
{
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        throw std::invalid_argument("not a hexadecimal digit");
    };
    std::string bytes;
    // Holds the first digit of a pair, or -1 between pairs. Blanks are skipped even inside a pair,
    // so "F F" reads as FF, while "FFF" leaves a digit over and throws below.
    int high = -1;
    for (char c : hex) {
        if (c == ' ' || c == '\n')
            continue;
        if (high < 0) {
            high = nibble(c);
        } else {
            bytes.push_back(static_cast<char>(high << 4 | nibble(c)));
            high = -1;
        }
    }
    if (high >= 0)
        throw std::invalid_argument("odd number of hexadecimal digits");
    return bytes;
}

// Bytes as upper-case pairs separated by blanks, for readable failures.
inline std::string toHex(std::string_view bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    // Unsigned, so that bytes from 0x80 on do not give a negative index into digits.
    for (unsigned char c : bytes) {
        if (!hex.empty())
            hex.push_back(' ');
        hex.push_back(digits[c >> 4]);
        hex.push_back(digits[c & 15]);
    }
    return hex;
}

} // namespace pm::test
