/*
 * Supplies English day and month names and AM/PM marks, joins them into a long date, and counts
 * days. The returned views point at string literals, so they stay valid for the whole run.
 */
#include "foundation/text/EnglishDates.h"

#include <array>
#include <cstdio>

namespace pm {

namespace {

constexpr std::array<std::string_view, 7> kDays = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> kMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

} // namespace

std::string_view englishDayName(int dayOfWeek)
{
    return dayOfWeek >= 0 && dayOfWeek < 7 ? kDays[static_cast<std::size_t>(dayOfWeek)]
                                           : std::string_view();
}

std::string_view englishMonthName(int month)
{
    return month >= 1 && month <= 12 ? kMonths[static_cast<std::size_t>(month - 1)]
                                     : std::string_view();
}

std::string_view englishAmPm(int hour)
{
    return hour < 12 ? "AM" : "PM";
}

std::string formatLongDate(const LocalTime &time)
{
    char day[16];
    std::snprintf(day, sizeof day, "%02d", time.day);
    // The weekday is taken from `time`, not worked out from the date, and an out-of-range value
    // leaves its name empty.
    return std::string(englishDayName(time.dayOfWeek)) + ", "
        + std::string(englishMonthName(time.month)) + " " + day + ", "
        + std::to_string(time.year);
}

std::uint32_t julianDayNumber(int year, int month, int day)
{
    std::int64_t y = year;
    std::int64_t m = month;
    if (m < 3) {
        m += 12;
        y -= 1;
    }
    // (153 * m - 457) / 5 counts the days from 1 March to the start of the month: 0 for March, 31
    // for April, 306 for January as month 13.
    return static_cast<std::uint32_t>(y / 4 + (153 * m - 457) / 5 + y / 400 + 365 * y + day
                                      - y / 100 + 1721119);
}

} // namespace pm
