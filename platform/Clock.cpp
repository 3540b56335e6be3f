/*
 * Reads calendar time, steady time and SOURCE_DATE_EPOCH, and breaks Unix seconds into local
 * fields. The clocks hold no state, and callers share one static instance of each.
 */
#include "platform/Clock.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace pm {

std::int64_t SystemClock::now() const
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

const Clock &systemClock()
{
    static const SystemClock clock;
    return clock;
}

namespace {

class SteadyClock final : public Clock
{
public:
    std::int64_t now() const override
    {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

} // namespace

const Clock &elapsedTimeClock()
{
    static const SteadyClock clock;
    return clock;
}

std::optional<std::int64_t> sourceDateEpoch()
{
    const char *text = std::getenv("SOURCE_DATE_EPOCH");
    if (text == nullptr || *text == '\0')
        return std::nullopt;
    std::int64_t seconds = 0;
    const char *end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, seconds);
    // The whole text must be a number in range: "1700000000" passes, while "12s" stops early, "-5"
    // is negative and a value past 64 bits sets the error. A leading blank or "+" is refused by
    // from_chars too.
    if (error != std::errc() || stop != end || seconds < 0)
        return std::nullopt;
    return seconds;
}

LocalTime toLocalTime(std::int64_t unixSeconds)
{
    LocalTime result;
    const std::time_t time = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    if (!localtime_r(&time, &parts))
        return result;
    // The C library counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    result.year = parts.tm_year + 1900;
    result.month = parts.tm_mon + 1;
    result.day = parts.tm_mday;
    result.hour = parts.tm_hour;
    result.minute = parts.tm_min;
    result.second = parts.tm_sec;
    result.dayOfWeek = parts.tm_wday;
    result.dayOfYear = parts.tm_yday;
    return result;
}

} // namespace pm
