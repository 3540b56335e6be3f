#pragma once

#include <string>
#include <string_view>

// The one way the program compares "without regard to case": Windows-1252's
// upper-casing (a-z, à-þ but ÷, and š, œ, ž, ÿ) applied to UTF-8 text. It never
// changes a text's byte length and does not depend on the process locale.
namespace pm {

std::string toUpperCase(std::string_view text);
std::string toLowerCase(std::string_view text);
void makeUpperCase(std::string &text);
void makeLowerCase(std::string &text);

// <0, 0 or >0 as the upper-cased texts compare byte by byte.
int compareNoCase(std::string_view a, std::string_view b);
bool equalsNoCase(std::string_view a, std::string_view b);
// <0, 0 or >0 as the lower-cased texts compare byte by byte: the order of the
// C runtime's case-blind compare, in which "_" and the other marks between "Z"
// and "a" sort before the letters (compareNoCase puts them after).
int compareLowerCase(std::string_view a, std::string_view b);
bool startsWithNoCase(std::string_view text, std::string_view prefix);
// Byte offset of the first match at or after `from`, or npos.
std::size_t findNoCase(std::string_view text, std::string_view what, std::size_t from = 0);

// Windows-1252's letters and digits, judged the same way on every desktop: a
// character counts when Windows-1252 holds it and that code page's classes
// call it so (ƒ, Š, ª, µ, º, À-ÿ but × and ÷ are letters; ², ³ and ¹ are
// digits). Characters outside Windows-1252 are neither.
bool isWindows1252Letter(char32_t codePoint);
bool isWindows1252Digit(char32_t codePoint);

struct LessNoCase
{
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return compareNoCase(a, b) < 0; }
};

} // namespace pm
