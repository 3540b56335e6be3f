/*
 * Checks the conversion from seconds since 1970 to local time under several zones, then a clock
 * that moves only by advance() and set(). The zone belongs to the whole process, so a conversion
 * runs inside withZone, which puts the old one back.
 */
#include "platform/Clock.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Runs the body with TZ set, restoring the previous zone afterwards.
template <typename Body>
void withZone(const char *zone, Body body)
{
    // The object needs a name: an unnamed one would end at the semicolon, before body() runs.
    const pm::test::ScopedTimeZone inZone(zone);
    body();
}

TEST(Clock, LocalTimeFollowsTheZone)
{
    struct Row { const char *zone; std::int64_t seconds; pm::LocalTime expected; const char *why; };
    // The last two numbers count from zero: 6 is a Saturday (Sunday is 0), and 29 February is day
    // 31 + 28 = 59.
    const Row rows[] = {
        {"UTC", 946684800, {2000, 1, 1, 0, 0, 0, 6, 0}, "the first second of 2000"},
        {"UTC", 951782400, {2000, 2, 29, 0, 0, 0, 2, 59}, "a leap day"},
        {"UTC", 0, {1970, 1, 1, 0, 0, 0, 4, 0}, "the epoch"},
        {"UTC", 4102444799, {2099, 12, 31, 23, 59, 59, 4, 364}, "past 2038"},
        {"EST5", 946684800, {1999, 12, 31, 19, 0, 0, 5, 364}, "five hours west of UTC"},
    };
    for (const Row &row : rows) {
        withZone(row.zone, [&] {
            const pm::LocalTime t = pm::toLocalTime(row.seconds);
            EXPECT_EQ(t.year, row.expected.year) << row.why;
            EXPECT_EQ(t.month, row.expected.month) << row.why;
            EXPECT_EQ(t.day, row.expected.day) << row.why;
            EXPECT_EQ(t.hour, row.expected.hour) << row.why;
            EXPECT_EQ(t.minute, row.expected.minute) << row.why;
            EXPECT_EQ(t.second, row.expected.second) << row.why;
            EXPECT_EQ(t.dayOfWeek, row.expected.dayOfWeek) << row.why;
            EXPECT_EQ(t.dayOfYear, row.expected.dayOfYear) << row.why;
        });
    }
}

TEST(Clock, FixedClockStandsStillUntilSet)
{
    pm::FixedClock clock(100);
    EXPECT_EQ(clock.now(), 100);
    clock.advance(5);
    EXPECT_EQ(clock.now(), 105);
    clock.set(-1);
    EXPECT_EQ(clock.now(), -1);
    // The real clock can only be given a lower bound.
    EXPECT_GT(pm::systemClock().now(), 1700000000);
}

} // namespace
