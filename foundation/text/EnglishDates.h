#pragma once

#include "platform/Clock.h"

#include <string>
#include <string_view>

// Dates and times in the program's own English words, the same on every
// machine whatever its locale: the names of days and months and the AM/PM
// marks, and the few date texts the program writes.
namespace pm {

// "Sunday" ... "Saturday" for 0 ... 6; "" out of range.
std::string_view englishDayName(int dayOfWeek);
// "January" ... "December" for 1 ... 12; "" out of range.
std::string_view englishMonthName(int month);
// "AM" for hours 0 to 11, "PM" for 12 to 23.
std::string_view englishAmPm(int hour);

// "Monday, March 03, 2025": day name, month name, two-digit day, year.
std::string formatLongDate(const LocalTime &time);

// The Julian day number of a date of the Gregorian calendar; 1 January 2000
// gives 2451545. January and February count as months 13 and 14 of the year
// before, so no date needs a special case.
std::uint32_t julianDayNumber(int year, int month, int day);

} // namespace pm
