#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Dotted version texts such as "V2.1.0.15", read and compared part by part.

constexpr int kMaxVersionParts = 200;
using VersionParts = std::array<int32_t, kMaxVersionParts>;

// A decimal number: a digit, "+", "-" or "." first, then digits and at most one
// "." in all, not ending with ".". A lone sign counts.
bool IsDecimalNumberText(std::string_view text);

// Skips one leading "V" or "v" and stores each dotted part that is a decimal
// number at its index (a part that is not leaves its slot alone). Numbers past
// the 32-bit range stop at its limits. Returns the number of parts read (at
// most kMaxVersionParts).
int ParseVersionString(std::string_view text, VersionParts &parts);

// 1 when the first version is higher, -1 when lower, 0 when equal; missing
// parts count as 0, so 1.2 equals 1.2.0.
int CompareVersionStrings(std::string_view first, std::string_view second);
