#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The value texts the project report's sections share.
namespace pm {

// "Yes" for a set flag, else "No".
const char *yesNo(std::int64_t flag);
// The items in order, joined with `separator` (", " for names in a report).
std::string joinNames(const std::vector<std::string> &items, std::string_view separator = ", ");
// A moment as a short local date and time ("13-Dec-26  03:45:12 AM"), in
// English whatever the desktop's language.
std::string reportDate(std::int64_t unixSeconds);
// A moment as a long local date and time ("Sunday, December 13, 2026 - 03:45:12").
std::string reportLongDate(std::int64_t unixSeconds);

} // namespace pm
