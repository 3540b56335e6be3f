/*
 * Checks that day names, month names and long dates stay English under a German locale, and that
 * calendar dates convert to known Julian day numbers.
 */
#include "foundation/text/EnglishDates.h"

#include <gtest/gtest.h>

#include <clocale>

TEST(EnglishDates, NamesAndLongDatesDoNotFollowTheLocale)
{
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    struct Row
    {
        // The fields run year, month, day, hour, minute, second, weekday with Sunday as 0, and day
        // of the year from 0: March 3, 2025 is 31 + 28 + 2 = 61.
        pm::LocalTime time;
        const char *expected;
    };
    const Row rows[] = {
        {{2025, 3, 3, 0, 0, 0, 1, 61}, "Monday, March 03, 2025"},
        {{2000, 12, 31, 23, 59, 59, 0, 365}, "Sunday, December 31, 2000"},
        {{2024, 2, 29, 12, 0, 0, 4, 59}, "Thursday, February 29, 2024"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(pm::formatLongDate(row.time), row.expected);
    EXPECT_EQ(pm::englishDayName(6), "Saturday");
    // Weekdays run from 0 to 6 and months from 1, so 7 here and 0 below give an empty name.
    EXPECT_EQ(pm::englishDayName(7), "");
    EXPECT_EQ(pm::englishMonthName(0), "");
    EXPECT_EQ(pm::englishAmPm(11), "AM");
    EXPECT_EQ(pm::englishAmPm(12), "PM");
    std::setlocale(LC_ALL, "C");
}

TEST(EnglishDates, JulianDayNumbersAreThePublishedOnes)
{
    struct Row
    {
        int year, month, day;
        std::uint32_t expected;
    };
    // The leap day 2000-02-29 must sit directly between its neighbours: 2451545 + 59 = 2451604,
    // and March 1 is one more.
    const Row rows[] = {
        {2000, 1, 1, 2451545},  {2000, 2, 29, 2451604}, {2000, 3, 1, 2451605},
        {1970, 1, 1, 2440588},  {2024, 12, 31, 2460676}, {1900, 3, 1, 2415080},
    };
    for (const Row &row : rows)
        EXPECT_EQ(pm::julianDayNumber(row.year, row.month, row.day), row.expected)
            << row.year << "-" << row.month << "-" << row.day;
}
