#pragma once

#include <cstdint>
#include <optional>

namespace pm {

// A moment broken down in the local time zone (TZ), as the design-time
// constants, build logs and autosave names show it.
struct LocalTime
{
    int year = 1970;
    int month = 1;      // 1…12
    int day = 1;        // 1…31
    int hour = 0;       // 0…23
    int minute = 0;
    int second = 0;
    int dayOfWeek = 4;  // 0 = Sunday
    int dayOfYear = 0;  // 0…365
};

// Where "now" comes from. Every date and time the program writes is read from
// a clock handed in, so tests and reproducible builds can fix it.
class Clock
{
public:
    virtual ~Clock() = default;
    // Seconds since 1970-01-01 00:00:00 UTC.
    virtual std::int64_t now() const = 0;
};

// The system's time.
class SystemClock final : public Clock
{
public:
    std::int64_t now() const override;
};

// A clock that stands still until it is set.
class FixedClock final : public Clock
{
public:
    explicit FixedClock(std::int64_t seconds = 0) : m_seconds(seconds) {}
    std::int64_t now() const override { return m_seconds; }
    void set(std::int64_t seconds) { m_seconds = seconds; }
    void advance(std::int64_t seconds) { m_seconds += seconds; }

private:
    std::int64_t m_seconds;
};

// The one system clock, for callers that are given none.
const Clock &systemClock();

// Seconds of a clock that only moves forward, from an arbitrary start: for
// how long something took, whatever the calendar clock says or is fixed to.
const Clock &elapsedTimeClock();

// SOURCE_DATE_EPOCH, when it holds a plain count of seconds: a build made
// again from the same sources then shows the same time, and no file time it
// records is later than that.
std::optional<std::int64_t> sourceDateEpoch();

// The one conversion to local time (the process's TZ; UTC when it is unset or
// unknown). A moment the system cannot convert gives 1970-01-01 00:00:00.
LocalTime toLocalTime(std::int64_t unixSeconds);

} // namespace pm
