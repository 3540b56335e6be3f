/*
 * Checks a strftime-like formatter that keeps English names under a German locale, and repeats the
 * Julian day number checks through this header.
 */
#include "foundation/text/EnglishTime.h"

#include <gtest/gtest.h>

#include <clocale>

TEST(EnglishTime, FormatsWithEnglishNamesWhateverTheLocale)
{
    // Whatever locale the desktop has, the names stay English.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    struct Row
    {
        pm::LocalTime time;
        const char *format;
        const char *text;
    };
    // In the 12-hour clock both midnight and noon are hour 12, so 00:05 gives "12 AM" and 12:00
    // gives "12 PM". A doubled percent sign gives one, and the unknown %q is copied as it stands.
    const Row rows[] = {
        {{2025, 12, 14, 13, 44, 41, 0, 347}, "%d-%b-%y  %I:%M:%S %p", "14-Dec-25  01:44:41 PM"},
        {{2025, 12, 14, 13, 44, 41, 0, 347}, "%d-%m-%Y_%H-%M-%S", "14-12-2025_13-44-41"},
        {{2003, 3, 5, 0, 5, 9, 3, 63}, "%a %A %b %B %I %p", "Wed Wednesday Mar March 12 AM"},
        {{2025, 3, 3, 0, 0, 0, 1, 61}, "%A, %B %d, %Y", "Monday, March 03, 2025"},
        {{2000, 1, 1, 12, 0, 0, 6, 0}, "%y %I %p %% %q", "00 12 PM % %q"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(pm::formatEnglishTime(row.time, row.format), row.text) << row.format;
    // Puts the process-wide locale back so that later tests do not run under the German one.
    std::setlocale(LC_ALL, "C");
}

TEST(EnglishTime, JulianDayNumbersAreThePublishedOnes)
{
    struct Row
    {
        int year, month, day;
        std::uint32_t expected;
    };
    // 1900 was no leap year in the Gregorian calendar; its March 1 checks the count just after the
    // missing leap day.
    const Row rows[] = {
        {2000, 1, 1, 2451545},  {2000, 2, 29, 2451604}, {2000, 3, 1, 2451605},
        {1970, 1, 1, 2440588},  {2024, 12, 31, 2460676}, {1900, 3, 1, 2415080},
    };
    for (const Row &row : rows)
        EXPECT_EQ(pm::julianDayNumber(row.year, row.month, row.day), row.expected)
            << row.year << "-" << row.month << "-" << row.day;
}
