#pragma once

#include "platform/Clock.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace pm {

// Formats a local time the way the C library's strftime does in the "C"
// locale, with English month and day names from our own table whatever the
// desktop's language: %d %m %y %Y %H %I %M %S %p %b %B %a %A and %%. Any other
// "%x" is copied as it stands.
std::string formatEnglishTime(const LocalTime &time, std::string_view format);

// The Julian day number of a date of the Gregorian calendar; 1 January 2000
// gives 2451545. January and February count as months 13 and 14 of the year
// before, so no date needs a special case.
std::uint32_t julianDayNumber(int year, int month, int day);

} // namespace pm
